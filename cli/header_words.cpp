/*
 * Turns the raw codes of a decoded frame header into short phrases, testing the special and
 * reserved codes before a number is printed.
 */
#include "cli/header_words.h"

#include <cstdint>

namespace corvane {

namespace {

constexpr const char* LAYER_NAMES[4] = {"reserved", "III", "II", "I"};

}  // namespace

std::string DescribeMpegVersion(const FrameHeader& header)
{
    if (header.versionKind == 2) {
        return header.id == 0 ? "2.5" : "reserved (2.5 sync with ID bit 1; computed as MPEG 1)";
    }
    return header.id == 1 ? "1" : "2";
}

std::string DescribeLayer(const FrameHeader& header) { return LAYER_NAMES[header.layer & 3]; }

std::string DescribeBitrate(const FrameHeader& header)
{
    if (header.bitrateIndex == 0) {
        return "free format";
    }
    if (header.bitrateIndex == 15) {
        return "forbidden (index 15)";
    }
    // Indexes 0 and 15 have returned by now, so a rate of 0 is put down to the layer.
    const int32_t kbps = HeaderBitrateKbps(header);
    if (kbps == 0) {
        return "none (reserved layer)";
    }
    return std::to_string(kbps) + " kbit/s";
}

std::string DescribeSampleRate(const FrameHeader& header)
{
    const int32_t hz = HeaderSampleRateHz(header);
    if (hz == 0) {
        return "reserved (index 3)";
    }
    return std::to_string(hz) + " Hz";
}

}  // namespace corvane
