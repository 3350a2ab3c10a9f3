// Stretches of a source copied to their places in a target while the caller
// goes on with its own work: by a thread of its own where the files allow
// copying by position (a regular target on a POSIX system) and there are
// megabytes to copy, else one after another when the caller finishes.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "files/stream_copy.h"

namespace corvane {

class RangeCopier {
public:
    // Both streams must outlive the copier.
    RangeCopier(std::FILE* source, std::FILE* target);
    // Stops a copy that was never finished, dropping what was still to do.
    ~RangeCopier();
    RangeCopier(const RangeCopier&) = delete;
    RangeCopier& operator=(const RangeCopier&) = delete;

    // True: each stretch goes to the target offset it is given, a long copy
    // while the caller goes on, and the streams' positions are left alone. False: the
    // stretches are written in order at the target stream's position when
    // Finish is called, so everything ahead of them must be written first.
    bool positional() const;
    // `bytes` bytes from `sourceOffset` of the source, for `targetOffset` of
    // the target. Stretches that follow on from each other are copied as one.
    void Add(int64_t sourceOffset, int64_t targetOffset, int64_t bytes);
    // `bytes`, made by the caller, for `targetOffset` of the target, in their
    // turn among the stretches. Made bytes that follow on from each other
    // are written as one.
    void AddMade(int64_t targetOffset, const std::vector<uint8_t>& bytes);
    // Room for `size` bytes the caller makes in place, for `targetOffset` of
    // the target, as AddMade would take them; good until the next call.
    uint8_t* MakeRoom(int64_t targetOffset, size_t size);
    // Copies what is left and waits for the copy; the first failure, if
    // any. A source that ends before a stretch does fails as a read.
    // `going`, when given, is asked on the caller's thread after each
    // stretch is copied (and once at least, when all is copied); false stops
    // the copy there, the rest dropped.
    CopyOutcome Finish(const std::function<bool()>& going = {});
    // Bytes written to the target so far, by either thread: for a caller's
    // progress while the copy goes on.
    int64_t copied() const { return m_copied.load(std::memory_order_relaxed); }

private:
    struct Stretch {
        int64_t source = 0;
        int64_t target = 0;
        int64_t bytes = 0;
        std::vector<uint8_t> made;  // the bytes, when made; else from the source
    };
    struct Worker;

    void Hand(Stretch&& stretch);
    void StartGathering(size_t next);
    // Hands on what is gathered: a stretch of the source, or made bytes.
    void HandPending();
    void StartWorker();
    CopyOutcome CopyHere(const Stretch& stretch);
    static CopyOutcome WriteMade(std::FILE* target, const Stretch& stretch, bool positional);

    std::FILE* m_source;
    std::FILE* m_target;
    bool m_positional = false;
    Stretch m_pending;                   // gathered, not yet handed on
    std::vector<uint8_t> m_pendingMade;  // made bytes gathered for m_madeTarget
    int64_t m_madeTarget = 0;
    std::vector<Stretch> m_waiting;  // for Finish, or for the thread once worth one
    int64_t m_waitingBytes = 0;
    CopyOutcome m_outcome;
    bool m_finished = false;
    std::unique_ptr<Worker> m_worker;  // the copying thread, when positional
    std::atomic<int64_t> m_copied{0};
};

}  // namespace corvane
