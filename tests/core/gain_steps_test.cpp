// Gains to whole global_gain steps: decibels, amplitudes, loudness targets
// and the limit that keeps a peak from clipping.
#include "core/shape/gain_steps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

using namespace corvane;

namespace {

constexpr double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();
constexpr double INFINITE = std::numeric_limits<double>::infinity();

TEST(GainSteps, DecibelsRoundToTheNearestStepTheFieldCanHold)
{
    struct Case {
        double decibels;
        std::optional<int32_t> steps;
    };
    const Case cases[] = {
        {0.0, 0},
        {1.5, 1},
        {-1.5, -1},
        {0.75, 0},
        {0.76, 1},
        {-3.0, -2},
        {6.0, 4},
        {-6.0, -4},
        {10.0, 7},
        {-10.0, -7},
        {383.8, 255},
        {-383.8, -255},
        {384.6, std::nullopt},
        {-384.6, std::nullopt},
        {NOT_A_NUMBER, std::nullopt},
        {INFINITE, std::nullopt},
        {-INFINITE, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<int32_t> steps = StepsFromDecibels(c.decibels);
        EXPECT_EQ(steps, c.steps) << c.decibels << " dB";
        // What is reported as applied lies within half a step of what was asked.
        if (steps) {
            EXPECT_LE(std::fabs(DecibelsOfSteps(*steps) - c.decibels), STEP_DECIBELS / 2)
                << c.decibels << " dB";
        }
    }
    EXPECT_NEAR(DecibelsOfSteps(4), 20 * std::log10(2.0), 1e-9);
    EXPECT_NEAR(DecibelsOfSteps(-2), -10 * std::log10(2.0), 1e-9);
}

TEST(GainSteps, AmplitudesRoundToTheNearestStepAndNothingToSilence)
{
    struct Case {
        double amplitude;
        int32_t steps;
    };
    const Case cases[] = {
        {1.0, 0},
        {2.0, 4},
        {0.5, -4},
        {std::sqrt(0.5), -2},
        {0.1, -13},                     // 4 * log2(0.1) = -13.29
        {0.3, -7},                      // -6.95
        {std::exp2(-254 / 4.0), -254},  // the quietest step short of silence
        {1e-30, SILENT_STEPS},          // -398.6: beyond the field
        {0.0, SILENT_STEPS},
        {-0.5, SILENT_STEPS},
        {NOT_A_NUMBER, SILENT_STEPS},
        {1e30, MAX_GAIN_STEPS},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StepsFromAmplitude(c.amplitude), c.steps) << c.amplitude;
}

TEST(GainSteps, LoudnessTargetsGiveTheNearestStepFromTheMeasure)
{
    struct Case {
        double measured;
        double target;
        std::optional<int32_t> steps;
    };
    const Case cases[] = {
        {-20.0, -14.0, 4},
        {-20.0, -23.0, -2},
        {-14.0, -14.0, 0},
        {-30.5, -16.0, 10},                // 14.5 dB: 9.63 steps
        {-INFINITE, -14.0, std::nullopt},  // a silent stretch has no loudness
        {-20.0, NOT_A_NUMBER, std::nullopt},
        {-400.0, 0.0, std::nullopt},  // beyond the field
    };
    for (const Case& c : cases)
        EXPECT_EQ(StepsToLoudness(c.measured, c.target), c.steps)
            << c.measured << " LUFS to " << c.target;
}

TEST(GainSteps, APositiveGainIsLoweredUntilThePeakFitsFullScale)
{
    struct Case {
        int32_t steps;
        double peak;
        int32_t limited;
        bool lowered;
    };
    const Case cases[] = {
        // Exactly full scale, then one step past it.
        {8, 0.25, 8, false},
        {9, 0.25, 8, true},
        // 0.6 * 2^(3/4) = 1.009.
        {4, 0.6, 2, true},
        {2, 0.6, 2, false},
        // Clipping already: no gain, and never a cut in level.
        {5, 1.2, 0, true},
        {0, 1.5, 0, false},
        // Lowering the level never clips; silence has no peak.
        {-3, 2.0, -3, false},
        {5, 0.0, 5, false},
        {255, 1e-30, 255, false},
    };
    for (const Case& c : cases) {
        const PeakLimit limit = LimitStepsToPeak(c.steps, c.peak);
        EXPECT_EQ(limit.steps, c.limited) << c.steps << " steps on a peak of " << c.peak;
        EXPECT_EQ(limit.lowered, c.lowered) << c.steps << " steps on a peak of " << c.peak;
    }
}

}  // namespace
