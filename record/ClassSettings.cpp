// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ClassSettings.h"

#include <QFileInfo>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <vector>

namespace {

// A value as it was typed, commas and all: Qt's INI format reads "a, b" as a list.
QString Text(const QVariant& value) {
    if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(", ");
    return value.toString();
}

}  // namespace

TClassSettings ReadClassSettings(const Environment& environment) {
    std::vector<std::string> files;
    if (const auto own = SettingsPath(environment)) files.push_back(*own);
    const size_t firstSystemFile = files.size();
    for (const std::string& file : SystemSettingsPaths(environment)) files.push_back(file);

    TClassSettings found;
    bool folderFound = false;
    for (size_t i = 0; i < files.size(); ++i) {
        const QString path = QString::fromStdString(files[i]);
        if (!QFileInfo(path).isFile()) continue;
        const QSettings settings(path, QSettings::IniFormat);
        const QString folderKey = QStringLiteral("PracticeRecord/ClassFolder");
        if (!folderFound && settings.contains(folderKey)) {
            folderFound = true;
            found.ClassFolder = Text(settings.value(folderKey)).trimmed().toStdString();
            found.ClassFolderSetIn = files[i];
            found.SetBySchool = i >= firstSystemFile;
        }
        const QString playerKey = QStringLiteral("PracticeRecord/Player");
        if (!found.Player && settings.contains(playerKey)) {
            found.Player = Text(settings.value(playerKey)).toStdString();
        }
    }
    if (found.ClassFolder.empty()) found = {{}, {}, false, found.Player};
    return found;
}

std::string PlayerName(std::string_view name) {
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()))
        .normalized(QString::NormalizationForm_C)
        .toStdString();
}

std::string PlayerKey(std::string_view name) {
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()))
        .normalized(QString::NormalizationForm_C)
        .toCaseFolded()
        .normalized(QString::NormalizationForm_C)
        .toStdString();
}
