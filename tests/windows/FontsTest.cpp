// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QStringList>

#include "Fonts.h"

// The early font set-up is a thread of its own: whether it was waited for or not, and however
// often, it must be joined before it goes, or the program ends in std::terminate.
TEST(FontConfigurationLoad, GoesCleanlyWaitedForOnceTwiceOrNever) {
    for (const int waits : {0, 1, 2}) {
        SCOPED_TRACE(waits);
        {
            TFontConfigurationLoad load;
            for (int i = 0; i < waits; ++i) load.Wait();
        }
        // Fontconfig still answers the toolkit afterwards.
        EXPECT_TRUE(QFontDatabase::families().contains(QStringLiteral("IPAPGothic")));
    }
}
