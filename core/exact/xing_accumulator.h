// The bookkeeping behind a cut's Xing/Info frame, in three phases as the cut
// goes: Begin, at the first copied frame, fixes the frame's length (it is
// written last, into the place kept for it) and opens the music CRC with the
// silent frame that follows it; Add and Sum take each copied frame's length
// and bytes; Finish builds the frame from the totals: the frame count, the
// byte counts, the table of contents and the music CRC. Its memory does not
// grow with the cut: the table is kept as where some frames start, the
// CRCs and lengths for the last few frames only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/mpeg/frame_probe.h"
#include "core/mpeg/xing_frame.h"

namespace corvane {

// Music CRCs kept for the last copied frames: an END moved to the audio's end
// drops at most the frames the source's padding (LAME_MAX_DELAY samples, 576
// or more a frame) covers, and the CRC is then needed up to the last kept
// one. The exact cut keeps the frames' offsets as far back, and hands those
// further back to the copy.
constexpr size_t CRC_HISTORY = 64;
static_assert(CRC_HISTORY > (LAME_MAX_DELAY + 1 + 575) / 576 + 1, "CRC history too short");

// Where every so many copied frames start, for the table of contents: every
// frame's while the cut has no more, then every second frame's, every
// fourth's, and so on, the places kept halved each time they fill.
constexpr size_t TOC_PLACES = 8192;

// The copied frames as the cut can read them again: the table of contents
// asks for the frames between the places it keeps, when it cannot tell
// where a frame starts from them alone.
class CopiedFrameSpans {
public:
    virtual ~CopiedFrameSpans() = default;
    // The bytes copied frames [first, last) hold, frame `first` starting
    // `start` bytes into the copied frames; -1 when reading them failed.
    virtual int64_t BytesBetween(int64_t first, int64_t last, int64_t start) = 0;
};

class XingAccumulator {
public:
    // Phase 1: the frame for frames like `model`, at its bitrate, and the
    // silent frame after it (`silentLength` 0: none, the source's own frames
    // come first). `expectedFrames`, when known, is how many copied frames
    // the cut will hold if its END stays where it is: then the table's
    // entries are kept as the frames go by.
    void Begin(const HeaderProbe& model, const uint8_t* silent, int32_t silentLength,
               int64_t expectedFrames = -1);
    // The frame's length; 0 before Begin, or when no bitrate of the model's
    // kind holds the frame.
    int32_t length() const { return m_length; }

    // Phase 2: a copied frame's length, and copied bytes, in order, into the
    // music CRC.
    void Add(int32_t frameLength);
    void AddRun(const int32_t* frameLengths, int32_t count)
    {
        for (int32_t i = 0; i < count; ++i)
            Add(frameLengths[i]);
    }
    void Sum(const uint8_t* bytes, size_t size);
    // The same for `size` copied bytes summed elsewhere: `crc` is their own
    // sum (from 0).
    void SumOf(uint16_t crc, int64_t size);
    // The music CRC as it stands is the one after copied frame `frame` (its
    // index from 0), kept for the last CRC_HISTORY frames; or that one is
    // not known, its bytes being summed later with others.
    void NoteCrcAfter(size_t frame);
    void ForgetCrcAfter(size_t frame);
    // An END moved back: the first `frames` copied frames stay, no more than
    // CRC_HISTORY fewer than were added.
    void Keep(size_t frames);
    // The music CRC as it was after copied frame `frame`; false when it is
    // not known: then it is summed anew from the silent frame on
    // (RestartCrc, then Sum).
    bool RestoreCrcAfter(size_t frame);
    void RestartCrc() { m_crc = m_silentCrc; }
    uint16_t crc() const { return m_crc; }
    // The copied frames and their bytes.
    int64_t frames() const { return m_frames; }
    int64_t bytes() const { return m_bytes; }

    // Phase 3: the frame with `fields`' kind, quality, LAME bytes, delay and
    // padding, and the counts, table and CRC kept here, written into `out`.
    // Its length; 0 when it is not the length Begin fixed; -1 when the table
    // needed frames read again from `spans` and that failed (or none were
    // given).
    int32_t Finish(XingFields fields, uint8_t* out, int32_t capacity,
                   CopiedFrameSpans* spans = nullptr) const;

private:
    void NoteTocEntries();
    int64_t EntryFrame(int32_t entry) const;
    bool BuildToc(uint32_t totalBytes, CopiedFrameSpans* spans, uint8_t toc[XING_TOC_SIZE]) const;

    HeaderProbe m_model;
    int32_t m_length = 0;
    int32_t m_silentLength = 0;
    uint16_t m_silentCrc = 0;
    uint16_t m_crc = 0;
    int64_t m_frames = 0;
    int64_t m_bytes = 0;
    uint16_t m_crcAfter[CRC_HISTORY] = {};  // by frame index modulo CRC_HISTORY
    int64_t m_crcFrame[CRC_HISTORY] = {};   // the frame m_crcAfter holds, or -1
    uint16_t m_lengths[CRC_HISTORY] = {};   // by frame index modulo CRC_HISTORY
    // Where copied frames 0, m_placeStep, 2 m_placeStep, ... start.
    std::vector<int64_t> m_places;
    int64_t m_placeStep = 1;
    // Where the frame each table entry points to starts, for a cut of
    // m_expected copied frames; m_nextEntry entries are kept so far.
    int64_t m_expected = -1;
    int64_t m_entryStart[XING_TOC_SIZE] = {};
    int32_t m_nextEntry = 0;
    int64_t m_nextEntryFrame = 0;  // the copied frame the next entry points to
};

}  // namespace corvane
