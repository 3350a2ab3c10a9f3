// The EBU R128 integrated loudness and the sample peak of a stretch of an MP3
// file, measured with libebur128 while libmpg123 decodes it; and the gain, in
// global_gain steps, that brings the stretch to a loudness target.
#pragma once

#include <atomic>
#include <cmath>
#include <cstdint>
#include <string>

#include "decode/pcm_stretch.h"

namespace corvane {

struct StretchLoudness {
    PcmFormat format;
    int64_t samples = 0;  // per channel, as decoded
    // -infinity when the stretch is silent or shorter than one 400 ms block.
    double integratedLufs = -HUGE_VAL;
    double samplePeak = 0.0;  // the largest magnitude of any sample; full scale is 1
    std::string error;        // empty when measured
    bool cancelled = false;   // stopped because `cancel` turned true
};

// Stops between two blocks once `cancel`, when given, turns true.
StretchLoudness MeasureStretchLoudness(const std::string& path, const SampleSpan& span,
                                       const std::atomic<bool>* cancel = nullptr);

struct LoudnessGain {
    bool possible = false;  // the stretch has a loudness, and the gain fits the field
    int32_t steps = 0;
    bool lowered = false;  // lowered to keep the peak at or below full scale
};

// The nearest step from the measured loudness to `targetLufs`; unless
// `allowClip`, a gain that would lift the peak above full scale is lowered.
LoudnessGain GainToLoudness(const StretchLoudness& measured, double targetLufs, bool allowClip);

}  // namespace corvane
