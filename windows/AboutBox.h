// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include "Dialogs.h"
#include "ImageControl.h"

// A panel with a lowered outer and a raised inner bevel.
class TPanel : public QFrame {
    Q_OBJECT
public:
    explicit TPanel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The about box: logo, name and version. Its texts never change with the language.
class TAboutBox : public TModalForm {
    Q_OBJECT
public:
    TAboutBox();

    bool VisibleAtCreation() const { return false; }
    // The window whose screen the box is centred on, and whose frame it expects to get; without
    // one, the primary screen.
    void CentreOnScreenOf(const QWidget* window) { window_ = window; }
    // Centred on the screen at the first showing; later showings keep where it was left.
    void ShowModal() override;

    TPanel* Panel1;
    TImage* ProgramIcon;
    QLabel* ProductName;
    QLabel* Version;
    QLabel* Copyright;
    QLabel* Comments;
    QPushButton* OKButton;

private:
    QPointer<const QWidget> window_;
    bool shown_ = false;
};

extern TAboutBox* AboutBox;
