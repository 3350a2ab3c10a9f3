// What only the tests reach of core/fixed_rate/segment_cutter.h: the sync search and the cut that
// only says whether it worked. The program's own code includes core/fixed_rate/segment_cutter.h
// alone.
#pragma once

#include "core/fixed_rate/segment_cutter.h"

namespace corvane {

// Offset of the first pair 0xFF + odd byte among the first `count` bytes of
// `block`; 0 when there is none (so 0 also stands for a pair at offset 0).
int32_t FindFrameSync(const uint8_t* block, int32_t count);

// True when the target holds the stretch (and the tag, when one is given).
bool CutSegment(std::string sourcePath, std::string targetPath, int32_t startSeconds,
                int32_t endSeconds, const Id3v1Block* id3v1);

}  // namespace corvane
