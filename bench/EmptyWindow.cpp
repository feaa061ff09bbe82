// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The yardsticks for the game's start-up: the least a Qt Widgets program does to put a window
// of the main window's size on the screen; and, with --text, the same window showing one
// Japanese caption in the game's font, which is what any window with text pays on top for the
// font configuration, the font and the text layout. With --tick, a timer fires every 100 ms and
// does nothing: the least any Qt program pays to idle with a timer like a celebration window's.
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <cstring>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Empty"));
    window.resize(330, 330);
    if (argc > 1 && std::strcmp(argv[1], "--tick") == 0) {
        auto* tick = new QTimer(&window);
        tick->setTimerType(Qt::CoarseTimer);
        tick->start(100);
    }
    if (argc > 1 && std::strcmp(argv[1], "--text") == 0) {
        QFont font(QStringLiteral("IPAPGothic"));
        font.setPixelSize(12);
        window.setFont(font);
        auto* caption = new QLabel(QStringLiteral("計算結果"), &window);
        caption->move(46, 12);
        caption->adjustSize();
    }
    window.show();
    return application.exec();
}
