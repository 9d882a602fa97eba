# The include check of one layer (see QzLayers.cmake), run as a build step:
#   cmake -DLIST=<layer>.check -DSTAMP=<file> -P QzIncludeCheck.cmake
# LIST sets LAYER, SEES (the folders the layer may see), FOLDERS (the folders
# of this repository) and FILES. Every include line of every file is read,
# those inside #ifdef _WIN32 too: "a/b.h" with a first part that is a folder
# of ours must name a header directly in a folder the layer sees (or one of
# the single headers it sees), and no include may climb out with "../" or
# start at "./".
cmake_minimum_required(VERSION 3.25)
include(${LIST})
list(JOIN SEES ", " _sees_text)

set(_faults)
foreach(_file ${FILES})
  file(STRINGS ${_file} _lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  foreach(_line ${_lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*)[\">].*$" "\\1" _path "${_line}")
    if(_path MATCHES "^\\.\\.?/" OR _path MATCHES "/\\.\\./")
      list(APPEND _faults "${_file}: \"${_path}\" climbs out of the include roots")
      continue()
    endif()
    if(NOT _path MATCHES "/")
      continue()  # a file beside the includer, or an outside library's header
    endif()
    string(REGEX REPLACE "/.*$" "" _first "${_path}")
    if(NOT _first IN_LIST FOLDERS)
      continue()  # an outside library: curl/curl.h, json-c/json.h
    endif()
    get_filename_component(_dir "${_path}" DIRECTORY)
    if(NOT _dir IN_LIST SEES AND NOT _path IN_LIST SEES)
      list(APPEND _faults "${_file}: layer ${LAYER} may not include \"${_path}\" (it sees ${_sees_text})")
    endif()
  endforeach()
endforeach()

if(_faults)
  list(JOIN _faults "\n" _text)
  message(FATAL_ERROR "include against the layer direction:\n${_text}")
endif()
file(TOUCH ${STAMP})
