// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "RecordWriter.h"

#include <pthread.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "PracticeRecord.h"

// Shared by the game's thread and the two threads, and outliving the writer object when a
// thread is still held up by a folder as the program ends.
struct TRecordWriter::TState {
    std::function<TRecordPlan()> MakePlan;
    TRecordFile::Report Report;
    TWriterLimits Limits;

    std::mutex Mutex;
    std::condition_variable Changed;
    std::deque<TBoardLine> Queue;
    size_t Dropped = 0;
    bool Started = false;
    bool Writing = false;
    bool Stopping = false;
    bool WriterDone = false;
    bool SenderStarted = false;
    bool SendWanted = false;
    bool Sending = false;
    bool SenderDone = false;
    // The program ends without the threads, held up by a folder: they do nothing more than they
    // must to return.
    bool Abandoned = false;
    // What could not be written has been said, as the program was about to end.
    bool Settled = false;
    // Boards the home record could not take, for the class folder as they are.
    std::vector<std::string> Direct;
    std::string HomeRecord;
    std::string ClassFolder;
    std::thread Writer;
    std::thread Sender;
};

namespace {

std::string Boards(size_t count) {
    return count == 1 ? std::string("1 board") : std::to_string(count) + " boards";
}

std::string Seconds(std::chrono::milliseconds time) {
    char text[32];
    std::snprintf(text, sizeof text, "%g s", time.count() / 1000.0);
    return text;
}

}  // namespace

namespace {

template <typename TStatePtr>
void SendLoop(TStatePtr state, TClassPlan plan) {
    pthread_setname_np(pthread_self(), "sorimba-send");
    TClassSender sender(std::move(plan), state->Limits.LockLimit);
    const std::string folder = sender.Plan().Folder;
    bool reported = false;
    bool warned = false;
    std::unique_lock<std::mutex> lock(state->Mutex);
    while (true) {
        state->Changed.wait(lock, [&] {
            return state->SendWanted || (state->Stopping && state->WriterDone) || state->Abandoned;
        });
        if (!state->SendWanted || state->Abandoned) break;
        state->SendWanted = false;
        state->Sending = true;
        std::vector<std::string> direct = std::move(state->Direct);
        state->Direct.clear();
        lock.unlock();

        std::string warning;
        const std::string failure = sender.Send(direct, warning);
        if (!warning.empty() && !warned) {
            warned = true;
            state->Report("the class folder " + folder + ": " + warning);
        }
        if (!failure.empty() && !reported) {
            reported = true;
            state->Report("the class folder " + folder + " cannot take the boards (" + failure +
                          "); they wait at home and go there with a later board");
        }

        lock.lock();
        // Not sent this time: before any that came meanwhile, for the next round.
        state->Direct.insert(state->Direct.begin(), direct.begin(), direct.end());
        state->Sending = false;
        state->Changed.notify_all();
    }
    state->SenderDone = true;
    state->Changed.notify_all();
}

template <typename TStatePtr>
void WriteLoop(TStatePtr state) {
    pthread_setname_np(pthread_self(), "sorimba-record");
    std::optional<TRecordPlan> plan;
    std::optional<TRecordFile> home;
    std::optional<TRecordFile> outbox;
    std::optional<TClassSender> marker;
    bool markerReported = false;
    std::unique_lock<std::mutex> lock(state->Mutex);
    while (true) {
        state->Changed.wait(lock, [&] { return !state->Queue.empty() || state->Stopping; });
        if (state->Queue.empty() || state->Abandoned) break;
        TBoardLine line = std::move(state->Queue.front());
        state->Queue.pop_front();
        state->Writing = true;
        lock.unlock();
        ReachRecordStep(RecordStep::LineTaken);

        if (!plan) {
            plan = state->MakePlan();
            const auto limit = state->Limits.LockLimit;
            if (!plan->HomeRecord.empty()) home.emplace(plan->HomeRecord, state->Report, limit);
            if (plan->Class) {
                marker.emplace(*plan->Class, limit);
                outbox.emplace(marker->Outbox(), state->Report, limit);
            }
            const std::lock_guard<std::mutex> started(state->Mutex);
            if (state->Abandoned) break;
            state->HomeRecord = plan->HomeRecord;
            if (plan->Class) {
                state->ClassFolder = plan->Class->Folder;
                state->SenderStarted = true;
                state->Sender = std::thread(SendLoop<TStatePtr>, state, *plan->Class);
            }
        }
        line.Player = plan->Player;
        const std::string text = FormatBoardLine(line);
        const bool own = !plan->KeepOwnCopy || plan->KeepOwnCopy();
        // Whether the class copy can be sent from a file at home, exactly once.
        bool kept = false;
        if (own && home) {
            bool counted = true;
            if (marker) {
                if (const std::string failure = marker->StartRecordMarker(); !failure.empty()) {
                    counted = false;
                    if (!markerReported) {
                        markerReported = true;
                        state->Report("what was sent to the class folder " + plan->Class->Folder +
                                      " cannot be counted (" + failure +
                                      "); the boards go there straight away, once");
                    }
                }
            }
            kept = home->AppendText(text) && counted;
        } else if (!own && outbox) {
            kept = outbox->AppendText(text);
        }
        if (kept) ReachRecordStep(RecordStep::SourceAppended);

        lock.lock();
        if (state->Abandoned) break;
        if (plan->Class) {
            if (!kept) state->Direct.push_back(text);
            state->SendWanted = true;
        }
        state->Writing = false;
        state->Changed.notify_all();
    }
    if (!lock.owns_lock()) lock.lock();
    state->WriterDone = true;
    state->Changed.notify_all();
}

}  // namespace

TRecordWriter::TRecordWriter(std::function<TRecordPlan()> plan, TRecordFile::Report report,
                             TWriterLimits limits)
    : state_(std::make_shared<TState>()) {
    state_->MakePlan = std::move(plan);
    state_->Report = std::move(report);
    state_->Limits = limits;
}

void TRecordWriter::Append(const TBoardLine& line) {
    const std::lock_guard<std::mutex> lock(state_->Mutex);
    if (!state_->Started) {
        // Only once a board has ended: a game that keeps none starts no thread.
        state_->Started = true;
        state_->Writer = std::thread(WriteLoop<std::shared_ptr<TState>>, state_);
    }
    if (state_->Queue.size() >= state_->Limits.Queue) {
        ++state_->Dropped;
    } else {
        state_->Queue.push_back(line);
    }
    state_->Changed.notify_all();
}

bool TRecordWriter::WaitUntilIdle(std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> lock(state_->Mutex);
    return state_->Changed.wait_for(lock, limit, [&] {
        return state_->Queue.empty() && !state_->Writing && !state_->SendWanted && !state_->Sending;
    });
}

void TRecordWriter::SayWhatWasMissed(TState& state, bool done) {
    std::vector<std::string> missed;
    const size_t unwritten = state.Queue.size() + (state.Writing ? 1 : 0);
    if (unwritten > 0) {
        missed.push_back(
            Boards(unwritten) + " could not be written to " +
            (state.HomeRecord.empty() ? std::string("the practice record") : state.HomeRecord) +
            " within " + Seconds(state.Limits.ExitWait) +
            (unwritten == 1 ? " and is" : " and are") + " lost");
    }
    if (state.Dropped > 0) {
        missed.push_back(Boards(state.Dropped) + (state.Dropped == 1 ? " was" : " were") +
                         " not kept: the practice record could not be written fast enough");
    }
    if (!done && (state.Sending || state.SendWanted)) {
        missed.push_back("the class folder " + state.ClassFolder + " did not answer within " +
                         Seconds(state.Limits.ExitWait) +
                         ": the boards it lacks wait at home and go there with a later board");
    }
    if (!state.Direct.empty()) {
        missed.push_back(Boards(state.Direct.size()) +
                         " kept neither at home nor in the class folder" +
                         (state.Direct.size() == 1 ? " is" : " are") + " lost");
    }
    if (!missed.empty()) {
        std::string message = "as the game closed, ";
        for (size_t i = 0; i < missed.size(); ++i) message += (i > 0 ? "; " : "") + missed[i];
        state.Report(message);
    }
}

void TRecordWriter::Settle() {
    TState& state = *state_;
    std::unique_lock<std::mutex> lock(state.Mutex);
    if (!state.Started || state.Settled) return;
    state.Settled = true;
    const bool done = state.Changed.wait_for(lock, state.Limits.ExitWait, [&] {
        return state.Queue.empty() && !state.Writing && !state.SendWanted && !state.Sending;
    });
    SayWhatWasMissed(state, done);
}

TRecordWriter::~TRecordWriter() {
    TState& state = *state_;
    std::unique_lock<std::mutex> lock(state.Mutex);
    if (!state.Started) return;
    state.Stopping = true;
    state.Changed.notify_all();
    const bool done = state.Changed.wait_for(lock, state.Limits.ExitWait, [&] {
        return state.WriterDone && (!state.SenderStarted || state.SenderDone);
    });

    if (!state.Settled) SayWhatWasMissed(state, done);
    if (!done) {
        // Held up in a write the system will not give back: the program ends without it, and the
        // threads keep the state they use alive until then.
        state.Abandoned = true;
        state.Changed.notify_all();
        state.Writer.detach();
        if (state.Sender.joinable()) state.Sender.detach();
        return;
    }
    lock.unlock();
    state.Writer.join();
    if (state.Sender.joinable()) state.Sender.join();
}
