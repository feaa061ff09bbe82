// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPushButton>
#include <cstdint>

#include "Dialogs.h"
#include "ImageControl.h"
#include "Random.h"
#include "Timer.h"

// The celebration window.
class TForm4 : public TModalForm, private DeferredDraws {
    Q_OBJECT
public:
    TForm4();
    ~TForm4() override;

    void FormCreate();
    bool VisibleAtCreation() const { return false; }
    // Shows the window modally, shrunk to fit the screen where it does not; once the player has
    // closed it, the application releases it.
    void ShowModal() override;
    // A window larger than the room its screen has for it is shown whole, shrunk to fit: the
    // stage, the button, its caption and the strip below the stage by one scale, the stage's
    // pixels picked whole. The stage keeps its 820 x 600 pixels; only the showing is smaller.
    // A window that fits is left as it is.
    void ShrinkToFit(QSize room);

    TImage* Image1;  // the stage
    TImage* Image2;  // flower mask holder
    TImage* Image3;  // flower picture holder
    TImage* Image4;  // background photo holder
    QPushButton* Button1;
    TTimer* Timer1;
    int32_t Busy = 0;

    void Timer1Timer();
    void Button1Click();
    void FormMouseMove();
    void FormClose();
    // Virtual so that tests can watch the flowers or make drawing fail.
    virtual void StampFlower(int x, int y, int size);
    void TileBackground();
    int32_t RandomBelow(int32_t n);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;  // FormMouseMove
    void closeEvent(QCloseEvent* event) override;      // FormClose
    void showEvent(QShowEvent* event) override;

private:
    // The draws of the ticks that came due while the timer slept.
    void TakeDueDraws() override;

    bool closed_ = false;

    // A window nobody has seen yet draws no pixels: its stage is tiled when it is first shown.
    bool shown_ = false;
    bool tileWhenShown_ = false;
};

extern TForm4* Form4;
