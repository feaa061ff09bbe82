// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QApplication>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <deque>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

// The application object: owns every window it creates, including those made during play, and
// destroys them newest first when it goes. A window it has released goes earlier, once control
// is back in the event loop.
class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);
    ~TApplication() override;

    void SetTitle(const QString& title) { title_ = title; }
    const QString& Title() const { return title_; }

    // Builds the window from its layout, stores it in its global, runs its creation handler
    // (an error there skips the rest of the handler, nothing more) and shows it if its layout
    // says so. T needs a default constructor and bool VisibleAtCreation() const; its creation
    // handler void FormCreate() is optional, as some windows have none.
    template <class T>
    T* CreateForm(T*& global) {
        T* form = new T();
        owned_.push_back(form);
        // However a window goes, the list never names it again.
        connect(form, &QObject::destroyed, this, [this, form] { Forget(form); });
        global = form;
        if constexpr (requires { form->FormCreate(); }) Guard([form] { form->FormCreate(); });
        if (form->VisibleAtCreation()) form->show();
        return form;
    }

    // The windows this object owns, oldest first.
    const std::vector<QWidget*>& OwnedForms() const { return owned_; }

    // The newest window of class T that this object owns, other than `except`; null if none.
    template <class T>
    T* NewestForm(const QWidget* except = nullptr) const {
        for (auto it = owned_.rbegin(); it != owned_.rend(); ++it) {
            if (*it == except) continue;
            if (auto* form = qobject_cast<T*>(*it)) return form;
        }
        return nullptr;
    }

    // Destroys an owned window once control is back in the event loop; a window this object
    // does not own is left alone. The caller must not be inside the window's modal showing:
    // its nested loop would destroy the window under it.
    void Release(QWidget* form);

    // The error box: the message, captioned with the title, an error icon and one OK button.
    // An error raised while a box is open waits for it to close; then the waiting ones are
    // shown one after another, in the order they came.
    void ShowException(const std::exception& error);
    int ErrorBoxesShown() const { return errorBoxesShown_; }

    // Runs one handler body; an error escaping it is shown and play goes on.
    template <class F>
    void Guard(F&& body) noexcept {
        try {
            body();
        } catch (const std::exception& error) {
            ShowException(error);
        }
    }

    bool notify(QObject* receiver, QEvent* event) override;

    // A modal showing ends in two steps: its window hides, and its nested loop returns once the
    // events already queued have been handled. The player's input among them belongs to what
    // comes after the showing, so it waits for it: while the innermost showing running is
    // ending, input for any window is held back, then handed on once, in the order it came,
    // when that showing has returned. A showing tells of itself by the number ShowingStarts
    // gives it.
    int ShowingStarts();
    void ShowingEnds(int showing);
    void ShowingReturned(int showing);

private:
    void Forget(QWidget* form);
    bool HoldBack(QObject* receiver, QEvent* event);

    QString title_;
    std::vector<QWidget*> owned_;
    std::deque<QString> waitingErrors_;
    bool showingError_ = false;
    int errorBoxesShown_ = 0;
    // The loop level of each event being handled, innermost last.
    std::vector<int> handling_;
    // The modal showings running, innermost last: whether each is ending.
    std::vector<bool> showings_;
    std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> heldBack_;
};

extern TApplication* Application;

// A window's handler as a control, timer or callback is connected to it: run inside Guard, so
// that an error in it is shown and play goes on. A handler is guarded where it is bound: here
// for a connection, with Guard itself in an event override, by CreateForm for the creation
// handler.
template <class Form>
auto Guarded(Form* form, void (Form::*handler)()) {
    return [form, handler] { Application->Guard([form, handler] { (form->*handler)(); }); };
}
