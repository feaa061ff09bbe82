#include "Surface.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <type_traits>
#include <vector>

namespace {

// The top byte of an RGB32 pixel is unused; it stays 0xFF so that surfaces compare as images.
constexpr uint32_t Opaque = 0xFF000000u;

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
    const int firstColumn = static_cast<int>(span.x0 - span.left);
    static thread_local std::vector<int> columns;
    if (!sameWidth) {
        columns.resize(count);
        for (int i = 0; i < count; ++i) {
            columns[i] = static_cast<int>((firstColumn + i) * int64_t{span.sw} / span.dw);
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

}  // namespace

Surface::Surface(int width, int height)
    : pixels_(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32) {
    pixels_.fill(0xFFFFFFFFu);
}

void Surface::StretchDraw(const TRect& rect, const Picture& picture) {
    const int64_t dw = int64_t{rect.Right} - rect.Left;
    const int64_t dh = int64_t{rect.Bottom} - rect.Top;
    Span span{};
    span.x0 = std::max(rect.Left, 0);
    span.x1 = std::min(rect.Right, Width());
    span.y0 = std::max(rect.Top, 0);
    span.y1 = std::min(rect.Bottom, Height());
    const bool visible = !picture.IsEmpty() && !pixels_.isNull() && dw > 0 && dh > 0 &&
                         span.x0 < span.x1 && span.y0 < span.y1;
    if (visible) {
        span.left = rect.Left;
        span.top = rect.Top;
        span.dw = dw;
        span.dh = dh;
        span.sw = picture.Width();
        span.sh = picture.Height();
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
    if (changed_) changed_();
}

void Surface::Draw(int x, int y, const Picture& picture) {
    // Saturated, so that a far-off position cannot overflow; nothing there is visible anyway.
    const auto end = [](int start, int size) {
        return static_cast<int>(std::min<int64_t>(int64_t{start} + size, INT_MAX));
    };
    StretchDraw(TRect{x, y, end(x, picture.Width()), end(y, picture.Height())}, picture);
}
