# SPDX-FileCopyrightText: 2026 The Sorimba developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# AddressSanitizer and UndefinedBehaviorSanitizer over every target of the build, for
# `make test-sanitize`, which configures its own build directory with SORIMBA_SANITIZE=ON.
#
# Undefined behaviour aborts the test that meets it instead of printing a line nobody reads.
# Glibc's fortified string functions bypass the AddressSanitizer's own checks of the same calls,
# so fortification is off in this build. Qt and the system libraries are not instrumented: they
# are checked where our code hands them memory, not inside.
option(SORIMBA_SANITIZE "Build everything with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(SORIMBA_SANITIZE)
  set(SORIMBA_SANITIZER_FLAGS
      -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_compile_options(${SORIMBA_SANITIZER_FLAGS} -U_FORTIFY_SOURCE)
  add_link_options(${SORIMBA_SANITIZER_FLAGS})
endif()
