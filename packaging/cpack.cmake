# SPDX-License-Identifier: GPL-3.0-or-later
# `make package`: a Debian package whose dependencies dpkg-shlibdeps reads from the binaries.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kelvo)
set(CPACK_PACKAGE_VERSION ${KELVO_VERSION_4})
set(CPACK_PACKAGE_VENDOR "Kelvo developers")
set(CPACK_PACKAGE_CONTACT "${KELVO_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KELVO_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${KELVO_HOMEPAGE}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor and real-time simulator for digital circuits")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Kelvo draws digital circuits from gates, sources, displays, wires, nodes and\n"
  "buses and simulates them in real time. It also has neurons and neural nets\n"
  "that can be trained on a data set. kelvo-cli runs schemes without a screen.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Staged through DESTDIR, so that the install step knows it is not the live system (no cache refresh).
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX ${CPACK_PACKAGING_INSTALL_PREFIX})
# The programs are stripped as dh_strip does it, without the .comment and .note sections
# (packaging/strip_package.cmake runs on the staged tree).
set(CPACK_STRIP_FILES OFF)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/strip_package.cmake)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window system plug-ins are loaded at run time, so no shared-library dependency names them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core")
include(CPack)
