// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "KeptRecord.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "ClassSettings.h"
#include "Messages.h"
#include "PlayerName.h"
#include "RecordFile.h"
#include "RecordSwitch.h"
#include "RecordWriter.h"

namespace {

std::string FolderOf(const std::string& path) { return path.substr(0, path.rfind('/')); }

bool HasControlCharacter(const std::string& text) {
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7F) return true;
    }
    return false;
}

// Found on the writer's thread: the settings files may lie in a home folder on the network, and
// the login name may come from the school's directory.
TRecordPlan MakePlan(const std::optional<std::string>& given, bool givenRefused) {
    const Environment environment = ProcessEnvironment();
    const TRecordFile::Report report = ReportOnStandardError();
    TRecordPlan plan;
    plan.HomeRecord = PracticeRecordPath(environment).value_or("");
    plan.KeepOwnCopy = [] { return RecordSwitchedOn(); };
    const TClassSettings settings = ReadClassSettings(environment);

    std::string name;
    if (given) {
        name = *given;
    } else if (!givenRefused && settings.Player &&
               !RefusedPlayerName(*settings.Player, "Player= in sorimba.conf")) {
        name = *settings.Player;
    } else {
        name = LoginName(environment);
    }
    plan.Player = PlayerName(name);
    const std::string key = PlayerKey(name);

    if (!settings.ClassFolder.empty() && !plan.HomeRecord.empty()) {
        const std::string& folder = settings.ClassFolder;
        if (folder[0] != '/' || HasControlCharacter(folder)) {
            report("the class folder " + folder + " set in " + settings.ClassFolderSetIn +
                   " is not an absolute path; the boards are kept at home only");
        } else {
            plan.Class = TClassPlan{folder, PlayerFileStem(key), plan.HomeRecord,
                                    FolderOf(plan.HomeRecord), [key](std::string_view player) {
                                        return !player.empty() && PlayerKey(player) == key;
                                    }};
        }
    }
    return plan;
}

}  // namespace

std::optional<std::string> RefusedPlayerName(const std::string& name, const char* givenBy) {
    const auto problem = PlayerNameProblem(name, PlayerKey(name));
    if (!problem) return std::nullopt;
    const std::string message = std::string("sorimba: the player's name given by ") + givenBy +
                                " " + *problem + "; the game is played under the login name";
    std::fprintf(stderr, "%s\n", message.c_str());
    std::fflush(stderr);
    return message;
}

std::string LoginName(const Environment& environment) {
    std::vector<char> buffer(16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_name != nullptr && found->pw_name[0] != '\0') {
        const std::string login = found->pw_name;
        if (!PlayerNameProblem(login, PlayerKey(login))) return login;
    }
    for (const char* variable : {"LOGNAME", "USER"}) {
        const char* value = environment(variable);
        if (value != nullptr && !PlayerNameProblem(value, PlayerKey(value))) return value;
    }
    return "uid " + std::to_string(geteuid());
}

void KeepPracticeRecord(TBoardRecorder& recorder, const std::optional<std::string>& player) {
    if (!PracticeRecordPath(ProcessEnvironment())) {
        std::fprintf(stderr, "%s\n", StartupMessage::RecordNotKept().c_str());
        return;
    }
    // Checked now, so that a name typed wrong is said at once.
    const bool refused = player && RefusedPlayerName(*player, "--player");
    const std::optional<std::string> given = refused ? std::nullopt : player;
    recorder.KeepIn(std::make_unique<TRecordWriter>(
        [given, refused] { return MakePlan(given, refused); }, ReportOnStandardError()));
}
