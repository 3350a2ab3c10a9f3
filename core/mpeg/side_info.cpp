#include "core/mpeg/side_info.h"

#include <cstring>

#include "core/mpeg/frame_crc.h"

namespace {

constexpr int32_t HEADER_SIZE = 4;
constexpr int32_t CRC_SIZE = 2;
constexpr int32_t MODE_MONO = 3;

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

void SilenceSideInfo(uint8_t* frame, const HeaderProbe& header, int32_t mainDataBegin)
{
    uint8_t* side = frame + SideInfoOffset(header.crc);
    std::memset(side, 0, static_cast<size_t>(SideInfoSize(header.version, IsMono(header))));
    if (header.version == MpegVersion::Mpeg1) {
        side[0] = static_cast<uint8_t>(mainDataBegin >> 1);
        side[1] = static_cast<uint8_t>((mainDataBegin & 1) << 7);
    } else {
        side[0] = static_cast<uint8_t>(mainDataBegin);
    }
    RestampLayer3FrameCrc(frame, header);
}
