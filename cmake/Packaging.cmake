# A Debian package of whatever the install rules install:
#   cmake -S . -B build-deb -G Ninja -DCMAKE_INSTALL_PREFIX=/usr
#   cmake --build build-deb && cd build-deb && cpack -G DEB
# Library dependencies are computed from the installed binaries.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME nimbrel)
set(CPACK_PACKAGE_VENDOR Caldrimo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Caldrimo <nimbrel@caldrimo.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "resolve host names to IP addresses and addresses to host names")
set(CPACK_PACKAGE_DESCRIPTION
    "Nimbrel is a small desktop tool that asks the system's name resolver for the\n\
addresses of a host name, computer name or IP address (IPv4 or IPv6), looks each\n\
address back up to its host name and shows up to 15 records. It keeps a history\n\
of queries and has a Tools menu that starts other programs, such as ping,\n\
tracepath or ssh, with the address, the host name or the query.")
# Debian's place, whatever prefix the build was configured with: every
# install destination is relative and the program finds its data relative
# to itself.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://caldrimo.example/nimbrel/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The default Tools menu opens URLs with xdg-open and runs these tools.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS
    "iputils-ping, iputils-tracepath | traceroute, openssh-client")

include(CPack)
