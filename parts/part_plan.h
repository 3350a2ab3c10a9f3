// Where the parts of one source begin and end, to the sample, from the way a
// user names them: split points, a number of equal parts, a length for each,
// or a cue sheet's tracks. Pure arithmetic; nothing here reads a file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "parts/cue_sheet.h"

namespace corvane {

enum class PartsBy { SplitPoints, EqualParts, Every, Cue, Silence };

struct PartRequest {
    PartsBy by = PartsBy::SplitPoints;
    std::vector<int64_t> pointsMs;       // SplitPoints: where each part after the first begins
    int32_t count = 0;                   // EqualParts
    int64_t everyMs = 0;                 // Every: each part's length; the last may be shorter
    CueSheet cue;                        // Cue
    std::vector<int64_t> pointsSamples;  // Silence: the middles of the pauses found
};

// The audio a plan lays its parts over.
struct PlanAudio {
    int64_t samples = 0;  // what a gapless player plays
    int32_t rate = 0;
    // One frame's samples (1152 for MPEG-1 Layer III and Layer II, 576 for
    // MPEG-2 and 2.5 Layer III): the shortest part a split may make. Less
    // is a rounding remainder or a slip in the times, not a part to keep.
    int32_t frameSamples = 1;
};

struct PlannedPart {
    int32_t number = 0;  // from 1
    int64_t startSample = 0;
    int64_t endSample = 0;  // exclusive
    std::string title;      // from a cue sheet, else empty
    std::string performer;
};

// The parts of `audio`, laid end to end from the first part's start to the
// audio's end. False, with a sentence naming the value at fault in `error`,
// when points do not rise, a point lies at or past the audio's end, or a part
// would be empty or shorter than one frame. A last part of --every shorter
// than a frame joins the part before it, and `note` says so; else `note` is
// left empty.
bool PlanParts(const PartRequest& request, const PlanAudio& audio, std::vector<PlannedPart>& parts,
               std::string& error, std::string& note);

// A cue sheet time (1/75 s) as a sample at `rate`, to the nearest sample.
int64_t CueFramesToSamples(int64_t frames, int32_t rate);

}  // namespace corvane
