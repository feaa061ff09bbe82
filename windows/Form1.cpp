// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Form1.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>
#include <string>

#include "AboutBox.h"
#include "AccessibleControls.h"
#include "Announcements.h"
#include "Application.h"
#include "Captions.h"
#include "Controls.h"
#include "Cp932.h"
#include "Fonts.h"
#include "Form2.h"
#include "Form4.h"
#include "InterfaceLanguage.h"
#include "Placement.h"
#include "Stamps.h"
#include "Texts.h"

TForm1* Form1 = nullptr;

// The window's own background. A press reaches it either directly or passed on by a control
// that did not want it (a label, a button pressed with the right button); only a press where no
// visible control lies is the window's.
class TForm1Client : public QWidget {
public:
    explicit TForm1Client(TForm1* owner) : QWidget(owner), owner_(owner) {}

protected:
    void mousePressEvent(QMouseEvent* event) override {
        event->accept();
        if (childAt(event->position().toPoint()) != nullptr) return;
        Application->Guard([this] { owner_->FormMouseDown(); });
    }

private:
    TForm1* owner_;
};

namespace {

// The layout's outer sizes include a frame of 8-pixel borders and a caption bar reaching 30 pixels
// above the client area.
constexpr int FrameWidth = 16;
constexpr int FrameHeight = 38;

constexpr int NormalClientSize = 330;

MouseButton ButtonOf(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton:
            return MouseButton::Left;
        case Qt::RightButton:
            return MouseButton::Right;
        case Qt::MiddleButton:
            return MouseButton::Middle;
        default:
            return MouseButton::Other;
    }
}

}  // namespace

TForm1::TForm1() {
    setWindowTitle(QStringLiteral("Sorimba"));
    setWindowIcon(LoadIcon(Pictures::MainIcon));
    setFont(PGothicFont(12));
    setFrameShape(QFrame::NoFrame);
    // The keyboard focus belongs to the controls, in their tab order.
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(true);
    move(223, 112);
    resize(658 - FrameWidth, 610 - FrameHeight);
    KeepWindowsReachable(this);

    client_ = new TForm1Client(this);
    client_->setAutoFillBackground(true);
    client_->setBackgroundRole(QPalette::Button);

    Label1 = new QLabel(QStringLiteral("0"), client_);
    Label1->move(46, 12);
    Label1->adjustSize();

    Image1 = PictureHolder(client_, 0, 330, 240, 240, Pictures::Board, THolderRead::NowSizedToIt);
    Image2 = PictureHolder(client_, 0, 304, 20, 20, Pictures::MarkMask, THolderRead::NowSizedToIt);

    Image3 = new TPlaySurface(
        client_, [this](int cell) { Take(cell, InputPath::ScreenReader); },
        [this] { return English; });
    Image3->setGeometry(0, 50, 1000, 750);
    Image3->setCursor(Qt::PointingHandCursor);
    Image3->setMouseTracking(true);
    Image3->installEventFilter(this);

    Image4 = PictureHolder(client_, 0, 0, 40, 40, Pictures::Mark, THolderRead::NowSizedToIt);

    // A line edit lays out its empty text while it is being made, in the application's font
    // whatever its own: that would load a font no window shows (some milliseconds and a few
    // hundred KiB of every start-up). Its own font stands in for that moment. The text comes
    // after the font for the same reason.
    const QFont resultFont = PGothicFont(27);
    const QFont applicationFont = QGuiApplication::font();
    QGuiApplication::setFont(resultFont);
    Edit1 = new QLineEdit(client_);
    QGuiApplication::setFont(applicationFont);
    Edit1->setGeometry(104, 0, 60, 35);
    Edit1->setReadOnly(true);
    Edit1->setFont(resultFont);
    Edit1->setText(QStringLiteral("Edit1"));
    QPalette resultColours = Edit1->palette();
    resultColours.setColor(QPalette::Text, resultColours.color(QPalette::Highlight));
    Edit1->setPalette(resultColours);
    // Screen readers announce the result with the label beside it.
    Label1->setBuddy(Edit1);

    Button1 = PushButton(client_, QString(), 248, 0, 56, 25);
    Button2 = PushButton(client_, QString(), 184, 0, 50, 25);
    Button3 = PushButton(client_, QString(), 318, 0, 50, 25);
    Button4 = PushButton(client_, QStringLiteral("Version"), 376, 0, 65, 25);

    setTabOrder(Edit1, Button1);
    setTabOrder(Button1, Button2);
    setTabOrder(Button2, Button3);
    setTabOrder(Button3, Button4);

    connect(Button1, &QPushButton::clicked, this, Guarded(this, &TForm1::Button1Click));
    connect(Button2, &QPushButton::clicked, this, Guarded(this, &TForm1::Button2Click));
    connect(Button3, &QPushButton::clicked, this, Guarded(this, &TForm1::Button3Click));
    connect(Button4, &QPushButton::clicked, this, Guarded(this, &TForm1::Button4Click));

    KeyboardPlay = new TKeyboardPlay(this, Image3, BoardState,
                                     [this](int cell) { Take(cell, InputPath::Keyboard); });

    // The scroll range follows the visible controls wherever they move or grow.
    for (QObject* child : client_->children()) {
        if (child->isWidgetType() && child != Image3) child->installEventFilter(this);
    }
    setWidget(client_);
    UpdateScrollRange();
}

QWidget* TForm1::Client() const { return client_; }

void TForm1::FormCreate() {
    SetClientSize(NormalClientSize, NormalClientSize);
    CelebrationRunning = 0;
    Settings().SetUp();
    SetUpBoard(BoardState, *this);
    // Every game starts in Japanese: the set-up has just switched the language to it.
    InterfaceLanguage.LoadTexts(BoardState);
    SetCaption(Label1, Text::ResultCaption);
    SetCaption(Button1, Text::Restart);
    SetCaption(Button2, Text::ZoomIn);
    SetCaption(Button3, Text::Close);
    Image3->CellsMayHaveChanged();
}

void TForm1::DrawBoard() { Stamps::DrawBoard(Image3->Canvas(), Image1->GetPicture(), BoardState); }

void TForm1::StampMark(int32_t row, int32_t col) {
    Stamps::StampMark(Image3->Canvas(), Image2->GetPicture(), Image4->GetPicture(), BoardState, row,
                      col);
}

// A pressed cell is marked as a taken one is.
void TForm1::StampPressedCell(int32_t row, int32_t col) { StampMark(row, col); }

void TForm1::ShowTotal(int32_t total) { Edit1->setText(QString::number(total)); }

void TForm1::TellResultOfTake(const QString& before) {
    // A child who cannot see the box hears the new result without moving there; the keyboard
    // focus and the aim stay where they are. A take that changed nothing is not told.
    if (Edit1->text() == before || BlockedByModal(this)) return;
    AnnounceAsFocus(Edit1);
}

void TForm1::Image3MouseDown(MouseButton button, int x, int y) {
    PressCell(BoardState, CellAt(BoardState, x, y), button, *this);
    Record.Pressed(BoardState, InputPath::Pointer);
    Image3->CellsMayHaveChanged();
}

void TForm1::Image3MouseMove() { FinishIfCleared(TForm3::TReachedBy::Pointer); }

void TForm1::FinishIfCleared(TForm3::TReachedBy by) {
    if (!BoardCleared(BoardState)) return;
    Record.Cleared();
    InterfaceLanguage.LoadTexts(BoardState);
    Form3->SetCaptions();
    Form3->ShowModal(by);
}

void TForm1::Image3MouseUp() { ReleaseRule(BoardState, *this); }

// What a left press and release on the cell do, each guarded as its own event would be, then
// the check the next pointer movement over the board makes: a board cleared this way opens the
// completion dialog as well. A board finished from the keyboard is finished from it, so the
// completion dialog's buttons take the focus for that showing.
void TForm1::Take(int cell, InputPath path) {
    // Asked for before a dialog opened, the take still finds the window blocked when it runs.
    if (BlockedByModal(this)) return;
    const QString before = Edit1->text();
    Application->Guard([&] {
        PressCell(BoardState, cell, MouseButton::Left, *this);
        Record.Pressed(BoardState, path);
        Image3->CellsMayHaveChanged();
    });
    TellResultOfTake(before);
    Application->Guard([this] { Image3MouseUp(); });
    const auto by =
        path == InputPath::Keyboard ? TForm3::TReachedBy::Keyboard : TForm3::TReachedBy::Pointer;
    Application->Guard([this, by] { FinishIfCleared(by); });
}

void TForm1::Button1Click() {
    KeyboardPlay->Forget();
    Record.Restarted(BoardState, ShowCount);
    Restart(BoardState, ShowCount, *this);
    Image3->CellsMayHaveChanged();
}

void TForm1::Button2Click() {
    // Before the layout changes: the aim's frame is found where the board lies now.
    KeyboardPlay->Hide();
    // The play surface is resized before the window, so that the window takes the size whose
    // client area, inside the scroll bars that the new content needs, is the new client size.
    if (BoardState.Scale < 2) {
        ZoomInLayout(BoardState);
        Image3->resize(BoardState.BoardWidth, BoardState.BoardHeight);
        SetClientSize(BoardState.Scale * NormalClientSize, BoardState.Scale * NormalClientSize);
        // Grown to the right and down, it may now reach past the screen's edge.
        KeepOnScreen(this);
        RedrawAfterZoom(BoardState, *this);
        SetCaption(Button2, Text::ZoomOut);
    } else {
        ZoomOutLayout(BoardState);
        Image3->resize(BoardState.BoardWidth, BoardState.BoardHeight);
        SetClientSize(NormalClientSize, NormalClientSize);
        RedrawAfterZoom(BoardState, *this);
        SetCaption(Button2, Text::ZoomIn);
    }
}

void TForm1::Button3Click() {
    if (CelebrationRunning == 1 && Form4 != nullptr) Form4->Timer1->SetEnabled(false);
    close();
}

void TForm1::Button4Click() { AboutBox->ShowModal(); }

void TForm1::FormMouseDown() {
    Form2->ShowModal();
    InterfaceLanguage.LoadTexts(BoardState);
    SetCaption(Label1, Text::ResultCaption);
    SetCaption(Button1, Text::Restart);
    SetCaption(Button3, Text::Close);
    // The button keeps offering the direction it offered, now in the active language.
    if (IsZoomInText(ToCp932(Button2->text()).c_str())) {
        SetCaption(Button2, Text::ZoomIn);
    } else {
        SetCaption(Button2, Text::ZoomOut);
    }
    // The cells of the taken numbers now say so in the active language.
    Image3->CellsMayHaveChanged();
}

void TForm1::FormClose() {
    if (CelebrationRunning == 1 && Form4 != nullptr) Form4->Timer1->SetEnabled(false);
    if (sessionEnding_) {
        Record.SessionEnded();
    } else {
        Record.Closed();
    }
}

void TForm1::SessionEnds() {
    sessionEnding_ = true;
    close();
}

void TForm1::DisplayLost() { Record.SessionEnded(); }

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Image3) {
        switch (event->type()) {
            // A double click counts as a second press.
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick: {
                auto* mouse = static_cast<QMouseEvent*>(event);
                const QPoint at = mouse->position().toPoint();
                const MouseButton button = ButtonOf(mouse->button());
                Application->Guard([&] { Image3MouseDown(button, at.x(), at.y()); });
                return true;
            }
            case QEvent::MouseMove:
                Application->Guard([this] { Image3MouseMove(); });
                return true;
            case QEvent::MouseButtonRelease:
                Application->Guard([this] { Image3MouseUp(); });
                return true;
            default:
                break;
        }
    }
    switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
            UpdateScrollRange();
            break;
        default:
            break;
    }
    return QScrollArea::eventFilter(watched, event);
}

void TForm1::closeEvent(QCloseEvent* event) {
    Application->Guard([this] { FormClose(); });
    event->accept();
    // The main window's closing ends the program, whatever other windows exist.
    QCoreApplication::quit();
}

void TForm1::SetClientSize(int width, int height) {
    // The client area is what lies inside the scroll bars; the window grows by the bars that
    // its content needs at that size.
    const QSize content = client_->minimumSize();
    const bool horizontal = content.width() > width;
    const bool vertical = content.height() > height;
    resize(width + (vertical ? verticalScrollBar()->sizeHint().width() : 0),
           height + (horizontal ? horizontalScrollBar()->sizeHint().height() : 0));
}

void TForm1::UpdateScrollRange() {
    if (client_ == nullptr) return;
    int right = 0;
    int bottom = 0;
    for (QObject* child : client_->children()) {
        if (!child->isWidgetType()) continue;
        auto* control = static_cast<QWidget*>(child);
        if (control->isWindow() || !control->isVisibleTo(client_)) continue;
        right = std::max(right, control->x() + control->width());
        bottom = std::max(bottom, control->y() + control->height());
    }
    if (client_->minimumSize() == QSize(right, bottom)) return;
    client_->setMinimumSize(right, bottom);
    // A smaller minimum does not resize the content, so the scroll bars must be told.
    QEvent request(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(this, &request);
}
