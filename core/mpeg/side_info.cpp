#include "core/mpeg/side_info.h"

#include <cstring>

#include "core/mpeg/frame_crc.h"

namespace corvane {

namespace {

constexpr int32_t HEADER_SIZE = 4;
constexpr int32_t CRC_SIZE = 2;
constexpr int32_t MODE_MONO = 3;

// Where the per-granule, per-channel entries of the side information lie.
struct SideInfoLayout {
    int32_t leadBits[2];  // before the first entry, mono and two-channel
    int32_t entryBits;    // one granule of one channel
};

// MPEG-1: main_data_begin (9), private bits (5 mono, 3 otherwise), scfsi (4
// per channel); entries of 59 bits. MPEG-2 and 2.5: main_data_begin (8),
// private bits (1 or 2); entries of 63 bits (a 9-bit scalefac_compress, no preflag).
constexpr SideInfoLayout MPEG1_LAYOUT = {{9 + 5 + 4, 9 + 3 + 8}, 59};
constexpr SideInfoLayout MPEG2_LAYOUT = {{8 + 1, 8 + 2}, 63};
// Each entry starts with part2_3_length.
constexpr int32_t PART2_3_LENGTH_BITS = 12;

// In each entry window_switching_flag follows part2_3_length (12),
// big_values (9), global_gain (8) and scalefac_compress (4 in MPEG-1, 9 in
// MPEG-2 and 2.5); block_type's two bits follow it.
constexpr int32_t MPEG1_WINDOW_SWITCHING = 12 + 9 + 8 + 4;
constexpr int32_t MPEG2_WINDOW_SWITCHING = 12 + 9 + 8 + 9;

// Each layout fills its side information exactly (17, 32, 9 and 17 bytes).
static_assert(MPEG1_LAYOUT.leadBits[0] + 2 * MPEG1_LAYOUT.entryBits == 17 * 8);
static_assert(MPEG1_LAYOUT.leadBits[1] + 4 * MPEG1_LAYOUT.entryBits == 32 * 8);
static_assert(MPEG2_LAYOUT.leadBits[0] + 1 * MPEG2_LAYOUT.entryBits == 9 * 8);
static_assert(MPEG2_LAYOUT.leadBits[1] + 2 * MPEG2_LAYOUT.entryBits == 17 * 8);

// The 12-bit field at `bit` (from the first byte's most significant bit),
// which lies in a 24-bit window of three bytes.
int32_t ReadTwelveBits(const uint8_t* bytes, int32_t bit)
{
    const uint8_t* at = bytes + bit / 8;
    const uint32_t window =
        static_cast<uint32_t>(at[0]) << 16 | static_cast<uint32_t>(at[1]) << 8 | at[2];
    return static_cast<int32_t>(window >> (24 - PART2_3_LENGTH_BITS - bit % 8) &
                                ((1u << PART2_3_LENGTH_BITS) - 1));
}

}  // namespace

int32_t SideInfoSize(MpegVersion version, bool mono)
{
    if (version == MpegVersion::Mpeg1)
        return mono ? 17 : 32;
    return mono ? 9 : 17;
}

int32_t SideInfoOffset(bool crc) { return HEADER_SIZE + (crc ? CRC_SIZE : 0); }

bool IsMono(const HeaderProbe& header) { return header.fields.mode == MODE_MONO; }

int32_t MainDataOffset(MpegVersion version, bool mono, bool crc)
{
    return SideInfoOffset(crc) + SideInfoSize(version, mono);
}

int32_t MainDataOffset(const HeaderProbe& header)
{
    return MainDataOffset(header.version, IsMono(header), header.crc);
}

int32_t ReadMainDataBegin(const uint8_t* frame, int32_t available, const HeaderProbe& header)
{
    if (available < MainDataOffset(header))
        return -1;
    const uint8_t* side = frame + SideInfoOffset(header.crc);
    // The field leads the side information: 9 bits in MPEG-1, 8 in MPEG-2 and 2.5.
    if (header.version == MpegVersion::Mpeg1)
        return (side[0] << 1) | (side[1] >> 7);
    return side[0];
}

int32_t SideInfoEntryBit(const HeaderProbe& header, int32_t granule, int32_t channel)
{
    const SideInfoLayout& layout =
        header.version == MpegVersion::Mpeg1 ? MPEG1_LAYOUT : MPEG2_LAYOUT;
    const int32_t channels = IsMono(header) ? 1 : 2;
    return layout.leadBits[channels - 1] + (granule * channels + channel) * layout.entryBits;
}

int32_t MainDataBits(const uint8_t* frame, int32_t available, const HeaderProbe& header)
{
    if (available < MainDataOffset(header))
        return -1;
    const uint8_t* side = frame + SideInfoOffset(header.crc);
    const int32_t granules = header.version == MpegVersion::Mpeg1 ? 2 : 1;
    const int32_t channels = IsMono(header) ? 1 : 2;
    int32_t bits = 0;
    for (int32_t granule = 0; granule < granules; ++granule)
        for (int32_t channel = 0; channel < channels; ++channel)
            bits += ReadTwelveBits(side, SideInfoEntryBit(header, granule, channel));
    return bits;
}

int32_t ReadBlockType(const uint8_t* frame, int32_t available, const HeaderProbe& header,
                      int32_t granule, int32_t channel)
{
    if (available < MainDataOffset(header))
        return -1;
    const uint8_t* side = frame + SideInfoOffset(header.crc);
    const int32_t at =
        SideInfoEntryBit(header, granule, channel) +
        (header.version == MpegVersion::Mpeg1 ? MPEG1_WINDOW_SWITCHING : MPEG2_WINDOW_SWITCHING);
    // Three bits: the flag, then block_type; a 16-bit window holds them.
    const uint32_t window = static_cast<uint32_t>(side[at / 8]) << 8 | side[at / 8 + 1];
    const uint32_t bits = window >> (13 - at % 8) & 7;
    return bits & 4 ? static_cast<int32_t>(bits & 3) : 0;
}

void WriteMainDataBegin(uint8_t* frame, const HeaderProbe& header, int32_t mainDataBegin)
{
    uint8_t* side = frame + SideInfoOffset(header.crc);
    if (header.version == MpegVersion::Mpeg1) {
        side[0] = static_cast<uint8_t>(mainDataBegin >> 1);
        side[1] = static_cast<uint8_t>((side[1] & 0x7F) | (mainDataBegin & 1) << 7);
    } else {
        side[0] = static_cast<uint8_t>(mainDataBegin);
    }
}

void SilenceSideInfo(uint8_t* frame, const HeaderProbe& header, int32_t mainDataBegin)
{
    uint8_t* side = frame + SideInfoOffset(header.crc);
    std::memset(side, 0, static_cast<size_t>(SideInfoSize(header.version, IsMono(header))));
    WriteMainDataBegin(frame, header, mainDataBegin);
    RestampLayer3FrameCrc(frame, header);
}

}  // namespace corvane
