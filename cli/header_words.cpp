#include "cli/header_words.h"

#include <cstdint>

namespace {

// kbit/s by [layer bits][ID bit][bitrate index]; layer bits 0 are reserved.
// Index 0 (free format) and 15 (forbidden) carry no rate.
constexpr int32_t BITRATE_KBPS[4][2][16] = {
    {{0}, {0}},
    {// Layer III
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
     {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0}},
    {// Layer II
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
     {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0}},
    {// Layer I
     {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},
     {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0}},
};

// Hz by [ID bit][sample-rate index]; MPEG 2.5 runs at half the ID-0 rates.
constexpr int32_t SAMPLE_RATE_HZ[2][3] = {
    {22050, 24000, 16000},
    {44100, 48000, 32000},
};

constexpr const char* LAYER_NAMES[4] = {"reserved", "III", "II", "I"};

bool IsMpeg25(const FrameHeader& header)
{
    return header.versionKind == 2 && header.id == 0;
}

}  // namespace

std::string DescribeMpegVersion(const FrameHeader& header)
{
    if (header.versionKind == 2) {
        return header.id == 0 ? "2.5" : "reserved (2.5 sync with ID bit 1; computed as MPEG 1)";
    }
    return header.id == 1 ? "1" : "2";
}

std::string DescribeLayer(const FrameHeader& header)
{
    return LAYER_NAMES[header.layer & 3];
}

std::string DescribeBitrate(const FrameHeader& header)
{
    if (header.bitrateIndex == 0) {
        return "free format";
    }
    if (header.bitrateIndex == 15) {
        return "forbidden (index 15)";
    }
    const int32_t kbps = BITRATE_KBPS[header.layer & 3][header.id & 1][header.bitrateIndex & 15];
    if (kbps == 0) {
        return "none (reserved layer)";
    }
    return std::to_string(kbps) + " kbit/s";
}

std::string DescribeSampleRate(const FrameHeader& header)
{
    if (header.sampleRateIndex < 0 || header.sampleRateIndex > 2) {
        return "reserved (index 3)";
    }
    const int32_t hz = SAMPLE_RATE_HZ[header.id & 1][header.sampleRateIndex];
    return std::to_string(IsMpeg25(header) ? hz / 2 : hz) + " Hz";
}
