// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <vector>

#include "PracticeRecord.h"
#include "RecordFile.h"

// A practice record that keeps its lines in the test's hands instead of a file.
class CollectedLines : public RecordSink {
public:
    explicit CollectedLines(std::vector<TBoardLine>& lines) : lines_(lines) {}
    void Append(const TBoardLine& line) override { lines_.push_back(line); }

private:
    std::vector<TBoardLine>& lines_;
};
