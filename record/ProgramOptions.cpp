// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ProgramOptions.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

// An option Qt's application object reads out of argv itself. Joined: Qt reads its value only
// after an equals sign.
struct TToolkitOption {
    std::string_view Name;
    std::string_view Value;
    std::string_view Help;
    bool Joined = false;
};

// Those QGuiApplication and QApplication document in Qt 6.4, then those of the X11 platform.
constexpr TToolkitOption ToolkitOptions[] = {
    {"platform", "NAME[:OPTIONS]", "the platform plugin: xcb, wayland, offscreen..."},
    {"platformpluginpath", "PATH", "where to look for platform plugins"},
    {"platformtheme", "THEME", "the platform theme"},
    {"plugin", "PLUGIN", "one more plugin to load (may be repeated)"},
    {"qmljsdebugger", "port:PORT", "start the QML debugger (\",block\": wait for it)", true},
    {"qwindowgeometry", "GEOMETRY", "the first window's size and place: 640x480+10+10"},
    {"qwindowicon", "ICON", "the windows' icon"},
    {"qwindowtitle", "TITLE", "the first window's title"},
    {"reverse", "", "lay every window out from right to left"},
    {"session", "SESSION", "restore a session the session manager saved"},
    {"style", "STYLE", "the widget style, such as fusion"},
    {"stylesheet", "FILE", "a Qt style sheet to apply"},
    {"widgetcount", "", "at the end, say how many widgets were left"},
    {"display", "DISPLAY", "X11: the display to open instead of $DISPLAY"},
    {"geometry", "GEOMETRY", "X11: the same as -qwindowgeometry"},
    {"icon", "ICON", "X11: the same as -qwindowicon"},
    {"title", "TITLE", "X11: the same as -qwindowtitle"},
    {"name", "NAME", "X11: the windows' instance name"},
    {"visual", "ID", "X11: the visual to draw with"},
    {"nograb", "", "X11: never grab the pointer or the keyboard"},
    {"dograb", "", "X11: grab them even under a debugger"},
};

const QString Help = QStringLiteral("help");
const QString Version = QStringLiteral("version");

QString Q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string S(const QString& text) { return text.toStdString(); }

// The rows of a help section, each option's names and value beside its help.
std::string Section(const std::vector<std::pair<std::string, std::string_view>>& rows) {
    size_t width = 0;
    for (const auto& row : rows) width = std::max(width, row.first.size());
    std::string text;
    for (const auto& [names, help] : rows) {
        text += "  " + names + std::string(width - names.size() + 2, ' ');
        text += help;
        text += '\n';
    }
    return text;
}

std::string HelpText(const TProgramInterface& program) {
    const std::string name(program.Name);
    std::string text;
    std::string_view usage = program.Usage;
    for (bool first = true; !usage.empty(); first = false) {
        const size_t end = std::min(usage.find('\n'), usage.size());
        text += (first ? "Usage: " : "  or:  ") + name + " ";
        text += usage.substr(0, end);
        text += '\n';
        usage.remove_prefix(std::min(end + 1, usage.size()));
    }
    text += program.Summary;
    text += "\n\nOptions:\n";
    std::vector<std::pair<std::string, std::string_view>> rows;
    for (const TProgramOption& option : program.Options) {
        std::string names = "    --" + std::string(option.Name);
        if (!option.Value.empty()) names += "=" + std::string(option.Value);
        rows.emplace_back(names, option.Help);
    }
    rows.emplace_back("-h, --help", "show this help and exit");
    rows.emplace_back("    --version", "show the version and exit");
    text += Section(rows);
    text += "\nQt's options, which the toolkit reads (with one dash or two):\n";
    rows.clear();
    for (const TToolkitOption& option : ToolkitOptions) {
        std::string names = "-" + std::string(option.Name);
        if (!option.Value.empty()) {
            names += (option.Joined ? "=" : " ") + std::string(option.Value);
        }
        rows.emplace_back(names, option.Help);
    }
    text += Section(rows);
    return text;
}

// What GNU programs say under their version.
constexpr std::string_view Licence =
    "Copyright (C) 2026 The Sorimba developers.\n"
    "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

std::string VersionText(const TProgramInterface& program) {
    return std::string(program.Name) + " " + SORIMBA_VERSION + "\n" + std::string(Licence);
}

TAnswer Mistake(const TProgramInterface& program, const std::string& what) {
    const std::string name(program.Name);
    return {
        2, {}, name + ": " + what + "\nTry '" + name + " --help' for more information.\n", name};
}

QString Bare(const QString& typed) {
    return typed.mid(typed.startsWith(QLatin1String("--")) ? 2 : 1);
}

bool TakesValue(const TProgramInterface& program, const QString& name) {
    for (const TProgramOption& option : program.Options) {
        if (Q(option.Name) == name) return !option.Value.empty();
    }
    for (const TToolkitOption& option : ToolkitOptions) {
        if (Q(option.Name) == name) return !option.Value.empty();
    }
    return false;
}

std::string ParseMistake(const TProgramInterface& program, const QCommandLineParser& parser,
                         const QStringList& arguments) {
    if (!parser.unknownOptionNames().isEmpty()) {
        // The parser names the option without its dashes; it is told as it was typed.
        const QString unknown = parser.unknownOptionNames().constFirst();
        for (qsizetype i = 1; i < arguments.size() && arguments[i] != QLatin1String("--"); ++i) {
            const QString typed = arguments[i].section(QLatin1Char('='), 0, 0);
            if (typed.size() > 1 && typed.startsWith(QLatin1Char('-')) && Bare(typed) == unknown) {
                return "unknown option '" + S(typed) + "'";
            }
        }
        return "unknown option '" + S(unknown) + "'";
    }
    // A value missing after the last argument, or one given to an option that takes none; the
    // parser quotes the option as typed.
    const QString text = parser.errorText();
    const qsizetype open = text.indexOf(QLatin1Char('\''));
    const qsizetype close = text.lastIndexOf(QLatin1Char('\''));
    if (open < 0 || close <= open) return S(text);
    const QString typed = text.mid(open + 1, close - open - 1);
    return "option '" + S(typed) + "' " +
           (TakesValue(program, Bare(typed)) ? "requires an argument"
                                             : "doesn't allow an argument");
}

}  // namespace

int Give(const TAnswer& answer) {
    std::fputs(answer.Out.c_str(), stdout);
    std::fputs(answer.Err.c_str(), stderr);
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        std::fprintf(stderr, "%s: write error: %s\n", answer.Program.c_str(), std::strerror(errno));
        return 1;
    }
    return answer.Status;
}

TCommandLine::TCommandLine(const TProgramInterface& program, int argc, const char* const* argv) {
    QCommandLineParser parser;
    // Qt's own options are single words after one dash: -platform, not -p -l -a ...
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const auto add = [&parser](std::string_view name, std::string_view value) {
        QCommandLineOption option(Q(name));
        if (!value.empty()) option.setValueName(Q(value));
        parser.addOption(option);
    };
    for (const TProgramOption& option : program.Options) add(option.Name, option.Value);
    for (const TToolkitOption& option : ToolkitOptions) add(option.Name, option.Value);
    parser.addOption(QCommandLineOption(QStringList{QStringLiteral("h"), Help}));
    parser.addOption(QCommandLineOption(Version));

    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    if (arguments.isEmpty()) arguments << Q(program.Name);
    if (!parser.parse(arguments)) {
        answer_ = Mistake(program, ParseMistake(program, parser, arguments));
        return;
    }
    if (!parser.positionalArguments().isEmpty()) {
        answer_ = Mistake(program, "extra operand '" + S(parser.positionalArguments()[0]) + "'");
        return;
    }
    if (parser.isSet(Help)) {
        answer_ = TAnswer{0, HelpText(program), {}, std::string(program.Name)};
        return;
    }
    if (parser.isSet(Version)) {
        answer_ = TAnswer{0, VersionText(program), {}, std::string(program.Name)};
        return;
    }
    for (const QString& name : parser.optionNames()) {
        std::vector<std::string>& values = given_[S(name)];
        values.clear();
        for (const QString& value : parser.values(name)) values.push_back(S(value));
    }
}

bool TCommandLine::Has(std::string_view name) const { return given_.find(name) != given_.end(); }

std::string TCommandLine::Value(std::string_view name) const {
    const auto found = given_.find(name);
    return found == given_.end() || found->second.empty() ? std::string() : found->second.back();
}

std::vector<std::string> TCommandLine::ArgumentsFor(std::span<const TProgramOption> options) const {
    std::vector<std::string> arguments;
    for (const TProgramOption& option : options) {
        const auto found = given_.find(option.Name);
        if (found == given_.end()) continue;
        const std::string dashed = "--" + std::string(option.Name);
        if (option.Value.empty()) arguments.push_back(dashed);
        for (const std::string& value : found->second) arguments.push_back(dashed + "=" + value);
    }
    for (const TToolkitOption& option : ToolkitOptions) {
        const auto found = given_.find(option.Name);
        if (found == given_.end()) continue;
        const std::string dashed = "-" + std::string(option.Name);
        if (option.Value.empty()) arguments.push_back(dashed);
        for (const std::string& value : found->second) {
            if (option.Joined) {
                arguments.push_back(dashed + "=" + value);
            } else {
                arguments.push_back(dashed);
                arguments.push_back(value);
            }
        }
    }
    return arguments;
}
