// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <cstdint>

#include "BoardRecorder.h"
#include "Form3.h"
#include "ImageControl.h"
#include "InterfaceLanguage.h"
#include "KeyboardPlay.h"
#include "PlaySurface.h"
#include "Rules.h"
#include "Settings.h"

class TForm1Client;

// The main window. It scrolls its whole content automatically, as far as the visible controls
// reach, and draws the board for the rules.
class TForm1 : public QScrollArea, public BoardView {
    Q_OBJECT
public:
    TForm1();

    void FormCreate();
    bool VisibleAtCreation() const { return true; }

    // Null until the constructor makes them: the scroll area sends its own parts' events to
    // eventFilter() while the constructor is still running.
    QLabel* Label1 = nullptr;
    TImage* Image1 = nullptr;        // board picture holder
    TImage* Image2 = nullptr;        // mark mask holder
    TPlaySurface* Image3 = nullptr;  // the play surface
    TImage* Image4 = nullptr;        // mark picture holder
    QLineEdit* Edit1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;
    TKeyboardPlay* KeyboardPlay = nullptr;

    // One of the player's settings, kept here where the main window reads it, and the language
    // flag, kept by the interface language; only the writer Settings() hands out changes them.
    int32_t ShowCount = 0;
    int32_t& English = InterfaceLanguage.English;
    int32_t CelebrationRunning = 0;

    TSettings Settings() { return TSettings(ShowCount, InterfaceLanguage, BoardState); }

    // The practice record: told of every press by the path it came by, of every restart, of the
    // completion dialog opening and of the closing, and whether the desktop session closed it.
    // It keeps nothing until the program gives it a file.
    TBoardRecorder Record;

    void DrawBoard() override;
    void StampMark(int32_t row, int32_t col) override;
    void StampPressedCell(int32_t row, int32_t col) override;
    void ShowTotal(int32_t total) override;

    void Image3MouseDown(MouseButton button, int x, int y);
    void Image3MouseMove();
    void Image3MouseUp();
    // A number taken whole, pressed and released, by any way in but the pointer's own press and
    // release: Enter or Space on the keyboard's aim, a screen reader's press on a cell.
    void Take(int cell, InputPath path);
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void FormMouseDown();
    void FormClose();
    // The desktop session ends the program (a logout, a shutdown, a closed terminal): the window
    // closes as by its close box, and the board in play ends as the session's.
    void SessionEnds();
    // The display has gone and the toolkit ends the program as soon as this returns: what the
    // close handler tells the record, and nothing that touches the display. On any thread.
    void DisplayLost();

    // The scrolled content: the window's own background, parent of every control.
    QWidget* Client() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    friend class TForm1Client;
    void SetClientSize(int width, int height);
    void UpdateScrollRange();
    // The new result, read out by a screen reader, when a take has changed it from before.
    void TellResultOfTake(const QString& before);
    // The completion dialog, when the board is cleared.
    void FinishIfCleared(TForm3::TReachedBy by);

    TForm1Client* client_ = nullptr;
    bool sessionEnding_ = false;
};

extern TForm1* Form1;
