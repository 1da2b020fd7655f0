# Fails, saying so, when the checked-in module is not the one this build generated.
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${GENERATED} ${CHECKED_IN}
  RESULT_VARIABLE differs)
if(differs)
  message(FATAL_ERROR "${CHECKED_IN} is not the module the command table and field tables give "
    "(${GENERATED}): run scripts/generate-types and commit it")
endif()
