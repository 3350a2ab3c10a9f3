// The check after writing: whether a written cut decodes to the stretch of
// the source that was asked for. libmpg123 decodes the cut whole and the
// source's stretch side by side, block by block, and the two are compared
// sample by sample (within the decoder's rounding), or by their count alone
// where the cut's sound was reshaped or cut to whole frames.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "decode/pcm_stretch.h"

namespace corvane {

// What the check found.
struct CutCheck {
    bool ok = false;
    int64_t expected = 0;          // samples of the stretch asked for
    int64_t decoded = 0;           // samples the cut decodes to
    int64_t firstDifference = -1;  // the first sample beyond the rounding; -1 for none
    DecodeFailure failure = DecodeFailure::None;  // a file the decoder could not read
    std::string error;                            // the decoder's words about it
    bool cancelled = false;                       // stopped because `cancel` turned true
};

// Compares `cut` with samples [startSample, endSample) of `source` (paths in
// UTF-8); with `compareSamples` false, the count alone.
// Stops between two blocks once `cancel`, when given, turns true.
CutCheck CheckCut(const std::string& source, const std::string& cut, int64_t startSample,
                  int64_t endSample, bool compareSamples,
                  const std::atomic<bool>* cancel = nullptr);

}  // namespace corvane
