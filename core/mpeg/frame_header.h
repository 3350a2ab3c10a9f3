// Decoding of one MPEG audio frame header (MPEG-1, MPEG-2, MPEG 2.5; Layers I-III)
// into its fields and the frame's length in bytes, free format included.
#pragma once

#include <cstdint>

namespace corvane {

// The thirteen fields of a frame header, each right-aligned as read from its bits.
struct FrameHeader {
    int32_t versionKind;      // 0 none recognised, 1 sync nibble 0xF, 2 nibble 0xE (MPEG 2.5)
    int32_t id;               // 1 MPEG-1, 0 MPEG-2 or MPEG 2.5
    int32_t layer;            // 3 Layer I, 2 Layer II, 1 Layer III, 0 reserved
    int32_t protection;       // 1: no CRC follows the header
    int32_t bitrateIndex;     // 0 free format, 15 forbidden
    int32_t sampleRateIndex;  // 3 reserved
    int32_t padding;
    int32_t privateBit;
    int32_t mode;
    int32_t modeExtension;
    int32_t copyright;
    int32_t original;
    int32_t emphasis;
};

// First position at which a free-format search looks for the second header.
constexpr int32_t FREE_FORMAT_MIN_GAP = 24;
// After a failed trial the search resumes only at positions below this.
constexpr int32_t FREE_FORMAT_RESUME_LIMIT = 2000;
// Most bytes a free-format search reads.
constexpr int32_t FREE_FORMAT_MAX_SPAN = 10000;

// Fills `header` from the four bytes at `data` and returns the frame length in
// bytes, never counting the padding slot. 0: no usable header; negative: the
// reserved sample-rate index. Reads no byte at or beyond `available`.
int32_t DecodeFrameHeader(const uint8_t* data, uint32_t available, FrameHeader& header);

// The bitrate a decoded header states, in kbit/s; 0 for free format, the
// forbidden index and the reserved layer.
int32_t HeaderBitrateKbps(const FrameHeader& header);

// The stream's sample rate in Hz (MPEG 2.5 at its true, halved rate); 0 for
// the reserved index.
int32_t HeaderSampleRateHz(const FrameHeader& header);

// Measures a free-format frame length from the distance to the next header
// with the same first two bytes, confirmed by every further predicted frame
// start within `span` bytes. Returns 0 when no length is confirmed.
int32_t FindFreeFormatLength(const uint8_t* data, int32_t span);

}  // namespace corvane
