// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "DisplayCheck.h"

#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Messages.h"

namespace {

struct HeldMessage {
    QtMsgType type;
    std::string category, file, function, text;
    int line;
};

QtMessageHandler Previous = nullptr;
std::vector<HeldMessage> Held;
std::string Message;

std::string Describe(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::string(name) + "=" + value : std::string();
}

std::string ComposeMessage(const char* program) {
    std::string tried = Describe("WAYLAND_DISPLAY");
    const std::string x11 = Describe("DISPLAY");
    if (!x11.empty()) tried += (tried.empty() ? "" : ", ") + x11;
    return StartupMessage::NoDisplay(tried, program);
}

void Pass(const HeldMessage& held) {
    const QMessageLogContext context(held.file.empty() ? nullptr : held.file.c_str(), held.line,
                                     held.function.empty() ? nullptr : held.function.c_str(),
                                     held.category.c_str());
    Previous(held.type, context, QString::fromStdString(held.text));
}

void Hold(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    // The toolkit's last word when no platform plugin could start: it aborts right after.
    if (type == QtFatalMsg && text.contains(QLatin1String("platform plugin"))) {
        std::fprintf(stderr, "%s\n", Message.c_str());
        std::fflush(stderr);
        std::_Exit(1);
    }
    HeldMessage held{type,
                     context.category != nullptr ? context.category : "",
                     context.file != nullptr ? context.file : "",
                     context.function != nullptr ? context.function : "",
                     text.toStdString(),
                     context.line};
    if (type == QtFatalMsg) {
        // Some other fatal error: everything said before it, then it, as the toolkit would.
        for (const HeldMessage& earlier : Held) Pass(earlier);
        Held.clear();
        Pass(held);
        return;
    }
    Held.push_back(std::move(held));
}

}  // namespace

TDisplayCheck::TDisplayCheck(const char* program) {
    Message = ComposeMessage(program);
    Previous = qInstallMessageHandler(Hold);
}

void TDisplayCheck::End() {
    if (Previous == nullptr) return;
    qInstallMessageHandler(Previous);
    for (const HeldMessage& held : Held) Pass(held);
    Held.clear();
    Previous = nullptr;
}
