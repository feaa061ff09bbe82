// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PlayerName.h"

namespace {

// The length of the UTF-8 sequence at `at` and its code point, or 0 when the bytes there are no
// such sequence (a stray byte, an overlong form, a surrogate, past U+10FFFF, cut short).
size_t Utf8Sequence(std::string_view text, size_t at, char32_t& point) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    size_t length;
    char32_t least;
    if (lead < 0x80) {
        point = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        least = 0x80;
        point = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        least = 0x800;
        point = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        least = 0x10000;
        point = lead & 0x07;
    } else {
        return 0;
    }
    if (at + length > text.size()) return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
        point = (point << 6) | (byte(at + i) & 0x3F);
    }
    if (point < least || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return 0;
    return length;
}

bool IsControl(char32_t point) { return point < 0x20 || (point >= 0x7F && point <= 0x9F); }

char Hex(unsigned value) { return "0123456789ABCDEF"[value & 0xF]; }

void Escape(std::string& out, unsigned char byte) {
    out += '%';
    out += Hex(byte >> 4);
    out += Hex(byte);
}

// CON, PRN, AUX, NUL, COM0-9 and LPT0-9, in any case, before the first dot: Windows opens the
// device instead of the file.
bool WindowsDeviceName(std::string_view key) {
    std::string base(key.substr(0, key.find('.')));
    for (char& c : base) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL") return true;
    return base.size() == 4 && (base.starts_with("COM") || base.starts_with("LPT")) &&
           base[3] >= '0' && base[3] <= '9';
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string PlayerFileStem(std::string_view key) {
    if (key.empty()) return "%";
    constexpr std::string_view Refused = "%/\\:*?\"<>|";
    const bool device = WindowsDeviceName(key);
    std::string stem;
    size_t at = 0;
    while (at < key.size()) {
        char32_t point = 0;
        const size_t length = Utf8Sequence(key, at, point);
        if (length == 0) {
            Escape(stem, static_cast<unsigned char>(key[at]));
            ++at;
            continue;
        }
        const bool first = at == 0;
        const bool last = at + length == key.size();
        const bool escaped =
            IsControl(point) ||
            (point < 0x80 && Refused.find(static_cast<char>(point)) != std::string_view::npos) ||
            (first && (point == '.' || point == '-' || point == ' ' || device)) ||
            (last && (point == '.' || point == ' '));
        for (size_t i = at; i < at + length; ++i) {
            if (escaped) {
                Escape(stem, static_cast<unsigned char>(key[i]));
            } else {
                stem += key[i];
            }
        }
        at += length;
    }
    return stem;
}

std::optional<std::string> PlayerFromFileStem(std::string_view stem) {
    if (stem == "%") return std::string();
    std::string key;
    for (size_t at = 0; at < stem.size(); ++at) {
        if (stem[at] != '%') {
            key += stem[at];
            continue;
        }
        if (at + 2 >= stem.size()) return std::nullopt;
        const int high = HexValue(stem[at + 1]);
        const int low = HexValue(stem[at + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        key += static_cast<char>(high * 16 + low);
        at += 2;
    }
    // Only the form the mapping writes: each key has one file name.
    if (PlayerFileStem(key) != stem) return std::nullopt;
    return key;
}

std::optional<std::string> PlayerNameProblem(std::string_view name, std::string_view key) {
    if (name.empty()) return "is empty";
    size_t at = 0;
    while (at < name.size()) {
        char32_t point = 0;
        const size_t length = Utf8Sequence(name, at, point);
        if (length == 0) return "is not UTF-8 text";
        if (IsControl(point)) return "holds a control character";
        at += length;
    }
    const size_t length = PlayerFileStem(key).size();
    if (length > PlayerFileStemLimit) {
        return "is too long: " + std::to_string(length) +
               " bytes once made safe for a file name, and at most " +
               std::to_string(PlayerFileStemLimit) + " fit";
    }
    return std::nullopt;
}
