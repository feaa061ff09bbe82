# SPDX-FileCopyrightText: 2026 The Sorimba developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Who Sorimba is to the system: its version and the id the desktop knows it by. The project, the
# program (toolkit/ and windows/CMakeLists.txt), the installed desktop files and the Debian package all take
# them from here. Included before project() and by cmake/Addresses.cmake, also in script mode.
set(SORIMBA_VERSION 1.0.3.3)
set(SORIMBA_APP_ID org.sorimba.Sorimba)
