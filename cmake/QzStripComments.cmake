# Run by cpack (CPACK_PRE_BUILD_SCRIPTS) on the staged files: removes the
# .comment and .note sections from every ELF file, as Debian's dh_strip does.
# CPACK_STRIP_FILES has stripped the symbols already; CPACK_QZ_OBJCOPY is
# the toolchain's objcopy.
file(GLOB_RECURSE _files LIST_DIRECTORIES false ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*)
foreach(_file IN LISTS _files)
  if(IS_SYMLINK ${_file})
    continue()
  endif()
  file(READ ${_file} _magic LIMIT 4 HEX)
  if(_magic STREQUAL "7f454c46")
    execute_process(COMMAND ${CPACK_QZ_OBJCOPY} --remove-section=.comment --remove-section=.note
                            ${_file}
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()
