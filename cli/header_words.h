// A decoded frame header told in words, for the --info report.
#pragma once

#include <string>

#include "core/mpeg/frame_header.h"

namespace corvane {

// "1", "2", "2.5", or a note on a reserved combination.
std::string DescribeMpegVersion(const FrameHeader& header);
// "I", "II", "III" or "reserved".
std::string DescribeLayer(const FrameHeader& header);
// "128 kbit/s", "free format" or "forbidden (index 15)".
std::string DescribeBitrate(const FrameHeader& header);
// The stream's true rate, "44100 Hz", or "reserved (index 3)".
std::string DescribeSampleRate(const FrameHeader& header);

}  // namespace corvane
