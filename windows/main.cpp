// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Application.h"
#include "CommandLine.h"
#include "DisplayCheck.h"
#include "Fonts.h"
#include "SessionEnd.h"
#include "Startup.h"
#include "ViewerStart.h"

int main(int argc, char** argv) {
    // --help, --version and a mistake are answered before anything needs a display.
    const TCommandLine line = ReadGameCommandLine(argc, argv);
    if (line.Answer()) return Give(*line.Answer());
    const TRecordArguments record = ReadRecordArguments(line);
    if (record.OpenViewer) return RunRecordViewer(record.ViewerArguments);
    // The toolkit is given its own options only, each in the form it reads.
    const char* program = argc > 0 ? argv[0] : "sorimba";
    TArgv toolkit(program, line.ArgumentsFor({}));
    TFontConfigurationLoad fontConfiguration;
    TDisplayCheck displayCheck(program);
    TApplication application(toolkit.Count(), toolkit.Values());
    displayCheck.End();
    fontConfiguration.Wait();
    WarnOfMissingFonts();
    // Destroyed before the application object, and so before the main window.
    std::unique_ptr<TSessionEnd> sessionEnd;
    return RunProgram(application, [&record, &sessionEnd] {
        CreateWindows();
        if (record.Keep) KeepMainWindowRecord(record.Player);
        sessionEnd = CloseWithTheSession();
    });
}
