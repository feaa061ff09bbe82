# SPDX-FileCopyrightText: 2026 The Sorimba developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The same commit builds into the same bytes, the program and the Debian package alike, in
# whatever folder and at whatever time it is built (tests/packaging/reproducible_test.sh).
#
# Time stamps: rcc records a file time for every picture and cpack one for every file in the
# package; both take SOURCE_DATE_EPOCH instead when it is set. It is the environment's value when
# given, else the time of the last commit, else the release time in packaging/changelog.in.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(SORIMBA_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
else()
  # Sat, 21 Oct 2017 12:00:00 +0900, for a source tree that is no git checkout.
  set(SORIMBA_SOURCE_DATE_EPOCH 1508554800)
  find_package(Git QUIET)
  if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
                    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                    OUTPUT_VARIABLE commit_time OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE status ERROR_QUIET)
    execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --absolute-git-dir
                    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                    OUTPUT_VARIABLE git_dir OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(status EQUAL 0 AND commit_time MATCHES "^[0-9]+$")
      set(SORIMBA_SOURCE_DATE_EPOCH ${commit_time})
      # A new commit or checkout configures the build again, and so moves the time stamps.
      foreach(moved logs/HEAD HEAD)
        if(EXISTS ${git_dir}/${moved})
          set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${git_dir}/${moved})
          break()
        endif()
      endforeach()
    endif()
  endif()
endif()
if(NOT SORIMBA_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
  message(FATAL_ERROR "SOURCE_DATE_EPOCH is '${SORIMBA_SOURCE_DATE_EPOCH}', not a number of seconds")
endif()
message(STATUS "Time stamps from SOURCE_DATE_EPOCH ${SORIMBA_SOURCE_DATE_EPOCH}")
# Rewritten only when the value changes: rules that record it depend on this file.
set(SORIMBA_SOURCE_DATE_EPOCH_FILE ${PROJECT_BINARY_DIR}/source-date-epoch.txt)
file(CONFIGURE OUTPUT ${SORIMBA_SOURCE_DATE_EPOCH_FILE} CONTENT "${SORIMBA_SOURCE_DATE_EPOCH}\n")

# Modes: the files install() puts down have modes of their own (0644, 0755 for the program), but
# the folders it makes for them would take theirs from the umask of whoever installs or packages.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# Paths: the compiler writes the source folder as . and the build folder as build, in the debug
# information, in __FILE__ and wherever else it would name them. The build folder comes last: it
# wins where it lies inside the source folder.
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.
                    -ffile-prefix-map=${PROJECT_BINARY_DIR}=build)
