// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The drawing the game does most: the board copy on every restart and zoom, the mark stamp on
// every release, the celebration flower every 100 ms. The blitter's loops do not branch on pixel
// values, so pictures of the right sizes and formats stand in for the built-in ones.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <cstring>
#include <vector>

#include "BoardAtScale.h"
#include "BoardState.h"
#include "Stamps.h"

namespace {

Picture Pattern(int width, int height, uint32_t seed) {
    QImage image(width, height, QImage::Format_Indexed8);
    QList<QRgb> palette;
    for (int i = 0; i < 256; ++i) palette.append(qRgb(i * 7 % 256, i * 13 % 256, i * 29 % 256));
    image.setColorTable(palette);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            image.setPixel(x, y, seed >> 24);
        }
    }
    return Picture(image);
}

Picture Mask(int width, int height) {
    QImage image(width, height, QImage::Format_Mono);
    image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int dx = x - width / 2;
            const int dy = y - height / 2;
            image.setPixel(x, y, dx * dx + dy * dy < width * width / 5 ? 0 : 1);
        }
    }
    return Picture(image);
}

void BoardCopy480(benchmark::State& run) {
    const Picture board = Pattern(240, 240, 1);
    const TBoardState state = BoardAtScale(2);
    Surface surface(1000, 750);
    for (auto _ : run) {
        Stamps::DrawBoard(surface, board, state);
        benchmark::DoNotOptimize(surface.Image().constBits());
        benchmark::ClobberMemory();
    }
    run.SetBytesProcessed(run.iterations() * 480 * 480 * 4);
}
BENCHMARK(BoardCopy480);

void MemcpySameBytes(benchmark::State& run) {
    std::vector<uint32_t> from(480 * 480, 0xFF123456u);
    std::vector<uint32_t> to(480 * 480);
    for (auto _ : run) {
        std::memcpy(to.data(), from.data(), to.size() * sizeof(uint32_t));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    run.SetBytesProcessed(run.iterations() * 480 * 480 * 4);
}
BENCHMARK(MemcpySameBytes);

void BoardCopy240(benchmark::State& run) {
    const Picture board = Pattern(240, 240, 1);
    const TBoardState state = BoardAtScale(1);
    Surface surface(1000, 750);
    for (auto _ : run) {
        Stamps::DrawBoard(surface, board, state);
        benchmark::DoNotOptimize(surface.Image().constBits());
        benchmark::ClobberMemory();
    }
    run.SetBytesProcessed(run.iterations() * 240 * 240 * 4);
}
BENCHMARK(BoardCopy240);

void MarkStamp(benchmark::State& run) {
    const int scale = static_cast<int>(run.range(0));
    const Picture board = Pattern(240, 240, 1);
    const Picture mask = Mask(20, 20);
    const Picture mark = Pattern(40, 40, 2);
    TBoardState state = BoardAtScale(scale);
    Surface surface(1000, 750);
    Stamps::DrawBoard(surface, board, state);
    for (auto _ : run) {
        Stamps::StampMark(surface, mask, mark, state, 4, 6);
        benchmark::DoNotOptimize(surface.Image().constBits());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(MarkStamp)->Arg(1)->Arg(2)->ArgName("scale");

struct Stage {
    Picture mask = Mask(200, 200);
    Picture flower = Pattern(200, 200, 3);
    Surface surface{820, 600};
    Stage() { Stamps::TileBackground(surface, Pattern(200, 200, 4)); }
};

void FlowerStamp(benchmark::State& run) {
    const int size = static_cast<int>(run.range(0));
    Stage stage;
    for (auto _ : run) {
        Stamps::StampFlower(stage.surface, stage.mask, stage.flower, 300, 200, size);
        benchmark::DoNotOptimize(stage.surface.Image().constBits());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(FlowerStamp)->Arg(10)->Arg(200)->Arg(209)->ArgName("size");

// The same two passes through QPainter's raster operations, for comparison only: the game does
// not draw this way.
void FlowerStampQPainter(benchmark::State& run) {
    const int size = static_cast<int>(run.range(0));
    Stage stage;
    QImage canvas = stage.surface.Image().copy();
    for (auto _ : run) {
        QPainter painter(&canvas);
        painter.setCompositionMode(QPainter::RasterOp_SourceAndNotDestination);
        painter.drawImage(QRect(300, 200, size, size), stage.mask.Image());
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.drawImage(QRect(300, 200, size, size), stage.flower.Image());
        painter.end();
        benchmark::DoNotOptimize(canvas.constBits());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(FlowerStampQPainter)->Arg(200)->Arg(209)->ArgName("size");

void TileStage(benchmark::State& run) {
    const Picture photo = Pattern(200, 200, 4);
    Surface surface(820, 600);
    for (auto _ : run) {
        Stamps::TileBackground(surface, photo);
        benchmark::DoNotOptimize(surface.Image().constBits());
        benchmark::ClobberMemory();
    }
    run.SetBytesProcessed(run.iterations() * 800 * 600 * 4);
}
BENCHMARK(TileStage);

}  // namespace
