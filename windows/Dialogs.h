#pragma once

#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>

// A form shown modally. Escape closes it only when a button says so, as on the toolkit the
// layouts were made for: none of the program's forms has a cancel button.
class TModalForm : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

    // Shows the form modally; returns when it is closed.
    void ShowModal() { exec(); }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
            event->accept();
            return;
        }
        QDialog::keyPressEvent(event);
    }
};

// A push button that Enter reaches only when it is the form's default button.
inline QPushButton* PushButton(QWidget* parent, const QString& caption, int left, int top,
                               int width, int height) {
    auto* button = new QPushButton(caption, parent);
    button->setGeometry(left, top, width, height);
    button->setAutoDefault(false);
    return button;
}
