// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "RecordSwitch.h"

#include <QSettings>
#include <QString>

#include "RecordPaths.h"

namespace {

const QString Key = QStringLiteral("PracticeRecord/Keep");

}  // namespace

bool RecordSwitchedOn() {
    const auto path = SettingsPath(ProcessEnvironment());
    if (!path) return true;
    const QSettings settings(QString::fromStdString(*path), QSettings::IniFormat);
    return settings.value(Key, true).toBool();
}

bool SwitchRecord(bool on) {
    const auto path = SettingsPath(ProcessEnvironment());
    if (!path) return false;
    QSettings settings(QString::fromStdString(*path), QSettings::IniFormat);
    settings.setValue(Key, on);
    settings.sync();
    return settings.status() == QSettings::NoError;
}
