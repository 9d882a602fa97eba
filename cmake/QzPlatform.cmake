# Platform seams: a source named *_posix.cc is built on Linux only, one named
# *_win.cc on Windows only; everything else on both.
function(qz_platform_sources target)
  get_target_property(_sources ${target} SOURCES)
  if(WIN32)
    list(FILTER _sources EXCLUDE REGEX "_posix\\.cc$")
  else()
    list(FILTER _sources EXCLUDE REGEX "_win\\.cc$")
  endif()
  set_property(TARGET ${target} PROPERTY SOURCES ${_sources})
endfunction()
