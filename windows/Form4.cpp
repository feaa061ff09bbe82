// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Form4.h"

#include <QCloseEvent>
#include <QIcon>
#include <QMouseEvent>
#include <algorithm>
#include <cmath>

#include "Application.h"
#include "Captions.h"
#include "Clock.h"
#include "Controls.h"
#include "Fonts.h"
#include "Form1.h"
#include "Placement.h"
#include "Random.h"
#include "Rules.h"
#include "Stamps.h"
#include "Texts.h"

TForm4* Form4 = nullptr;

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

    Image2 =
        PictureHolder(this, 0, 276, 200, 200, Pictures::FlowerMask, THolderRead::WhenFirstUsed);
    Image3 = PictureHolder(this, 200, 276, 200, 200, Pictures::Flower, THolderRead::WhenFirstUsed);
    Image4 =
        PictureHolder(this, 400, 276, 200, 200, Pictures::Background, THolderRead::WhenFirstUsed);

    Button1 = PushButton(this, QString(), 744, 560, 60, 25, TButtonKeys::DialogDefault);
    Button1->setAttribute(Qt::WA_NoMousePropagation);
    Button1->raise();
    connect(Button1, &QPushButton::clicked, this, Guarded(this, &TForm4::Button1Click));

    Timer1 = new TTimer(this);
    Timer1->SetInterval(100);
    Timer1->OnTimer = Guarded(this, &TForm4::Timer1Timer);
    Rtl::AddDeferredDraws(this);
}

TForm4::~TForm4() {
    // Its ticks so far still happened; later draws must see them taken.
    TakeDueDraws();
    Rtl::RemoveDeferredDraws(this);
    // Form4 never names a window that is gone: it falls back to the newest one left.
    if (Form4 == this) Form4 = Application ? Application->NewestForm<TForm4>(this) : nullptr;
}

void TForm4::FormCreate() {
    Application->Guard([this] {
        resize(800, 620);
        Timer1->SetEnabled(true);
        // Until the window is shown nobody sees its flowers, and the window made at start-up
        // never is: rather than wake the program ten times a second for the whole run, its
        // ticks are taken as the draws they make at the moment those could first matter.
        if (!shown_) Timer1->Sleep();
        Form1->CelebrationRunning = 1;
        SetCaption(Button1, Text::CloseCelebration);
        Busy = 0;
        TileBackground();
    });
}

void TForm4::ShowModal() {
    // On a small or scaled laptop screen the window and its frame can be taller than the screen.
    // Kept on it by its top-left corner alone, the button and the strip below the stage, the two
    // ways a child knows to close it, would lie below the bottom edge.
    ShrinkToFit(RoomOnScreen(this));
    TModalForm::ShowModal();
    // Only now: the showing's own loop would free the window while exec() still runs on it.
    if (closed_) Application->Release(this);
}

void TForm4::ShrinkToFit(QSize room) {
    const double scale = std::min({1.0, static_cast<double>(room.width()) / width(),
                                   static_cast<double>(room.height()) / height()});
    if (scale >= 1.0 || scale <= 0.0) return;
    Image1->Shrink(scale);
    const QRect button = Button1->geometry();
    Button1->setGeometry(Shrunk(button.x(), scale), Shrunk(button.y(), scale),
                         Shrunk(button.width(), scale), Shrunk(button.height(), scale));
    setFont(PGothicFont(std::max(1, static_cast<int>(std::lround(font().pixelSize() * scale)))));
    // What the stage leaves uncovered stays the window's own background, the strip included.
    resize(Shrunk(width(), scale), Shrunk(height(), scale));
}

void TForm4::Timer1Timer() {
    if (Busy != 0) return;
    Busy = 1;
    const FlowerPlace flower = PlaceFlower(CurrentSeconds());
    StampFlower(flower.x, flower.y, flower.size);
    // Not reached when drawing fails: Busy stays 1 and this window draws no more.
    Busy = 0;
}

void TForm4::Button1Click() { close(); }

void TForm4::FormMouseMove() { close(); }

void TForm4::FormClose() {
    // A closed window is never shown again; its flowers would only cost time and memory.
    Timer1->SetEnabled(false);
    closed_ = true;
    if (!ShowingModally()) Application->Release(this);
}

// What the rest of the program sees of a tick is its draws from the generator and Busy; pixels
// nobody can see are left out. An unseen window's timer sleeps, so such a tick comes only from a
// direct call. A window opened from the completion dialog is shown before its first tick, so it
// draws everything.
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

void TForm4::TakeDueDraws() {
    const int64_t ticks = Timer1->TakeDueTicks();
    // An unseen tick writes no pixels, so it cannot fail and leave Busy set: with Busy clear
    // every due tick takes its flower's draws, with Busy set none does.
    if (Busy == 0) Rtl::Skip(static_cast<uint64_t>(ticks) * FlowerDraws);
}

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
        // A window that was never created as the program creates it has nothing to catch up.
        if (tileWhenShown_ || Timer1->Asleep()) {
            Application->Guard([this] {
                if (tileWhenShown_) TileBackground();
                // The ticks it slept through come first; from now on each one paints its flower.
                TakeDueDraws();
                Timer1->Wake();
            });
        }
    }
    QDialog::showEvent(event);
}
