// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Draws every built-in picture and writes the files into the directory given on the command
// line. The output depends on nothing but this program: running it again gives the same bytes.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "BoardPicture.h"
#include "FileFormats.h"
#include "Logo.h"
#include "Photos.h"

namespace {

bool Write(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT-DIRECTORY\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    std::filesystem::create_directories(dir / "icons", error);

    const std::vector<std::pair<std::string, std::function<Bytes()>>> files = {
        {"board.bmp", [] { return EncodeBmp8(DrawBoardPicture()); }},
        {"markmask.bmp", [] { return EncodeBmp8(DrawMarkMask()); }},
        {"mark.bmp", [] { return EncodeBmp8(DrawMarkPicture()); }},
        {"flowermask.bmp", [] { return EncodeBmp1(DrawFlowerMask()); }},
        {"flower.bmp", [] { return EncodeBmp8(DrawFlowerPicture()); }},
        {"background.bmp", [] { return EncodeBmp8(DrawBackgroundPhoto()); }},
        {"about.bmp", [] { return EncodeBmp8(DrawAboutPicture()); }},
        {"mainicon.ico", [] { return EncodeIco4(DrawIcon(IconKind::Main)); }},
        {"dialogicon.ico", [] { return EncodeIco4(DrawIcon(IconKind::Dialog)); }},
        {"icons/sorimba-16.png", [] { return EncodePng(IconPixels(DrawIcon(IconKind::Main))); }},
        {"icons/sorimba-48.png", [] { return EncodePng(DrawIconRgba(IconKind::Main, 48)); }},
        {"icons/sorimba-64.png", [] { return EncodePng(DrawIconRgba(IconKind::Main, 64)); }},
        {"icons/sorimba-128.png", [] { return EncodePng(DrawIconRgba(IconKind::Main, 128)); }},
        {"icons/sorimba-256.png", [] { return EncodePng(DrawIconRgba(IconKind::Main, 256)); }},
    };
    int failures = 0;
    for (const auto& [name, draw] : files) {
        if (!Write(dir / name, draw())) {
            std::fprintf(stderr, "cannot write %s\n", (dir / name).string().c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
