#pragma once

#include <QApplication>
#include <QString>
#include <QWidget>
#include <exception>
#include <vector>

// The application object: owns every window it creates, including those made during play, and
// destroys them newest first when it goes.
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
        global = form;
        if constexpr (requires { form->FormCreate(); }) Guard([form] { form->FormCreate(); });
        if (form->VisibleAtCreation()) form->show();
        return form;
    }

    // The windows this object owns, oldest first.
    const std::vector<QWidget*>& OwnedForms() const { return owned_; }

    // The error box: the message, captioned with the title, an error icon and one OK button.
    // While one box is open, further errors do not open more.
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

private:
    QString title_;
    std::vector<QWidget*> owned_;
    bool showingError_ = false;
    int errorBoxesShown_ = 0;
};

extern TApplication* Application;
