// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The practice record viewer: `sorimba --record` starts it in place of the game. A program of
// its own, so that the game never loads the charts.

#include <pwd.h>
#include <unistd.h>

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "Messages.h"
#include "PracticeRecord.h"
#include "RecordFile.h"
#include "RecordPaths.h"
#include "RecordWindow.h"
#include "ViewerTexts.h"

namespace {

// Whose record this is: the login's full name as the system knows it, or the login.
std::string LoginName() {
    const passwd* user = getpwuid(getuid());
    if (user == nullptr) return {};
    const std::string_view full = user->pw_gecos != nullptr ? user->pw_gecos : "";
    const std::string_view name = full.substr(0, full.find(','));
    return std::string(name.empty() ? std::string_view(user->pw_name) : name);
}

}  // namespace

int main(int argc, char** argv) {
    bool textOnly = false;
    Period period = Period::Fortnight;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--text") textOnly = true;
        std::string_view named;
        if (argument.starts_with("--period=")) {
            named = argument.substr(9);
        } else if (argument == "--period" && i + 1 < argc) {
            named = argv[++i];
        } else {
            continue;
        }
        const std::optional<Period> chosen = PeriodNamed(named);
        if (!chosen) {
            std::fprintf(stderr, "--period takes days, weeks, months or all, not \"%.*s\"\n",
                         static_cast<int>(named.size()), named.data());
            return 2;
        }
        period = *chosen;
    }
    const Environment environment = ProcessEnvironment();
    const TViewerTexts& texts = ViewerTexts(environment);
    const auto path = PracticeRecordPath(environment);
    if (!path) {
        std::fprintf(stderr, "%s\n", StartupMessage::NoRecordToShow().c_str());
        return 1;
    }
    const TRecordFileRead record = ReadRecordFile(*path);
    const TCivilDate today = LocalDate(CurrentLocalTime());
    const std::string name = LoginName();
    if (textOnly) {
        std::fputs(SummaryText(record, today, *path, texts, period, name).c_str(), stdout);
        return record.Problem.empty() ? 0 : 1;
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("sorimba"));
    QApplication::setDesktopFileName(QStringLiteral(SORIMBA_APP_ID));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral(SORIMBA_APP_ID)));
    // The toolkit's own words (the file dialog's, a message box's buttons) in the viewer's
    // language, when the system has them.
    QTranslator toolkitWords;
    if (&texts == &JapaneseViewerTexts &&
        toolkitWords.load(QStringLiteral("qtbase_ja"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(&toolkitWords);
    }
    TRecordWindow window(record, today, *path, texts, name, period);
    window.show();
    return application.exec();
}
