// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The practice record viewer: `sorimba --record` starts it in place of the game. A program of
// its own, so that the game never loads the charts.

#include <QApplication>
#include <QIcon>
#include <cstdio>

#include "BridgeGuard.h"
#include "Messages.h"
#include "PracticeRecord.h"
#include "ProgramOptions.h"
#include "RecordFile.h"
#include "RecordPaths.h"
#include "RecordWindow.h"
#include "ViewerStart.h"
#include "ViewerTexts.h"

int main(int argc, char** argv) {
    const TCommandLine line(ViewerInterface, argc, argv);
    if (line.Answer()) return Give(*line.Answer());
    const bool textOnly = line.Has("text");
    const Environment environment = ProcessEnvironment();
    const TViewerTexts& texts = ViewerTexts(environment);
    const auto path = PracticeRecordPath(environment);
    if (!path) {
        std::fprintf(stderr, "%s\n", StartupMessage::NoRecordToShow().c_str());
        return 1;
    }
    const TRecordFileRead record = ReadRecordFile(*path);
    const TCivilDate today = LocalDate(CurrentLocalTime());
    if (textOnly) {
        std::fputs(SummaryText(record, today, *path, texts).c_str(), stdout);
        return record.Problem.empty() ? 0 : 1;
    }
    TArgv toolkit(argc > 0 ? argv[0] : "sorimba-record", line.ArgumentsFor({}));
    QApplication application(toolkit.Count(), toolkit.Values());
    // A screen reader's question out of range must not end the viewer any more than the game.
    InstallBridgeGuard();
    QApplication::setApplicationName(QStringLiteral("sorimba"));
    QApplication::setDesktopFileName(QStringLiteral(SORIMBA_APP_ID));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral(SORIMBA_APP_ID)));
    TRecordWindow window(record, today, *path, texts);
    window.show();
    return application.exec();
}
