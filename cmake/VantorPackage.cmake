# The Debian package, made by "cpack -G DEB" (scripts/package): the three programs, their
# shared data, the desktop integration and the man pages.

set(VANTOR_PACKAGE_MAINTAINER "Orvane <vantor@orvane.com>"
    CACHE STRING "The package's maintainer, as Debian writes it: Name <address>")

set(CPACK_PACKAGE_NAME "vantor")
set(CPACK_PACKAGE_VENDOR "Orvane")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "${VANTOR_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "program, monitor and record Uniden scanners")
set(CPACK_PACKAGE_DESCRIPTION
    "Vantor keeps a Uniden dynamic-memory scanner's whole programming (BCD396T,
BCD996T and their kin) in memory, edits it in a tree and grids, reads it from
the scanner and writes it back over a serial port or a network relay, saves it
plain, zipped or AES-256 encrypted, logs and records every hit, drives a
virtual front panel, and imports from CSV, other programs' files, the
clipboard and the RadioReference feed.
.
The package holds the desktop program vantor, the command-line tool
vantor-cli, the relay server vantor-relay that serves a scanner to Vantor
over the network, and the virtual scanner vantor-sim, which the program's
--demo mode runs.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "vantor")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR "DEB")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "hamradio")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
# The libraries come from the programs' links. The window system and offscreen platform
# plugins do not show there (the TLS and multimedia ones come with their libraries).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "pavucontrol")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
