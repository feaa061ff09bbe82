// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "ProgramOptions.h"
#include "ViewerStart.h"

// The command lines of the game and the viewer as GNU programs read theirs, with no application
// object in this process: the answers must not need one.
namespace {

// Words separated by spaces, after the program's name.
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

TCommandLine Read(const TProgramInterface* program, const std::vector<std::string>& words) {
    std::vector<const char*> argv = {program == nullptr ? "sorimba" : "sorimba-record"};
    for (const std::string& word : words) argv.push_back(word.c_str());
    if (program == nullptr) return ReadGameCommandLine(static_cast<int>(argv.size()), argv.data());
    return TCommandLine(*program, static_cast<int>(argv.size()), argv.data());
}

TCommandLine Game(const std::string& line) { return Read(nullptr, Words(line)); }
TCommandLine Viewer(const std::string& line) { return Read(&ViewerInterface, Words(line)); }

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// A mistake: one line on standard error in GNU's words, a pointer to --help, status 2.
struct Mistake {
    const char* name;
    const char* line;
    const char* says;  // after "sorimba: "
};

std::ostream& operator<<(std::ostream& out, const Mistake& c) { return out << c.line; }

class GameMistake : public testing::TestWithParam<Mistake> {};

const Mistake Mistakes[] = {
    {"UnknownLongOption", "--frobnicate", "unknown option '--frobnicate'"},
    {"UnknownOptionWithAValue", "--frobnicate=3", "unknown option '--frobnicate'"},
    {"UnknownSingleDashOption", "-x", "unknown option '-x'"},
    {"UnknownOptionAfterGoodOnes", "--no-record -reverse --frobnicate",
     "unknown option '--frobnicate'"},
    {"UnknownOptionWithRecord", "--record --frobnicate", "unknown option '--frobnicate'"},
    {"TheFirstUnknownOptionIsNamed", "--one --two", "unknown option '--one'"},
    {"AMistakeWinsOverHelp", "--help --frobnicate", "unknown option '--frobnicate'"},
    {"ValueMissingAfterAToolkitOption", "--platform", "option '--platform' requires an argument"},
    {"ValueMissingAsTyped", "-display", "option '-display' requires an argument"},
    {"ValueGivenToHelp", "--help=yes", "option '--help' doesn't allow an argument"},
    {"ValueGivenToAGameOption", "--no-record=1", "option '--no-record' doesn't allow an argument"},
    {"PlayerWithoutAName", "--player", "option '--player' requires an argument"},
    {"AnOperand", "play", "extra operand 'play'"},
    {"AnOperandAfterOptions", "--no-record now", "extra operand 'now'"},
    {"OptionsAfterTheirEndAreOperands", "-- --help", "extra operand '--help'"},
    {"ALoneDashIsAnOperand", "-", "extra operand '-'"},
};

TEST_P(GameMistake, IsToldOnStandardErrorWithStatusTwo) {
    const TCommandLine line = Game(GetParam().line);
    ASSERT_TRUE(line.Answer().has_value()) << "the game would start";
    EXPECT_EQ(line.Answer()->Status, 2);
    EXPECT_EQ(line.Answer()->Out, "");
    EXPECT_EQ(line.Answer()->Err, std::string("sorimba: ") + GetParam().says +
                                      "\nTry 'sorimba --help' for more information.\n");
}

INSTANTIATE_TEST_SUITE_P(Lines, GameMistake, testing::ValuesIn(Mistakes),
                         [](const testing::TestParamInfo<Mistake>& info) {
                             return std::string(info.param.name);
                         });

// The options Qt 6.4 documents for QGuiApplication and QApplication and those of its X11
// platform, as a user may type them, and as Qt reads them: each is taken, and given to the
// application object (or to the viewer) in Qt's own form.
struct ToolkitSpelling {
    const char* typed;
    const char* handed;
};

const ToolkitSpelling ToolkitSpellings[] = {
    {"-platform offscreen", "-platform offscreen"},
    {"--platform=offscreen", "-platform offscreen"},
    {"-platformpluginpath /opt/p", "-platformpluginpath /opt/p"},
    {"-platformtheme gtk3", "-platformtheme gtk3"},
    {"-plugin evdevtouch -plugin tslib", "-plugin evdevtouch -plugin tslib"},
    {"-qmljsdebugger=port:1234,block", "-qmljsdebugger=port:1234,block"},
    {"-qwindowgeometry 640x480+10+10", "-qwindowgeometry 640x480+10+10"},
    {"-qwindowicon sorimba", "-qwindowicon sorimba"},
    {"-qwindowtitle Game", "-qwindowtitle Game"},
    {"-reverse", "-reverse"},
    {"--reverse", "-reverse"},
    {"-session 10abc_20def", "-session 10abc_20def"},
    {"-style fusion", "-style fusion"},
    {"-style=fusion", "-style fusion"},
    {"-stylesheet /tmp/s.qss", "-stylesheet /tmp/s.qss"},
    {"-stylesheet=/tmp/s.qss", "-stylesheet /tmp/s.qss"},
    {"-widgetcount", "-widgetcount"},
    {"-display :1", "-display :1"},
    {"--display=:1", "-display :1"},
    {"-geometry 640x480", "-geometry 640x480"},
    {"-icon sorimba", "-icon sorimba"},
    {"-title Game", "-title Game"},
    {"-name sorimba", "-name sorimba"},
    {"-visual 33", "-visual 33"},
    {"-nograb", "-nograb"},
    {"-dograb", "-dograb"},
};

std::ostream& operator<<(std::ostream& out, const ToolkitSpelling& c) { return out << c.typed; }

class ToolkitOption : public testing::TestWithParam<ToolkitSpelling> {};

TEST_P(ToolkitOption, IsTakenAndHandedOnInQtsForm) {
    const TCommandLine game = Game(GetParam().typed);
    ASSERT_FALSE(game.Answer().has_value()) << game.Answer()->Err;
    EXPECT_EQ(game.ArgumentsFor({}), Words(GetParam().handed));
    std::vector<std::string> viewer = {"--text"};
    for (const std::string& word : Words(GetParam().handed)) viewer.push_back(word);
    const TCommandLine record = Game(std::string("--record --text ") + GetParam().typed);
    EXPECT_EQ(ReadRecordArguments(record).ViewerArguments, viewer);
    const TCommandLine alone = Viewer(GetParam().typed);
    ASSERT_FALSE(alone.Answer().has_value()) << alone.Answer()->Err;
    EXPECT_EQ(alone.ArgumentsFor({}), Words(GetParam().handed));
}

INSTANTIATE_TEST_SUITE_P(Qt, ToolkitOption, testing::ValuesIn(ToolkitSpellings));

// A line the game runs with: what it says about the practice record and what the toolkit gets.
struct Running {
    const char* name;
    const char* line;
    bool openViewer;
    bool keep;
    const char* viewer;   // the viewer's arguments
    const char* toolkit;  // the application object's, after the program's name
};

std::ostream& operator<<(std::ostream& out, const Running& c) { return out << c.line; }

class GameRuns : public testing::TestWithParam<Running> {};

const Running Runs[] = {
    {"NoArguments", "", false, true, "", ""},
    {"NoRecord", "--no-record", false, false, "", ""},
    {"NoRecordWithOneDash", "-no-record", false, false, "", ""},
    {"Record", "--record", true, true, "", ""},
    {"RecordAsText", "--record --text", true, true, "--text", ""},
    {"GameOptionsStayWithTheGame", "--record --no-record --text", true, false, "--text", ""},
    {"AClassFolder", "--record --class /srv/4b", true, true, "--class=/srv/4b", ""},
    {"AClassTableAsCsv", "--record --csv --class=4b", true, true, "--class=4b --csv", ""},
    {"APeriod", "--record --text --period months", true, true, "--text --period=months", ""},
    {"ToolkitOptionsGoToTheViewer", "--record -platform offscreen", true, true,
     "-platform offscreen", "-platform offscreen"},
    {"OnlyToolkitOptionsGoToTheToolkit", "--no-record -reverse --style=fusion", false, false, "",
     "-reverse -style fusion"},
    {"AValueThatLooksLikeAnOption", "-qwindowtitle --help", false, true, "",
     "-qwindowtitle --help"},
};

TEST_P(GameRuns, WithTheseArguments) {
    const TCommandLine line = Game(GetParam().line);
    ASSERT_FALSE(line.Answer().has_value()) << line.Answer()->Err;
    const TRecordArguments record = ReadRecordArguments(line);
    EXPECT_EQ(record.OpenViewer, GetParam().openViewer);
    EXPECT_EQ(record.Keep, GetParam().keep);
    if (record.OpenViewer) {
        EXPECT_EQ(record.ViewerArguments, Words(GetParam().viewer));
    }
    EXPECT_EQ(line.ArgumentsFor({}), Words(GetParam().toolkit));
}

INSTANTIATE_TEST_SUITE_P(Lines, GameRuns, testing::ValuesIn(Runs),
                         [](const testing::TestParamInfo<Running>& info) {
                             return std::string(info.param.name);
                         });

// --player names the child as given, whatever the name looks like; the record judges the name.
TEST(PlayerOption, NamesTheChildAsGiven) {
    const std::vector<std::pair<std::vector<std::string>, std::optional<std::string>>> cases = {
        {{}, std::nullopt},
        {{"--player", "\u82b1\u5b50"}, "\u82b1\u5b50"},
        {{"--player=Ali B."}, "Ali B."},
        {{"--player", "Smith, Ann", "--no-record"}, "Smith, Ann"},
        {{"--player", "ann", "--player", "bob"}, "bob"},
        {{"--player="}, ""},
        {{"--player", ""}, ""},
    };
    for (const auto& [words, player] : cases) {
        const TCommandLine line = Read(nullptr, words);
        ASSERT_FALSE(line.Answer().has_value()) << line.Answer()->Err;
        EXPECT_EQ(ReadRecordArguments(line).Player, player) << testing::PrintToString(words);
    }
}

// --help and --version: standard output, nothing on standard error, status 0.
struct Asked {
    const char* name;
    const char* line;
    const char* firstLine;
};

std::ostream& operator<<(std::ostream& out, const Asked& c) { return out << c.line; }

class GameAnswers : public testing::TestWithParam<Asked> {};

const Asked GameQuestions[] = {
    {"Help", "--help", "Usage: sorimba [OPTION]..."},
    {"HelpShort", "-h", "Usage: sorimba [OPTION]..."},
    {"HelpWithOneDash", "-help", "Usage: sorimba [OPTION]..."},
    {"HelpAmongOtherOptions", "--no-record -platform xcb --help", "Usage: sorimba [OPTION]..."},
    {"HelpWithRecord", "--record --help", "Usage: sorimba [OPTION]..."},
    {"Version", "--version", "sorimba " SORIMBA_VERSION},
    {"VersionWithRecord", "--record --text --version", "sorimba " SORIMBA_VERSION},
};

TEST_P(GameAnswers, OnStandardOutput) {
    const TCommandLine line = Game(GetParam().line);
    ASSERT_TRUE(line.Answer().has_value()) << "the game would start";
    EXPECT_EQ(line.Answer()->Status, 0);
    EXPECT_EQ(line.Answer()->Err, "");
    EXPECT_EQ(FirstLine(line.Answer()->Out), GetParam().firstLine);
}

INSTANTIATE_TEST_SUITE_P(Lines, GameAnswers, testing::ValuesIn(GameQuestions),
                         [](const testing::TestParamInfo<Asked>& info) {
                             return std::string(info.param.name);
                         });

// Each line of the help in 80 columns, naming each option the command line takes.
void ExpectHelpNames(const std::string& help, const std::vector<std::string>& options) {
    std::istringstream lines(help);
    for (std::string text; std::getline(lines, text);) {
        EXPECT_LE(text.size(), 79u) << text;
    }
    for (const std::string& option : options) {
        EXPECT_NE(help.find("  " + option), std::string::npos) << option << " is not listed";
    }
    for (const ToolkitSpelling& spelling : ToolkitSpellings) {
        const std::string typed = Words(spelling.handed)[0];
        const std::string name = typed.substr(0, typed.find('='));
        const size_t at = help.find("\n  " + name);
        const char after = at == std::string::npos ? '\0' : help[at + 3 + name.size()];
        EXPECT_TRUE(after == ' ' || after == '=') << name << " is not listed";
    }
}

TEST(CommandLine, TheGamesHelpListsItsOptionsAndQts) {
    const TCommandLine line = Game("--help");
    ASSERT_TRUE(line.Answer().has_value());
    ExpectHelpNames(line.Answer()->Out, {"    --no-record", "    --player=NAME", "    --record",
                                         "    --text", "    --class=FOLDER", "    --csv",
                                         "    --period=PERIOD", "-h, --help", "    --version"});
    EXPECT_NE(line.Answer()->Out.find("\n  or:  sorimba --record [--text]"), std::string::npos);
    EXPECT_NE(line.Answer()->Out.find("\n  or:  sorimba --record --class FOLDER"),
              std::string::npos);
}

TEST(CommandLine, TheViewersHelpListsItsOptionsAndQts) {
    const TCommandLine line = Viewer("--help");
    ASSERT_TRUE(line.Answer().has_value());
    EXPECT_EQ(line.Answer()->Status, 0);
    EXPECT_EQ(FirstLine(line.Answer()->Out), "Usage: sorimba-record [OPTION]...");
    ExpectHelpNames(line.Answer()->Out, {"    --text", "    --class=FOLDER", "    --csv",
                                         "    --period=PERIOD", "-h, --help", "    --version"});
    EXPECT_EQ(line.Answer()->Out.find("--record "), std::string::npos);
}

TEST(CommandLine, TheViewerTellsItsVersion) {
    const TCommandLine line = Viewer("--version");
    ASSERT_TRUE(line.Answer().has_value());
    EXPECT_EQ(line.Answer()->Status, 0);
    EXPECT_EQ(FirstLine(line.Answer()->Out), "sorimba-record " SORIMBA_VERSION);
}

struct ViewerMistake {
    const char* line;
    const char* says;
};

TEST(CommandLine, TheViewerTellsItsMistakesInItsOwnName) {
    const ViewerMistake mistakes[] = {
        {"--frobnicate", "unknown option '--frobnicate'"},
        {"--no-record", "unknown option '--no-record'"},
        {"--record", "unknown option '--record'"},
        {"--text=yes", "option '--text' doesn't allow an argument"},
        {"--class", "option '--class' requires an argument"},
        {"file.csv", "extra operand 'file.csv'"},
    };
    for (const ViewerMistake& mistake : mistakes) {
        const TCommandLine line = Viewer(mistake.line);
        ASSERT_TRUE(line.Answer().has_value()) << mistake.line;
        EXPECT_EQ(line.Answer()->Status, 2) << mistake.line;
        EXPECT_EQ(line.Answer()->Err, std::string("sorimba-record: ") + mistake.says +
                                          "\nTry 'sorimba-record --help' for more information.\n");
    }
}

TEST(CommandLine, TheViewerRunsWithItsOwnOptions) {
    EXPECT_FALSE(Viewer("").Has("text"));
    const TCommandLine line = Viewer("--text -platform offscreen");
    ASSERT_FALSE(line.Answer().has_value()) << line.Answer()->Err;
    EXPECT_TRUE(line.Has("text"));
    EXPECT_EQ(line.ArgumentsFor({}), Words("-platform offscreen"));
}

TEST(CommandLine, AnOptionsValueIsTheLastGiven) {
    const TCommandLine line = Game("-qwindowtitle One --qwindowtitle=Two");
    ASSERT_FALSE(line.Answer().has_value());
    EXPECT_EQ(line.Value("qwindowtitle"), "Two");
    EXPECT_EQ(line.Value("platform"), "");
    EXPECT_TRUE(line.Has("qwindowtitle"));
    EXPECT_FALSE(line.Has("platform"));
}

}  // namespace
