// Gains in whole global_gain steps: one step scales a granule's decoded
// samples by 2^(1/4), about 1.505 dB. Decibels, amplitudes and loudness
// targets to the nearest step, and the limit that keeps a peak from clipping.
#pragma once

#include <cstdint>
#include <optional>

namespace corvane {

// 20 * log10(2^(1/4)).
constexpr double STEP_DECIBELS = 1.5051499783199060;
// The most steps a gain can move the 8-bit field by, either way.
constexpr int32_t MAX_GAIN_STEPS = 255;
// Steps that take every global_gain to 0, which decodes as silence.
constexpr int32_t SILENT_STEPS = -MAX_GAIN_STEPS;

// The nearest whole step to `decibels`; none when it is not a finite number
// or lies beyond MAX_GAIN_STEPS either way.
std::optional<int32_t> StepsFromDecibels(double decibels);

// What `steps` apply, in dB.
double DecibelsOfSteps(int32_t steps);

// The nearest step to a linear amplitude (1 keeps the level); SILENT_STEPS
// for 0, below 0, or below the lowest step.
int32_t StepsFromAmplitude(double amplitude);

// The nearest step from a measured integrated loudness to a target, both in
// LUFS; none when either is not finite (a silent stretch has no loudness) or
// the gain lies beyond MAX_GAIN_STEPS.
std::optional<int32_t> StepsToLoudness(double measuredLufs, double targetLufs);

struct PeakLimit {
    int32_t steps = 0;
    bool lowered = false;  // the gain asked for would have clipped
};

// A gain of `steps` on a stretch whose sample peak is `peak` (1 is full
// scale): a positive gain that would lift the peak above full scale is
// lowered to the largest step that does not, and never below 0; other gains
// stay as they are.
PeakLimit LimitStepsToPeak(int32_t steps, double peak);

}  // namespace corvane
