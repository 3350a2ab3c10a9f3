/*
 * Makes new frames in the likeness of a stream's own. BuildSilentFrame asks StartMadeFrame for a
 * zeroed frame long enough for its payload; that picks a bitrate through BitrateFor, which tries
 * the preferred index and falls back on SmallestBitrateFor. Frame lengths come from building a
 * candidate header and probing it, so the length rules stay in ProbeHeader. A result of 0 means
 * failure all the way up.
 */
#include "core/mpeg/silent_frame.h"

#include <cstring>

#include "core/mpeg/mpeg_tables.h"
#include "core/mpeg/side_info.h"

namespace corvane {

void MakeFrameHeader(const HeaderProbe& stream, int32_t bitrateIndex, uint8_t out[4])
{
    const FrameHeader& f = stream.fields;
    const int32_t syncLow = f.versionKind == VERSION_MPEG25 ? 0xE0 : 0xF0;
    out[0] = 0xFF;
    // The final 1 is the protection bit, which says no CRC follows; MPEG-1 Layer III (id 1, layer
    // 1) gives 0xFB.
    out[1] = static_cast<uint8_t>(syncLow | f.id << 3 | f.layer << 1 | 1);
    out[2] = static_cast<uint8_t>(bitrateIndex << 4 | f.sampleRateIndex << 2);
    out[3] = static_cast<uint8_t>(f.mode << 6 | f.copyright << 3 | f.original << 2 | f.emphasis);
}

int32_t SmallestBitrateFor(const HeaderProbe& stream, int32_t minimumLength)
{
    // Bitrates rise with the index, so the first frame long enough is the smallest. Index 0 is not
    // tried, which frees 0 to mean none.
    for (int32_t index = 1; index < FORBIDDEN_BITRATE_INDEX; ++index) {
        uint8_t header[4];
        MakeFrameHeader(stream, index, header);
        const HeaderProbe probe = ProbeHeader(header, sizeof header);
        if (probe.ok() && probe.frameLength >= minimumLength)
            return index;
    }
    return 0;
}

int32_t BitrateFor(const HeaderProbe& stream, int32_t minimumLength, int32_t preferred)
{
    if (preferred > 0 && preferred < FORBIDDEN_BITRATE_INDEX) {
        uint8_t header[4];
        MakeFrameHeader(stream, preferred, header);
        const HeaderProbe probe = ProbeHeader(header, sizeof header);
        if (probe.ok() && probe.frameLength >= minimumLength)
            return preferred;
    }
    return SmallestBitrateFor(stream, minimumLength);
}

int32_t StartMadeFrame(const HeaderProbe& stream, int32_t minimumLength, int32_t preferredBitrate,
                       uint8_t* out, int32_t capacity)
{
    const int32_t index = BitrateFor(stream, minimumLength, preferredBitrate);
    if (index == 0)
        return 0;
    uint8_t header[4];
    MakeFrameHeader(stream, index, header);
    const int32_t length = ProbeHeader(header, sizeof header).frameLength;
    if (length > capacity)
        return 0;
    std::memset(out, 0, static_cast<size_t>(length));
    std::memcpy(out, header, sizeof header);
    return length;
}

int32_t BuildSilentFrame(const HeaderProbe& stream, const uint8_t* reservoir, int32_t count,
                         uint8_t* out, int32_t capacity, int32_t preferredBitrate)
{
    const int32_t areaStart = MainDataOffset(stream.version, IsMono(stream), false);
    const int32_t length =
        StartMadeFrame(stream, areaStart + count, preferredBitrate, out, capacity);
    if (length == 0)
        return 0;
    // The bytes must end the frame, because the next frame's main_data_begin counts backwards from
    // there.
    if (count > 0)
        std::memcpy(out + length - count, reservoir, static_cast<size_t>(count));
    return length;
}

}  // namespace corvane
