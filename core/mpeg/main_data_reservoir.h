// The bit reservoir as a decoder of the source holds it: the main data of
// the Layer III frames before the frame at hand, never the bytes of a
// Xing/Info frame, a tag or junk. Junk between frames does not empty it
// (the frames on either side are one stream, as ffmpeg decodes them); a
// stream cut out of a longer one begins with frames whose main_data_begin
// reaches further back than it holds, and decoders play those as silence.
#pragma once

#include <cstdint>
#include <vector>

#include "core/mpeg/frame_probe.h"

namespace corvane {

// The most main_data_begin can reach back: its 9 bits (MPEG-1) or 8 bits
// (MPEG-2 and 2.5). Decoders keep no more than this.
int32_t ReservoirLimit(MpegVersion version);

// A frame kept whole while the reservoir it starts is still filling.
struct HeldFrame {
    int64_t offset = 0;
    HeaderProbe header;
    std::vector<uint8_t> bytes;
};

class MainDataReservoir {
public:
    // Takes in the frame of `length` bytes at `offset`. Returns whether it
    // reached back further than the reservoir held before it. `keepBytes`
    // false counts the bytes without keeping them. Kept bytes are read
    // where they lie only when Hold() or bytes() is called: they must stay
    // in place until then.
    bool Feed(int64_t offset, const uint8_t* frame, int32_t length, const HeaderProbe& header,
              bool keepBytes = true);
    // Copies the bytes fed since the last call that a decoder may still
    // reach back to; a walk calls it before its buffer moves.
    void Hold() const;

    // Bytes a decoder holds now.
    int32_t available() const { return m_available; }
    // Whether it holds all a frame can reach back to, as it will from now
    // on: no frame can want more than it holds.
    bool full() const { return !m_filling && m_available >= m_limit; }
    // The frames fed with their bytes, while the reservoir is not yet full
    // (a frame can want more than it holds only then); empty once it is.
    const std::vector<HeldFrame>& young() const { return m_young; }
    // The newest main-data bytes kept, at least `available()` of them while
    // every frame was fed with its bytes; the newest last.
    const std::vector<uint8_t>& bytes() const
    {
        Hold();
        return m_bytes;
    }

private:
    // Main data fed but not yet copied: a frame's bytes are copied only
    // when they are about to move, and then only the newest that a decoder
    // can reach, so that a long walk copies almost none of them.
    struct Span {
        const uint8_t* data;
        int32_t size;
    };

    int32_t m_available = 0;
    int32_t m_limit = 0;
    mutable std::vector<uint8_t> m_bytes;
    mutable std::vector<Span> m_spans;
    mutable size_t m_firstSpan = 0;   // spans before it are older than the limit reaches
    mutable int32_t m_spanBytes = 0;  // from m_firstSpan on
    bool m_filling = true;
    std::vector<HeldFrame> m_young;
};

}  // namespace corvane
