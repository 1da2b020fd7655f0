# Writes the installed copyright file: the launcher's own line, then the notice of everything
# that the executable bundles, each with its name, version, licence and licence text.
#
#   cmake -DOUTPUT=<file> -DPRODUCT=<name> -DVERSION=<version> -DHOMEPAGE=<address>
#         -DLICENSE=<SPDX expression> [-DPAGE_NOTICES=<file>] [-DHEADERS=<header;...>]
#         -P write_copyright.cmake
#
# PAGE_NOTICES is the front end's list of the npm packages in its bundle (a JSON array of
# {name, version, license, licenseText}: frontend/scripts/bundle_notices.ts). HEADERS name the
# header-only libraries compiled into the program, one header each: Debian's package database
# tells the package that holds it, whose copyright file gives the licence and its text.

foreach(required OUTPUT PRODUCT VERSION HOMEPAGE LICENSE)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "write_copyright: ${required} is not set")
  endif()
endforeach()

set(rule "================================================================================")

function(append_entry text_var name version license text)
  string(STRIP "${text}" text)
  set(${text_var} "${${text_var}}\n${rule}\nName: ${name}\nVersion: ${version}\nLicense: ${license}\n\n${text}\n" PARENT_SCOPE)
endfunction()

set(page "")
if(PAGE_NOTICES)
  file(READ "${PAGE_NOTICES}" notices)
  string(JSON count LENGTH "${notices}")
  math(EXPR last "${count} - 1")
  foreach(index RANGE ${last})
    # One element at a time: each read below then parses one notice, not the whole list.
    string(JSON notice GET "${notices}" ${index})
    string(JSON name GET "${notice}" name)
    string(JSON version GET "${notice}" version)
    string(JSON license GET "${notice}" license)
    string(JSON text GET "${notice}" licenseText)
    append_entry(page "${name}" "${version}" "${license}" "${text}")
  endforeach()
endif()

set(compiled "")
if(HEADERS)
  find_program(DPKG_QUERY dpkg-query)
  if(NOT DPKG_QUERY)
    message(FATAL_ERROR "write_copyright: the notices of compiled-in libraries come from Debian's "
      "package database, and there is no dpkg-query")
  endif()
endif()
foreach(header IN LISTS HEADERS)
  execute_process(COMMAND ${DPKG_QUERY} -S "${header}" OUTPUT_VARIABLE owners
    RESULT_VARIABLE status ERROR_QUIET)
  # Lines "package[:arch]: path"; those of a diversion say so and name no owner.
  set(package "")
  string(REPLACE "\n" ";" owners "${owners}")
  foreach(line IN LISTS owners)
    if(NOT line MATCHES "^diversion " AND line MATCHES "^([^ :]+)(:[^ :]+)?: ")
      set(package "${CMAKE_MATCH_1}")
      break()
    endif()
  endforeach()
  if(NOT status EQUAL 0 OR NOT package)
    message(FATAL_ERROR "write_copyright: no Debian package holds ${header}")
  endif()
  execute_process(COMMAND ${DPKG_QUERY} -W -f=\${Version} "${package}"
    OUTPUT_VARIABLE package_version RESULT_VARIABLE status)
  set(copyright "/usr/share/doc/${package}/copyright")
  if(NOT status EQUAL 0 OR NOT EXISTS "${copyright}")
    message(FATAL_ERROR "write_copyright: ${package}, which holds ${header}, has no ${copyright}")
  endif()
  file(READ "${copyright}" text)
  # The upstream name and the licence of its own files ("Files: *") in the copyright format;
  # the upstream version is the package's without its epoch and Debian revision.
  set(name "${package}")
  if(text MATCHES "(^|\n)Upstream-Name: *([^\n]+)")
    set(name "${CMAKE_MATCH_2}")
  endif()
  set(license "see below")
  if(text MATCHES "\nFiles: *\\*\n([^\n]+\n)*License: *([^\n]+)")
    set(license "${CMAKE_MATCH_2}")
  endif()
  string(REGEX REPLACE "^[0-9]+:" "" upstream "${package_version}")
  string(REGEX REPLACE "-[^-]+$" "" upstream "${upstream}")
  append_entry(compiled "${name}" "${upstream} (Debian package ${package} ${package_version})"
    "${license}" "${text}")
endforeach()

set(out "${PRODUCT} ${VERSION}\n${HOMEPAGE}\nLicense: ${LICENSE}\n")
string(APPEND out "\nThe vexora executable bundles the software below, each under its own licence.\n")
if(page)
  string(APPEND out "\nTHE WEB PAGE: npm packages whose code or files the page's bundle holds\n${page}")
endif()
if(compiled)
  string(APPEND out "\nCOMPILED IN: libraries compiled into the program from their headers\n${compiled}")
endif()
file(WRITE "${OUTPUT}" "${out}")
