// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <gtest/gtest.h>

// Every test here begins with the program just started: the windows created as the entry
// routine creates them and nothing played yet. CTest runs each test in a process of its own;
// when several run in one process, all but the first are skipped rather than run on a board
// that an earlier test has played.
class StartedProgram : public testing::Test {
protected:
    void SetUp() override;
};
