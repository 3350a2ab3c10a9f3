// The global_gain fields of a Layer III frame's side information: one 8-bit
// scale for each granule and channel, where one step scales that granule's
// decoded samples by 2^(1/4). Reading them, and moving them by a number of
// steps per granule while the rest of the frame stays as it is.
#pragma once

#include <array>
#include <cstdint>

#include "core/mpeg/frame_probe.h"

namespace corvane {

constexpr int32_t GLOBAL_GAIN_MAX = 255;
constexpr int32_t MAX_GRANULES_PER_FRAME = 2;

// Steps for each granule of a frame, in order; MPEG-2 and 2.5 use the first only.
using GranuleSteps = std::array<int32_t, MAX_GRANULES_PER_FRAME>;

// Granules of a Layer III frame: 2 in MPEG-1, 1 in MPEG-2 and 2.5.
int32_t GranulesPerFrame(MpegVersion version);

// Channels of a frame: 1 for single channel, else 2.
int32_t ChannelCount(const HeaderProbe& header);

// Whether `header` is a usable Layer III header and its side information
// lies within the first `available` bytes of the frame.
bool HoldsSideInfo(int32_t available, const HeaderProbe& header);

// global_gain of `granule` and `channel` of the frame at `frame`, which must
// hold its side information (HoldsSideInfo).
int32_t ReadGlobalGain(const uint8_t* frame, const HeaderProbe& header, int32_t granule,
                       int32_t channel);

// Adds steps[g] to the global_gain of every channel of granule g, each
// clamped to 0...255, and writes the frame's CRC anew when it has one. False,
// with nothing changed, when HoldsSideInfo is not true. The frame's length
// and its main data stay as they are.
bool ShiftGlobalGains(uint8_t* frame, int32_t available, const HeaderProbe& header,
                      const GranuleSteps& steps);

}  // namespace corvane
