// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QTest>
#include <cstring>
#include <sstream>
#include <string>
#include <utility>

#include "BoardState.h"
#include "Form1.h"
#include "StillClock.h"
#include "WindowDriver.h"

// Steps of the board by keyboard that more than one suite takes.

// Types keys, separated by spaces, into whatever has the focus, as a player would: a digit,
// kp and a digit for the keypad's, Up, Down, Left, Right, Enter, KpEnter, Space, Escape, Tab,
// Backtab, any of them held with Shift+, Ctrl+ or Alt+ ("Ctrl+Right"), or a pause on the still
// clock ("+1500" milliseconds).
inline testing::AssertionResult Type(const std::string& keys) {
    std::istringstream in(keys);
    std::string token;
    while (in >> token) {
        if (token[0] == '+') {
            StillClock::Now += std::stoll(token.substr(1));
            continue;
        }
        Qt::Key key = Qt::Key_unknown;
        Qt::KeyboardModifiers modifiers = Qt::NoModifier;
        for (const auto& [name, modifier] :
             {std::pair{"Shift+", Qt::ShiftModifier}, std::pair{"Ctrl+", Qt::ControlModifier},
              std::pair{"Alt+", Qt::AltModifier}}) {
            if (token.size() > std::strlen(name) && token.rfind(name, 0) == 0) {
                modifiers |= modifier;
                token.erase(0, std::strlen(name));
            }
        }
        if (token.size() == 1 && token[0] >= '0' && token[0] <= '9') {
            key = static_cast<Qt::Key>(Qt::Key_0 + (token[0] - '0'));
        } else if (token.size() == 3 && token.rfind("kp", 0) == 0) {
            key = static_cast<Qt::Key>(Qt::Key_0 + (token[2] - '0'));
            modifiers |= Qt::KeypadModifier;
        } else if (token == "Up") {
            key = Qt::Key_Up;
        } else if (token == "Down") {
            key = Qt::Key_Down;
        } else if (token == "Left") {
            key = Qt::Key_Left;
        } else if (token == "Right") {
            key = Qt::Key_Right;
        } else if (token == "Enter") {
            key = Qt::Key_Return;
        } else if (token == "KpEnter") {
            key = Qt::Key_Enter;
            modifiers |= Qt::KeypadModifier;
        } else if (token == "Space") {
            key = Qt::Key_Space;
        } else if (token == "Escape") {
            key = Qt::Key_Escape;
        } else if (token == "Tab") {
            key = Qt::Key_Tab;
        } else if (token == "Backtab") {
            key = Qt::Key_Backtab;
            modifiers |= Qt::ShiftModifier;
        } else {
            return testing::AssertionFailure() << "no key is called " << token;
        }
        QWidget* focus = QApplication::focusWidget();
        if (focus == nullptr) return testing::AssertionFailure() << "nothing has the focus";
        QTest::keyClick(focus, key, modifiers);
    }
    return testing::AssertionSuccess();
}

// A number as its digits are typed: "3 7".
inline std::string Spelled(int number) {
    std::string keys;
    for (char digit : std::to_string(number)) {
        if (!keys.empty()) keys += ' ';
        keys += digit;
    }
    return keys;
}

// A picture of the widget as the toolkit paints it for the screen, in device pixels.
inline QImage Shot(QWidget* widget) {
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The keyboard's frame around `cell` on the play surface, against the same surface without it:
// a black ring two board lines thick over the lines around the cell and the cell's edge, a white
// one of the same thickness just outside, and not one other pixel changed. Worked out from the
// board's own lines, at the board's zoom and the screen's device pixel ratio.
inline testing::AssertionResult FramedAlone(int cell, const QImage& plain, const QImage& aimed) {
    if (plain.size() != aimed.size()) return testing::AssertionFailure() << "sizes differ";
    const int dpr = qRound(plain.devicePixelRatio());
    const int line = BoardState.Scale;  // a line of the board picture, in control pixels
    const int side = 20 * line;
    // The lines around the cell: one line left of and above its pressable square, and its last
    // column and row.
    const QRect lined(side * (cell % 10 + 1) - line, side * (cell / 10 + 1) - line, side + line,
                      side + line);
    const QRect black = lined;
    const QRect white = lined.adjusted(-2 * line, -2 * line, 2 * line, 2 * line);
    const QRect inside = lined.adjusted(2 * line, 2 * line, -2 * line, -2 * line);
    const auto device = [dpr](const QRect& r) {
        return QRect(r.x() * dpr, r.y() * dpr, r.width() * dpr, r.height() * dpr);
    };
    // The frame sits on the board's lines: white in the picture where the black ring lies.
    const QPoint onLine = device(lined).topLeft() + QPoint(0, device(lined).height() / 2);
    if (!SameColour(plain.pixel(onLine), qRgb(255, 255, 255))) {
        return testing::AssertionFailure() << "no board line where the frame should lie";
    }
    int wrong = 0;
    testing::AssertionResult result = testing::AssertionSuccess();
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x) {
            const QPoint p(x, y);
            QRgb want = plain.pixel(p);
            if (device(white).contains(p) && !device(inside).contains(p)) {
                want = device(black).contains(p) ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
            }
            if (!SameColour(aimed.pixel(p), want) && ++wrong <= 5) {
                result = testing::AssertionFailure()
                         << "device pixel (" << x << ", " << y << ") is " << std::hex
                         << (aimed.pixel(p) & 0xFFFFFF) << ", expected " << (want & 0xFFFFFF)
                         << std::dec << " for cell " << cell << " at zoom " << line
                         << " and device pixel ratio " << dpr;
            }
        }
    }
    return result;
}

// Aims at `cell` by typing its number and checks the frame on the play surface; Escape then
// gives back the very pixels the surface showed before.
inline void ExpectFrameOnCell(int cell) {
    QWidget* surface = Form1->Image3;
    const QImage plain = Shot(surface);
    // The pause lets the next number begin afresh.
    ASSERT_TRUE(Type(Spelled(cell + 1) + " +1500"));
    ASSERT_EQ(Form1->Image3->AimedCell(), cell);
    EXPECT_TRUE(FramedAlone(cell, plain, Shot(surface)));
    ASSERT_TRUE(Type("Escape"));
    EXPECT_EQ(Shot(surface), plain);
}
