// The MPEG audio header's lookup tables and field values, shared by the
// header decoder and everything that reckons with frames.
#pragma once

#include <cstdint>

namespace corvane {

// kbit/s by [layer table][ID bit][bitrate index]; index 0 (free format) and 15
// (forbidden) hold 0. Tables: 0 Layer I, 1 Layer II, 2 Layer III; rows: ID 0, ID 1.
inline constexpr int32_t BITRATES[3][2][16] = {
    {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},
     {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0}},
    {{0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
     {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0}},
    {{0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
     {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0}},
};

// Sample rates in units of 50 Hz by [ID bit][index]. The reserved index holds
// -999 rather than 0 so that no division by zero can happen. MPEG 2.5 reads the
// ID-0 row (twice its real rates); the Layer III factor makes up for that.
inline constexpr int32_t SAMPLE_RATES[2][4] = {
    {441, 480, 320, -999},
    {882, 960, 640, -999},
};

// Values of the header's two-bit layer field.
inline constexpr int32_t LAYER_I = 3;
inline constexpr int32_t LAYER_II = 2;
inline constexpr int32_t LAYER_III = 1;
// FrameHeader::versionKind of an MPEG 2.5 sync (nibble 0xE).
inline constexpr int32_t VERSION_MPEG25 = 2;
inline constexpr int32_t FORBIDDEN_BITRATE_INDEX = 15;
// The highest bitrate a frame header can state (320 kbit/s for MPEG-1 Layer III).
inline constexpr int32_t HIGHEST_BITRATE_INDEX = FORBIDDEN_BITRATE_INDEX - 1;
inline constexpr int32_t RESERVED_RATE_INDEX = 3;

}  // namespace corvane
