# Helpers shared by every folder: one static library per folder, its tests beside it.

# g++ 12 at -O2 and above reports the members of a std::variant (and so of std::expected) as maybe
# uninitialized where a move visits the alternatives that are not held, and a literal joined to a
# std::string ("." + name) as overlapping copies: neither can happen, and these reports are all
# the optimised build gives of the two. So the optimised builds leave both out; the unoptimised
# test build keeps them, as errors like every other warning.
set(VEXORA_WARNINGS -Wall -Wextra -Werror
  $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-Wno-maybe-uninitialized>
  $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-Wno-restrict>)
set(VEXORA_SANITIZERS -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
# A tree of its own for data races: ThreadSanitizer cannot share a process with the others.
# Asio's fences are beyond what it can follow; g++ says so for every file that includes it.
if(VEXORA_SANITIZE_THREADS)
  set(VEXORA_SANITIZE ON)
  set(VEXORA_SANITIZERS -fsanitize=thread -fno-omit-frame-pointer -Wno-tsan)
endif()
# A fuzzing build instruments our code for libFuzzer's coverage. It is clang's, whose warnings
# are not those the tree is kept clean of, so they are shown without stopping the build.
if(VEXORA_FUZZ)
  list(APPEND VEXORA_SANITIZERS -fsanitize=fuzzer-no-link)
  list(REMOVE_ITEM VEXORA_WARNINGS -Werror)
endif()

# The optimised program keeps the code that its window runs at start together, in the order of
# app/startup_functions.txt (see app/CMakeLists.txt): a section for each function, so that the
# link can place them.
if(NOT VEXORA_SANITIZE AND NOT VEXORA_FUZZ AND NOT VEXORA_STARTUP_RECORD
   AND CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
  set(VEXORA_STARTUP_ORDER ON)
endif()

# Debian's hardening of a package's programs, for the trees that are neither sanitizer nor
# fuzzing builds: a strong stack protector, checked C library calls (_FORTIFY_SOURCE, which needs
# the optimiser: the optimised builds only) and relocations made read-only once bound at start.
# Debian's g++ makes position-independent executables already.
if(NOT VEXORA_SANITIZE AND NOT VEXORA_FUZZ)
  set(VEXORA_HARDENING_COMPILE -fstack-protector-strong
    $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-D_FORTIFY_SOURCE=2>)
  # RELRO is ELF's. mingw-w64 keeps the stack protector's checks in libssp, which the flag
  # brings into the link.
  if(WIN32)
    set(VEXORA_HARDENING_LINK -fstack-protector-strong)
  else()
    set(VEXORA_HARDENING_LINK LINKER:-z,relro LINKER:-z,now)
  endif()
endif()

# g++ 12 in C++23 defines std::type_info::operator== inline, and mingw-w64's static libstdc++
# defines the same function out of line (GCC bug 110572): a Windows link takes either.
if(WIN32)
  set(VEXORA_PLATFORM_LINK LINKER:--allow-multiple-definition)
endif()

# Flags for our own targets only; third-party code is built without them.
function(vexora_target_options target)
  target_compile_options(${target} PRIVATE ${VEXORA_WARNINGS} ${VEXORA_HARDENING_COMPILE})
  target_link_options(${target} PRIVATE ${VEXORA_HARDENING_LINK} ${VEXORA_PLATFORM_LINK})
  if(VEXORA_STARTUP_ORDER)
    target_compile_options(${target} PRIVATE -ffunction-sections)
  endif()
  if(VEXORA_STARTUP_RECORD)
    target_compile_options(${target} PRIVATE -finstrument-functions)
    target_link_libraries(${target} PRIVATE startup_recorder)
  endif()
  if(VEXORA_SANITIZE)
    target_compile_options(${target} PRIVATE ${VEXORA_SANITIZERS})
    target_link_options(${target} PRIVATE ${VEXORA_SANITIZERS})
  endif()
endfunction()

# vexora_library(NAME SOURCES a.cpp b.cpp DEPS lib1 lib2)
# Headers are included as "NAME/file.hpp", so the include root is libs/.
function(vexora_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/libs)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  vexora_target_options(${name})
  if(VEXORA_SANITIZE)
    target_link_options(${name} INTERFACE ${VEXORA_SANITIZERS})
  endif()
endfunction()

# vexora_bundled_header(HEADER): a header-only library that this folder's code compiles into the
# program, named by one of its headers. The installed notices give its licence (app/desktop/).
function(vexora_bundled_header header)
  set_property(GLOBAL APPEND PROPERTY VEXORA_BUNDLED_HEADERS ${header})
endfunction()

# vexora_executable(NAME SOURCES ... DEPS ...)
function(vexora_executable name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  vexora_target_options(${name})
endfunction()

# vexora_test(NAME SOURCES ... DEPS ...): one GoogleTest program, its cases registered in CTest.
function(vexora_test name)
  if(NOT VEXORA_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest_main GTest::gmock)
  vexora_target_options(${name})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  # A cross-built program would be listed by running it under the emulator at every link: it is
  # one test, run whole (scripts/test-windows runs each program itself).
  if(CMAKE_CROSSCOMPILING)
    add_test(NAME ${name} COMMAND ${name})
    return()
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "VEXORA_BIN_DIR=${CMAKE_BINARY_DIR}/bin;VEXORA_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
