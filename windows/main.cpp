// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Application.h"
#include "CommandLine.h"
#include "DisplayCheck.h"
#include "Fonts.h"
#include "Startup.h"
#include "ViewerStart.h"

int main(int argc, char** argv) {
    const TRecordArguments record = ReadRecordArguments(argc, argv);
    if (record.OpenViewer) return RunRecordViewer(argc, argv);
    TFontConfigurationLoad fontConfiguration;
    TDisplayCheck displayCheck(argv[0]);
    TApplication application(argc, argv);
    displayCheck.End();
    fontConfiguration.Wait();
    WarnOfMissingFonts();
    return RunProgram(application, [&record] {
        CreateWindows();
        if (record.Keep) KeepMainWindowRecord(record.Player);
    });
}
