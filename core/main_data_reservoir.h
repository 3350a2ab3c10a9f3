// The bit reservoir as a decoder of the source holds it: the main data of
// the Layer III frames before the frame at hand, never the bytes of a
// Xing/Info frame, a tag or junk. Junk between frames does not empty it
// (the frames on either side are one stream, as ffmpeg decodes them); a
// stream cut out of a longer one begins with frames whose main_data_begin
// reaches further back than it holds, and decoders play those as silence.
#pragma once

#include <cstdint>
#include <vector>

#include "core/frame_probe.h"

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
    // false counts the bytes without keeping them.
    bool Feed(int64_t offset, const uint8_t* frame, int32_t length, const HeaderProbe& header,
              bool keepBytes = true);

    // Bytes a decoder holds now.
    int32_t available() const { return m_available; }
    // The frames fed with their bytes, while the reservoir is not yet full
    // (a frame can want more than it holds only then); empty once it is.
    const std::vector<HeldFrame>& young() const { return m_young; }
    // The newest main-data bytes kept, at least `available()` of them while
    // every frame was fed with its bytes; the newest last.
    const std::vector<uint8_t>& bytes() const { return m_bytes; }

private:
    int32_t m_available = 0;
    std::vector<uint8_t> m_bytes;
    bool m_filling = true;
    std::vector<HeldFrame> m_young;
};
