/*
 * Computes the check word of a Layer III frame bit by bit, high bit first, and stores it
 * big-endian in bytes 4 and 5.
 */
#include "core/mpeg/frame_crc.h"

#include "core/mpeg/side_info.h"

namespace corvane {

namespace {

constexpr uint16_t POLYNOMIAL = 0x8005;
constexpr uint16_t INITIAL = 0xFFFF;

uint16_t Sum(uint16_t crc, const uint8_t* data, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        crc ^= static_cast<uint16_t>(data[i] << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) != 0 ? static_cast<uint16_t>(crc << 1 ^ POLYNOMIAL)
                                      : static_cast<uint16_t>(crc << 1);
    }
    return crc;
}

}  // namespace

uint16_t Layer3FrameCrc(const uint8_t* frame, const HeaderProbe& header)
{
    const uint16_t crc = Sum(INITIAL, frame + 2, 2);
    // Continues the sum past the check word itself, which lies between the two ranges and must not
    // be part of its own input.
    return Sum(crc, frame + SideInfoOffset(true), SideInfoSize(header.version, IsMono(header)));
}

void RestampLayer3FrameCrc(uint8_t* frame, const HeaderProbe& header)
{
    if (!header.crc)
        return;
    const uint16_t crc = Layer3FrameCrc(frame, header);
    frame[4] = static_cast<uint8_t>(crc >> 8);
    frame[5] = static_cast<uint8_t>(crc);
}

}  // namespace corvane
