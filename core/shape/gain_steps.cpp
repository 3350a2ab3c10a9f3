/*
 * Turns decibels, linear amplitudes and loudness differences into whole steps by rounding to the
 * nearest. Loudness goes through the decibel conversion and shares its range check, while the peak
 * limit turns steps back into an amplitude factor.
 */
#include "core/shape/gain_steps.h"

#include <cmath>

namespace corvane {

namespace {

// Steps per doubling of the amplitude.
constexpr double STEPS_PER_OCTAVE = 4.0;

double AmplitudeOfSteps(int32_t steps) { return std::exp2(steps / STEPS_PER_OCTAVE); }

}  // namespace

std::optional<int32_t> StepsFromDecibels(double decibels)
{
    if (!std::isfinite(decibels))
        return std::nullopt;
    const double steps = std::round(decibels / STEP_DECIBELS);
    // Checked after rounding and before the cast, so the double always fits the integer.
    if (std::fabs(steps) > MAX_GAIN_STEPS)
        return std::nullopt;
    return static_cast<int32_t>(steps);
}

double DecibelsOfSteps(int32_t steps) { return steps * STEP_DECIBELS; }

int32_t StepsFromAmplitude(double amplitude)
{
    // The negated comparison also sends NaN to silence, which log2 must not see.
    if (!(amplitude > 0.0))
        return SILENT_STEPS;
    const double steps = std::round(STEPS_PER_OCTAVE * std::log2(amplitude));
    if (steps <= SILENT_STEPS)
        return SILENT_STEPS;
    return static_cast<int32_t>(std::fmin(steps, MAX_GAIN_STEPS));
}

std::optional<int32_t> StepsToLoudness(double measuredLufs, double targetLufs)
{
    if (!std::isfinite(measuredLufs) || !std::isfinite(targetLufs))
        return std::nullopt;
    // From -20 to -14 LUFS is +6 dB, 3.99 steps, so 4.
    return StepsFromDecibels(targetLufs - measuredLufs);
}

PeakLimit LimitStepsToPeak(int32_t steps, double peak)
{
    PeakLimit limit;
    limit.steps = steps;
    if (steps <= 0 || !(peak > 0.0))
        return limit;
    // Counting down from the request is exact at the boundary, where a
    // rounded logarithm could land one step either side.
    while (limit.steps > 0 && peak * AmplitudeOfSteps(limit.steps) > 1.0) {
        // With peak 0.8 and 3 steps, the products 1.35 and 1.13 are too high and 0.95 stops at 1
        // step.
        --limit.steps;
        limit.lowered = true;
    }
    return limit;
}

}  // namespace corvane
