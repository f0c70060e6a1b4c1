# SPDX-License-Identifier: MIT
# A Debian package of whatever the install rules install:
#   cmake --workflow --preset deb
# (configures build-deb/ with the flags of cmake/DpkgBuildFlags.cmake,
# builds and runs cpack). Library dependencies are computed from the
# installed binaries. dist/debian/ holds what debhelper would otherwise add:
# the copyright file, the Debian changelog, the lintian overrides, and the
# staging step that strips and compresses as Debian's tools do.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME nimbrel)
set(CPACK_PACKAGE_VENDOR Caldrimo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Caldrimo <nimbrel@caldrimo.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "resolve host names to IP addresses and addresses to host names")
set(CPACK_PACKAGE_DESCRIPTION
    "Nimbrel is a small desktop tool that asks the system's name resolver for\n\
the addresses of a host name, computer name or IP address (IPv4 or IPv6),\n\
looks each address back up to its host name and shows up to 15 records. It\n\
keeps a history of queries and has a Tools menu that starts other programs,\n\
such as ping, tracepath or ssh, with the address, the host name or the query.")
# Debian's place, whatever prefix the build was configured with: every
# install destination is relative and the program finds its data relative
# to itself.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Folders as Debian wants them whatever the umask of the one packaging.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The Debian revision comes from the newest entry of the Debian changelog,
# whose upstream part must be this version.
set(NIMBREL_DEBIAN_DIR ${PROJECT_SOURCE_DIR}/dist/debian)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${NIMBREL_DEBIAN_DIR}/changelog)
file(STRINGS ${NIMBREL_DEBIAN_DIR}/changelog newest LIMIT_COUNT 1)
if(NOT newest MATCHES "^nimbrel \\(${PROJECT_VERSION}-([0-9A-Za-z.+~]+)\\) ")
    message(FATAL_ERROR "dist/debian/changelog: the newest entry is not of version "
                        "${PROJECT_VERSION}-REVISION: ${newest}")
endif()
set(CPACK_DEBIAN_PACKAGE_RELEASE ${CMAKE_MATCH_1})

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://caldrimo.example/nimbrel/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The default Tools menu runs ping, tracepath and ssh in x-terminal-emulator
# and opens URLs with xdg-open. Without a terminal three of its five entries
# do nothing at all, without xdg-utils the other two (no error is shown):
# hence Recommends. A missing ping or ssh shows its error in the terminal:
# hence only Suggests.
# Qt's platform plugins are loaded at run time, so the computed dependencies
# never name them: without qt6-wayland a Wayland session runs the window
# through XWayland, with a warning. On GNOME the desktop's interface font
# (and its dark style) reach Qt only through qt6-gtk-platformtheme; without
# it the window's text keeps Qt's default size whatever the desktop's.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "xdg-utils, x-terminal-emulator, qt6-wayland, qt6-gtk-platformtheme")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS
    "iputils-ping, iputils-tracepath | traceroute, openssh-client")

# The man page of the window, with the version from the project.
configure_file(dist/linux/nimbrel.1.in nimbrel.1 @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/nimbrel.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# Read by cpack: the staging step, and a SOURCE_DATE_EPOCH from the last
# commit so that packaging the same build twice gives the same bytes.
set(CPACK_NIMBREL_DEBIAN_DIR ${NIMBREL_DEBIAN_DIR})
set(CPACK_NIMBREL_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_NIMBREL_STRIP ${CMAKE_STRIP})
set(CPACK_PROJECT_CONFIG_FILE ${NIMBREL_DEBIAN_DIR}/cpack-project-config.cmake)
set(CPACK_PRE_BUILD_SCRIPTS ${NIMBREL_DEBIAN_DIR}/stage.cmake)

include(CPack)
