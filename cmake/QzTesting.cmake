# The tests' own headers ("tests/support/temp_dir.h"): every test sees them.
add_library(qz_test_tree INTERFACE)
qz_folder_headers(qz_test_tree FOLDER ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(qz_test_tree INTERFACE qz_build)

# qz_add_gtest(NAME SOURCES... [LIBS libs...]): one GoogleTest binary, one test.
function(qz_add_gtest name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE qz_build qz_core qz_test_tree GTest::gtest GTest::gmock GTest::gtest_main
                        ${ARG_LIBS})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES TIMEOUT 300
                       ENVIRONMENT
                       "QZ_BIN_DIR=${CMAKE_BINARY_DIR}/bin;QZ_SOURCE_DIR=${CMAKE_SOURCE_DIR};XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/no-settings")
endfunction()

# Adds every subdirectory of the current folder that has a CMakeLists.txt.
macro(qz_add_subdirectories)
  file(GLOB _qz_children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
       ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT _qz_children)
  foreach(_qz_child ${_qz_children})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_qz_child}/CMakeLists.txt)
      add_subdirectory(${_qz_child})
    endif()
  endforeach()
endmacro()
