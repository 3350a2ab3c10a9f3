#include "decode/stretch_loudness.h"

#include <ebur128.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "core/gain_steps.h"

namespace {

// Sample frames decoded and measured at a time.
constexpr size_t BLOCK_FRAMES = 16384;

struct MeterDeleter {
    void operator()(ebur128_state* state) const { ebur128_destroy(&state); }
};
using Meter = std::unique_ptr<ebur128_state, MeterDeleter>;

}  // namespace

StretchLoudness MeasureStretchLoudness(const std::string& path, const SampleSpan& span)
{
    StretchLoudness loudness;
    StretchDecoder<float> decoder(path, span);
    loudness.format = decoder.format();
    if (!decoder.ok()) {
        loudness.error = decoder.error();
        return loudness;
    }
    const auto channels = static_cast<unsigned>(loudness.format.channels);
    Meter meter(ebur128_init(channels, static_cast<unsigned long>(loudness.format.sampleRate),
                             EBUR128_MODE_I | EBUR128_MODE_SAMPLE_PEAK));
    if (!meter) {
        loudness.error = "the loudness meter cannot start";
        return loudness;
    }
    std::vector<float> block(BLOCK_FRAMES * channels);
    for (;;) {
        const size_t given = decoder.Read(block.data(), BLOCK_FRAMES);
        if (given > 0 &&
            ebur128_add_frames_float(meter.get(), block.data(), given) != EBUR128_SUCCESS) {
            loudness.error = "the loudness meter failed";
            return loudness;
        }
        loudness.samples += static_cast<int64_t>(given);
        if (given < BLOCK_FRAMES)
            break;
    }
    if (!decoder.ok()) {
        loudness.error = decoder.error();
        return loudness;
    }
    ebur128_loudness_global(meter.get(), &loudness.integratedLufs);
    for (unsigned channel = 0; channel < channels; ++channel) {
        double peak = 0.0;
        ebur128_sample_peak(meter.get(), channel, &peak);
        loudness.samplePeak = std::max(loudness.samplePeak, peak);
    }
    return loudness;
}

LoudnessGain GainToLoudness(const StretchLoudness& measured, double targetLufs, bool allowClip)
{
    LoudnessGain gain;
    const std::optional<int32_t> steps = StepsToLoudness(measured.integratedLufs, targetLufs);
    if (!steps)
        return gain;
    gain.possible = true;
    gain.steps = *steps;
    if (!allowClip) {
        const PeakLimit limit = LimitStepsToPeak(*steps, measured.samplePeak);
        gain.steps = limit.steps;
        gain.lowered = limit.lowered;
    }
    return gain;
}
