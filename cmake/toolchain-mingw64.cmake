# Cross-compiling for 64-bit Windows with Debian's mingw-w64. The -posix
# compilers: their thread model has std::thread and std::mutex, and the plain
# names follow whichever variant was installed last.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(_mingw x86_64-w64-mingw32)
# The oldest Windows the program and its libraries are built for (_WIN32_WINNT):
# Windows 7 SP1, see README.md. scripts/windows reads it from this line.
set(QZ_WIN32_WINNT 0x0601)
set(CMAKE_C_COMPILER ${_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${_mingw}-windres)
set(CMAKE_AR ${_mingw}-gcc-ar-posix)
set(CMAKE_RANLIB ${_mingw}-gcc-ranlib-posix)
set(CMAKE_FIND_ROOT_PATH /usr/${_mingw})
if(QZ_WIN_PREFIX)
  list(PREPEND CMAKE_FIND_ROOT_PATH ${QZ_WIN_PREFIX})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Tests run under wine64 (Debian keeps it out of PATH).
find_program(QZ_WINE64 NAMES wine64 PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(QZ_WINE64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${QZ_WINE64})
endif()
