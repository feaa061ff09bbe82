// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Form4.h"

#include <QCloseEvent>
#include <QIcon>
#include <QMouseEvent>

#include "Application.h"
#include "Captions.h"
#include "Clock.h"
#include "Fonts.h"
#include "Form1.h"
#include "Random.h"
#include "Stamps.h"
#include "Texts.h"

TForm4* Form4 = nullptr;

namespace {

TImage* MakeHolder(QWidget* parent, int left, int top, const QString& picture) {
    auto* holder = new TImage(parent);
    holder->setGeometry(left, top, 200, 200);
    // Read when first drawn with: the window made at start-up is never shown and never draws.
    holder->SetPictureWhenUsed(picture);
    holder->setVisible(false);
    return holder;
}

}  // namespace

TForm4::TForm4() {
    setWindowTitle(QStringLiteral("Sorimba"));
    setWindowIcon(LoadIcon(Pictures::DialogIcon));
    setFont(PGothicFont(12));
    move(192, 113);
    // The layout's size; creation replaces it by the client size the stage is meant for.
    resize(879, 649);
    // Pointer movement over the window's own background must arrive without a pressed button.
    setMouseTracking(true);

    Image1 = new TImage(this);
    Image1->setGeometry(0, 0, 820, 600);
    // Movement over the stage or the button belongs to them and must not reach FormMouseMove.
    Image1->setAttribute(Qt::WA_NoMousePropagation);

    Image2 = MakeHolder(this, 0, 276, Pictures::FlowerMask);
    Image3 = MakeHolder(this, 200, 276, Pictures::Flower);
    Image4 = MakeHolder(this, 400, 276, Pictures::Background);

    Button1 = new QPushButton(this);
    Button1->setGeometry(744, 560, 60, 25);
    Button1->setAttribute(Qt::WA_NoMousePropagation);
    Button1->raise();
    connect(Button1, &QPushButton::clicked, this, Guarded(this, &TForm4::Button1Click));

    Timer1 = new TTimer(this);
    Timer1->SetInterval(100);
    Timer1->OnTimer = [this] { Timer1Timer(); };
}

TForm4::~TForm4() {
    // Form4 never names a window that is gone: it falls back to the newest one left.
    if (Form4 == this) Form4 = Application ? Application->NewestForm<TForm4>(this) : nullptr;
}

void TForm4::FormCreate() {
    Application->Guard([this] {
        resize(800, 620);
        Timer1->SetEnabled(true);
        Form1->CelebrationRunning = 1;
        SetCaption(Button1, Text::CloseCelebration);
        Busy = 0;
        TileBackground();
    });
}

void TForm4::ShowModal() {
    TModalForm::ShowModal();
    // Only now: the showing's own loop would free the window while exec() still runs on it.
    if (closed_) Application->Release(this);
}

void TForm4::Timer1Timer() {
    Application->Guard([this] {
        if (Busy != 0) return;
        Busy = 1;
        const int s = CurrentSeconds();
        int x = RandomBelow(s + 941) + 30;
        const int y = RandomBelow(300);
        if (x > 600) x -= 400;
        const int size = x / 3;
        StampFlower(x, y, size);
        // Not reached when drawing fails: Busy stays 1 and this window draws no more.
        Busy = 0;
    });
}

void TForm4::Button1Click() { close(); }

void TForm4::FormMouseMove() { close(); }

void TForm4::FormClose() {
    // A closed window is never shown again; its flowers would only cost time and memory.
    Timer1->SetEnabled(false);
    closed_ = true;
    if (!ShowingModally()) Application->Release(this);
}

// The window made at start-up is never shown, yet ticks for the whole run; what the rest of the
// program sees of its ticks is their draws from the generator and Busy, and those stay. A window
// opened from the completion dialog is shown before its first tick, so it draws everything.
void TForm4::StampFlower(int x, int y, int size) {
    if (!shown_) return;
    Stamps::StampFlower(Image1->Canvas(), Image2->GetPicture(), Image3->GetPicture(), x, y, size);
}

void TForm4::TileBackground() {
    if (!shown_) {
        tileWhenShown_ = true;
        return;
    }
    Stamps::TileBackground(Image1->Canvas(), Image4->GetPicture());
}

int32_t TForm4::RandomBelow(int32_t n) { return ::RandomBelow(n); }

void TForm4::mouseMoveEvent(QMouseEvent* event) {
    Application->Guard([this] { FormMouseMove(); });
    event->accept();
}

void TForm4::closeEvent(QCloseEvent* event) {
    Application->Guard([this] { FormClose(); });
    QDialog::closeEvent(event);
}

void TForm4::showEvent(QShowEvent* event) {
    // Before the first frame, so that the window never shows a stage without its background.
    if (!shown_) {
        shown_ = true;
        if (tileWhenShown_) Application->Guard([this] { TileBackground(); });
    }
    QDialog::showEvent(event);
}
