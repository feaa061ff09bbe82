// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// Decodes a zero-terminated code page 932 text for display. Bytes that do not decode become
// U+FFFD; this never throws.
QString FromCp932(const char* bytes);
