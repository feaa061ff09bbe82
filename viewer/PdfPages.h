// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPageSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QChart;
class QPaintDevice;
class QPainter;
class QRectF;

// A printable report written through Qt's own PDF writer: blocks of text, pictures and tables,
// one after another down the pages, with the title and a line under it at the top of every page
// and "page n of m" at the foot. A table's header comes again on each page it runs onto.
class TPdfPages {
public:
    // `pageNumber` is a pattern with %1 for the page and %2 for the number of pages.
    TPdfPages(QString title, QString subtitle, QString pageNumber, QPageSize paper);

    void Paragraph(const QString& text, double points = 10, bool bold = false);
    // A picture the width of the page and `height` millimetres high, drawn by `paint` into the
    // rectangle it is given.
    void Picture(std::function<void(QPainter&, const QRectF&)> paint, double height);
    // A chart `height` millimetres high, laid out as on a screen `width` pixels wide and drawn
    // to the page's width.
    void Chart(QChart* chart, double height, int width = 760);
    // Columns as wide as their contents, narrowed to the page if need be; numbers aligned right.
    void Table(const QStringList& headers, const std::vector<QStringList>& rows,
               const std::vector<bool>& numbers);
    void Space(double millimetres);

    // Writes the document, replacing the file; false when it cannot be written.
    bool Write(const QString& file) const;
    int PageCount() const;

    // Takes the charts it was given.
    ~TPdfPages();
    TPdfPages(const TPdfPages&) = delete;
    TPdfPages& operator=(const TPdfPages&) = delete;

private:
    struct Block;
    struct Layout;
    Layout Lay(QPaintDevice& device) const;

    QString title_;
    QString subtitle_;
    QString pageNumber_;
    QPageSize paper_;
    std::vector<Block*> blocks_;
    std::vector<QChart*> charts_;
};
