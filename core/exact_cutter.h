// The exact cutting engine: cuts a stretch given in milliseconds, by the
// frames' real durations, into a new file. Layer III is cut to the sample,
// click-free, and gets a fresh Xing/Info frame whose LAME fields tell a
// gapless decoder which samples to play; Layers I and II are cut to whole
// frames. Closes the file with the same optional ID3v1 tag as the
// fixed-rate cutter.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/cut_result.h"
#include "files/id3v1_block.h"

// Frames ahead of the first wanted one that rebuild the decoder's state
// (overlap and synthesis history): one of MPEG-1's two granules, two of
// MPEG-2's and 2.5's single ones.
constexpr int32_t PRIMING_FRAMES_MPEG1 = 1;
constexpr int32_t PRIMING_FRAMES_MPEG2 = 2;

// Cuts [startMs, endMs) of the source's audio into the target. `id3v1` may
// be null: then no tag is appended. `id3v2`, when given, is written first,
// ahead of the Xing/Info frame (an ID3v2 tag's bytes; the frame's counts
// leave it out). The target is written atomically, and a target that is the source
// itself is refused, as by CutSegmentWithReason.
CutReport CutExact(const std::string& sourcePath, const std::string& targetPath,
                        int64_t startMs, int64_t endMs, const Id3v1Block* id3v1,
                        const std::vector<uint8_t>* id3v2 = nullptr);

// Milliseconds to samples at `rate`, to the nearest sample, and back.
int64_t MillisecondsToSamples(int64_t ms, int32_t rate);
int64_t SamplesToMilliseconds(int64_t samples, int32_t rate);
