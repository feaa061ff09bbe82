// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "PlayerName.h"

namespace {

// Names a child might type, names that try to leave the folder or hide in it, and byte strings
// that are no text at all.
const std::vector<std::string> Names = {
    "ann",
    "花子",
    "zoë",
    "ali b.",
    "../x",
    "..",
    ".",
    "/",
    "/etc/passwd",
    "a/../../b",
    "\\\\server\\share",
    "c:",
    ".hidden",
    "-rf",
    " ann",
    "ann ",
    "ann.",
    "ann. . ",
    "con",
    "nul.txt",
    "com1",
    "lpt9",
    "console",
    "100%",
    "%41",
    "a*b?c<d>e|f\"g",
    std::string("nul\0byte", 8),
    "tab\there",
    "line\nbreak",
    "\x7f",
    "\xc2\x85next line",
    "\xff\xfe",
    "\xe6\x97",  // a character cut short
    "\xc0\xaf",  // an overlong slash
    "",
    std::string(300, 'a'),
};

bool HasByte(const std::string& text, unsigned char low, unsigned char high) {
    for (unsigned char c : text) {
        if (c >= low && c <= high) return true;
    }
    return false;
}

TEST(PlayerFileStem, IsAFileNameEveryServerTakesAndReadsBack) {
    std::set<std::string> stems;
    for (const std::string& name : Names) {
        const std::string stem = PlayerFileStem(name);
        SCOPED_TRACE(testing::PrintToString(name) + " as " + stem);
        ASSERT_FALSE(stem.empty());
        EXPECT_EQ(stem.find_first_of(std::string("/\\:*?\"<>|\0", 10)), std::string::npos);
        EXPECT_FALSE(HasByte(stem, 0x00, 0x1F) || HasByte(stem, 0x7F, 0x7F));
        EXPECT_NE(stem.front(), '.');
        EXPECT_NE(stem.front(), '-');
        EXPECT_NE(stem.front(), ' ');
        EXPECT_NE(stem.back(), '.');
        EXPECT_NE(stem.back(), ' ');
        EXPECT_NE(stem.substr(0, stem.find('.')), "con");
        EXPECT_NE(stem.substr(0, stem.find('.')), "nul");
        EXPECT_EQ(PlayerFromFileStem(stem), name);
        stems.insert(stem);
    }
    EXPECT_EQ(stems.size(), Names.size()) << "two names share a file";
}

TEST(PlayerFileStem, LeavesAnOrdinaryNameAsItWasTyped) {
    for (const char* name : {"ann", "花子", "zoë", "ali b", "o'brien", "anne-marie", "ann.b"}) {
        EXPECT_EQ(PlayerFileStem(name), name);
    }
}

TEST(PlayerFileStem, ReadsBackOnlyTheFormItWrites) {
    // Lower-case hex, a cut-short escape, an escape of what needs none, what is never written.
    for (const char* stem : {"%2e", "%4", "a%", "%ZZ", "%61nn", ".x", "x/y", "a%2", "%2F%"}) {
        EXPECT_EQ(PlayerFromFileStem(stem), std::nullopt) << stem;
    }
    EXPECT_EQ(PlayerFromFileStem("%"), "");
}

TEST(PlayerNameProblem, RefusesWhatCannotNameAPlayer) {
    const std::vector<std::pair<std::string, std::string>> refused = {
        {"", "is empty"},
        {"tab\there", "control character"},
        {"line\nbreak", "control character"},
        {"\x1b[2Jwiped", "control character"},
        {"\xc2\x85", "control character"},
        {"\xff", "not UTF-8"},
        {"\xe6\x97", "not UTF-8"},
        {std::string(300, 'a'), "too long: 300 bytes"},
        // Short enough as typed, too long once every slash is written as %2F.
        {std::string(100, '/'), "too long: 300 bytes"},
    };
    for (const auto& [name, problem] : refused) {
        const auto found = PlayerNameProblem(name, name);
        ASSERT_TRUE(found.has_value()) << testing::PrintToString(name);
        EXPECT_NE(found->find(problem), std::string::npos) << *found;
    }
    for (const std::string& name : {std::string("花子"), std::string("../x"), std::string(" "),
                                    std::string(PlayerFileStemLimit, 'a'), std::string("con")}) {
        EXPECT_EQ(PlayerNameProblem(name, name), std::nullopt) << name;
    }
}

}  // namespace
