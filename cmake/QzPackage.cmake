# The Debian package (scripts/package runs cpack): both programs and the
# files a desktop needs; library dependencies are computed by dpkg-shlibdeps.
set(QZ_DIST ${CMAKE_SOURCE_DIR}/dist)
set(QZ_DIST_OUT ${CMAKE_BINARY_DIR}/dist)

qz_gzip_file(${QZ_DIST}/changelog ${QZ_DIST_OUT}/changelog.gz)
add_custom_target(qz_dist ALL DEPENDS ${QZ_DIST_OUT}/changelog.gz)

install(FILES ${QZ_DIST}/example.brenvik.qzalbum.metainfo.xml DESTINATION share/metainfo)
install(FILES ${QZ_DIST}/copyright ${QZ_DIST_OUT}/changelog.gz DESTINATION share/doc/qzalbum)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME qzalbum)
set(CPACK_PACKAGE_VENDOR Brenvik)
set(CPACK_PACKAGE_CONTACT "Brenvik <qzalbum@brenvik.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "download whole QZone photo albums in bulk")
set(CPACK_PACKAGE_DESCRIPTION
    "qzalbum lists the photo albums of a QZone account, lets you select some and
downloads every photo of them on many threads into one folder per album.
A photo is saved whole or counted as failed and listed, never lost silently.
The package holds the Qt window, a command line over the same engine
(albums and photos as text or JSON, downloads without a window) and
qzalbum-sim, a substitute of the photo service for trying it out.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://brenvik.example/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Not a shared library: the translations of Qt's own dialogs the window loads.
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-translations-l10n)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wqy-microhei | fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
