# The Windows build's libraries: static builds of libcurl (Schannel), PCRE2,
# json-c, Duktape and SQLite under QZ_WIN_PREFIX (made by scripts/windows), under the
# target names the Linux build finds with find_package and pkg-config.
if(NOT QZ_WIN_PREFIX)
  message(FATAL_ERROR "QZ_WIN_PREFIX must name the folder of the static Windows libraries")
endif()

function(qz_win_library name lib)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${QZ_WIN_PREFIX}/include
                        INTERFACE_LINK_LIBRARIES "${QZ_WIN_PREFIX}/lib/${lib};${ARGN}")
endfunction()

qz_win_library(CURL::libcurl libcurl.a ws2_32 crypt32 secur32 bcrypt advapi32 normaliz wldap32)
set_property(TARGET CURL::libcurl APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS CURL_STATICLIB)
qz_win_library(PkgConfig::PCRE2 libpcre2-8.a)
set_property(TARGET PkgConfig::PCRE2 APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS PCRE2_STATIC)
qz_win_library(PkgConfig::JSONC libjson-c.a)
qz_win_library(PkgConfig::DUKTAPE libduktape.a)
set_property(TARGET PkgConfig::DUKTAPE APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES
             ${QZ_WIN_PREFIX}/include)
qz_win_library(PkgConfig::SQLITE3 libsqlite3.a)
# PNG pictures are read by the system's imaging component: no libpng.
add_library(PNG::PNG INTERFACE IMPORTED GLOBAL)
set_target_properties(PNG::PNG PROPERTIES INTERFACE_LINK_LIBRARIES "ole32;uuid;windowscodecs")
# Code pages go through the system's own conversions: no iconv.
add_library(Iconv::Iconv INTERFACE IMPORTED GLOBAL)
# cpp-httplib is one header; the test servers use it over Winsock.
find_path(QZ_HTTPLIB_DIR httplib.h PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
add_library(PkgConfig::HTTPLIB INTERFACE IMPORTED GLOBAL)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/httplib)
file(COPY ${QZ_HTTPLIB_DIR}/httplib.h DESTINATION ${CMAKE_BINARY_DIR}/httplib)
set_target_properties(PkgConfig::HTTPLIB PROPERTIES
                      INTERFACE_INCLUDE_DIRECTORIES ${CMAKE_BINARY_DIR}/httplib
                      INTERFACE_LINK_LIBRARIES "ws2_32;crypt32")

# GoogleTest from Debian's sources, built for Windows.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# One static program: the C and C++ runtimes and winpthreads linked in.
add_link_options(-static -static-libgcc -static-libstdc++)
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=${QZ_WIN32_WINNT})
# mingw-w64's GCC 12 warns falsely (-Wrestrict) inside std::string's
# concatenation at -O3 (GCC bug 105329).
add_compile_options(-Wno-restrict)
