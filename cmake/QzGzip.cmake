# qz_gzip_file(SOURCE OUTPUT): a build step that compresses SOURCE.
# Debian wants documentation compressed, reproducibly (no name, no time).
function(qz_gzip_file source output)
  add_custom_command(OUTPUT ${output}
                     COMMAND sh -c "gzip -9nc '${source}' > '${output}'"
                     DEPENDS ${source} VERBATIM)
endfunction()
