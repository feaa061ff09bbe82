// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QTest>

#include "Application.h"
#include "Form1.h"
#include "StartedProgram.h"
#include "Startup.h"

namespace {
int TestsStarted = 0;
QtMessageHandler DefaultHandler = nullptr;

// The toolkit refuses a modal showing asked for while it still runs, and says only this: the
// input that asked for it is lost, which no test may let pass.
void FailOnRefusedShowings(QtMsgType type, const QMessageLogContext& context,
                           const QString& message) {
    if (message.contains(QStringLiteral("Recursive call detected"))) {
        ADD_FAILURE() << "the toolkit refused a showing: " << message.toStdString();
    }
    DefaultHandler(type, context, message);
}
}  // namespace

void StartedProgram::SetUp() {
    if (++TestsStarted > 1) {
        GTEST_SKIP() << "needs a freshly started program: run it alone (--gtest_filter) or "
                        "through ctest, which gives every test its own process";
    }
    ASSERT_NE(Application, nullptr);
    ASSERT_NE(Form1, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
}

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Set before the application exists: test discovery runs this binary too, often with no
    // display at all.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    DefaultHandler = qInstallMessageHandler(FailOnRefusedShowings);
    // On the heap: a test may end the program by deleting the application object.
    new TApplication(argc, argv);
    if (!GTEST_FLAG_GET(list_tests)) CreateWindows();
    const int result = RUN_ALL_TESTS();
    delete Application;
    return result;
}
