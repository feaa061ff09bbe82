// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The monkey run: the real windows, created as the program creates them, under a long stream of
// reproducible random input. Prints what it played; exits non-zero with the events that led
// there when a rule breaks.
//
//   sorimba_monkey [--seed N] [--events N] [--trace FILE]

#include <QElapsedTimer>
#include <QEvent>
#include <QTest>
#include <QTimerEvent>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Application.h"
#include "Form1.h"
#include "Monkey.h"
#include "Startup.h"

namespace {

// Swallows every timer event but the monkey's own. The celebration windows tick when the
// monkey's seed says, so that the shared generator draws the same values on every run; the
// toolkit's own timers (a held scroll bar's repeat, a drag's start, a cursor's blink) would
// otherwise act at moments that depend on the machine's speed.
class TimerGate : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        return event->type() == QEvent::Timer && !Monkey::OwnTimer(watched);
    }
};

QtMessageHandler DefaultHandler = nullptr;

// Presses far outside a window are the point here, and Qt Test warns about every one of them;
// the offscreen platform says at every context menu what it cannot do for one.
// A showing asked for while it still runs is refused by the toolkit with this warning: the
// input that asked for it is lost.
int RecursiveShowings = 0;

void QuietAboutExpectedWarnings(QtMsgType type, const QMessageLogContext& context,
                                const QString& message) {
    if (message.contains(QStringLiteral("Recursive call detected"))) ++RecursiveShowings;
    if (type == QtWarningMsg &&
        (message.contains(QStringLiteral("occurs outside target window")) ||
         message.startsWith(QStringLiteral("This plugin does not support")))) {
        return;
    }
    DefaultHandler(type, context, message);
}

const char* Option(int argc, char** argv, const char* name) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], name) == 0) return argv[i + 1];
    }
    return nullptr;
}

long Argument(int argc, char** argv, const char* name, long fallback) {
    const char* value = Option(argc, argv, name);
    return value != nullptr ? std::strtol(value, nullptr, 10) : fallback;
}

}  // namespace

int main(int argc, char** argv) {
    const auto seed = static_cast<uint64_t>(Argument(argc, argv, "--seed", 20240607));
    const long events = Argument(argc, argv, "--events", 100000);

    qputenv("QT_QPA_PLATFORM", "offscreen");
    DefaultHandler = qInstallMessageHandler(QuietAboutExpectedWarnings);
    auto* application = new TApplication(argc, argv);
    TimerGate gate;
    application->installEventFilter(&gate);
    CreateWindows();
    if (!QTest::qWaitForWindowExposed(Form1)) {
        std::fprintf(stderr, "monkey: the main window never reached the screen\n");
        return 2;
    }

    QElapsedTimer clock;
    clock.start();
    bool sound = false;
    {
        Monkey monkey(seed);
        std::FILE* trace = nullptr;
        if (const char* path = Option(argc, argv, "--trace")) {
            trace = std::fopen(path, "w");
            monkey.TraceTo(trace);
        }
        sound = monkey.Run(events) && monkey.Close();
        if (RecursiveShowings > 0) {
            std::printf("monkey: %d showings were asked for while they still ran\n",
                        RecursiveShowings);
            sound = false;
        }
        std::printf("monkey: seed %llu, %s; %.1f s\n", static_cast<unsigned long long>(seed),
                    monkey.Summary().c_str(), static_cast<double>(clock.elapsed()) / 1000.0);
        if (trace != nullptr) std::fclose(trace);
        if (!sound) {
            std::printf("monkey: BROKEN %s", monkey.FailureReport().c_str());
            std::printf("monkey: reproduce with --seed %llu --events %ld\n",
                        static_cast<unsigned long long>(seed), monkey.Events());
        }
    }
    std::fflush(stdout);
    delete application;
    return sound ? 0 : 1;
}
