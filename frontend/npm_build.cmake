# Builds the front end for one build tree, with npm's output in logs beside it:
#
#   cmake -DNPM=<npm> -DNODE_DIR=<folder of its node> -DSOURCE_DIR=<frontend>
#         -DDIST_DIR=<output folder> -DLOG_DIR=<folder> -DSTAMP=<file touched on success>
#         [-DPAGE_SETTINGS=<file>] [-DNOTICES=<file>] -P npm_build.cmake
#
# NODE_DIR goes first on PATH: npm's launcher finds its node through PATH.
# PAGE_SETTINGS, when given, sets the VITE_VEXORA_* variables that the build's settings take
# from the CMake cache (the schematic sites).
# NOTICES, when given, receives the licences of the npm packages that the bundle holds.
#
# `npm ci` runs first only when package-lock.json is newer than the mark that the last install
# left in node_modules: every build tree shares that install, and none needs the network again
# once it exists. The front end's own build then writes into the build tree.

foreach(required NPM NODE_DIR SOURCE_DIR DIST_DIR LOG_DIR STAMP)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "npm_build: ${required} is not set")
  endif()
endforeach()

set(ENV{PATH} "${NODE_DIR}:$ENV{PATH}")
# A Node.js from outside Debian trusts only its own bundled authorities; the system's store
# (a TLS-inspecting proxy's authority among them) is added, as Debian's own tools trust it.
set(system_ca /etc/ssl/certs/ca-certificates.crt)
if(NOT DEFINED ENV{NODE_EXTRA_CA_CERTS} AND EXISTS ${system_ca})
  set(ENV{NODE_EXTRA_CA_CERTS} ${system_ca})
endif()

# Build trees that build at the same time must not install under each other's feet.
file(LOCK "${SOURCE_DIR}/.npm-build.lock" GUARD PROCESS TIMEOUT 1800 RESULT_VARIABLE locked)
if(NOT locked EQUAL 0)
  message(FATAL_ERROR "npm_build: could not lock ${SOURCE_DIR}/.npm-build.lock: ${locked}")
endif()

function(run_npm log)
  execute_process(
    COMMAND "${NPM}" ${ARGN}
    WORKING_DIRECTORY "${SOURCE_DIR}"
    OUTPUT_FILE "${log}"
    ERROR_FILE "${log}"
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    file(READ "${log}" output)
    string(LENGTH "${output}" length)
    if(length GREATER 6000)
      math(EXPR from "${length} - 6000")
      string(SUBSTRING "${output}" ${from} -1 output)
    endif()
    message(FATAL_ERROR "npm ${ARGN} failed (${status}); the whole log is ${log}:\n${output}")
  endif()
endfunction()

set(installed "${SOURCE_DIR}/node_modules/.vexora-npm-ci.stamp")
if(NOT EXISTS "${installed}" OR "${SOURCE_DIR}/package-lock.json" IS_NEWER_THAN "${installed}")
  run_npm("${LOG_DIR}/npm-ci.log" ci --no-audit --no-fund)
  file(TOUCH "${installed}")
endif()

if(DEFINED PAGE_SETTINGS)
  include("${PAGE_SETTINGS}")
endif()
if(DEFINED NOTICES)
  set(ENV{VEXORA_PAGE_NOTICES} "${NOTICES}")
endif()
run_npm("${LOG_DIR}/npm-build.log" run build -- --outDir "${DIST_DIR}" --emptyOutDir)
file(TOUCH "${STAMP}")
