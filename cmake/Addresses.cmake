# SPDX-FileCopyrightText: 2026 The Sorimba developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Where Sorimba lives on the web, and who answers for the Debian package. Nothing here is
# guessed: with no home page given, the metainfo and the Debian files name no web address at
# all, and they still validate. Given one (-DSORIMBA_HOMEPAGE=https://example.org/sorimba), the
# home page, the bug tracker at <home>/issues and the screenshots at <home>/screenshots/ (the
# files of docs/screenshots/) all come from it.
#
# Included by the project and by tests/packaging/addresses_test.sh (in script mode, with a
# scratch folder for the files).

include(${CMAKE_CURRENT_LIST_DIR}/Identity.cmake)

set(SORIMBA_HOMEPAGE "" CACHE STRING
    "Web home of Sorimba; the bug tracker and screenshot addresses lie under it. Empty: none")
# Debian requires a maintainer with a mail address. The default is a reserved, undeliverable
# one (RFC 2606): whoever ships the package puts their own here.
set(SORIMBA_MAINTAINER "Sorimba developers <developers@sorimba.invalid>" CACHE STRING
    "Maintainer of the Debian package, as name <mail address>")

# The templates, relative to the source folder; each is written to the same place under the
# output folder without its .in.
set(SORIMBA_ADDRESS_TEMPLATES
    resources/desktop/${SORIMBA_APP_ID}.metainfo.xml.in
    packaging/copyright.in
    packaging/changelog.in)

# Writes every template with @SORIMBA_HOMEPAGE@, @SORIMBA_BUGTRACKER@, @SORIMBA_SCREENSHOTS@,
# @SORIMBA_MAINTAINER@ and @SORIMBA_VERSION@ filled in. With no home page, the lines naming a web
# address and the metainfo's <screenshots> element are left out.
function(sorimba_configure_address_files source_dir output_dir)
  string(REGEX REPLACE "/+$" "" home "${SORIMBA_HOMEPAGE}")
  foreach(template IN LISTS SORIMBA_ADDRESS_TEMPLATES)
    file(READ "${source_dir}/${template}" text)
    if(home STREQUAL "")
      string(REGEX REPLACE "[ ]*<screenshots>.*</screenshots>\n" "" text "${text}")
      string(REGEX REPLACE "[^\n]*@SORIMBA_(HOMEPAGE|BUGTRACKER|SCREENSHOTS)@[^\n]*\n" ""
             text "${text}")
    endif()
    set(SORIMBA_HOMEPAGE "${home}")
    set(SORIMBA_BUGTRACKER "${home}/issues")
    set(SORIMBA_SCREENSHOTS "${home}/screenshots")
    string(REGEX REPLACE "\\.in$" "" output "${output_dir}/${template}")
    file(CONFIGURE OUTPUT "${output}" CONTENT "${text}" @ONLY)
    if(NOT CMAKE_SCRIPT_MODE_FILE)
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${source_dir}/${template}")
    endif()
  endforeach()
endfunction()
