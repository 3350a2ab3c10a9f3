// How long a source plays: its frames walked once, counted as a gapless
// player counts them. What a cut's stretch and a split's plan are measured
// against.
#pragma once

#include <cstdint>
#include <string>

#include "core/cut_result.h"

namespace corvane {

struct SourceLength {
    // Ok, SourceUnreadable or ReadFailed (systemError says why), or NoAudioFrames.
    CutResult result = CutResult::Ok;
    int systemError = 0;
    int64_t samples = 0;  // per channel
    int32_t sampleRate = 0;
    int32_t samplesPerFrame = 0;  // of the first frame's kind
};

SourceLength MeasureSourceLength(const std::string& path);

// The same reckoned from the frame count a Layer III source's Xing/Info frame
// states, from its head alone: false (and `length` untouched) when it states
// none or the head cannot be read. The count may be wrong (a file cut short,
// a careless tagger): a walk of the frames must confirm it.
bool StatedSourceLength(const std::string& path, SourceLength& length);

}  // namespace corvane
