// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <string>

// Decodes a zero-terminated code page 932 text for display. Bytes that do not decode become
// U+FFFD; this never throws.
QString FromCp932(const char* bytes);

// Encodes a text in code page 932, the bytes the text slots hold. A text with any character that
// code page 932 cannot express gives an empty string, as an empty text does.
std::string ToCp932(const QString& text);
