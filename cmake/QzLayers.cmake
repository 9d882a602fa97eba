# Layers: each folder of the program is one library, qz_<name>, that sees
# the headers of its own folder and of the layers it depends on, and nothing
# else. An include against that direction does not compile:
#
#   catalogue/album_list.cc:5:10: fatal error: download/photo_list.h: No such file or directory
#
# How it works. No target gets src/ or the repository's root as an include
# folder. Each layer gets its own include root in the build tree,
# build/layers/<name>/, holding links to the headers of its folder under the
# folder's usual spelling (build/layers/web/web/web_client.h links to
# src/web/web_client.h), so that "web/web_client.h" keeps its spelling. A layer
# hands its root on to whatever links it (PUBLIC), so a layer sees itself and
# everything below it. A second guard runs as a build step of every layer: it
# reads the includes of every file of the folder, those of the other platform
# (*_win.cc on Linux) too, and fails on a folder the layer may not see or on a
# relative path that climbs out ("../").
#
# How a folder declares itself, in its CMakeLists.txt (the layers it names
# must be declared before it, so that the order of add_subdirectory in
# src/CMakeLists.txt reads bottom up):
#
#   # The engine: requests in, events out, over the catalogue and the download.
#   qz_layer(engine DEPENDS download catalogue login LIBS Threads::Threads)
#
# which builds qz_engine from every *.cc of the folder (a new file is picked
# up at the next build), leaves out the sources of the other platform
# (*_posix.cc, *_win.cc), links qz_download, qz_catalogue and qz_login (and
# with them what they link) and the named outside libraries. Options:
#   DEPENDS <layer>...  the layers this one may include and link (by name)
#   LIBS <target>...    outside libraries (CURL::libcurl, PkgConfig::JSONC...)
#   QT                  a layer of the window: links Qt6::Widgets, runs moc;
#                       kept out of qz_core
#   FRONTEND            a layer the front ends share (src/frontend): no Qt,
#                       but above the core, so kept out of qz_core
#   PUBLIC <file>...    the only headers of this layer a layer above it may
#                       include; without it, every header of the layer and
#                       of what it sees. The engine names its public face so:
#                       a front end that includes "download/photo_fetch.h"
#                       fails the include check.
#   SOURCES <file>...   these sources instead of every *.cc of the folder
#   HEADERS <file>...   these headers instead of every *.h and *.inc
#   EXCLUDE <file>...   files of the folder that belong to another layer
# Layers under src/ that are neither QT nor FRONTEND form the core, which tests and benchmarks
# may take whole as qz_core. A program (not a library) that includes headers
# of its own folder by their spelling uses qz_folder_headers(<target>).

set(QZ_LAYER_ROOTS ${CMAKE_BINARY_DIR}/layers)
set(QZ_INCLUDE_CHECK ${CMAKE_CURRENT_LIST_DIR}/QzIncludeCheck.cmake)

# The spelling of a folder in include lines: its path under src/, or under
# the repository's root for the folders that live there (cli, win, sim...).
function(_qz_folder_spelling folder out)
  file(RELATIVE_PATH _path ${CMAKE_SOURCE_DIR}/src ${folder})
  if(_path MATCHES "^\\.\\.")
    file(RELATIVE_PATH _path ${CMAKE_SOURCE_DIR} ${folder})
  endif()
  set(${out} ${_path} PARENT_SCOPE)
endfunction()

# Links <root>/<spelling>/<file name> to each of <files>, afresh on every
# configure so that a removed header is gone from the root too.
function(_qz_link_headers root spelling)
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root}/${spelling})
  foreach(_file ${ARGN})
    get_filename_component(_name ${_file} NAME)
    file(CREATE_LINK ${_file} ${root}/${spelling}/${_name} SYMBOLIC)
  endforeach()
endfunction()

# The folders a file may name in its includes: first path parts that are
# folders of this repository (src/* and the root's own), against which the
# check reads include lines; anything else is an outside library.
function(_qz_project_folders out)
  file(GLOB _in_src LIST_DIRECTORIES true RELATIVE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/src/*)
  file(GLOB _in_root LIST_DIRECTORIES true RELATIVE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/*)
  set(_folders)
  foreach(_name ${_in_src})
    if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/src/${_name})
      list(APPEND _folders ${_name})
    endif()
  endforeach()
  foreach(_name ${_in_root})
    if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/${_name} AND NOT _name MATCHES "^(\\.|build)")
      list(APPEND _folders ${_name})
    endif()
  endforeach()
  set(${out} ${_folders} PARENT_SCOPE)
endfunction()

function(qz_layer name)
  cmake_parse_arguments(ARG "QT;FRONTEND" "" "DEPENDS;LIBS;SOURCES;HEADERS;EXCLUDE;PUBLIC" ${ARGN})
  set(_target qz_${name})
  set(_folder ${CMAKE_CURRENT_SOURCE_DIR})
  _qz_folder_spelling(${_folder} _spelling)

  if(ARG_SOURCES)
    list(TRANSFORM ARG_SOURCES PREPEND ${_folder}/)
    set(_sources ${ARG_SOURCES})
  else()
    file(GLOB _sources CONFIGURE_DEPENDS ${_folder}/*.cc)
  endif()
  if(ARG_HEADERS)
    list(TRANSFORM ARG_HEADERS PREPEND ${_folder}/)
    set(_headers ${ARG_HEADERS})
  else()
    file(GLOB _headers CONFIGURE_DEPENDS ${_folder}/*.h ${_folder}/*.inc)
  endif()
  foreach(_file ${ARG_EXCLUDE})
    list(REMOVE_ITEM _sources ${_folder}/${_file})
    list(REMOVE_ITEM _headers ${_folder}/${_file})
  endforeach()
  # Every file, either platform's, for the include check; this platform's
  # sources for the compiler.
  set(_all_files ${_sources} ${_headers})
  if(WIN32)
    list(FILTER _sources EXCLUDE REGEX "_posix\\.cc$")
  else()
    list(FILTER _sources EXCLUDE REGEX "_win\\.cc$")
  endif()

  # The folders (and single headers) this layer may see: its own folder and
  # what each of its layers hands on.
  set(_seen ${_spelling})
  foreach(_dep ${ARG_DEPENDS})
    if(NOT TARGET qz_${_dep})
      message(FATAL_ERROR "layer ${name} depends on ${_dep}, which is not declared before it")
    endif()
    get_property(_dep_seen GLOBAL PROPERTY QZ_LAYER_EXPORTS_${_dep})
    list(APPEND _seen ${_dep_seen})
  endforeach()
  list(REMOVE_DUPLICATES _seen)
  set_property(GLOBAL PROPERTY QZ_LAYER_SEES_${name} ${_seen})
  # What a layer above sees of this one.
  if(ARG_PUBLIC)
    set(_exports ${ARG_PUBLIC})
    list(TRANSFORM _exports PREPEND ${_spelling}/)
  else()
    set(_exports ${_seen})
  endif()
  set_property(GLOBAL PROPERTY QZ_LAYER_EXPORTS_${name} ${_exports})

  set(_root ${QZ_LAYER_ROOTS}/${name})
  _qz_link_headers(${_root} ${_spelling} ${_headers})

  if(_sources)
    add_library(${_target} STATIC ${_sources})
    set(_scope PUBLIC)
  else()
    add_library(${_target} INTERFACE)
    set(_scope INTERFACE)
  endif()
  target_include_directories(${_target} ${_scope} ${_root})
  list(TRANSFORM ARG_DEPENDS PREPEND qz_)
  target_link_libraries(${_target} ${_scope} qz_build ${ARG_DEPENDS} ${ARG_LIBS})
  if(ARG_QT)
    target_link_libraries(${_target} ${_scope} Qt6::Widgets)
    if(_sources)
      set_target_properties(${_target} PROPERTIES AUTOMOC ON)
    endif()
  elseif(NOT ARG_FRONTEND)
    string(FIND ${_folder}/ ${CMAKE_SOURCE_DIR}/src/ _in_src)
    if(_in_src EQUAL 0)
      set_property(GLOBAL APPEND PROPERTY QZ_CORE_LAYERS ${_target})
    endif()
  endif()

  # The include check: a build step of the layer, rerun when a file changes.
  if(_sources)
    _qz_project_folders(_folders)
    set(_list ${_root}.check)
    file(WRITE ${_list} "set(LAYER ${name})\nset(SEES \"${_seen}\")\n"
         "set(FOLDERS \"${_folders}\")\nset(FILES \"${_all_files}\")\n")
    set(_stamp ${CMAKE_CURRENT_BINARY_DIR}/${_target}.includes-checked)
    add_custom_command(OUTPUT ${_stamp}
                       COMMAND ${CMAKE_COMMAND} -DLIST=${_list} -DSTAMP=${_stamp}
                               -P ${QZ_INCLUDE_CHECK}
                       DEPENDS ${_all_files} ${_list} ${QZ_INCLUDE_CHECK}
                       COMMENT "Checking the includes of layer ${name}" VERBATIM)
    target_sources(${_target} PRIVATE ${_stamp})
  endif()
endfunction()

# Gives <target> the headers of its own folder (all of it, subfolders too)
# under their spelling, for programs and test trees that are no layer.
function(qz_folder_headers target)
  cmake_parse_arguments(ARG "" "FOLDER" "" ${ARGN})
  if(NOT ARG_FOLDER)
    set(ARG_FOLDER ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  _qz_folder_spelling(${ARG_FOLDER} _spelling)
  set(_root ${QZ_LAYER_ROOTS}/folder-${target})
  file(REMOVE_RECURSE ${_root})
  get_filename_component(_parent ${_root}/${_spelling} DIRECTORY)
  file(MAKE_DIRECTORY ${_parent})
  file(CREATE_LINK ${ARG_FOLDER} ${_root}/${_spelling} SYMBOLIC)
  get_target_property(_type ${target} TYPE)
  if(_type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${_root})
  else()
    target_include_directories(${target} PUBLIC ${_root})
  endif()
endfunction()
