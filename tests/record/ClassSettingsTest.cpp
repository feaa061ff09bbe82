// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "BoardRecorder.h"
#include "ClassSettings.h"
#include "KeptRecord.h"
#include "PlayerName.h"
#include "RecordTestFiles.h"

namespace {

Environment EnvironmentOf(const std::map<std::string, std::string>& variables) {
    return [variables](const char* name) -> const char* {
        const auto found = variables.find(name);
        return found == variables.end() ? nullptr : found->second.c_str();
    };
}

TEST(SystemSettings, FollowXdgConfigDirs) {
    const std::vector<std::pair<std::map<std::string, std::string>, std::vector<std::string>>>
        cases = {
            {{}, {"/etc/xdg/sorimba/sorimba.conf"}},
            {{{"XDG_CONFIG_DIRS", ""}}, {"/etc/xdg/sorimba/sorimba.conf"}},
            {{{"XDG_CONFIG_DIRS", "/school:/etc/xdg"}},
             {"/school/sorimba/sorimba.conf", "/etc/xdg/sorimba/sorimba.conf"}},
            // Relative folders are no base folders.
            {{{"XDG_CONFIG_DIRS", "conf::/school"}}, {"/school/sorimba/sorimba.conf"}},
            {{{"XDG_CONFIG_DIRS", "conf"}}, {"/etc/xdg/sorimba/sorimba.conf"}},
        };
    for (const auto& [variables, paths] : cases) {
        EXPECT_EQ(SystemSettingsPaths(EnvironmentOf(variables)), paths);
    }
}

// The user's sorimba.conf counts first, then each system-wide one in XDG_CONFIG_DIRS' order; a
// class folder from a system-wide file is the school's.
TEST(ClassSettings, AreTheUsersOverTheSchoolsTheXdgWay) {
    struct Case {
        std::string name;
        std::map<std::string, std::string> files;  // "user", "first" or "second": their text
        std::string folder;
        std::string setIn;
        bool bySchool;
        std::optional<std::string> player;
    };
    const std::vector<Case> cases = {
        {"SecondSystemFileOnly",
         {{"second", "[PracticeRecord]\nClassFolder=/srv/class/3b\n"}},
         "/srv/class/3b",
         "second",
         true,
         std::nullopt},
        {"FirstSystemFileOverSecond",
         {{"first", "[PracticeRecord]\nClassFolder=/srv/a\n"},
          {"second", "[PracticeRecord]\nClassFolder=/srv/b\nPlayer=ann\n"}},
         "/srv/a",
         "first",
         true,
         "ann"},
        {"UsersOwnOverTheSchools",
         {{"user", "[PracticeRecord]\nKeep=false\nClassFolder=/home/ann/class\n"},
          {"first", "[PracticeRecord]\nClassFolder=/srv/a\n"}},
         "/home/ann/class",
         "user",
         false,
         std::nullopt},
        {"UserSaysNone",
         {{"user", "[PracticeRecord]\nClassFolder=\n"},
          {"first", "[PracticeRecord]\nClassFolder=/srv/a\n"}},
         "",
         "",
         false,
         std::nullopt},
        {"CommasAsTyped",
         {{"user", "[PracticeRecord]\nPlayer=Smith, Ann\n"},
          {"first", "[PracticeRecord]\nClassFolder=/srv/class 3b, 4a\nPlayer=bob\n"}},
         "/srv/class 3b, 4a",
         "first",
         true,
         "Smith, Ann"},
        {"OtherSectionsAreNotOurs",
         {{"first", "ClassFolder=/srv/a\n[Other]\nPlayer=x\n"}},
         "",
         "",
         false,
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder temp;
        const std::map<std::string, fs::path> places = {{"user", temp.Path() / "user"},
                                                        {"first", temp.Path() / "first"},
                                                        {"second", temp.Path() / "second"}};
        for (const auto& [which, text] : c.files) {
            fs::create_directories(places.at(which) / "sorimba");
            WriteFile(places.at(which) / "sorimba" / "sorimba.conf", text);
        }
        const TClassSettings read = ReadClassSettings(
            EnvironmentOf({{"HOME", temp.Path().string()},
                           {"XDG_CONFIG_HOME", places.at("user").string()},
                           {"XDG_CONFIG_DIRS",
                            places.at("first").string() + ":" + places.at("second").string()}}));
        EXPECT_EQ(read.ClassFolder, c.folder);
        EXPECT_EQ(
            read.ClassFolderSetIn,
            c.setIn.empty() ? "" : (places.at(c.setIn) / "sorimba" / "sorimba.conf").string());
        EXPECT_EQ(read.SetBySchool, c.bySchool);
        EXPECT_EQ(read.Player, c.player);
    }
}

// One name typed two ways is one player with one file; names that only look alike are not.
TEST(PlayerKeys, AreOneForNamesThatDifferOnlyInCaseOrComposition) {
    const std::vector<std::pair<std::string, std::string>> same = {
        {"Zo\u00eb", "Zoe\u0308"},
        {"ANN", "ann"},
        {"\u00c9mile", "e\u0301MILE"},
        {"\u82b1\u5b50", "\u82b1\u5b50"},
    };
    for (const auto& [a, b] : same) {
        EXPECT_EQ(PlayerKey(a), PlayerKey(b)) << a << " " << b;
        EXPECT_EQ(PlayerFileStem(PlayerKey(a)), PlayerFileStem(PlayerKey(b)));
    }
    const std::vector<std::pair<std::string, std::string>> different = {
        {"ann", "anne"},
        {"ann", "ann "},
        {"ann", "\uff41\uff4e\uff4e"},  // full-width letters: another name to the eye too
        {"ann", "\u0430nn"},            // a Cyrillic a
    };
    for (const auto& [a, b] : different) {
        EXPECT_NE(PlayerFileStem(PlayerKey(a)), PlayerFileStem(PlayerKey(b))) << a << " " << b;
    }
    EXPECT_EQ(PlayerName("Zoe\u0308"), "Zo\u00eb");
    EXPECT_EQ(PlayerName("ANN"), "ANN") << "written as given";
}

// The game's own glue, with the process's environment: a home, a configuration and a school of
// the test's own.
class KeptRecord : public testing::Test {
protected:
    void SetUp() override {
        Set("HOME", temp_.Path());
        Set("XDG_STATE_HOME", temp_.Path() / "state");
        Set("XDG_CONFIG_HOME", temp_.Path() / "config");
        Set("XDG_CONFIG_DIRS", temp_.Path() / "etc");
        fs::create_directories(temp_.Path() / "etc" / "sorimba");
        fs::create_directories(temp_.Path() / "config" / "sorimba");
        fs::create_directories(Class());
        WriteFile(temp_.Path() / "etc" / "sorimba" / "sorimba.conf",
                  "[PracticeRecord]\nClassFolder=" + Class().string() + "\n");
    }
    void TearDown() override {
        for (const char* name : {"HOME", "XDG_STATE_HOME", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"}) {
            if (saved_.count(name)) {
                setenv(name, saved_[name].c_str(), 1);
            } else {
                unsetenv(name);
            }
        }
    }

    void Set(const char* name, const fs::path& value) {
        if (const char* before = getenv(name)) saved_[name] = before;
        setenv(name, value.c_str(), 1);
    }
    void UsersSettings(const std::string& text) {
        WriteFile(temp_.Path() / "config" / "sorimba" / "sorimba.conf", text);
    }
    fs::path Class() const { return temp_.Path() / "class"; }
    fs::path Record() const { return temp_.Path() / "state" / "sorimba" / "practice.csv"; }

    // One board of one number, played to the end of the program.
    std::string PlayOneBoard(const std::optional<std::string>& player) {
        testing::internal::CaptureStderr();
        {
            TBoardRecorder recorder;
            KeepPracticeRecord(recorder, player);
            TBoardState state(0);
            std::memset(state.Numbers, 0, sizeof state.Numbers);
            state.Play[Slot::Total] = 7;
            recorder.Pressed(state, InputPath::Pointer);
        }
        return testing::internal::GetCapturedStderr();
    }

    std::vector<std::string> ClassFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(Class())) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

private:
    TempFolder temp_;
    std::map<std::string, std::string> saved_;
};

TEST_F(KeptRecord, ThePlayerOptionNamesTheColumnAndTheClassFile) {
    EXPECT_EQ(PlayOneBoard("Zoe\u0308"), "");
    ASSERT_EQ(ReadRecord(ReadFile(Record())).Boards.size(), 1u);
    EXPECT_EQ(ReadRecord(ReadFile(Record())).Boards[0].Player, "Zo\u00eb");
    EXPECT_EQ(ClassFiles(), std::vector<std::string>{"zo\u00eb.csv"});
    EXPECT_EQ(ReadRecord(ReadFile(Class() / "zo\u00eb.csv")).Boards,
              ReadRecord(ReadFile(Record())).Boards);
}

TEST_F(KeptRecord, PlayerInTheSettingsNamesThePlayerWithoutTheOption) {
    UsersSettings("[PracticeRecord]\nPlayer=\u82b1\u5b50\n");
    EXPECT_EQ(PlayOneBoard(std::nullopt), "");
    EXPECT_EQ(ReadRecord(ReadFile(Record())).Boards.at(0).Player, "\u82b1\u5b50");
    EXPECT_EQ(ClassFiles(), std::vector<std::string>{"\u82b1\u5b50.csv"});
}

// A name that cannot be used is said at once, in one line, and the login name plays instead,
// even over Player= in the settings.
TEST_F(KeptRecord, ARefusedNameIsSaidOnceAndTheLoginPlays) {
    UsersSettings("[PracticeRecord]\nPlayer=ann\n");
    const std::string login = LoginName(ProcessEnvironment());
    for (const std::string& name : {std::string(300, 'a'), std::string(), std::string("a\tb")}) {
        fs::remove_all(Class());
        fs::create_directories(Class());
        const std::string said = PlayOneBoard(name);
        EXPECT_EQ(LinesIn(said), 1) << said;
        EXPECT_NE(said.find("--player"), std::string::npos) << said;
        EXPECT_EQ(ClassFiles(),
                  std::vector<std::string>{PlayerFileStem(PlayerKey(login)) + ".csv"});
    }
    EXPECT_EQ(ReadRecord(ReadFile(Record())).Boards.back().Player, login);
}

// The school's class folder is not the family's to switch off: the viewer's switch turns off the
// record at home only.
TEST_F(KeptRecord, TheSwitchTurnsOffOnlyTheOwnCopy) {
    UsersSettings("[PracticeRecord]\nKeep=false\n");
    EXPECT_EQ(PlayOneBoard("ann"), "");
    EXPECT_FALSE(fs::exists(Record()));
    ASSERT_EQ(ReadRecord(ReadFile(Class() / "ann.csv")).Boards.size(), 1u);
    EXPECT_EQ(ReadRecord(ReadFile(Class() / "ann.csv")).Boards[0].Result, 7);
}

}  // namespace
