/*
 * Rebuilds Layer III frames so that the bytes after a seam still find the main data they reach
 * back to. PackSeamFrames treats the main-data areas of all its frames as one continuous byte
 * strip, places the data on it, then cuts the strip back into frames. CarryReservoir does the same
 * job with one existing frame by raising its bitrate. ReachBefore measures how many earlier bytes
 * a run of frames needs, the kind of quantity the other two take as `count`. WindowsMeet is a
 * separate check on block types and changes nothing.
 */
#include "core/join/seam_frames.h"

#include <algorithm>
#include <cstring>

#include "core/mpeg/frame_crc.h"
#include "core/mpeg/main_data_reservoir.h"
#include "core/mpeg/side_info.h"
#include "core/mpeg/mpeg_tables.h"
#include "core/mpeg/silent_frame.h"

namespace corvane {

namespace {

constexpr int32_t HEADER_SIZE = 4;
constexpr uint8_t MODE_EXTENSION_BITS = 0x30;
constexpr uint8_t BITRATE_BITS = 0xF0;
constexpr uint8_t PADDING_BIT = 0x02;
constexpr int32_t BLOCK_START = 1;
constexpr int32_t BLOCK_SHORT = 2;
constexpr int32_t BLOCK_STOP = 3;

// The length of a frame like `model` at `bitrateIndex`, without padding.
int32_t LengthAt(const HeaderProbe& model, int32_t bitrateIndex)
{
    uint8_t header[HEADER_SIZE];
    MakeFrameHeader(model, bitrateIndex, header);
    return ProbeHeader(header, HEADER_SIZE).frameLength;
}

// The bytes of its own main-data area a frame's main data takes; -1 when
// its side information is not whole.
int32_t OwnMainBytes(const uint8_t* frame, int32_t length, const HeaderProbe& header)
{
    const int32_t bits = MainDataBits(frame, length, header);
    const int32_t begin = ReadMainDataBegin(frame, length, header);
    if (bits < 0 || begin < 0)
        return -1;
    // Rounds the bits up to whole bytes, then takes off what lies in earlier frames: 2001 bits
    // make 251 bytes, so a begin of 100 leaves 151 here, and a begin of 300 leaves 0.
    return std::max(0, (bits + 7) / 8 - begin);
}

}  // namespace

// Checks and sizes every frame first, then settles the layout, and writes output only once nothing
// can fail any more, so `packed` is empty whenever this returns false.
bool PackSeamFrames(const HeaderProbe& model, const std::vector<std::vector<uint8_t>>& encoded,
                    int32_t leastBitrate, const uint8_t* reservoir, int32_t count,
                    std::vector<std::vector<uint8_t>>& packed)
{
    packed.clear();
    const size_t n = encoded.size();
    if (n == 0)
        return count == 0;
    const int32_t mainOffset = MainDataOffset(model.version, IsMono(model), false);
    std::vector<int32_t> own(n);
    std::vector<int32_t> index(n);
    for (size_t i = 0; i < n; ++i) {
        const std::vector<uint8_t>& frame = encoded[i];
        const int32_t size = static_cast<int32_t>(frame.size());
        const HeaderProbe header = ProbeHeader(frame.data(), static_cast<uint32_t>(size));
        // A main_data_begin of 0 and no CRC mean that each frame's data starts exactly at
        // `mainOffset`, which the copies below rely on.
        if (!header.ok() || header.layer != MpegLayer::LayerIII || header.crc ||
            header.version != model.version || IsMono(header) != IsMono(model) ||
            ReadMainDataBegin(frame.data(), size, header) != 0)
            return false;
        own[i] = OwnMainBytes(frame.data(), size, header);
        // Keeps the later copy of `own[i]` bytes inside the encoded frame.
        if (own[i] < 0 || own[i] > size - mainOffset)
            return false;
        index[i] = BitrateFor(model, mainOffset + own[i], leastBitrate);
        if (index[i] == 0)
            return false;
    }
    // Each frame's main data starts as early as the reservoir lets it, so
    // that the room left in the frames gathers at the end, for the bytes the
    // frame after the seam reaches back to; where it is short, the last
    // frames grow.
    const int32_t limit = ReservoirLimit(model.version);
    std::vector<int32_t> start(n + 1, 0);  // of each main-data area, back to back
    std::vector<int32_t> begin(n, 0);      // of each frame's main data
    for (;;) {
        int32_t dataEnd = 0;
        for (size_t i = 0; i < n; ++i) {
            start[i + 1] = start[i] + LengthAt(model, index[i]) - mainOffset;
            // Two bounds apply: data may not overlap the previous frame's, nor start further back
            // than main_data_begin can express. With a limit of 511, an area starting at 600 and
            // earlier data ending at 50, the data begins at 89 and bytes 50 to 88 stay zero.
            begin[i] = i == 0 ? 0 : std::max(dataEnd, start[i] - limit);
            dataEnd = begin[i] + own[i];
        }
        if (start[n] - dataEnd >= count)
            break;
        // Raises the last frame that is not yet at the highest bitrate by one step, then lays
        // everything out again, since a longer frame moves the areas after it. Each pass raises
        // one index, so the loop ends either with enough room or with every frame at the top.
        size_t grow = n;
        while (grow > 0 && index[grow - 1] == HIGHEST_BITRATE_INDEX)
            --grow;
        if (grow == 0)
            return false;
        ++index[grow - 1];
    }
    std::vector<uint8_t> areas(static_cast<size_t>(start[n]), 0);
    for (size_t i = 0; i < n; ++i)
        std::memcpy(areas.data() + begin[i], encoded[i].data() + mainOffset,
                    static_cast<size_t>(own[i]));
    // These bytes may spread over the areas of several frames; only their position at the very end
    // of the strip matters.
    if (count > 0)
        std::memcpy(areas.data() + start[n] - count, reservoir, static_cast<size_t>(count));

    packed.resize(n);
    for (size_t i = 0; i < n; ++i) {
        std::vector<uint8_t>& frame = packed[i];
        frame.assign(static_cast<size_t>(mainOffset), 0);
        MakeFrameHeader(model, index[i], frame.data());
        // The mode extension can differ from frame to frame in joint stereo and tells the decoder
        // how the channels were coded, so it has to come from the encoded frame and not from the
        // model.
        frame[3] = static_cast<uint8_t>((frame[3] & ~MODE_EXTENSION_BITS) |
                                        (encoded[i][3] & MODE_EXTENSION_BITS));
        std::memcpy(frame.data() + HEADER_SIZE, encoded[i].data() + HEADER_SIZE,
                    static_cast<size_t>(mainOffset - HEADER_SIZE));
        const HeaderProbe header = ProbeHeader(frame.data(), HEADER_SIZE);
        // Must follow the side information copy, which brings in the encoder's 0. The value is not
        // negative, because each frame's own data fits its own area and so ends before the next
        // area starts.
        WriteMainDataBegin(frame.data(), header, start[i] - begin[i]);
        // The slice is cut by area, not by data, so it can also hold the start of later frames'
        // main data.
        frame.insert(frame.end(), areas.begin() + start[i], areas.begin() + start[i + 1]);
    }
    return true;
}

// `out` must be a different vector from `frame`, whose bytes are read while `out` is being filled.
// On failure `out` is left as it was.
bool CarryReservoir(const std::vector<uint8_t>& frame, const uint8_t* reservoir, int32_t count,
                    std::vector<uint8_t>& out)
{
    const int32_t size = static_cast<int32_t>(frame.size());
    const HeaderProbe header = ProbeHeader(frame.data(), static_cast<uint32_t>(size));
    if (!header.ok() || header.layer != MpegLayer::LayerIII || header.bitrateKbps == 0)
        return false;
    const int32_t own = OwnMainBytes(frame.data(), size, header);
    const int32_t mainOffset = MainDataOffset(header);
    if (own < 0 || mainOffset + own > size)
        return false;
    const int32_t fits = SmallestBitrateFor(header, mainOffset + own + count);
    if (fits == 0)
        return false;
    // The frame never drops below its present bitrate, even when a lower one would hold the bytes.
    const int32_t index = std::max(fits, static_cast<int32_t>(header.fields.bitrateIndex));
    // Whatever followed the frame's own main data is dropped here; the resize below fills the gap
    // up to the reservoir bytes with zeros.
    out.assign(frame.begin(), frame.begin() + mainOffset + own);
    // The bitrate index sits in the high four bits, and padding is cleared so that the length is
    // the plain one for that bitrate. For example, 0x56 with index 9 becomes 0x94.
    out[2] = static_cast<uint8_t>((out[2] & ~(BITRATE_BITS | PADDING_BIT)) | index << 4);
    const HeaderProbe moved = ProbeHeader(out.data(), HEADER_SIZE);
    out.resize(static_cast<size_t>(moved.frameLength), 0);
    if (count > 0)
        std::memcpy(out.data() + out.size() - count, reservoir, static_cast<size_t>(count));
    // The CRC covers the header byte changed above, so it can only be computed after that change.
    RestampLayer3FrameCrc(out.data(), moved);
    return true;
}

bool WindowsMeet(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after)
{
    const int32_t beforeSize = static_cast<int32_t>(before.size());
    const int32_t afterSize = static_cast<int32_t>(after.size());
    const HeaderProbe first = ProbeHeader(before.data(), static_cast<uint32_t>(beforeSize));
    const HeaderProbe second = ProbeHeader(after.data(), static_cast<uint32_t>(afterSize));
    if (!first.ok() || !second.ok() || IsMono(first) != IsMono(second))
        return false;
    // An MPEG-1 frame holds two granules, the other versions one.
    const int32_t lastGranule = first.version == MpegVersion::Mpeg1 ? 1 : 0;
    for (int32_t channel = 0; channel < (IsMono(first) ? 1 : 2); ++channel) {
        const int32_t from = ReadBlockType(before.data(), beforeSize, first, lastGranule, channel);
        const int32_t to = ReadBlockType(after.data(), afterSize, second, 0, channel);
        if (from < 0 || to < 0)
            return false;
        // Short windows follow a start or short window; long ones (normal or
        // start) a normal or stop one.
        const bool shortFollows = to == BLOCK_SHORT || to == BLOCK_STOP;
        const bool shortBefore = from == BLOCK_START || from == BLOCK_SHORT;
        // A start window (1) before a normal one (0) fails here, as does a normal one before a
        // stop window (3).
        if (shortFollows != shortBefore)
            return false;
    }
    return true;
}

// An empty list reaches back 0 bytes.
int32_t ReachBefore(const std::vector<std::vector<uint8_t>>& frames)
{
    int32_t reach = 0;
    int32_t passed = 0;  // main-data bytes of the frames before the one at hand
    for (const std::vector<uint8_t>& frame : frames) {
        const int32_t size = static_cast<int32_t>(frame.size());
        const HeaderProbe header = ProbeHeader(frame.data(), static_cast<uint32_t>(size));
        const int32_t begin = ReadMainDataBegin(frame.data(), size, header);
        if (!header.ok() || begin < 0)
            return -1;
        // A later frame can reach further than the first: with begins of 50 and 400 and a first
        // area of 100 bytes, the reach grows from 50 to 300.
        reach = std::max(reach, begin - passed);
        passed += size - MainDataOffset(header);
        // No later frame can reach past this many bytes, so the rest are not read, and damage in
        // them does not give -1.
        if (passed >= ReservoirLimit(header.version))
            break;
    }
    return reach;
}

}  // namespace corvane
