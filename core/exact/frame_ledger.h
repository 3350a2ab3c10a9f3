// The ledger of the frames one exact cut writes after its made ones: where
// each lies (runs of frames back to back in the source, or bytes the cut
// made), the last ones' offsets, lengths and changed bytes until they are
// settled and handed to the copy, and the frames read back from the source
// when the END moves, for the trailing-tag check and for the Xing/Info
// frame's table of contents. It does not grow with the cut, but by a run
// for each gap in the source or change of how frames are written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "core/exact/xing_accumulator.h"
#include "core/shape/global_gain.h"
#include "core/walk/frame_walk.h"
#include "files/range_copier.h"

namespace corvane {

// A copied frame as the cut writes it: its own bytes, made silent (`made`),
// or `shaped`: its global gains moved by `steps`.
struct CopiedFrame {
    std::shared_ptr<const std::vector<uint8_t>> made;
    bool shaped = false;
    GranuleSteps steps{0, 0};
};

// Consecutive copied frames that lie back to back in the source, or one
// frame written as the cut made it (`made`). Frames whose only change is
// their global gains are not kept but made again from the source when read
// back, so that a shaped cut holds no more than a plain one.
struct SourceRun {
    int64_t offset = 0;
    int64_t bytes = 0;
    std::shared_ptr<const std::vector<uint8_t>> made;
    int64_t shapedIndex = -1;  // the walk's index of its first frame, when shaped
    size_t firstRecord = 0;    // its first frame's record
    int64_t start = 0;         // where it starts in the copied frames
};

class FrameLedger : public CopiedFrameSpans {
public:
    // `stepsOf(index)`: the steps the shaped frame at walk index `index`
    // took, to make it again.
    explicit FrameLedger(std::function<GranuleSteps(int64_t)> stepsOf);

    // Frames are read again from `source`.
    void ReadFrom(std::FILE* source) { m_source = source; }
    // Settled frames go to `copier` (null: nowhere, the target would not
    // open), after the target's first `prefix` bytes.
    void CopyInto(RangeCopier* copier, int64_t prefix);

    // Records taken, and their bytes.
    size_t records() const { return m_records; }
    int64_t bytes() const { return m_bytes; }

    // Takes `frame`, walk frame `index`, as `copied` says the cut writes it,
    // and returns its bytes as written, good until the next call. In a
    // `shapedCut` (which never drops a frame) it goes to the copy at once.
    const uint8_t* Take(const WalkFrame& frame, int64_t index, const CopiedFrame& copied,
                        bool shapedCut);
    // Hands the frame just taken to the copy, when Take chose to.
    void HandOverTaken();
    // Takes frames copied as they are, none near the audio's end; those
    // settled by its end go to the copy at once.
    void TakeRun(const WalkRun& run);
    // Hands the copy every record before `records` not handed yet.
    void Settle(size_t records);
    int64_t settledBytes() const { return m_settledBytes; }

    // An END moved back: the first `records` stay (never a settled one).
    void Keep(size_t records);
    // Passes the kept frames' bytes as written, in order, to `sum`. False
    // when reading the source failed (readError() says why).
    bool ReadBack(const std::function<void(const uint8_t*, size_t)>& sum);
    // The copied frames' last `count` bytes as written. False when reading
    // the source failed.
    bool ReadTail(int64_t count, uint8_t* out);
    // The errno of the first read that failed, 0 while none has.
    int readError() const { return m_readError; }

    int64_t BytesBetween(int64_t first, int64_t last, int64_t start) override;

private:
    void Extend(int64_t offset, int64_t bytes, int64_t shapedIndex, size_t record);
    size_t RunAt(int64_t start) const;
    size_t EndRecord(size_t run) const;
    int32_t LengthOf(const uint8_t header[4]) const;
    bool ReadSource(int64_t offset, uint8_t* out, size_t count);
    bool RemakeFrame(const SourceRun& run, size_t k, int64_t at, int32_t length,
                     std::vector<uint8_t>& frame);
    bool ReadRunTail(size_t run, int64_t take, uint8_t* out);

    std::function<GranuleSteps(int64_t)> m_stepsOf;
    std::FILE* m_source = nullptr;
    RangeCopier* m_copier = nullptr;
    int64_t m_prefix = 0;
    int m_readError = 0;
    // Free format: every frame's length without padding.
    int32_t m_freeLength = 0;

    size_t m_records = 0;
    int64_t m_bytes = 0;
    std::vector<SourceRun> m_runs;
    // The last CRC_HISTORY records, by record modulo CRC_HISTORY: their
    // lengths and offsets, and the bytes of those the cut changed until
    // settled; the buffers are reused from frame to frame.
    int32_t m_length[CRC_HISTORY] = {};
    int64_t m_offset[CRC_HISTORY] = {};
    std::vector<uint8_t> m_madeBytes[CRC_HISTORY];
    bool m_madeHeld[CRC_HISTORY] = {};
    size_t m_settled = 0;  // records handed to the copy
    int64_t m_settledBytes = 0;
    bool m_handTaken = false;     // the frame just taken goes to the copy at once
    bool m_takenInPlace = false;  // ... and already lies in the copy's buffer
};

}  // namespace corvane
