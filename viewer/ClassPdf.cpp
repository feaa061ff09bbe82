// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ClassPdf.h"

#include <QDate>
#include <QFile>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <array>

namespace {

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }
QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

constexpr int Resolution = 300;

double Mm(double mm) { return mm * Resolution / 25.4; }

enum Column { Name, LastPlayed, Week, Fortnight, Boards, Taken, Cleared, Days, ColumnCount };

}  // namespace

QString LocaleDate(TCivilDate date) {
    return QLocale().toString(QDate(date.Year, date.Month, date.Day), QLocale::ShortFormat);
}

QPageSize::PageSizeId PaperForLocale(const Environment& environment) {
    // The territories whose paper is US Letter, as the Unicode Common Locale Data Repository has
    // them; A4 is the rest of the world's.
    static constexpr std::array Letter = {
        QLocale::Belize,       QLocale::Canada,     QLocale::Chile,       QLocale::Colombia,
        QLocale::CostaRica,    QLocale::ElSalvador, QLocale::Guatemala,   QLocale::Mexico,
        QLocale::Nicaragua,    QLocale::Panama,     QLocale::Philippines, QLocale::PuertoRico,
        QLocale::UnitedStates, QLocale::Venezuela};
    for (const char* name : {"LC_ALL", "LC_PAPER", "LANG"}) {
        const char* value = environment(name);
        if (value == nullptr || value[0] == '\0') continue;
        // en_US.UTF-8@euro → en_US
        const QString locale =
            Text(value).section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
        if (locale == QLatin1String("C") || locale == QLatin1String("POSIX")) {
            return QPageSize::A4;
        }
        const QLocale::Territory territory = QLocale(locale).territory();
        return std::find(Letter.begin(), Letter.end(), territory) != Letter.end()
                   ? QPageSize::Letter
                   : QPageSize::A4;
    }
    return QPageSize::A4;
}

void PaintDayBars(QPainter& painter, const QRectF& area, const TChildRow& child, int32_t most,
                  const QColor& played, const QColor& cleared, const QColor& none) {
    if (child.Days.empty()) return;
    const double slot = area.width() / static_cast<double>(child.Days.size());
    const double width = std::max(1.0, slot * 0.7);
    for (size_t i = 0; i < child.Days.size(); ++i) {
        const TDayTotals& day = child.Days[i];
        const double x = area.left() + slot * static_cast<double>(i) + (slot - width) / 2;
        if (day.Boards <= 0 || most <= 0) {
            const double mark = std::max(1.0, area.height() * 0.06);
            painter.fillRect(QRectF(x, area.bottom() - mark, width, mark), none);
            continue;
        }
        // A single board stays visible beside a day of many.
        const double height = std::max(area.height() * 0.15, area.height() * day.Boards / most);
        painter.fillRect(QRectF(x, area.bottom() - height, width, height), played);
        if (day.Cleared > 0) {
            const double part = height * std::min(day.Cleared, day.Boards) / day.Boards;
            painter.fillRect(QRectF(x, area.bottom() - part, width, part), cleared);
        }
    }
}

QString WriteClassPdf(const QString& path, const TClassTable& table, const std::vector<int>& order,
                      const QString& folder, const TClassViewTexts& texts,
                      QPageSize::PageSizeId paper) {
    {
        // The writer says nothing of why it could not write; the file, asked first, does.
        QFile probe(path);
        if (!probe.open(QIODevice::WriteOnly | QIODevice::Truncate)) return probe.errorString();
    }
    const TClassWords& words = texts.Table;
    QPdfWriter writer(path);
    writer.setResolution(Resolution);
    writer.setPageLayout(QPageLayout(QPageSize(paper), QPageLayout::Portrait,
                                     QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
    const QString folderName = folder.section(QLatin1Char('/'), -1, -1, QString::SectionSkipEmpty);
    const QString title = Text(words.Title) + QStringLiteral(": ") + folderName;
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Sorimba"));
    QPainter painter;
    if (!painter.begin(&writer)) return QStringLiteral("the PDF writer cannot start");

    const QRectF page(QPointF(0, 0),
                      QSizeF(writer.pageLayout().paintRectPixels(Resolution).size()));
    QFont body = QGuiApplication::font();
    body.setPointSizeF(9);
    QFont bold = body;
    bold.setBold(true);
    QFont heading = body;
    heading.setPointSizeF(8);
    heading.setBold(true);
    QFont large = body;
    large.setPointSizeF(14);
    large.setBold(true);
    QFont small = body;
    small.setPointSizeF(8);
    const QFontMetricsF bodyMetrics(body, &writer);
    const QFontMetricsF headingMetrics(heading, &writer);
    const QFontMetricsF largeMetrics(large, &writer);
    const QFontMetricsF smallMetrics(small, &writer);
    const QColor grey(0x60, 0x60, 0x60);
    const double pad = Mm(1.2);

    // The columns: the numbers as wide as they need, the name the room left.
    const std::array<QString, ColumnCount> headings = {
        Text(words.Name),       Text(words.LastPlayed),
        Text(words.DaysInWeek), Text(words.DaysInFortnight),
        Text(words.Boards),     Text(words.Taken),
        Text(words.Cleared),    Text(words.EachDay)};
    std::vector<std::array<QString, ColumnCount>> cells;
    for (const int index : order) {
        const TChildRow& child = table.Children[static_cast<size_t>(index)];
        QString last = Text(words.Never);
        if (child.LastPlayed) {
            const std::string written = FormatLocalTime(*child.LastPlayed);
            const TCivilDate date = LocalDate(*child.LastPlayed);
            last = LocaleDate(date) + QLatin1Char(' ') + Text(written.substr(11, 5));
        }
        cells.push_back({Text(child.Name),
                         last,
                         QString::number(child.DaysPlayedInWeek),
                         QString::number(child.DaysPlayed),
                         QString::number(child.Boards),
                         QString::number(child.Taken),
                         QString::number(child.Cleared),
                         {}});
    }
    std::array<double, ColumnCount> widths{};
    for (int c = LastPlayed; c < Days; ++c) {
        // As wide as the heading's lines as the words break it, or the widest value.
        double most = std::max(Mm(10), headingMetrics.boundingRect(page, 0, headings[c]).width());
        for (const auto& row : cells) most = std::max(most, bodyMetrics.horizontalAdvance(row[c]));
        widths[c] = most + 2 * pad;
    }
    widths[Days] = Mm(34);
    double others = 0;
    for (int c = LastPlayed; c < ColumnCount; ++c) others += widths[c];
    widths[Name] = std::max(Mm(25), page.width() - others);
    double headingHeight = 0;
    for (int c = 0; c < ColumnCount; ++c) {
        const QRectF room(0, 0, widths[c] - 2 * pad, page.height());
        headingHeight =
            std::max(headingHeight,
                     headingMetrics.boundingRect(room, Qt::TextWordWrap, headings[c]).height());
    }
    headingHeight += 2 * pad;
    const double rowHeight = bodyMetrics.height() * 1.7;
    const double footer = smallMetrics.height() * 2;
    const double bottom = page.height() - footer;
    const int32_t most = MostInADay(table);

    // Laid out twice: once to count the pages, once to draw them with their count.
    const auto layOut = [&](bool draw, int pages) {
        int number = 1;
        double y = 0;
        const auto pageHeader = [&] {
            if (draw) {
                painter.setPen(Qt::black);
                painter.setFont(large);
                painter.drawText(QRectF(0, y, page.width(), largeMetrics.height()),
                                 Qt::AlignLeft | Qt::AlignVCenter, title);
            }
            y += largeMetrics.height() * 1.25;
            if (draw) {
                painter.setFont(body);
                painter.drawText(
                    QRectF(0, y, page.width(), bodyMetrics.height()),
                    Qt::AlignLeft | Qt::AlignVCenter,
                    Text(Filled(words.Period, {LocaleDate(table.First).toStdString(),
                                               LocaleDate(table.Today).toStdString()})));
            }
            y += bodyMetrics.height() * 1.2;
            if (draw) {
                painter.setFont(small);
                painter.setPen(grey);
                painter.drawText(
                    QRectF(0, y, page.width(), smallMetrics.height()),
                    Qt::AlignLeft | Qt::AlignVCenter,
                    smallMetrics.elidedText(Text(words.Folder) + QStringLiteral(": ") + folder,
                                            Qt::ElideMiddle, page.width()));
                painter.setPen(Qt::black);
            }
            y += smallMetrics.height() * 2;
        };
        const auto columnHeadings = [&] {
            if (draw) {
                painter.setFont(heading);
                double x = 0;
                for (int c = 0; c < ColumnCount; ++c) {
                    const Qt::Alignment along =
                        c == Name || c == LastPlayed || c == Days ? Qt::AlignLeft : Qt::AlignRight;
                    painter.drawText(
                        QRectF(x + pad, y + pad, widths[c] - 2 * pad, headingHeight - 2 * pad),
                        along | Qt::AlignBottom | Qt::TextWordWrap, headings[c]);
                    x += widths[c];
                }
                painter.setPen(QPen(Qt::black, Mm(0.25)));
                painter.drawLine(QPointF(0, y + headingHeight),
                                 QPointF(page.width(), y + headingHeight));
            }
            y += headingHeight + Mm(0.5);
        };
        const auto pageFooter = [&] {
            if (!draw) return;
            painter.setFont(small);
            painter.setPen(grey);
            painter.drawText(
                QRectF(0, page.height() - smallMetrics.height(), page.width(),
                       smallMetrics.height()),
                Qt::AlignCenter,
                Text(Filled(texts.Page, {std::to_string(number), std::to_string(pages)})));
            painter.setPen(Qt::black);
        };
        const auto newPage = [&] {
            pageFooter();
            if (draw) writer.newPage();
            ++number;
            y = 0;
            pageHeader();
        };

        pageHeader();
        const auto sentence = [&](const QString& text, const QFont& font) {
            const QFontMetricsF metrics(font, &writer);
            const double height =
                metrics.boundingRect(QRectF(0, 0, page.width(), bottom), Qt::TextWordWrap, text)
                    .height();
            if (y + height > bottom) newPage();
            if (draw) {
                painter.setFont(font);
                painter.drawText(QRectF(0, y, page.width(), height), Qt::TextWordWrap, text);
            }
            y += height + metrics.height() * 0.3;
        };
        if (!table.Problem.empty()) {
            sentence(Text(Filled(words.Unreadable, {table.Problem})), body);
        } else if (cells.empty()) {
            sentence(Text(words.NoChildren), body);
        } else {
            columnHeadings();
            for (size_t r = 0; r < cells.size(); ++r) {
                if (y + rowHeight > bottom) {
                    newPage();
                    columnHeadings();
                }
                if (draw) {
                    if (r % 2 == 1) {
                        painter.fillRect(QRectF(0, y, page.width(), rowHeight),
                                         QColor(0xF0, 0xF0, 0xF0));
                    }
                    painter.setFont(body);
                    painter.setPen(Qt::black);
                    double x = 0;
                    for (int c = 0; c < Days; ++c) {
                        const QRectF cell(x + pad, y, widths[c] - 2 * pad, rowHeight);
                        const QString text =
                            c == Name
                                ? bodyMetrics.elidedText(cells[r][c], Qt::ElideRight, cell.width())
                                : cells[r][c];
                        painter.drawText(
                            cell,
                            (c <= LastPlayed ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter,
                            text);
                        x += widths[c];
                    }
                    PaintDayBars(painter,
                                 QRectF(x + pad, y + rowHeight * 0.15, widths[Days] - 2 * pad,
                                        rowHeight * 0.7),
                                 table.Children[static_cast<size_t>(order[r])], most,
                                 QColor(0x7F, 0xB2, 0xE5), QColor(0x1F, 0x5F, 0xA8),
                                 QColor(0xB0, 0xB0, 0xB0));
                }
                y += rowHeight;
            }
            if (draw) {
                painter.setPen(QPen(Qt::black, Mm(0.25)));
                painter.drawLine(QPointF(0, y), QPointF(page.width(), y));
            }
            y += bodyMetrics.height();
        }
        if (!table.Notes.empty()) {
            sentence(Text(words.NotesHeading), bold);
            for (const TFileNote& note : table.Notes) sentence(Text(NoteText(note, words)), small);
        }
        pageFooter();
        return number;
    };
    layOut(true, layOut(false, 0));
    painter.end();
    return {};
}
