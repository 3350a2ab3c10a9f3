/*
 * Maps the byte where a fixed-rate cut falls back to audio time through the walked frame offsets,
 * and picks out notable misses.
 */
#include "job/fixed_landing.h"

#include <algorithm>
#include <cstdlib>

#include "core/walk/stream_time.h"

namespace corvane {

std::optional<int64_t> FixedRateLandingMs(const SourceFacts& facts, int32_t seconds)
{
    if (!facts.frameOffsets || facts.fixedRateFrameLength <= 0 || facts.sampleRate <= 0)
        return std::nullopt;
    const std::vector<int64_t>& offsets = *facts.frameOffsets;
    const int64_t byte = FixedRateOffset(facts.fixedRateSync, facts.fixedRateFrameLength, seconds);
    // The cut copies from the first sync at that byte; decoders play from the
    // first whole frame in what it copied.
    const auto frame = std::lower_bound(offsets.begin(), offsets.end(), byte) - offsets.begin();
    // Frame 100 of 1152 samples, 1105 skipped, gives sample 114095, about 2587 ms at 44100 Hz;
    // frame 0 gives -1105, raised to 0.
    const int64_t sample = frame * int64_t{facts.samplesPerFrame} - facts.skippedSamples;
    return SamplesToMilliseconds(std::max<int64_t>(0, sample), facts.sampleRate);
}

std::optional<int64_t> FixedRateMissMs(const SourceFacts& facts, int32_t seconds)
{
    const std::optional<int64_t> landing = FixedRateLandingMs(facts, seconds);
    if (!landing)
        return std::nullopt;
    const int64_t frameMs = SamplesToMilliseconds(facts.samplesPerFrame, facts.sampleRate);
    // With frames of about 26 ms, 10 seconds landing at 10020 gives none; at 10040, 10040 is
    // returned.
    return std::llabs(*landing - int64_t{seconds} * 1000) > frameMs ? landing : std::nullopt;
}

}  // namespace corvane
