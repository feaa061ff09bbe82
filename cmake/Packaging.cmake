# SPDX-FileCopyrightText: 2026 The Sorimba developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The Debian package: `cpack -G DEB` in the build directory gives sorimba_<version>_<arch>.deb.
# What goes into it is what `cmake --install` puts under the prefix: the program, the desktop
# entry, the AppStream metainfo, the icons (their rules sit beside the files in resources/ and
# windows/) and the package's own documents below.
include(GNUInstallDirs)

# Debian wants the copyright notice, the changelog (gzipped, for a native package) and the manual
# page of every program in /usr/bin. gzip -n leaves out the name and time stamp, so the package
# comes out the same on every build. The copyright and the changelog are written from their
# templates at configure time (cmake/Addresses.cmake).
set(SORIMBA_PACKAGE_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/sorimba)
find_program(SORIMBA_GZIP gzip REQUIRED)
set(SORIMBA_GZIPPED)
foreach(document ${PROJECT_BINARY_DIR}/packaging/changelog
                 ${PROJECT_SOURCE_DIR}/packaging/sorimba.6)
  get_filename_component(name ${document} NAME)
  set(gzipped ${PROJECT_BINARY_DIR}/packaging/${name}.gz)
  add_custom_command(
    OUTPUT ${gzipped}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/packaging
    COMMAND ${SORIMBA_GZIP} -n -9 -c ${document} > ${gzipped}
    DEPENDS ${document}
    VERBATIM)
  list(APPEND SORIMBA_GZIPPED ${gzipped})
endforeach()
add_custom_target(sorimba_package_documents ALL DEPENDS ${SORIMBA_GZIPPED})
install(FILES ${PROJECT_BINARY_DIR}/packaging/copyright
              ${PROJECT_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${SORIMBA_PACKAGE_DOCDIR})
install(FILES ${PROJECT_BINARY_DIR}/packaging/sorimba.6.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sorimba)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Sorimba")
set(CPACK_PACKAGE_CONTACT "${SORIMBA_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arithmetic drill game for children")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CHECKSUM SHA256)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${SORIMBA_MAINTAINER}")
# Education rather than games: Debian keeps the programs of its games section in /usr/games, and
# Sorimba belongs in /usr/bin like any other desktop program.
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# No Homepage field unless a home page was given.
string(REGEX REPLACE "/+$" "" SORIMBA_HOME "${SORIMBA_HOMEPAGE}")
if(SORIMBA_HOME)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${SORIMBA_HOME}")
endif()
# The synopsis is CPACK_PACKAGE_DESCRIPTION_SUMMARY; this is the extended description.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Sorimba shows a 10 x 10 board of the numbers 1 to 100. The player takes numbers
off the board one after another: each one is added to the running result when
the result is smaller, and subtracted otherwise. Taking every number with the
result back at 0 clears the board, with a congratulation and a window full of
flowers.
.
The interface is in Japanese and English.")
# The libraries come from the binary; the fonts are looked up by name at run time, so no tool
# can find them. The windows' Japanese fonts are metric stand-ins from the IPA families.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic, fonts-ipafont-mincho")
# Qt falls back to X11 (XWayland) without it, so it is recommended rather than required. The
# record viewer opens the record with the desktop's opener (xdg-utils) and says what to do
# without it; it speaks the toolkit's own words (the file dialog's) in Japanese with Qt's
# translations.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, xdg-utils, qt6-translations-l10n")
# The modes in the package are its own, not the builder's umask: the files in the control
# archive 0644, the folders cmake --install makes 0755 (cmake/Reproducible.cmake), and the
# package's own member headers as dpkg-deb writes them.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/DebMemberHeaders.cmake)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

# Every file time in the package is SOURCE_DATE_EPOCH (cmake/Reproducible.cmake): cpack reads it
# from its environment, which this file, read by cpack itself, fills in unless it is given.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackSourceDateEpoch.cmake)
file(CONFIGURE OUTPUT ${CPACK_PROJECT_CONFIG_FILE} CONTENT [[
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ENV{SOURCE_DATE_EPOCH} @SORIMBA_SOURCE_DATE_EPOCH@)
endif()
]] @ONLY)

include(CPack)
