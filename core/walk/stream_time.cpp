/*
 * Converts between time, samples and byte offsets with pure functions that share no state.
 */
#include "core/walk/stream_time.h"

#include <cmath>

namespace corvane {

// Adding half the divisor rounds non-negative values to the nearest sample: 1 ms at 44100 Hz gives
// 44600 / 1000 = 44.
int64_t MillisecondsToSamples(int64_t ms, int32_t rate) { return (ms * rate + 500) / 1000; }

int64_t SamplesToMilliseconds(int64_t samples, int32_t rate)
{
    return (samples * 1000 + rate / 2) / rate;
}

int64_t FixedRateOffset(int32_t syncOffset, int32_t frameLength, int32_t seconds)
{
    const double frames = static_cast<double>(frameLength) * seconds;
    return syncOffset + static_cast<int64_t>(frames * FRAMES_PER_SECOND);
}

double FixedRateSeconds(int64_t bytes, int32_t frameLength)
{
    return static_cast<double>(bytes) / (frameLength * FRAMES_PER_SECOND);
}

double FixedRateDriftFrames(int64_t frames, int32_t sampleRate, int32_t samplesPerFrame)
{
    if (sampleRate <= 0 || samplesPerFrame <= 0)
        return 0;
    const double realRate = double(sampleRate) / samplesPerFrame;
    // Duration times the rate gap: 1000 frames at 48000 / 1152 last 24 s and drift 81.25 frames.
    return double(frames) / realRate * std::fabs(FRAMES_PER_SECOND - realRate);
}

}  // namespace corvane
