// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PdfPages.h"

#include <QChart>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBoundaryFinder>
#include <algorithm>

struct TPdfPages::Block {
    enum Kind { Text, Drawing, Rows, Gap };
    explicit Block(Kind k) : kind(k) {}
    Kind kind;
    QString text;
    double points = 10;
    bool bold = false;
    std::function<void(QPainter&, const QRectF&)> paint;
    double millimetres = 0;
    QStringList headers;
    std::vector<QStringList> rows;
    std::vector<bool> numbers;
};

namespace {

QFont FontOf(double points, bool bold = false) {
    QFont font;
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

constexpr double TablePoints = 8;
constexpr double SmallestTablePoints = 6.5;

// The widest piece of a text that a line cannot be broken inside: a word of a language written
// with spaces, a character or so of Japanese.
double Unbreakable(const QString& text, const QFontMetricsF& metrics) {
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    double widest = 0;
    qsizetype from = 0;
    while (breaks.toNextBoundary() != -1) {
        const qsizetype to = breaks.position();
        widest = std::max(widest, metrics.horizontalAdvance(text.mid(from, to - from).trimmed()));
        from = to;
    }
    return widest;
}

}  // namespace

// Where every block goes: for each page, the blocks on it, their tops, and the rows of a table.
struct TPdfPages::Layout {
    struct Placed {
        const Block* block;
        double top;
        double height;
        size_t firstRow = 0;
        size_t endRow = 0;
    };
    double width = 0;
    double dotsPerMillimetre = 0;
    double headerHeight = 0;
    std::vector<std::vector<Placed>> pages;
    // For each table block: its columns' widths, its header's and its rows' height.
    struct Columns {
        std::vector<double> widths;
        double header = 0;
        double row = 0;
        double points = TablePoints;
    };
    std::vector<std::pair<const Block*, Columns>> tables;

    const Columns& ColumnsOf(const Block* block) const {
        return std::find_if(tables.begin(), tables.end(),
                            [block](const auto& t) { return t.first == block; })
            ->second;
    }
};

TPdfPages::TPdfPages(QString title, QString subtitle, QString pageNumber, QPageSize paper)
    : title_(std::move(title)),
      subtitle_(std::move(subtitle)),
      pageNumber_(std::move(pageNumber)),
      paper_(std::move(paper)) {}

TPdfPages::~TPdfPages() {
    for (Block* block : blocks_) delete block;
    for (QChart* chart : charts_) delete chart;
}

void TPdfPages::Paragraph(const QString& text, double points, bool bold) {
    auto* block = new Block(Block::Text);
    block->text = text;
    block->points = points;
    block->bold = bold;
    blocks_.push_back(block);
}

void TPdfPages::Picture(std::function<void(QPainter&, const QRectF&)> paint, double height) {
    auto* block = new Block(Block::Drawing);
    block->paint = std::move(paint);
    block->millimetres = height;
    blocks_.push_back(block);
}

void TPdfPages::Chart(QChart* chart, double height, int width) {
    charts_.push_back(chart);
    Picture(
        [chart, width](QPainter& painter, const QRectF& target) {
            // Laid out as on a screen that wide, then drawn to the page in vectors.
            QGraphicsScene scene;
            scene.addItem(chart);
            const QRectF source(0, 0, width, width * target.height() / target.width());
            chart->setGeometry(source);
            scene.setSceneRect(source);
            scene.render(&painter, target, source);
            scene.removeItem(chart);
        },
        height);
}

void TPdfPages::Table(const QStringList& headers, const std::vector<QStringList>& rows,
                      const std::vector<bool>& numbers) {
    auto* block = new Block(Block::Rows);
    block->headers = headers;
    block->rows = rows;
    block->numbers = numbers;
    blocks_.push_back(block);
}

void TPdfPages::Space(double millimetres) {
    auto* block = new Block(Block::Gap);
    block->millimetres = millimetres;
    blocks_.push_back(block);
}

TPdfPages::Layout TPdfPages::Lay(QPaintDevice& device) const {
    Layout layout;
    layout.dotsPerMillimetre = device.logicalDpiY() / 25.4;
    const double mm = layout.dotsPerMillimetre;
    layout.width = device.width();
    const double height = device.height();
    const QFontMetricsF titleMetrics(FontOf(14, true), &device);
    const QFontMetricsF subtitleMetrics(FontOf(10), &device);
    const QFontMetricsF footMetrics(FontOf(8), &device);
    layout.headerHeight = titleMetrics.height() + subtitleMetrics.height() + 4 * mm;
    const double bottom = height - footMetrics.height() - 3 * mm;

    layout.pages.emplace_back();
    double y = layout.headerHeight;
    const auto place = [&](Layout::Placed placed) {
        if (y + placed.height > bottom && y > layout.headerHeight) {
            layout.pages.emplace_back();
            y = layout.headerHeight;
        }
        placed.top = y;
        layout.pages.back().push_back(placed);
        y += placed.height;
    };

    for (const Block* block : blocks_) {
        switch (block->kind) {
            case Block::Text: {
                const QFontMetricsF metrics(FontOf(block->points, block->bold), &device);
                const QRectF room(0, 0, layout.width, 1e6);
                const double h = metrics.boundingRect(room, Qt::TextWordWrap, block->text).height();
                place({block, 0, h + 2 * mm});
                break;
            }
            case Block::Drawing:
                place({block, 0, block->millimetres * mm});
                break;
            case Block::Gap:
                y = std::min(bottom, y + block->millimetres * mm);
                break;
            case Block::Rows: {
                const double pad = 2 * mm;
                Layout::Columns columns;
                // A smaller type, down to the smallest still read easily, before any cell is
                // cut short.
                for (columns.points = TablePoints;; columns.points -= 0.5) {
                    const QFontMetricsF metrics(FontOf(columns.points), &device);
                    const QFontMetricsF bold(FontOf(columns.points, true), &device);
                    // Each column at least as wide as its widest cell and the longest part of its
                    // header that cannot be broken; as wide as its whole header where the page has
                    // room; narrowed all alike, the cells elided, where even that does not fit.
                    std::vector<double> least, whole;
                    for (qsizetype c = 0; c < block->headers.size(); ++c) {
                        double cells = 0;
                        for (const QStringList& row : block->rows) {
                            if (c < row.size())
                                cells = std::max(cells, metrics.horizontalAdvance(row[c]));
                        }
                        least.push_back(std::max(cells, Unbreakable(block->headers[c], bold)) +
                                        pad);
                        whole.push_back(std::max(cells, bold.horizontalAdvance(block->headers[c])) +
                                        pad);
                    }
                    double leastTotal = 0, wholeTotal = 0;
                    for (size_t c = 0; c < least.size(); ++c) {
                        leastTotal += least[c];
                        wholeTotal += whole[c];
                    }
                    if (leastTotal > layout.width && columns.points > SmallestTablePoints) continue;
                    columns.widths = least;
                    if (wholeTotal <= layout.width) {
                        columns.widths = whole;
                    } else if (leastTotal <= layout.width) {
                        const double share =
                            (layout.width - leastTotal) / (wholeTotal - leastTotal);
                        for (size_t c = 0; c < least.size(); ++c) {
                            columns.widths[c] = least[c] + (whole[c] - least[c]) * share;
                        }
                    } else {
                        for (double& w : columns.widths) w *= layout.width / leastTotal;
                    }
                    break;
                }
                const QFontMetricsF metrics(FontOf(columns.points), &device);
                const QFontMetricsF bold(FontOf(columns.points, true), &device);
                for (size_t c = 0; c < columns.widths.size(); ++c) {
                    const QRectF room(0, 0, columns.widths[c] - pad, 1e6);
                    columns.header = std::max(
                        columns.header,
                        bold.boundingRect(room, Qt::TextWordWrap, block->headers[int(c)]).height());
                }
                columns.header += pad;
                columns.row = metrics.height() + 1.2 * mm;
                layout.tables.emplace_back(block, columns);
                // A header with at least one row under it, on every page the table reaches.
                size_t next = 0;
                do {
                    const double room = bottom - y - columns.header;
                    size_t fit = room > columns.row ? static_cast<size_t>(room / columns.row) : 0;
                    if (fit == 0 && y > layout.headerHeight) {
                        layout.pages.emplace_back();
                        y = layout.headerHeight;
                        continue;
                    }
                    fit = std::max<size_t>(fit, 1);
                    const size_t end = std::min(block->rows.size(), next + fit);
                    const double h = columns.header + static_cast<double>(end - next) * columns.row;
                    layout.pages.back().push_back({block, y, h, next, end});
                    y += h + 2 * mm;
                    next = end;
                    if (next < block->rows.size()) {
                        layout.pages.emplace_back();
                        y = layout.headerHeight;
                    }
                } while (next < block->rows.size());
                break;
            }
        }
    }
    return layout;
}

int TPdfPages::PageCount() const {
    QPdfWriter probe(QStringLiteral("/dev/null"));
    probe.setPageSize(paper_);
    probe.setResolution(300);
    probe.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    return static_cast<int>(Lay(probe).pages.size());
}

bool TPdfPages::Write(const QString& file) const {
    QPdfWriter writer(file);
    writer.setPageSize(paper_);
    writer.setResolution(300);
    writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    writer.setTitle(title_);
    writer.setCreator(QStringLiteral("Sorimba"));
    const Layout layout = Lay(writer);
    QPainter painter;
    if (!painter.begin(&writer)) return false;
    const double mm = layout.dotsPerMillimetre;
    const int count = static_cast<int>(layout.pages.size());
    for (int page = 0; page < count; ++page) {
        if (page > 0) writer.newPage();
        // The header: the title, the line under it, a rule.
        painter.setPen(Qt::black);
        painter.setFont(FontOf(14, true));
        const QFontMetricsF titleMetrics(painter.font(), &writer);
        painter.drawText(QRectF(0, 0, layout.width, titleMetrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, title_);
        painter.setFont(FontOf(10));
        const QFontMetricsF subtitleMetrics(painter.font(), &writer);
        painter.drawText(QRectF(0, titleMetrics.height(), layout.width, subtitleMetrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, subtitle_);
        const double rule = titleMetrics.height() + subtitleMetrics.height() + 1.5 * mm;
        painter.setPen(QPen(Qt::gray, 0.3 * mm));
        painter.drawLine(QPointF(0, rule), QPointF(layout.width, rule));
        // The foot: which page of how many.
        painter.setPen(Qt::black);
        painter.setFont(FontOf(8));
        const QFontMetricsF footMetrics(painter.font(), &writer);
        painter.drawText(
            QRectF(0, writer.height() - footMetrics.height(), layout.width, footMetrics.height()),
            Qt::AlignRight | Qt::AlignVCenter, pageNumber_.arg(page + 1).arg(count));

        for (const Layout::Placed& placed : layout.pages[static_cast<size_t>(page)]) {
            const Block& block = *placed.block;
            const QRectF area(0, placed.top, layout.width, placed.height);
            painter.setPen(Qt::black);
            switch (block.kind) {
                case Block::Text:
                    painter.setFont(FontOf(block.points, block.bold));
                    painter.drawText(area, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                                     block.text);
                    break;
                case Block::Drawing:
                    painter.save();
                    block.paint(painter, area);
                    painter.restore();
                    break;
                case Block::Gap:
                    break;
                case Block::Rows: {
                    const Layout::Columns& columns = layout.ColumnsOf(&block);
                    const double pad = 2 * mm;
                    double x = 0;
                    double y = placed.top;
                    painter.setFont(FontOf(columns.points, true));
                    for (size_t c = 0; c < columns.widths.size(); ++c) {
                        const QRectF cell(x + pad / 2, y, columns.widths[c] - pad, columns.header);
                        painter.drawText(cell,
                                         Qt::TextWordWrap | Qt::AlignBottom |
                                             (block.numbers[c] ? Qt::AlignRight : Qt::AlignLeft),
                                         block.headers[int(c)]);
                        x += columns.widths[c];
                    }
                    y += columns.header;
                    painter.setPen(QPen(Qt::darkGray, 0.2 * mm));
                    painter.drawLine(QPointF(0, y), QPointF(x, y));
                    painter.setPen(Qt::black);
                    painter.setFont(FontOf(columns.points));
                    const QFontMetricsF metrics(painter.font(), &writer);
                    for (size_t r = placed.firstRow; r < placed.endRow; ++r) {
                        if ((r - placed.firstRow) % 2 == 1) {
                            painter.fillRect(QRectF(0, y, x, columns.row),
                                             QColor(0xF0, 0xF0, 0xF0));
                        }
                        double cx = 0;
                        for (size_t c = 0; c < columns.widths.size(); ++c) {
                            const QString text =
                                int(c) < block.rows[r].size() ? block.rows[r][int(c)] : QString();
                            const double w = columns.widths[c] - pad;
                            painter.drawText(QRectF(cx + pad / 2, y, w, columns.row),
                                             Qt::AlignVCenter | (block.numbers[c] ? Qt::AlignRight
                                                                                  : Qt::AlignLeft),
                                             metrics.elidedText(text, Qt::ElideRight, w));
                            cx += columns.widths[c];
                        }
                        y += columns.row;
                    }
                    break;
                }
            }
        }
    }
    return painter.end();
}
