#pragma once

#include <QString>

// Decodes a zero-terminated code page 932 text for display. Bytes that do not decode become
// U+FFFD; this never throws.
QString FromCp932(const char* bytes);
