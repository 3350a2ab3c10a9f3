// Frames the exact cutter makes itself: a header of the stream's own kind at
// a bitrate of choice, and a Layer III frame that decodes as silence while
// carrying bit-reservoir bytes for the frames after it.
#pragma once

#include <cstdint>

#include "core/mpeg/frame_probe.h"

namespace corvane {

// Largest frame a made frame can be: Layer III at 320 kbit/s, 32 kHz, padded.
constexpr int32_t MADE_FRAME_CAPACITY = 1441;

// Writes the four header bytes of a frame like `stream` (version, layer,
// sample rate, channel mode, copyright, original, emphasis) with
// `bitrateIndex`, no CRC, no padding, private bit and mode extension 0.
void MakeFrameHeader(const HeaderProbe& stream, int32_t bitrateIndex, uint8_t out[4]);

// The smallest bitrate index (1-14) whose frame of `stream`'s kind is at
// least `minimumLength` bytes long; 0 when none is.
int32_t SmallestBitrateFor(const HeaderProbe& stream, int32_t minimumLength);

// `preferred` (the stream's own index, so that a CBR stream stays CBR) when
// its frame is at least `minimumLength` bytes long, else the smallest that is.
int32_t BitrateFor(const HeaderProbe& stream, int32_t minimumLength, int32_t preferred);

// Begins a made frame of `stream`'s kind at BitrateFor(`minimumLength`,
// `preferredBitrate`): its header, then zeros. Returns its length, or 0 when
// no bitrate holds `minimumLength` bytes or `capacity` is too small.
int32_t StartMadeFrame(const HeaderProbe& stream, int32_t minimumLength, int32_t preferredBitrate,
                       uint8_t* out, int32_t capacity);

// A Layer III frame of `stream`'s kind whose side information is all zero
// (so every granule decodes as silence and main_data_begin is 0) and whose
// main-data area ends with the `count` bytes at `reservoir`, at
// BitrateFor(`preferredBitrate`). Returns its length, or 0 when no bitrate
// holds that many bytes.
int32_t BuildSilentFrame(const HeaderProbe& stream, const uint8_t* reservoir, int32_t count,
                         uint8_t* out, int32_t capacity, int32_t preferredBitrate = 0);

}  // namespace corvane
