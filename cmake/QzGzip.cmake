# qz_gzip_file(SOURCE OUTPUT): a build step that compresses SOURCE.
# Debian wants documentation compressed, reproducibly (no name, no time).
# The step makes OUTPUT's folder itself: not every build tool does.
function(qz_gzip_file source output)
  get_filename_component(_folder ${output} DIRECTORY)
  add_custom_command(OUTPUT ${output}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${_folder}
                     COMMAND sh -c "gzip -9nc '${source}' > '${output}'"
                     DEPENDS ${source} VERBATIM)
endfunction()
