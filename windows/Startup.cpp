// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Startup.h"

#include <QIcon>

#include "AboutBox.h"
#include "AccessibleControls.h"
#include "Application.h"
#include "Fonts.h"
#include "Form1.h"
#include "Form2.h"
#include "Form3.h"
#include "Form4.h"
#include "KeptRecord.h"
#include "Picture.h"
#include "SessionEnd.h"

void CreateWindows() {
    InstallFontSubstitutes();
    InstallAccessibleControls();
    Application->SetTitle(QStringLiteral("Sorimba"));
    // Windows without an icon of their own, the about box and the error box, show the program's.
    Application->setWindowIcon(LoadIcon(Pictures::MainIcon));
    Application->CreateForm(Form1);
    Application->CreateForm(Form2);
    Application->CreateForm(Form3);
    Application->CreateForm(Form4);
    Application->CreateForm(AboutBox);
    AboutBox->CentreOnScreenOf(Form1);
}

void KeepMainWindowRecord(const std::optional<std::string>& player) {
    KeepPracticeRecord(Form1->Record, player);
}

std::unique_ptr<TSessionEnd> CloseWithTheSession() {
    TForm1* form = Form1;
    return std::make_unique<TSessionEnd>(
        [form] { Application->Guard([form] { form->SessionEnds(); }); },
        [form] { form->DisplayLost(); });
}

int RunProgram(TApplication& application, const std::function<void()>& startUp) {
    try {
        startUp();
        application.exec();
    } catch (const std::exception& error) {
        application.ShowException(error);
    }
    return 0;
}
