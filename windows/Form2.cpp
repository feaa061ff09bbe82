// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Form2.h"

#include <QIcon>
#include <QStringList>

#include "Application.h"
#include "Captions.h"
#include "Controls.h"
#include "Fonts.h"
#include "Form1.h"
#include "InterfaceLanguage.h"
#include "Picture.h"
#include "Texts.h"

TForm2* Form2 = nullptr;

TForm2::TForm2() {
    setWindowTitle(QStringLiteral("Sorimba設定入力画面"));
    setWindowIcon(LoadIcon(Pictures::DialogIcon));
    setFont(PGothicFont(12));
    // An outer size of 199 × 243, less a frame of 8-pixel borders and a 30-pixel caption bar.
    move(192, 107);
    resize(183, 205);

    Label2 = new QLabel(this);
    Label2->move(0, 32);
    Label2->adjustSize();

    Button1 = PushButton(this, QStringLiteral("Ok"), 0, 96, 50, 25);
    Button2 = PushButton(this, QStringLiteral("Cansel"), 0, 144, 50, 25);

    CheckBox1 = new QCheckBox(this);
    CheckBox1->setGeometry(0, 56, 120, 25);
    CheckBox1->setChecked(true);

    RadioGroup1 = new TRadioGroup(this);
    RadioGroup1->setGeometry(126, 2, 57, 169);
    // The items say the counts they choose; a choice is read back by its index, not its text.
    QStringList counts;
    for (const int32_t count : TSettings::Counts) counts << QString::number(count);
    RadioGroup1->SetItems(counts);
    // The counts' caption names their group for a screen reader.
    Label2->setBuddy(RadioGroup1);

    CheckBox2 = new QCheckBox(
        QString::fromUtf8(InLanguage(LanguageText::LanguageBoxAtStart, InterfaceLanguage.English)),
        this);
    CheckBox2->setGeometry(0, 0, 110, 17);

    setTabOrder(Button1, Button2);
    setTabOrder(Button2, CheckBox1);
    QWidget* previous = CheckBox1;
    for (int i = 0; i < RadioGroup1->Count(); ++i) {
        setTabOrder(previous, RadioGroup1->Button(i));
        previous = RadioGroup1->Button(i);
    }
    setTabOrder(previous, CheckBox2);

    // Connected after the layout's own states are set: loading a layout runs no handler.
    connect(Button1, &QPushButton::clicked, this, Guarded(this, &TForm2::Button1Click));
    connect(Button2, &QPushButton::clicked, this, Guarded(this, &TForm2::Button2Click));
    connect(CheckBox1, &QCheckBox::toggled, this, Guarded(this, &TForm2::CheckBox1Click));
    RadioGroup1->OnClick = Guarded(this, &TForm2::RadioGroup1Click);
    connect(CheckBox2, &QCheckBox::toggled, this, Guarded(this, &TForm2::CheckBox2Click));
}

void TForm2::FormCreate() {
    SetCaption(Label2, Text::CountCaption);
    SetCaption(CheckBox1, Text::RandomCaption);
}

void TForm2::Button1Click() { close(); }

void TForm2::Button2Click() { close(); }

void TForm2::CheckBox1Click() {
    const bool random = CheckBox1->isChecked();
    Form1->Settings().SetRandomMode(random);
    if (random) {
        SetCaption(CheckBox1, Text::RandomChecked);
        // Every number again, so no count stays selected; clearing runs no handler.
        RadioGroup1->SetItemIndex(-1);
    } else {
        SetCaption(CheckBox1, Text::RandomUnchecked);
    }
}

void TForm2::RadioGroup1Click() { Form1->Settings().ChooseCount(RadioGroup1->ItemIndex()); }

void TForm2::CheckBox2Click() {
    const bool english = CheckBox2->isChecked();
    Form1->Settings().SetEnglish(english);
    CheckBox2->setText(
        QString::fromUtf8(InLanguage(LanguageText::LanguageBox, InterfaceLanguage.English)));
    InterfaceLanguage.LoadTexts(BoardState);
    SetCaption(Label2, Text::CountCaption);
    SetCaption(CheckBox1, Text::RandomCaption);
}
