// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Surface.h"

#include <QPainter>
#include <algorithm>
#include <climits>
#include <cstring>
#include <map>
#include <new>
#include <type_traits>
#include <vector>

namespace {

// The top byte of an RGB32 pixel is unused; it stays 0xFF so that surfaces compare as images.
constexpr uint32_t Opaque = 0xFF000000u;

// Copies waiting on rows not written yet, at most; past that they are written out.
constexpr size_t MostWaiting = 32;

struct SrcCopyOp {
    static uint32_t Apply(uint32_t s, uint32_t) { return s; }
};
struct SrcEraseOp {
    static uint32_t Apply(uint32_t s, uint32_t d) { return (s & ~d) | Opaque; }
};
struct SrcInvertOp {
    static uint32_t Apply(uint32_t s, uint32_t d) { return (s ^ d) | Opaque; }
};

// Where the target rectangle meets the surface, and how each of those pixels finds its source.
struct Span {
    int x0, x1, y0, y1;
    int64_t left, top, dw, dh;
    int sw, sh;
};

template <class Op>
void BlitRows(const Span& span, const QImage& source, uchar* dstBits, qsizetype dstStride) {
    const int count = span.x1 - span.x0;
    const uchar* srcBits = source.constBits();
    const qsizetype srcStride = source.bytesPerLine();

    // Same width: the source columns are one contiguous run. Otherwise one table lookup per
    // column, filled once per call. Either way the selection is measured from the full target
    // rectangle, so clipping never shifts which source pixel lands where.
    const bool sameWidth = span.dw == span.sw;
    // The left edge may lie billions of columns off the surface: too far for an int.
    const int64_t firstColumn = span.x0 - span.left;
    static thread_local std::vector<int> columns;
    if (!sameWidth) {
        columns.resize(count);
        for (int i = 0; i < count; ++i) {
            columns[i] = static_cast<int>((firstColumn + i) * span.sw / span.dw);
        }
    }

    int previousSy = -1;
    const uint32_t* previousDst = nullptr;
    for (int y = span.y0; y < span.y1; ++y) {
        const int sy = static_cast<int>((y - span.top) * span.sh / span.dh);
        const auto* src = reinterpret_cast<const uint32_t*>(srcBits + sy * srcStride);
        auto* dst = reinterpret_cast<uint32_t*>(dstBits + y * dstStride) + span.x0;

        if constexpr (std::is_same_v<Op, SrcCopyOp>) {
            // A repeated source row under a plain copy is the row just written.
            if (sy == previousSy) {
                std::memcpy(dst, previousDst, count * sizeof(uint32_t));
                previousDst = dst;
                continue;
            }
            if (sameWidth) {
                std::memcpy(dst, src + firstColumn, count * sizeof(uint32_t));
            } else {
                const int* column = columns.data();
                for (int i = 0; i < count; ++i) dst[i] = src[column[i]];
            }
            previousSy = sy;
            previousDst = dst;
        } else {
            if (sameWidth) {
                const uint32_t* run = src + firstColumn;
                for (int i = 0; i < count; ++i) dst[i] = Op::Apply(run[i], dst[i]);
            } else {
                const int* column = columns.data();
                for (int i = 0; i < count; ++i) dst[i] = Op::Apply(src[column[i]], dst[i]);
            }
        }
    }
}

// Where the target rectangle meets a surface of the given size, and how its pixels find their
// source; false when nothing of the picture lands on the surface.
bool Clip(const TRect& rect, const Picture& picture, int width, int height, Span& span) {
    const int64_t dw = int64_t{rect.Right} - rect.Left;
    const int64_t dh = int64_t{rect.Bottom} - rect.Top;
    span.x0 = std::max(rect.Left, 0);
    span.x1 = std::min(rect.Right, width);
    span.y0 = std::max(rect.Top, 0);
    span.y1 = std::min(rect.Bottom, height);
    if (picture.IsEmpty() || dw <= 0 || dh <= 0 || span.x0 >= span.x1 || span.y0 >= span.y1) {
        return false;
    }
    span.left = rect.Left;
    span.top = rect.Top;
    span.dw = dw;
    span.dh = dh;
    span.sw = picture.Width();
    span.sh = picture.Height();
    return true;
}

// A masked stamp's two passes give ((m & ~d) ^ p) | Opaque for mask pixel m, picture pixel p
// and surface pixel d, since SrcErase gives (m & ~d) | Opaque and SrcInvert then (p ^ that) |
// Opaque. Where m is black that is p whatever d was, and where m and p are both white it is d
// again: the stamp leaves those pixels alone. What is left of each source row is cut into runs.
struct Run {
    int first;
    int last;   // exclusive
    bool copy;  // mask black: the picture's pixel; otherwise the full combination
};
using RowRuns = std::vector<std::vector<Run>>;

const RowRuns& RunsOf(const QImage& mask, const QImage& picture) {
    // Worked out once for each pair of pictures stamped with, a few per window; the program has
    // one thread.
    static std::map<std::pair<qint64, qint64>, RowRuns> known;
    auto [entry, added] = known.try_emplace({mask.cacheKey(), picture.cacheKey()});
    if (!added) return entry->second;
    RowRuns& rows = entry->second;
    rows.resize(static_cast<size_t>(mask.height()));
    const int width = mask.width();
    for (int y = 0; y < mask.height(); ++y) {
        const auto* m = reinterpret_cast<const uint32_t*>(mask.constScanLine(y));
        const auto* p = reinterpret_cast<const uint32_t*>(picture.constScanLine(y));
        std::vector<Run>& runs = rows[static_cast<size_t>(y)];
        for (int x = 0; x < width; ++x) {
            const bool untouched = m[x] == 0xFFFFFFFFu && p[x] == 0xFFFFFFFFu;
            if (untouched) continue;
            const bool copy = (m[x] & 0x00FFFFFFu) == 0;
            if (!runs.empty() && runs.back().last == x && runs.back().copy == copy) {
                runs.back().last = x + 1;
            } else {
                runs.push_back(Run{x, x + 1, copy});
            }
        }
    }
    return rows;
}

void BlitMasked(const Span& span, const QImage& mask, const QImage& picture, uchar* dstBits,
                qsizetype dstStride) {
    const RowRuns& rows = RunsOf(mask, picture);
    const int count = span.x1 - span.x0;
    // The left edge may lie billions of columns off the surface: too far for an int.
    const int64_t firstColumn = span.x0 - span.left;
    // The source column of each target pixel, and for each source column the first target
    // pixel that takes it or a later one; both measured from the full target rectangle.
    static thread_local std::vector<int> columns;
    static thread_local std::vector<int> firstTaking;
    columns.resize(static_cast<size_t>(count));
    firstTaking.assign(static_cast<size_t>(span.sw) + 1, count);
    for (int i = count - 1; i >= 0; --i) {
        const int column = static_cast<int>((firstColumn + i) * span.sw / span.dw);
        columns[static_cast<size_t>(i)] = column;
        firstTaking[static_cast<size_t>(column)] = i;
    }
    // Columns no target pixel takes start where the next taken one does.
    for (int column = span.sw - 1; column >= 0; --column) {
        firstTaking[static_cast<size_t>(column)] = std::min(
            firstTaking[static_cast<size_t>(column)], firstTaking[static_cast<size_t>(column) + 1]);
    }
    const int* column = columns.data();
    for (int y = span.y0; y < span.y1; ++y) {
        const int sy = static_cast<int>((y - span.top) * span.sh / span.dh);
        const auto* m = reinterpret_cast<const uint32_t*>(mask.constScanLine(sy));
        const auto* p = reinterpret_cast<const uint32_t*>(picture.constScanLine(sy));
        auto* dst = reinterpret_cast<uint32_t*>(dstBits + y * dstStride) + span.x0;
        for (const Run& run : rows[static_cast<size_t>(sy)]) {
            const int from = firstTaking[static_cast<size_t>(run.first)];
            const int to = firstTaking[static_cast<size_t>(run.last)];
            if (run.copy) {
                for (int i = from; i < to; ++i) dst[i] = p[column[i]];
            } else {
                for (int i = from; i < to; ++i) {
                    dst[i] = ((m[column[i]] & ~dst[i]) ^ p[column[i]]) | Opaque;
                }
            }
        }
    }
}

}  // namespace

Surface::Surface(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)) {}

void Surface::Widen(int right) const {
    right = std::min(right, width_);
    if (right <= pixels_.width()) return;
    // Narrow surfaces are drawn on across most of their width anyway; wide ones grow in steps
    // that leave room for the board at double size without another move.
    int columns = width_;
    if (right <= width_ / 2) columns = std::min(width_, (right + 63) / 64 * 64);
    QImage wider(columns, height_, QImage::Format_RGB32);
    if (wider.isNull()) throw std::bad_alloc();
    const int old = pixels_.width();
    for (int y = 0; y < writtenRows_; ++y) {
        uchar* row = wider.scanLine(y);
        if (old > 0) std::memcpy(row, pixels_.constScanLine(y), static_cast<size_t>(old) * 4);
        std::memset(row + static_cast<size_t>(old) * 4, 0xFF,
                    static_cast<size_t>(columns - old) * 4);
    }
    pixels_ = std::move(wider);
}

void Surface::Reveal(int bottom, int right) const {
    if (width_ == 0 || height_ == 0) return;  // nothing to write, ever
    bottom = std::min(bottom, height_);
    if (bottom > writtenRows_) {
        // The rows about to be written take the waiting copies that reach them, all the way across.
        const QRect rows(0, writtenRows_, width_, bottom - writtenRows_);
        for (const Copy& copy : waiting_) {
            const QRect reached = copy.Area() & rows;
            if (!reached.isEmpty()) right = std::max(right, reached.right() + 1);
        }
    }
    Widen(right);
    if (bottom <= writtenRows_) return;

    const qsizetype stride = pixels_.bytesPerLine();
    std::memset(pixels_.bits() + writtenRows_ * stride, 0xFF,
                static_cast<size_t>((bottom - writtenRows_) * stride));
    for (const Copy& copy : waiting_) {
        Span span{};
        if (!Clip(TRect{copy.left, copy.top, copy.left + copy.picture.Width(),
                        copy.top + copy.picture.Height()},
                  copy.picture, pixels_.width(), bottom, span)) {
            continue;
        }
        span.y0 = std::max(span.y0, writtenRows_);
        if (span.y0 < span.y1)
            BlitRows<SrcCopyOp>(span, copy.picture.Image(), pixels_.bits(), stride);
    }
    writtenRows_ = bottom;
    std::erase_if(waiting_,
                  [this](const Copy& copy) { return copy.Area().bottom() < writtenRows_; });
}

// A plain copy at the picture's own size that lands only on rows not written yet does not need
// writing now: whatever was there is replaced by the picture.
bool Surface::Waits(const TRect& rect, const Picture& picture) const {
    return mode_ == CopyMode::SrcCopy && int64_t{rect.Right} - rect.Left == picture.Width() &&
           int64_t{rect.Bottom} - rect.Top == picture.Height() && rect.Top >= writtenRows_;
}

const QImage& Surface::Image() const {
    Reveal(height_, width_);
    return pixels_;
}

QRgb Surface::Pixel(int x, int y) const {
    if (x < 0 || x >= width_ || y < 0 || y >= height_) return 0;
    if (y < writtenRows_) return x < pixels_.width() ? pixels_.pixel(x, y) : 0xFFFFFFFFu;
    for (auto copy = waiting_.rbegin(); copy != waiting_.rend(); ++copy) {
        if (copy->Area().contains(x, y))
            return copy->picture.Image().pixel(x - copy->left, y - copy->top);
    }
    return 0xFFFFFFFFu;
}

void Surface::Paint(QPainter& painter, const QRect& area) const {
    const QRect shown = area & QRect(0, 0, width_, height_);
    if (shown.isEmpty()) return;
    const QRect written = shown & QRect(0, 0, pixels_.width(), writtenRows_);
    if (!written.isEmpty()) painter.drawImage(written, pixels_, written);
    const QColor white(0xFFFFFFFFu);
    const QRect besideWritten =
        shown & QRect(pixels_.width(), 0, width_ - pixels_.width(), writtenRows_);
    if (!besideWritten.isEmpty()) painter.fillRect(besideWritten, white);
    const QRect below = shown & QRect(0, writtenRows_, width_, height_ - writtenRows_);
    if (below.isEmpty()) return;
    painter.fillRect(below, white);
    for (const Copy& copy : waiting_) {
        const QRect target = below & copy.Area();
        if (!target.isEmpty()) {
            painter.drawImage(target, copy.picture.Image(),
                              target.translated(-copy.left, -copy.top));
        }
    }
}

void Surface::StretchDraw(const TRect& rect, const Picture& picture) {
    Span span{};
    if (Clip(rect, picture, Width(), Height(), span)) {
        if (Waits(rect, picture)) {
            // A later copy hides an earlier one it covers, so that redrawing a surface that is
            // not being looked at does not pile up copies.
            const QRect area = QRect(span.x0, span.y0, span.x1 - span.x0, span.y1 - span.y0);
            std::erase_if(waiting_, [&](const Copy& copy) {
                return area.contains(copy.Area() & QRect(0, 0, width_, height_));
            });
            waiting_.push_back(Copy{rect.Left, rect.Top, picture});
            // Copies scattered where nothing else draws are not hidden by one another; past a
            // few, they are written out rather than kept, so reading and painting stay cheap.
            if (waiting_.size() > MostWaiting) {
                int bottom = 0;
                for (const Copy& copy : waiting_) {
                    bottom = std::max(bottom, std::min(copy.Area().bottom() + 1, height_));
                }
                Reveal(bottom, 0);
            }
        } else {
            Reveal(span.y1, span.x1);
            uchar* bits = pixels_.bits();
            const qsizetype stride = pixels_.bytesPerLine();
            switch (mode_) {
                case CopyMode::SrcCopy:
                    BlitRows<SrcCopyOp>(span, picture.Image(), bits, stride);
                    break;
                case CopyMode::SrcErase:
                    BlitRows<SrcEraseOp>(span, picture.Image(), bits, stride);
                    break;
                case CopyMode::SrcInvert:
                    BlitRows<SrcInvertOp>(span, picture.Image(), bits, stride);
                    break;
            }
        }
    }
    if (changed_) changed_();
}

void Surface::MaskedStretchDraw(const TRect& rect, const Picture& mask, const Picture& picture) {
    if (mask.Width() != picture.Width() || mask.Height() != picture.Height()) {
        SetCopyMode(CopyMode::SrcErase);
        StretchDraw(rect, mask);
        SetCopyMode(CopyMode::SrcInvert);
        StretchDraw(rect, picture);
        return;
    }
    Span span{};
    if (Clip(rect, mask, Width(), Height(), span)) {
        Reveal(span.y1, span.x1);
        BlitMasked(span, mask.Image(), picture.Image(), pixels_.bits(), pixels_.bytesPerLine());
    }
    mode_ = CopyMode::SrcInvert;
    // Once for each pass, as the passes one by one would.
    if (changed_) {
        changed_();
        changed_();
    }
}

void Surface::Draw(int x, int y, const Picture& picture) {
    // Saturated, so that a far-off position cannot overflow; nothing there is visible anyway.
    const auto end = [](int start, int size) {
        return static_cast<int>(std::min<int64_t>(int64_t{start} + size, INT_MAX));
    };
    StretchDraw(TRect{x, y, end(x, picture.Width()), end(y, picture.Height())}, picture);
}
