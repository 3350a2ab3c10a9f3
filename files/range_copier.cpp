#include "files/range_copier.h"

#include <cerrno>
#include <cstring>
#include <iterator>
#include <utility>

#include "files/file_seek.h"
#include "files/live_temporaries.h"

#if CORVANE_COPY_AT
#include <sys/stat.h>
#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#endif

namespace corvane {

namespace {

// Bytes gathered before a stretch goes to the thread: large enough that the
// handing over costs nothing, small enough that the copy keeps close behind.
constexpr int64_t HAND_OVER_SIZE = 4 * 1024 * 1024;
// Made bytes gathered before they go on: a whole shaped stretch is made frame
// by frame, and a write each would cost more than the bytes; yet no larger,
// since the first buffers' pages are faulted in, which costs more than
// writing them (a 24 MB gain cut: 47 ms with 128 KiB gathered and 256 KiB
// queued, 55 ms with 1 MiB and 4 MiB).
constexpr size_t MADE_GATHER_SIZE = 128 * 1024;
// Made bytes the thread may have queued before the caller waits for it: a
// walk that makes every frame runs ahead of the writes, and would otherwise
// hold the whole cut in memory.
constexpr int64_t MADE_QUEUE_LIMIT = 256 * 1024;
// Written buffers of made bytes kept for reuse: as many as can be in flight,
// so that a long shaped stretch faults no fresh pages in after its first.
constexpr size_t MADE_SPARES = MADE_QUEUE_LIMIT / MADE_GATHER_SIZE + 2;

// The outcome of copying one stretch of `bytes` bytes.
CopyOutcome Judged(CopyOutcome outcome, int64_t bytes)
{
    if (outcome.status == CopyStatus::Ok && outcome.copied != bytes) {
        // The source ended early: it shrank since the caller looked at it.
        outcome.status = CopyStatus::ReadFailed;
        outcome.systemError = EIO;
    }
    return outcome;
}

// Adds one stretch's outcome to `total`; false, with the failure taken
// over, when that stretch failed.
bool Tally(CopyOutcome& total, const CopyOutcome& one)
{
    total.copied += one.copied;
    if (one.status == CopyStatus::Ok)
        return true;
    total.status = one.status;
    total.systemError = one.systemError;
    return false;
}

}  // namespace

#if CORVANE_COPY_AT

struct RangeCopier::Worker {
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable drained;  // made bytes left the queue
    std::deque<Stretch> queue;
    int64_t queuedMade = 0;
    std::vector<std::vector<uint8_t>> spares;  // written made buffers
    bool closed = false;                       // nothing more will come
    bool abandoned = false;                    // stop at once
    bool stopped = false;                      // the thread takes nothing more
    int64_t stretchesDone = 0;                 // for a caller waiting in Finish
    CopyOutcome outcome;
    std::thread thread;

    void Run(std::FILE* source, std::FILE* target, std::atomic<int64_t>& copied)
    {
        CopyOutcome total;
        for (;;) {
            Stretch stretch;
            {
                std::unique_lock<std::mutex> lock(mutex);
                wake.wait(lock, [this] { return abandoned || closed || !queue.empty(); });
                if (abandoned || queue.empty())
                    break;
                stretch = std::move(queue.front());
                queue.pop_front();
            }
            const bool made = !stretch.made.empty();
            const CopyOutcome one =
                made ? WriteMade(target, stretch, true)
                     : CopyAt(source, stretch.source, target, stretch.target, stretch.bytes);
            copied.fetch_add(one.copied, std::memory_order_relaxed);
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (made) {
                    queuedMade -= stretch.bytes;
                    // The buffer goes back for the next gathering: a fresh
                    // one each time would fault its pages in again.
                    if (spares.size() < MADE_SPARES)
                        spares.push_back(std::move(stretch.made));
                }
                ++stretchesDone;
                drained.notify_one();
            }
            if (!Tally(total, Judged(one, stretch.bytes)))
                break;
        }
        std::lock_guard<std::mutex> lock(mutex);
        outcome = total;
        stopped = true;
        drained.notify_one();
    }
};

namespace {

// Copying by position needs a target that is a file with places in it; a
// device or a FIFO takes its bytes in order.
bool RegularTarget(std::FILE* target)
{
    struct stat status {};
    return fstat(fileno(target), &status) == 0 && S_ISREG(status.st_mode);
}

}  // namespace

RangeCopier::RangeCopier(std::FILE* source, std::FILE* target)
    : m_source(source), m_target(target), m_positional(RegularTarget(target))
{
}

// The thread, for a copy long enough to be worth one.
void RangeCopier::StartWorker()
{
    m_worker = std::make_unique<Worker>();
    Worker* worker = m_worker.get();
    std::FILE* source = m_source;
    std::FILE* target = m_target;
    std::atomic<int64_t>* copied = &m_copied;
    // Started with the ending signals held, which it keeps: they go to the
    // thread that cuts, and wait while it puts a file in place.
    const EndingSignalsHeld held;
    worker->thread =
        std::thread([worker, source, target, copied] { worker->Run(source, target, *copied); });
}

RangeCopier::~RangeCopier()
{
    if (!m_worker)
        return;
    {
        std::lock_guard<std::mutex> lock(m_worker->mutex);
        m_worker->abandoned = true;
        m_worker->closed = true;
    }
    m_worker->wake.notify_one();
    m_worker->thread.join();
}

#else

struct RangeCopier::Worker {};

RangeCopier::RangeCopier(std::FILE* source, std::FILE* target) : m_source(source), m_target(target)
{
}

void RangeCopier::StartWorker() {}

RangeCopier::~RangeCopier() = default;

#endif

bool RangeCopier::positional() const { return m_positional; }

void RangeCopier::Add(int64_t sourceOffset, int64_t targetOffset, int64_t bytes)
{
    if (bytes <= 0)
        return;
    const bool followsOn = m_pending.bytes > 0 &&
                           m_pending.source + m_pending.bytes == sourceOffset &&
                           m_pending.target + m_pending.bytes == targetOffset;
    if (followsOn) {
        m_pending.bytes += bytes;
    } else {
        HandPending();
        m_pending = {sourceOffset, targetOffset, bytes, {}};
    }
    if (m_pending.bytes >= HAND_OVER_SIZE && m_positional) {
        Hand(std::move(m_pending));
        m_pending = {};
    }
}

void RangeCopier::AddMade(int64_t targetOffset, const std::vector<uint8_t>& bytes)
{
    if (!bytes.empty())
        std::memcpy(MakeRoom(targetOffset, bytes.size()), bytes.data(), bytes.size());
}

uint8_t* RangeCopier::MakeRoom(int64_t targetOffset, size_t size)
{
    const bool followsOn =
        !m_pendingMade.empty() &&
        m_madeTarget + static_cast<int64_t>(m_pendingMade.size()) == targetOffset;
    if (!followsOn || m_pendingMade.size() + size > MADE_GATHER_SIZE) {
        HandPending();
        m_madeTarget = targetOffset;
        StartGathering(size);
    }
    const size_t at = m_pendingMade.size();
    m_pendingMade.resize(at + size);
    return m_pendingMade.data() + at;
}

void RangeCopier::HandPending()
{
    Hand(std::move(m_pending));
    m_pending = {};
    if (m_pendingMade.empty())
        return;
    Stretch stretch;
    stretch.target = m_madeTarget;
    stretch.bytes = static_cast<int64_t>(m_pendingMade.size());
    stretch.made = std::move(m_pendingMade);
    m_pendingMade.clear();
    Hand(std::move(stretch));
}

// An empty gathering buffer with room for a gathering and then some: one the
// copy thread has written and given back, when it has one.
void RangeCopier::StartGathering(size_t next)
{
#if CORVANE_COPY_AT
    if (m_worker && m_pendingMade.capacity() == 0) {
        std::lock_guard<std::mutex> lock(m_worker->mutex);
        if (!m_worker->spares.empty()) {
            m_pendingMade = std::move(m_worker->spares.back());
            m_worker->spares.pop_back();
            m_pendingMade.clear();
        }
    }
#endif
    m_pendingMade.reserve(MADE_GATHER_SIZE + next);
}

// Writes a made stretch: at its offset, or at the target stream's position.
CopyOutcome RangeCopier::WriteMade(std::FILE* target, const Stretch& stretch, bool positional)
{
    CopyOutcome outcome;
    const uint8_t* data = stretch.made.data();
    const size_t size = stretch.made.size();
#if CORVANE_COPY_AT
    if (positional) {
        const int out = fileno(target);
        for (size_t written = 0; written < size;) {
            const ssize_t n =
                pwrite(out, data + written, size - written, stretch.target + int64_t(written));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                outcome.status = CopyStatus::WriteFailed;
                outcome.systemError = n < 0 ? errno : EIO;
                return outcome;
            }
            written += static_cast<size_t>(n);
            outcome.copied = static_cast<int64_t>(written);
        }
        return outcome;
    }
#else
    (void)positional;
#endif
    errno = 0;
    if (std::fwrite(data, 1, size, target) != size) {
        outcome.status = CopyStatus::WriteFailed;
        outcome.systemError = errno != 0 ? errno : EIO;
        return outcome;
    }
    outcome.copied = static_cast<int64_t>(size);
    return outcome;
}

// Passes a stretch on to the list that Finish copies; by position, once the
// list holds enough to be worth a thread, to that thread instead.
void RangeCopier::Hand(Stretch&& stretch)
{
    if (stretch.bytes <= 0)
        return;
    m_waitingBytes += stretch.bytes;
    m_waiting.push_back(std::move(stretch));
#if CORVANE_COPY_AT
    // A gathering of made bytes half full or more was handed on for want of
    // room, which tells of a long shaped stretch: the thread starts then,
    // and its written buffers come back at once.
    const bool madeInFull = m_waiting.back().made.size() >= MADE_GATHER_SIZE / 2;
    if (!m_positional || (!m_worker && m_waitingBytes < HAND_OVER_SIZE && !madeInFull))
        return;
    if (!m_worker)
        StartWorker();
    {
        std::unique_lock<std::mutex> lock(m_worker->mutex);
        Worker& worker = *m_worker;
        worker.drained.wait(
            lock, [&worker] { return worker.stopped || worker.queuedMade < MADE_QUEUE_LIMIT; });
        for (const Stretch& waiting : m_waiting)
            if (!waiting.made.empty())
                worker.queuedMade += waiting.bytes;
        worker.queue.insert(worker.queue.end(), std::make_move_iterator(m_waiting.begin()),
                            std::make_move_iterator(m_waiting.end()));
    }
    m_worker->wake.notify_one();
    m_waiting.clear();
    m_waitingBytes = 0;
#endif
}

// One stretch copied by the caller: by position, or at the streams' places.
CopyOutcome RangeCopier::CopyHere(const Stretch& stretch)
{
    if (!stretch.made.empty())
        return WriteMade(m_target, stretch, m_positional);
#if CORVANE_COPY_AT
    if (m_positional)
        return CopyAt(m_source, stretch.source, m_target, stretch.target, stretch.bytes);
#endif
    errno = 0;
    if (SeekFile(m_source, stretch.source, SEEK_SET) != 0) {
        CopyOutcome failed;
        failed.status = CopyStatus::ReadFailed;
        failed.systemError = errno != 0 ? errno : EIO;
        return failed;
    }
    return CopyBytes(m_source, m_target, stretch.bytes);
}

CopyOutcome RangeCopier::Finish(const std::function<bool()>& going)
{
    if (m_finished)
        return m_outcome;
    m_finished = true;
    HandPending();
#if CORVANE_COPY_AT
    if (m_worker) {
        Worker& worker = *m_worker;
        {
            std::unique_lock<std::mutex> lock(worker.mutex);
            worker.closed = true;
            worker.wake.notify_one();
            // Each stretch done wakes the caller to ask whether to go on; it
            // is asked once at least, when the copy is done.
            int64_t seen = -1;
            while (going) {
                worker.drained.wait(lock,
                                    [&] { return worker.stopped || worker.stretchesDone != seen; });
                seen = worker.stretchesDone;
                const bool last = worker.stopped;
                lock.unlock();
                const bool goOn = going();
                lock.lock();
                if (!goOn) {
                    worker.abandoned = true;
                    worker.wake.notify_one();
                }
                if (!goOn || last)
                    break;
            }
        }
        worker.thread.join();
        m_outcome = worker.outcome;
        m_worker.reset();
        return m_outcome;
    }
#endif
    bool goOn = true;
    for (const Stretch& stretch : m_waiting) {
        const CopyOutcome one = CopyHere(stretch);
        m_copied.fetch_add(one.copied, std::memory_order_relaxed);
        if (!Tally(m_outcome, Judged(one, stretch.bytes)) || (going && !(goOn = going())))
            break;
    }
    if (going && goOn && m_waiting.empty())
        going();
    m_waiting.clear();
    return m_outcome;
}

}  // namespace corvane
