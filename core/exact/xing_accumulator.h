// The bookkeeping behind a cut's Xing/Info frame, in three phases as the cut
// goes: Begin, at the first copied frame, fixes the frame's length (it is
// written last, into the place kept for it) and opens the music CRC with the
// silent frame that follows it; Add and Sum take each copied frame's length
// and bytes; Finish builds the frame from the totals: the frame count, the
// byte counts, the table of contents and the music CRC.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

#include "core/mpeg/frame_probe.h"
#include "core/mpeg/xing_frame.h"

// Music CRCs kept for the last copied frames: an END moved to the audio's end
// drops at most the frames the source's padding (LAME_MAX_DELAY samples, 576
// or more a frame) covers, and the CRC is then needed up to the last kept
// one. The exact cut keeps the frames' offsets as far back, and hands those
// further back to the copy.
constexpr size_t CRC_HISTORY = 64;
static_assert(CRC_HISTORY > (LAME_MAX_DELAY + 1 + 575) / 576 + 1, "CRC history too short");

class XingAccumulator {
public:
    // Phase 1: the frame for frames like `model`, at its bitrate, and the
    // silent frame after it (`silentLength` 0: none, the source's own frames
    // come first).
    void Begin(const HeaderProbe& model, const uint8_t* silent, int32_t silentLength);
    // The frame's length; 0 before Begin, or when no bitrate of the model's
    // kind holds the frame.
    int32_t length() const { return m_length; }

    // Phase 2: a copied frame's length, and copied bytes, in order, into the
    // music CRC.
    void Add(int32_t frameLength) { m_lengths.push_back(static_cast<uint16_t>(frameLength)); }
    void AddRun(const int32_t* frameLengths, int32_t count)
    {
        for (int32_t i = 0; i < count; ++i)
            m_lengths.push_back(static_cast<uint16_t>(frameLengths[i]));
    }
    void Sum(const uint8_t* bytes, size_t size);
    // The music CRC as it stands is the one after copied frame `frame` (its
    // index from 0), kept for the last CRC_HISTORY frames; or that one is
    // not known, its bytes being summed later with others.
    void NoteCrcAfter(size_t frame);
    void ForgetCrcAfter(size_t frame);
    // An END moved back: the first `frames` copied frames stay.
    void Keep(size_t frames) { m_lengths.resize(frames); }
    // The music CRC as it was after copied frame `frame`; false when it is
    // not known: then it is summed anew from the silent frame on
    // (RestartCrc, then Sum).
    bool RestoreCrcAfter(size_t frame);
    void RestartCrc() { m_crc = m_silentCrc; }
    uint16_t crc() const { return m_crc; }
    // Every copied frame's length: two bytes a frame, in blocks, so that a
    // long cut's list never moves (a vector's growth would hold it twice).
    const std::deque<uint16_t>& lengths() const { return m_lengths; }

    // Phase 3: the frame with `fields`' kind, quality, LAME bytes, delay and
    // padding, and the counts, table and CRC kept here, written into `out`.
    // Its length, or 0 when it is not the length Begin fixed.
    int32_t Finish(XingFields fields, uint8_t* out, int32_t capacity) const;

private:
    HeaderProbe m_model;
    int32_t m_length = 0;
    int32_t m_silentLength = 0;
    uint16_t m_silentCrc = 0;
    uint16_t m_crc = 0;
    std::deque<uint16_t> m_lengths;
    uint16_t m_crcAfter[CRC_HISTORY] = {};  // by frame index modulo CRC_HISTORY
    int64_t m_crcFrame[CRC_HISTORY] = {};   // the frame m_crcAfter holds, or -1
};
