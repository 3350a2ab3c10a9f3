#include "core/exact/frame_ledger.h"

#include <cerrno>
#include <cstring>

#include "core/mpeg/frame_probe.h"
#include "files/read_at.h"

namespace corvane {

namespace {

// Bytes read at once when frames are stepped over again by their headers.
constexpr int64_t HEADER_CHUNK = 16 * 1024;

// Drops runs and their bytes beyond the first `keep` bytes.
void TrimRuns(std::vector<SourceRun>& runs, int64_t keep)
{
    int64_t total = 0;
    for (size_t i = 0; i < runs.size(); ++i) {
        if (total + runs[i].bytes >= keep) {
            runs[i].bytes = keep - total;
            runs.resize(runs[i].bytes > 0 ? i + 1 : i);
            return;
        }
        total += runs[i].bytes;
    }
}

}  // namespace

FrameLedger::FrameLedger(std::function<GranuleSteps(int64_t)> stepsOf)
    : m_stepsOf(std::move(stepsOf))
{
}

void FrameLedger::CopyInto(RangeCopier* copier, int64_t prefix)
{
    m_copier = copier;
    m_prefix = prefix;
}

const uint8_t* FrameLedger::Take(const WalkFrame& frame, int64_t index, const CopiedFrame& copied,
                                 bool shapedCut)
{
    // The record whose slot this frame takes is settled first.
    const size_t record = m_records;
    if (record + 1 > CRC_HISTORY)
        Settle(record + 1 - CRC_HISTORY);
    const size_t slot = record % CRC_HISTORY;
    // A shaped cut never drops a frame (an END past the audio fails it
    // instead), so its frames need not wait to be settled: each goes to the
    // copy at once, and a shaped one is made straight into the copy's buffer.
    m_handTaken = shapedCut && m_copier && m_settled == record;
    m_takenInPlace = m_handTaken && !copied.made && copied.shaped;
    std::vector<uint8_t>& changed = m_madeBytes[slot];
    const uint8_t* written = frame.bytes;
    m_madeHeld[slot] = copied.made || (copied.shaped && !m_handTaken);
    if (copied.made) {
        changed.assign(copied.made->begin(), copied.made->end());
        written = changed.data();
    } else if (copied.shaped) {
        uint8_t* out = nullptr;
        if (m_takenInPlace) {
            out = m_copier->MakeRoom(m_prefix + m_settledBytes, static_cast<size_t>(frame.length));
        } else {
            changed.resize(static_cast<size_t>(frame.length));
            out = changed.data();
        }
        std::memcpy(out, frame.bytes, static_cast<size_t>(frame.length));
        ShiftGlobalGains(out, frame.length, frame.header, copied.steps);
        written = out;
    }
    m_offset[slot] = frame.offset;
    m_length[slot] = frame.length;
    if (frame.header.fields.bitrateIndex == 0)
        m_freeLength = frame.header.frameLength;
    if (copied.made && !copied.shaped)
        m_runs.push_back({frame.offset, frame.length, copied.made, -1, record, m_bytes});
    else
        Extend(frame.offset, frame.length, copied.shaped ? index : -1, record);
    ++m_records;
    m_bytes += frame.length;
    return written;
}

void FrameLedger::HandOverTaken()
{
    if (!m_handTaken)
        return;
    m_handTaken = false;
    if (m_takenInPlace) {
        // Already in the copy's buffer.
        ++m_settled;
        m_settledBytes += m_length[(m_records - 1) % CRC_HISTORY];
        return;
    }
    Settle(m_records);
}

// Take's work for frames that are copied as they are: their offsets and
// lengths, one run; the copy gets at once those of them that are settled
// by the run's end, and the slots are set for the others.
void FrameLedger::TakeRun(const WalkRun& run)
{
    const size_t first = m_records;
    const size_t count = static_cast<size_t>(run.count);
    const size_t settleTo = first + count > CRC_HISTORY ? first + count - CRC_HISTORY : 0;
    Settle(settleTo < first ? settleTo : first);
    int64_t offset = run.offset;
    size_t k = 0;
    if (settleTo > first) {
        for (; first + k < settleTo; ++k)
            offset += run.lengths[k];
        const int64_t bytes = offset - run.offset;
        if (m_copier)
            m_copier->Add(run.offset, m_prefix + m_settledBytes, bytes);
        m_settled = settleTo;
        m_settledBytes += bytes;
    }
    for (; k < count; ++k) {
        const size_t slot = (first + k) % CRC_HISTORY;
        m_madeHeld[slot] = false;
        m_offset[slot] = offset;
        m_length[slot] = run.lengths[k];
        offset += run.lengths[k];
    }
    Extend(run.offset, run.size, -1, first);
    m_records += count;
    m_bytes += run.size;
}

void FrameLedger::Settle(size_t records)
{
    for (; m_settled < records; ++m_settled) {
        const size_t slot = m_settled % CRC_HISTORY;
        const int64_t length = m_length[slot];
        if (m_madeHeld[slot]) {
            if (m_copier)
                m_copier->AddMade(m_prefix + m_settledBytes, m_madeBytes[slot]);
        } else if (m_copier) {
            m_copier->Add(m_offset[slot], m_prefix + m_settledBytes, length);
        }
        m_settledBytes += length;
    }
}

// Copied frames' bytes of the source from `record` on, shaped from walk
// frame `shapedIndex` on (else -1), added to the last run when they carry
// it on, else as a run of their own.
void FrameLedger::Extend(int64_t offset, int64_t bytes, int64_t shapedIndex, size_t record)
{
    if (!m_runs.empty()) {
        SourceRun& last = m_runs.back();
        const bool carriesOn =
            !last.made && last.offset + last.bytes == offset &&
            (last.shapedIndex < 0) == (shapedIndex < 0) &&
            (shapedIndex < 0 ||
             last.shapedIndex + static_cast<int64_t>(record - last.firstRecord) == shapedIndex);
        if (carriesOn) {
            last.bytes += bytes;
            return;
        }
    }
    m_runs.push_back({offset, bytes, nullptr, shapedIndex, record, m_bytes});
}

void FrameLedger::Keep(size_t records)
{
    for (; m_records > records; --m_records)
        m_bytes -= m_length[(m_records - 1) % CRC_HISTORY];
    TrimRuns(m_runs, m_bytes);
}

bool FrameLedger::ReadSource(int64_t offset, uint8_t* out, size_t count)
{
    if (const int error = ReadAt(m_source, offset, out, count)) {
        m_readError = error;
        return false;
    }
    return true;
}

// A frame's length, padding included, by its header as the walk took it.
int32_t FrameLedger::LengthOf(const uint8_t header[4]) const
{
    const HeaderProbe probe = ProbeHeader(header, 4);
    if (probe.fields.bitrateIndex == 0)
        return m_freeLength + (probe.fields.padding ? PaddingSlot(probe.layer) : 0);
    return probe.totalLength();
}

// Frame `k` of a shaped run, `at` bytes into it and `length` long, read from
// the source and shaped again as the walk shaped it. False when reading failed.
bool FrameLedger::RemakeFrame(const SourceRun& run, size_t k, int64_t at, int32_t length,
                              std::vector<uint8_t>& frame)
{
    frame.resize(static_cast<size_t>(length));
    if (!ReadSource(run.offset + at, frame.data(), frame.size()))
        return false;
    ShiftGlobalGains(frame.data(), length, ProbeHeader(frame.data(), 4),
                     m_stepsOf(run.shapedIndex + static_cast<int64_t>(k)));
    return true;
}

bool FrameLedger::ReadBack(const std::function<void(const uint8_t*, size_t)>& sum)
{
    std::vector<uint8_t> chunk(64 * 1024);
    std::vector<uint8_t> frame;
    for (const SourceRun& run : m_runs) {
        if (run.made) {
            sum(run.made->data(), static_cast<size_t>(run.bytes));
            continue;
        }
        if (run.shapedIndex >= 0) {
            int64_t at = 0;
            for (size_t k = 0; at < run.bytes; ++k) {
                uint8_t header[4];
                if (!ReadSource(run.offset + at, header, sizeof header) ||
                    !RemakeFrame(run, k, at, LengthOf(header), frame))
                    return false;
                sum(frame.data(), frame.size());
                at += static_cast<int64_t>(frame.size());
            }
            continue;
        }
        for (int64_t done = 0; done < run.bytes;) {
            const int64_t left = run.bytes - done;
            const size_t want = left < static_cast<int64_t>(chunk.size())
                                    ? static_cast<size_t>(left)
                                    : chunk.size();
            if (!ReadSource(run.offset + done, chunk.data(), want))
                return false;
            sum(chunk.data(), want);
            done += static_cast<int64_t>(want);
        }
    }
    return true;
}

// One past the last record of run `run`.
size_t FrameLedger::EndRecord(size_t run) const
{
    return run + 1 < m_runs.size() ? m_runs[run + 1].firstRecord : m_records;
}

// The last `take` bytes of run `run` as the cut writes them. False when
// reading the source failed.
bool FrameLedger::ReadRunTail(size_t run, int64_t take, uint8_t* out)
{
    const SourceRun& tail = m_runs[run];
    if (tail.made) {
        std::memcpy(out, tail.made->data() + (tail.bytes - take), static_cast<size_t>(take));
        return true;
    }
    if (tail.shapedIndex >= 0) {
        // Frame by frame from the back, each made again; the last records'
        // lengths are still at hand.
        std::vector<uint8_t> frame;
        int64_t end = tail.bytes;
        size_t record = EndRecord(run);
        while (end > tail.bytes - take) {
            --record;
            const int32_t length = m_length[record % CRC_HISTORY];
            const int64_t at = end - length;
            if (!RemakeFrame(tail, record - tail.firstRecord, at, length, frame))
                return false;
            const int64_t from = at > tail.bytes - take ? at : tail.bytes - take;
            std::memcpy(out + (from - (tail.bytes - take)), frame.data() + (from - at),
                        static_cast<size_t>(end - from));
            end = at;
        }
        return true;
    }
    return ReadSource(tail.offset + tail.bytes - take, out, static_cast<size_t>(take));
}

bool FrameLedger::ReadTail(int64_t count, uint8_t* out)
{
    int64_t filled = 0;
    for (size_t i = m_runs.size(); i-- > 0 && filled < count;) {
        const int64_t take = m_runs[i].bytes < count - filled ? m_runs[i].bytes : count - filled;
        if (!ReadRunTail(i, take, out + (count - filled - take)))
            return false;
        filled += take;
    }
    return true;
}

// The run that holds the copied frames' byte `start`.
size_t FrameLedger::RunAt(int64_t start) const
{
    size_t low = 0;
    size_t high = m_runs.size();
    while (high - low > 1) {
        const size_t middle = low + (high - low) / 2;
        if (m_runs[middle].start <= start)
            low = middle;
        else
            high = middle;
    }
    return low;
}

int64_t FrameLedger::BytesBetween(int64_t first, int64_t last, int64_t start)
{
    std::vector<uint8_t> chunk;
    int64_t chunkAt = -1;  // the chunk's offset in the source
    int64_t at = start;
    size_t run = RunAt(start);
    for (int64_t record = first; record < last; ++record) {
        while (at >= m_runs[run].start + m_runs[run].bytes)
            ++run;
        const SourceRun& here = m_runs[run];
        int32_t length = static_cast<int32_t>(here.bytes);  // a made frame is a run of its own
        if (!here.made) {
            const int64_t source = here.offset + (at - here.start);
            if (chunkAt < 0 || source < chunkAt ||
                source + 4 > chunkAt + static_cast<int64_t>(chunk.size())) {
                const int64_t left = here.offset + here.bytes - source;
                chunk.resize(static_cast<size_t>(left < HEADER_CHUNK ? left : HEADER_CHUNK));
                if (!ReadSource(source, chunk.data(), chunk.size()))
                    return -1;
                chunkAt = source;
            }
            length = LengthOf(chunk.data() + (source - chunkAt));
            if (length <= 0) {
                // Not the header the walk took: the source changed under the cut.
                m_readError = EIO;
                return -1;
            }
        }
        at += length;
    }
    return at - start;
}

}  // namespace corvane
