// The CRC-16 that a protected Layer III frame carries after its header:
// polynomial 0x8005, starting from 0xFFFF, over the header's last two bytes
// and the side information.
#pragma once

#include <cstdint>

#include "core/mpeg/frame_probe.h"

namespace corvane {

// The check word of the Layer III frame at `frame`, whose header and side
// information must be there in full.
uint16_t Layer3FrameCrc(const uint8_t* frame, const HeaderProbe& header);

// Writes that word after the header when the frame has one; frames without
// a CRC are left alone. Call after changing the side information.
void RestampLayer3FrameCrc(uint8_t* frame, const HeaderProbe& header);

}  // namespace corvane
