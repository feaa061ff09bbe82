// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The command lines of the game and of the viewer, read as GNU programs read theirs: --help and
// --version are answered on standard output with status 0, a mistake on standard error with a
// pointer to --help and status 2. They are read with Qt's parser before any application object
// exists, so that none of these answers needs a display. Both programs take the options Qt's
// application object reads out of argv (-platform, -display, -style, ...), with one dash or two,
// and hand them on in the form Qt reads.

// One option of a program: its long name, the name of its value (empty for an option that takes
// none) and its line of help.
struct TProgramOption {
    std::string_view Name;
    std::string_view Value;
    std::string_view Help;
};

// What a program tells of itself in its help and its messages.
struct TProgramInterface {
    std::string_view Name;  // the command as the user types it
    // The synopses after the name, one per line: "[OPTION]...".
    std::string_view Usage;
    std::string_view Summary;
    std::span<const TProgramOption> Options;
};

// A command line answered without running the program.
struct TAnswer {
    int Status = 0;
    std::string Out;  // for standard output
    std::string Err;  // for standard error
    std::string Program;
};

// Writes the answer and returns the status to exit with; 1, with a line on standard error, if
// standard output did not take it all (`--help > /dev/full`).
int Give(const TAnswer& answer);

class TCommandLine {
public:
    TCommandLine(const TProgramInterface& program, int argc, const char* const* argv);

    // Set when the program should give this answer and end instead of running. A mistake anywhere
    // on the line wins over --help and --version.
    const std::optional<TAnswer>& Answer() const { return answer_; }

    bool Has(std::string_view name) const;
    // The last value given for the option, or an empty string.
    std::string Value(std::string_view name) const;
    // Those of `options` that were given, as arguments for a program that takes them, then the
    // toolkit's options given, in the form Qt reads them; without the program's name.
    std::vector<std::string> ArgumentsFor(std::span<const TProgramOption> options) const;

private:
    std::optional<TAnswer> answer_;
    // Every option given, by long name, with its values in the order given.
    std::map<std::string, std::vector<std::string>, std::less<>> given_;
};

// An argv for an application object, which keeps pointers into it while it lives, or for exec.
class TArgv {
public:
    TArgv(const char* program, const std::vector<std::string>& arguments) : strings_{program} {
        strings_.insert(strings_.end(), arguments.begin(), arguments.end());
        for (std::string& text : strings_) pointers_.push_back(text.data());
        count_ = static_cast<int>(strings_.size());
        pointers_.push_back(nullptr);
    }
    TArgv(const TArgv&) = delete;
    TArgv& operator=(const TArgv&) = delete;
    int& Count() { return count_; }
    char** Values() { return pointers_.data(); }

private:
    std::vector<std::string> strings_;
    std::vector<char*> pointers_;
    int count_ = 0;
};
