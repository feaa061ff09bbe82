// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "Dialogs.h"
#include "RadioGroup.h"

// The settings dialog. Every control writes its setting the moment it is clicked; the two push
// buttons only close the dialog.
class TForm2 : public TModalForm {
    Q_OBJECT
public:
    TForm2();

    void FormCreate();
    bool VisibleAtCreation() const { return false; }

    QLabel* Label2;
    QPushButton* Button1;
    QPushButton* Button2;
    QCheckBox* CheckBox1;
    TRadioGroup* RadioGroup1;
    QCheckBox* CheckBox2;

    void Button1Click();
    void Button2Click();
    void CheckBox1Click();
    void RadioGroup1Click();
    void CheckBox2Click();
};

extern TForm2* Form2;
