// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A static library needs a source of its own; the pictures themselves come in through the
// object library that qt_add_resources attaches to sorimba_resources.
