#include "core/shape/global_gain.h"

#include <algorithm>

#include "core/mpeg/frame_crc.h"
#include "core/mpeg/side_info.h"

namespace corvane {

namespace {

// In each entry global_gain follows part2_3_length (12) and big_values (9).
constexpr int32_t GLOBAL_GAIN_IN_ENTRY = 12 + 9;

// Bit position of a global_gain field from the side information's first bit.
int32_t GlobalGainBit(const HeaderProbe& header, int32_t granule, int32_t channel)
{
    return SideInfoEntryBit(header, granule, channel) + GLOBAL_GAIN_IN_ENTRY;
}

// The 8-bit field at `bit` (from the first byte's most significant bit) lies
// in a 16-bit window of two bytes.
uint8_t ReadField(const uint8_t* bytes, int32_t bit)
{
    const uint8_t* at = bytes + bit / 8;
    const uint32_t window = static_cast<uint32_t>(at[0]) << 8 | at[1];
    return static_cast<uint8_t>(window >> (8 - bit % 8));
}

void WriteField(uint8_t* bytes, int32_t bit, uint8_t value)
{
    uint8_t* at = bytes + bit / 8;
    const int32_t shift = 8 - bit % 8;
    const uint32_t mask = 0xFFu << shift;
    uint32_t window = static_cast<uint32_t>(at[0]) << 8 | at[1];
    window = (window & ~mask) | static_cast<uint32_t>(value) << shift;
    at[0] = static_cast<uint8_t>(window >> 8);
    at[1] = static_cast<uint8_t>(window);
}

}  // namespace

int32_t GranulesPerFrame(MpegVersion version) { return version == MpegVersion::Mpeg1 ? 2 : 1; }

int32_t ChannelCount(const HeaderProbe& header) { return IsMono(header) ? 1 : 2; }

bool HoldsSideInfo(int32_t available, const HeaderProbe& header)
{
    return header.ok() && header.layer == MpegLayer::LayerIII &&
           available >= MainDataOffset(header);
}

int32_t ReadGlobalGain(const uint8_t* frame, const HeaderProbe& header, int32_t granule,
                       int32_t channel)
{
    const uint8_t* side = frame + SideInfoOffset(header.crc);
    return ReadField(side, GlobalGainBit(header, granule, channel));
}

bool ShiftGlobalGains(uint8_t* frame, int32_t available, const HeaderProbe& header,
                      const GranuleSteps& steps)
{
    if (!HoldsSideInfo(available, header))
        return false;
    uint8_t* side = frame + SideInfoOffset(header.crc);
    const int32_t granules = GranulesPerFrame(header.version);
    const int32_t channels = ChannelCount(header);
    for (int32_t granule = 0; granule < granules; ++granule) {
        for (int32_t channel = 0; channel < channels; ++channel) {
            const int32_t bit = GlobalGainBit(header, granule, channel);
            // Steps beyond the field's range clamp alike; clamping first keeps the sum in range.
            const int32_t step =
                std::clamp(steps[static_cast<size_t>(granule)], -GLOBAL_GAIN_MAX, GLOBAL_GAIN_MAX);
            const int32_t moved = ReadField(side, bit) + step;
            WriteField(side, bit, static_cast<uint8_t>(std::clamp(moved, 0, GLOBAL_GAIN_MAX)));
        }
    }
    RestampLayer3FrameCrc(frame, header);
    return true;
}

}  // namespace corvane
