# Runs the layer probes (see CMakeLists.txt): the allowed ones must build,
# each refused one must fail on its include as a missing file, and the include
# check must refuse the wrong-way and climbing files and pass the sound one.
cmake_minimum_required(VERSION 3.25)
set(_failures)

execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${ALLOWED}
                RESULT_VARIABLE _status OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
if(NOT _status EQUAL 0)
  list(APPEND _failures "an include a layer may see did not build:\n${_out}")
endif()

set(_targets)
foreach(_entry ${REFUSED})
  string(REGEX REPLACE "=.*" "" _target "${_entry}")
  list(APPEND _targets ${_target})
endforeach()
if(GENERATOR MATCHES "Ninja")
  set(_keep_going -k 0)
else()
  set(_keep_going -k)
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${_targets} -- ${_keep_going}
                RESULT_VARIABLE _status OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
if(_status EQUAL 0)
  list(APPEND _failures "includes against the direction built")
endif()
message("${_out}")
foreach(_entry ${REFUSED})
  string(REGEX REPLACE "=.*" "" _target "${_entry}")
  string(REGEX REPLACE ".*=" "" _header "${_entry}")
  string(REPLACE "." "\\." _header_pattern "${_header}")
  # GCC: "x.cc:1:10: fatal error: a/b.h: No such file or directory";
  # clang: "x.cc:1:10: fatal error: 'a/b.h' file not found".
  if(NOT _out MATCHES "${_target}\\.cc:1:10: fatal error: '?${_header_pattern}'?:? (No such file|file not found)")
    list(APPEND _failures "${_target} did not fail on the missing ${_header}")
  endif()
endforeach()

# What the include check must say of each probe file; a file named here
# with no text must pass.
set(_expected_wrong_way_win "may not include \"download/download_run.h\"")
set(_expected_climbing "\"../download/download_run.h\" climbs out")
set(_expected_cli_download "may not include \"download/photo_fetch.h\"")
set(_expected_cli_pool "may not include \"pool/worker_pool.h\"")
set(_expected_cli_engine_inside "may not include \"engine/engine_parts.h\"")
set(_expected_app_download "may not include \"download/downloader.h\"")
foreach(_file ${CHECK_FILES})
  set(_expected "${_expected_${_file}}")
  execute_process(COMMAND ${CMAKE_COMMAND} -DLIST=${PROBES}/${_file}.check
                          -DSTAMP=${PROBES}/${_file}.stamp -P ${CHECK}
                  RESULT_VARIABLE _status OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
  message("${_file}: ${_out}")
  if(_expected STREQUAL "")
    if(NOT _status EQUAL 0)
      list(APPEND _failures "the include check refused ${_file}.cc: ${_out}")
    endif()
  else()
    string(REPLACE "\n  " " " _out "${_out}")
    string(FIND "${_out}" "${_expected}" _at)
    if(_status EQUAL 0 OR _at EQUAL -1)
      list(APPEND _failures "the include check let ${_file}.cc pass: ${_out}")
    endif()
  endif()
endforeach()

if(_failures)
  list(JOIN _failures "\n" _text)
  message(FATAL_ERROR "${_text}")
endif()
