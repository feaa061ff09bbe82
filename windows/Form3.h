#pragma once

#include <QDialog>
#include <QLabel>
#include <QPushButton>

// The completion dialog.
class TForm3 : public QDialog {
    Q_OBJECT
public:
    TForm3();

    void FormCreate();
    bool VisibleAtCreation() const { return false; }
    // Shows the dialog modally and returns when it closes.
    void ShowModal();

    QLabel* Label1;
    QPushButton* Button1;
    QPushButton* Button2;

    void Button1Click();
    void Button2Click();
};

extern TForm3* Form3;
