// The frames of an MP3 file an encoder made, for tests that rewrite frames
// in place and judge the decoded result by where each frame's samples lie.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/mpeg/frame_probe.h"
#include "core/shape/global_gain.h"

using namespace corvane;

struct FrameSpot {
    size_t offset = 0;
    HeaderProbe header;
};

struct Mp3Frames {
    std::vector<FrameSpot> audio;  // every frame after the Xing/Info frame
    // Samples a gapless decoder drops before the first audio frame's first:
    // the LAME tag's delay and the decoder's own.
    int64_t skipped = 0;

    // The decoded sample (per channel) where audio frame `index` begins.
    int64_t FirstSample(size_t index) const;
};

// The frames from the file's first byte up to the first bytes that are not
// a frame (an ID3v1 tag, the end).
Mp3Frames ListFrames(const std::vector<uint8_t>& file);

// Moves the global gains of audio frames [from, to) by `steps`.
void ShiftFrames(std::vector<uint8_t>& file, const Mp3Frames& frames, size_t from, size_t to,
                 const GranuleSteps& steps);
