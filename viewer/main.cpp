// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The practice record viewer: `sorimba --record` starts it in place of the game. A program of
// its own, so that the game never loads the charts.

#include <pwd.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>
#include <cstdio>
#include <string_view>

#include "BridgeGuard.h"
#include "ClassReader.h"
#include "ClassSettings.h"
#include "ClassTable.h"
#include "ClassWindow.h"
#include "Messages.h"
#include "PracticeRecord.h"
#include "ProgramOptions.h"
#include "RecordFile.h"
#include "RecordPaths.h"
#include "RecordWindow.h"
#include "ViewerStart.h"
#include "ViewerTexts.h"

namespace {

// Whose record this is: the player its lines name, when they name one; none when they name
// several (a family sharing a login); the login's full name, or the login, when none is named.
std::string ChildName(const TRecordRead& record) {
    if (const std::optional<std::string> named = NamedPlayer(record.Boards)) return *named;
    const passwd* user = getpwuid(getuid());
    if (user == nullptr) return {};
    const std::string_view full = user->pw_gecos != nullptr ? user->pw_gecos : "";
    const std::string_view name = full.substr(0, full.find(','));
    return std::string(name.empty() ? std::string_view(user->pw_name) : name);
}

void Say(const std::string& message) { std::fprintf(stderr, "sorimba: %s\n", message.c_str()); }

// `--class FOLDER --text` and `--csv`: the table on standard output. With --csv the notes on the
// folder's files go to standard error, so that the output stays a table a spreadsheet opens.
int PrintClass(const std::string& folder, bool csv, TCivilDate today,
               const TClassViewTexts& texts) {
    TClassReader reader(folder);
    reader.Refresh();
    const TClassTable table = reader.Table(today);
    if (!csv) {
        std::fputs(ClassText(table, folder, texts.Table).c_str(), stdout);
    } else if (table.Problem.empty()) {
        std::fputs(ClassCsv(table, texts.Table).c_str(), stdout);
        for (const TFileNote& note : table.Notes) Say(NoteText(note, texts.Table));
    } else {
        Say(Filled(texts.Table.Unreadable, {table.Problem}));
    }
    return table.Problem.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const TCommandLine line(ViewerInterface, argc, argv);
    if (line.Answer()) return Give(*line.Answer());
    const Environment environment = ProcessEnvironment();
    const TViewerTexts& texts = ViewerTexts(environment);
    const TClassViewTexts& classTexts = ClassViewTexts(environment);
    const TCivilDate today = LocalDate(CurrentLocalTime());

    if (line.Has("csv") && !line.Has("class")) {
        Say(classTexts.CsvNeedsClass);
        return 2;
    }
    // An empty --class= names the class folder the settings give, the school's or the user's.
    const TClassSettings settings = ReadClassSettings(environment);
    std::string classFolder = line.Value("class");
    if (classFolder.empty()) classFolder = settings.ClassFolder;
    if (line.Has("class") && classFolder.empty()) {
        Say(classTexts.NoClassFolder);
        return 2;
    }
    if (line.Has("class") && (line.Has("text") || line.Has("csv"))) {
        return PrintClass(classFolder, line.Has("csv"), today, classTexts);
    }

    Period period = Period::Fortnight;
    if (line.Has("period")) {
        const std::optional<Period> chosen = PeriodNamed(line.Value("period"));
        if (!chosen) {
            Say("--period takes days, weeks, months or all, not '" + line.Value("period") + "'");
            return 2;
        }
        period = *chosen;
    }

    std::optional<std::string> path;
    TRecordFileRead record;
    std::string name;
    if (!line.Has("class")) {
        path = PracticeRecordPath(environment);
        if (!path) {
            std::fprintf(stderr, "%s\n", StartupMessage::NoRecordToShow().c_str());
            return 1;
        }
        record = ReadRecordFile(*path);
        name = ChildName(record.Record);
        if (line.Has("text")) {
            std::fputs(SummaryText(record, today, *path, texts, period, name).c_str(), stdout);
            return record.Problem.empty() ? 0 : 1;
        }
    }

    TArgv toolkit(argc > 0 ? argv[0] : "sorimba-record", line.ArgumentsFor({}));
    QApplication application(toolkit.Count(), toolkit.Values());
    // A screen reader's question out of range must not end the viewer any more than the game.
    InstallBridgeGuard();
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
    if (line.Has("class")) {
        TClassWindow window(classFolder, texts, classTexts);
        window.show();
        return application.exec();
    }
    TRecordWindow window(record, today, *path, texts, name, period);
    // A teacher's computer shows its own record first; the class is a menu away.
    QPointer<TClassWindow> classWindow;
    OfferClassFolder(window, classTexts, [&] {
        const QString start = settings.ClassFolder.empty()
                                  ? QDir::homePath()
                                  : QFile::decodeName(settings.ClassFolder.c_str());
        const QString chosen = AskForClassFolder(&window, start, classTexts);
        if (chosen.isEmpty()) return;
        if (classWindow == nullptr) {
            classWindow =
                new TClassWindow(QFile::encodeName(chosen).toStdString(), texts, classTexts);
            classWindow->setAttribute(Qt::WA_DeleteOnClose);
        } else {
            classWindow->ShowFolder(QFile::encodeName(chosen).toStdString());
        }
        classWindow->show();
        classWindow->raise();
        classWindow->activateWindow();
    });
    window.show();
    return application.exec();
}
