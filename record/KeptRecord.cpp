// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "KeptRecord.h"

#include <cstdio>
#include <memory>
#include <string>

#include "Messages.h"
#include "RecordFile.h"
#include "RecordPaths.h"
#include "RecordSwitch.h"

namespace {

// Each board asks the switch, so that a parent who turns the record off in the viewer stops it
// in a game already running too.
class TSwitchedRecordFile : public RecordSink {
public:
    explicit TSwitchedRecordFile(std::string path)
        : file_(std::move(path), ReportOnStandardError()) {}
    void Append(const TBoardLine& line) override {
        if (RecordSwitchedOn()) file_.Append(line);
    }

private:
    TRecordFile file_;
};

}  // namespace

void KeepPracticeRecord(TBoardRecorder& recorder) {
    const auto path = PracticeRecordPath(ProcessEnvironment());
    if (!path) {
        std::fprintf(stderr, "%s\n", StartupMessage::RecordNotKept().c_str());
        return;
    }
    recorder.KeepIn(std::make_unique<TSwitchedRecordFile>(*path));
}
