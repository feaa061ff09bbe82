// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <vector>

#include "ClassReader.h"
#include "RecordPaths.h"
#include "ViewerTexts.h"

class QPainter;

// A day as the user's locale writes it, short.
QString LocaleDate(TCivilDate date);

// The paper of the locale for paper (LC_ALL, LC_PAPER, LANG): US Letter where it is the custom,
// A4 everywhere else.
QPageSize::PageSizeId PaperForLocale(const Environment& environment);

// A child's fortnight as fourteen small bars on the class's common scale: the boards played each
// day, the part cleared darker, a short mark for a day without play.
void PaintDayBars(QPainter& painter, const QRectF& area, const TChildRow& child, int32_t most,
                  const QColor& played, const QColor& cleared, const QColor& none);

// The class table as a PDF through Qt's own writer, its rows in `order` (indices into the
// table's children), the folder's name and the period in every page's header. Returns an empty
// string, or why the file could not be written.
QString WriteClassPdf(const QString& path, const TClassTable& table, const std::vector<int>& order,
                      const QString& folder, const TClassViewTexts& texts,
                      QPageSize::PageSizeId paper);
