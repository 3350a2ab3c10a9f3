// What only the tests reach of core/mpeg/frame_header.h: the free-format search's steps.
// The program's own code includes core/mpeg/frame_header.h alone.
#pragma once

#include "core/mpeg/frame_header.h"

namespace corvane {

// First position p, start <= p < limit, whose first two bytes equal those of
// data[0..1]; 0 when there is none.
int32_t FindHeaderMatch(int32_t start, int32_t limit, const uint8_t* data);

// Walks the frame starts that `trialLength` predicts up to `limit`: the count
// of confirmed starts, or minus that count at the first start that fails.
int32_t CountMatchingFrames(const uint8_t* data, int32_t limit, int32_t trialLength, int32_t slot);

// 1 when the first two bytes at a and b are equal, else 0.
int32_t HeaderPrefixEquals(const uint8_t* a, const uint8_t* b);

}  // namespace corvane
