# The Debian packages (scripts/package runs cpack): qzalbum, the window and
# the command line with the files a desktop needs, and qzalbum-sim, the
# substitute service. Each package's library dependencies are computed by
# dpkg-shlibdeps from its own programs.
set(QZ_DIST ${CMAKE_SOURCE_DIR}/dist)
set(QZ_DIST_OUT ${CMAKE_BINARY_DIR}/dist)

qz_gzip_file(${QZ_DIST}/changelog ${QZ_DIST_OUT}/changelog.gz)
add_custom_target(qz_dist ALL DEPENDS ${QZ_DIST_OUT}/changelog.gz)

install(FILES ${QZ_DIST}/example.brenvik.qzalbum.metainfo.xml DESTINATION share/metainfo
        COMPONENT qzalbum)
install(FILES ${QZ_DIST}/copyright ${QZ_DIST_OUT}/changelog.gz DESTINATION share/doc/qzalbum
        COMPONENT qzalbum)
install(FILES ${QZ_DIST}/copyright ${QZ_DIST_OUT}/changelog.gz DESTINATION share/doc/qzalbum-sim
        COMPONENT sim)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME qzalbum)
set(CPACK_PACKAGE_VENDOR Brenvik)
set(CPACK_PACKAGE_CONTACT "Brenvik <qzalbum@brenvik.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
# Strip leaves the compiler's notes (.comment) that Debian's packages drop.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/QzStripComments.cmake)
set(CPACK_QZ_OBJCOPY ${CMAKE_OBJCOPY})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://brenvik.example/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# One package per install component. No CPACK_PACKAGE_DESCRIPTION_SUMMARY:
# CPack would put that one summary line on both; each description's first
# line is its package's summary.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL qzalbum sim)

set(CPACK_DEBIAN_QZALBUM_PACKAGE_NAME qzalbum)
set(CPACK_DEBIAN_QZALBUM_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_QZALBUM_DESCRIPTION
    "download whole QZone photo albums in bulk
qzalbum lists the photo albums of a QZone account, lets you select some and
downloads every photo of them on many threads into one folder per album.
A photo is saved whole or counted as failed and listed, never lost silently.
The package holds the Qt window and a command line over the same engine
(albums and photos as text or JSON, downloads without a window).")
# Not a shared library: the translations of Qt's own dialogs the window loads.
set(CPACK_DEBIAN_QZALBUM_PACKAGE_DEPENDS qt6-translations-l10n)
set(CPACK_DEBIAN_QZALBUM_PACKAGE_RECOMMENDS "fonts-wqy-microhei | fonts-noto-cjk")
set(CPACK_DEBIAN_QZALBUM_PACKAGE_SUGGESTS qzalbum-sim)

set(CPACK_DEBIAN_SIM_PACKAGE_NAME qzalbum-sim)
set(CPACK_DEBIAN_SIM_PACKAGE_SECTION net)
set(CPACK_DEBIAN_SIM_DESCRIPTION
    "substitute of the QZone photo service for trying qzalbum
qzalbum-sim serves sample accounts, albums and photos on a local port the
way the photo service does, with its login by QR code, so that qzalbum can
be tried out and tested without an account or a network.")
include(CPack)
