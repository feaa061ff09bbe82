# SPDX-FileCopyrightText: 2026 The Sorimba developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Run by cpack once it has written the package (CPACK_POST_BUILD_SCRIPTS, cmake/Packaging.cmake),
# before it copies it out and sums it.
#
# A .deb is an ar archive of three members, debian-binary, control.tar.* and data.tar.*. cpack
# writes each member's header from the temporary file it packed, so the mode comes from the umask
# of whoever builds (100664 under umask 002) and the owner from their user. dpkg reads neither,
# but they made the package's bytes depend on the builder. Every header gets what dpkg-deb
# writes: owner 0, group 0, mode 100644. The time stamp is already SOURCE_DATE_EPOCH.
set(fields "0     0     100644  ")  # owner (6 characters), group (6), mode (8)
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "\\.deb$")
    continue()
  endif()
  file(READ "${package}" magic LIMIT 8)
  if(NOT magic STREQUAL "!<arch>\n")
    message(FATAL_ERROR "${package} is not an ar archive")
  endif()
  file(SIZE "${package}" size)
  set(offset 8)
  while(offset LESS size)
    # A member's header is 60 characters of text: the name (16), the time stamp (12), the owner
    # (6), the group (6), the mode (8), the length (10) and "`\n".
    file(READ "${package}" header OFFSET ${offset} LIMIT 60)
    string(SUBSTRING "${header}" 58 2 end)
    string(SUBSTRING "${header}" 48 10 length)
    string(STRIP "${length}" length)
    if(NOT end STREQUAL "`\n" OR NOT length MATCHES "^[0-9]+$")
      message(FATAL_ERROR "${package}: no member header at byte ${offset}")
    endif()
    string(SUBSTRING "${header}" 28 20 found)
    if(NOT found STREQUAL fields)
      math(EXPR at "${offset} + 28")
      execute_process(COMMAND printf "%s" "${fields}"
                      COMMAND dd "of=${package}" bs=1 seek=${at} conv=notrunc status=none
                      RESULT_VARIABLE status)
      if(NOT status EQUAL 0)
        message(FATAL_ERROR "${package}: could not rewrite the member header at byte ${offset}")
      endif()
    endif()
    # Members start on even bytes.
    math(EXPR offset "${offset} + 60 + ${length} + ${length} % 2")
  endwhile()
endforeach()
