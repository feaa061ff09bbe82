// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Cp932.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace {

constexpr char Replacement[] = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

// One converter per thread, opened on first use and closed when the thread ends.
class Converter {
public:
    Converter() : cd_(iconv_open("UTF-8", "CP932")) {}
    ~Converter() {
        if (Usable()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool Usable() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    std::string ToUtf8(const char* bytes, size_t length) {
        std::string out;
        // A CP932 character of one or two bytes never needs more than three UTF-8 bytes.
        std::string buffer(length * 3 + 4, '\0');
        char* in = const_cast<char*>(bytes);
        size_t inLeft = length;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        while (inLeft > 0) {
            char* outPtr = buffer.data();
            size_t outLeft = buffer.size();
            const size_t result = iconv(cd_, &in, &inLeft, &outPtr, &outLeft);
            const int error = errno;
            out.append(buffer.data(), outPtr - buffer.data());
            if (result != static_cast<size_t>(-1)) break;
            if (error == E2BIG) continue;
            // EILSEQ or EINVAL (a lead byte with nothing after it): replace the byte, go on.
            out += Replacement;
            ++in;
            --inLeft;
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        }
        return out;
    }

private:
    iconv_t cd_;
};

// Without a converter, plain ASCII still reads; everything else is shown as unknown.
std::string AsciiOnly(const char* bytes, size_t length) {
    std::string out;
    for (size_t i = 0; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte < 0x80) {
            out += static_cast<char>(byte);
        } else {
            out += Replacement;
        }
    }
    return out;
}

}  // namespace

QString FromCp932(const char* bytes) {
    if (bytes == nullptr) return {};
    const size_t length = std::strlen(bytes);
    if (length == 0) return {};
    thread_local Converter converter;
    const std::string utf8 =
        converter.Usable() ? converter.ToUtf8(bytes, length) : AsciiOnly(bytes, length);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string ToCp932(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    iconv_t cd = iconv_open("CP932", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return {};
    std::string out(static_cast<size_t>(utf8.size()) * 2 + 1, '\0');
    char* in = const_cast<char*>(utf8.constData());
    size_t inLeft = static_cast<size_t>(utf8.size());
    char* outPtr = out.data();
    size_t outLeft = out.size();
    const size_t result = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (result == static_cast<size_t>(-1)) return {};
    out.resize(out.size() - outLeft);
    return out;
}
