// The Layer III side information: where it lies in a frame and the one field
// a cut needs from it, main_data_begin.
#pragma once

#include <cstdint>

#include "core/mpeg/frame_probe.h"

namespace corvane {

// Bytes of the side information: 17 / 32 (MPEG-1 mono / other), 9 / 17 (MPEG-2, 2.5).
int32_t SideInfoSize(MpegVersion version, bool mono);

// Offset of the side information from the frame's start: after the header
// and the CRC word when there is one.
int32_t SideInfoOffset(bool crc);

// Offset of the main-data area (everything after the side information), of
// a frame with `header`, or of one of that version and mode with or without CRC.
int32_t MainDataOffset(const HeaderProbe& header);
int32_t MainDataOffset(MpegVersion version, bool mono, bool crc);

// main_data_begin of the Layer III frame at `frame` (`available` bytes): how
// many main-data bytes before this frame's own area its data starts. -1 when
// the side information is not all within `available`.
int32_t ReadMainDataBegin(const uint8_t* frame, int32_t available, const HeaderProbe& header);

// Bit position, from the side information's first bit, of the entry of
// `granule` and `channel` (each granule's channels in turn).
int32_t SideInfoEntryBit(const HeaderProbe& header, int32_t granule, int32_t channel);

// The bits of main data the Layer III frame at `frame` (`available` bytes)
// decodes: its part2_3_length fields summed. -1 when the side information
// is not all within `available`.
int32_t MainDataBits(const uint8_t* frame, int32_t available, const HeaderProbe& header);

// The window of `granule` and `channel`: 0 normal (long), 1 start, 2 short,
// 3 stop, as block_type gives it (0 without window switching). -1 when the
// side information is not all within `available`.
int32_t ReadBlockType(const uint8_t* frame, int32_t available, const HeaderProbe& header,
                      int32_t granule, int32_t channel);

// Writes `mainDataBegin` into the frame's side information; the rest of it
// and the frame's CRC stay as they are.
void WriteMainDataBegin(uint8_t* frame, const HeaderProbe& header, int32_t mainDataBegin);

// True when the header's channel mode is single channel.
bool IsMono(const HeaderProbe& header);

// Makes the Layer III frame at `frame` decode as silence, as a decoder plays
// a frame whose bit reservoir is missing: no main data of its own (every
// other field of the side information zero) and `mainDataBegin`, the bytes
// a decoder holds before it, so that a decoder that keeps only what each
// frame reaches back to still holds them for the frames after. Its CRC is
// written anew; the main-data bytes stay.
void SilenceSideInfo(uint8_t* frame, const HeaderProbe& header, int32_t mainDataBegin);

}  // namespace corvane
