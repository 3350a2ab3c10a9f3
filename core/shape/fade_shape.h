// The shape a cut's sound takes, granule by granule: a fade-in and a fade-out,
// each linear in amplitude and a whole number of granules long, over a gain
// for the whole stretch. Each granule gets the steps of the amplitude at its
// centre, to the nearest step; silence where that amplitude is 0.
#pragma once

#include <cstdint>

namespace corvane {

// Samples of one granule, in every MPEG version.
constexpr int32_t GRANULE_SAMPLES = 576;

// What the shape is asked to be, and where the stretch lies on the granules.
struct ShapeRequest {
    int32_t sampleRate = 0;
    int64_t stretchSamples = 0;  // the samples a player plays, > 0
    // Samples of the first granule that come before the stretch's first: 0...575.
    int32_t leadSamples = 0;
    double fadeInSeconds = 0.0;
    double fadeOutSeconds = 0.0;
    int32_t gainSteps = 0;  // within MAX_GAIN_STEPS either way (gain_steps.h)
};

enum class ShapeError {
    None,
    BadStretch,     // no sample rate, no samples, or a lead outside one granule
    BadFade,        // a fade length that is negative or not a number
    FadeInTooLong,  // longer than the stretch
    FadeOutTooLong,
    BadGain,  // beyond what the global_gain field can move
};

class FadeShape {
public:
    // Granules the stretch touches, from the one that holds its first sample.
    int64_t granules() const { return m_granules; }
    int64_t fadeInGranules() const { return m_fadeInSamples / GRANULE_SAMPLES; }
    int64_t fadeOutGranules() const { return m_fadeOutSamples / GRANULE_SAMPLES; }
    // The fade lengths applied, to the granule.
    double fadeInSeconds() const { return double(m_fadeInSamples) / m_sampleRate; }
    double fadeOutSeconds() const { return double(m_fadeOutSamples) / m_sampleRate; }
    int32_t gainSteps() const { return m_gainSteps; }

    // The steps of granule `granule` (0 holds the stretch's first sample):
    // SILENT_STEPS or more, MAX_GAIN_STEPS at most. Granules before the first
    // (the frames that prime a decoder) take the first's steps, and granules
    // after the last take the last's.
    int32_t StepsAt(int64_t granule) const;

    // Granules [steadyBegin, steadyEnd) take gainSteps() unfaded; empty when
    // the fades meet.
    int64_t steadyBegin() const;
    int64_t steadyEnd() const;

    // No granule changes: no fade and no gain.
    bool plain() const { return m_fadeInSamples == 0 && m_fadeOutSamples == 0 && m_gainSteps == 0; }

private:
    friend ShapeError MakeFadeShape(const ShapeRequest& request, FadeShape& shape);

    double Amplitude(int64_t granule) const;

    int32_t m_sampleRate = 1;
    int64_t m_stretchSamples = 0;
    int32_t m_leadSamples = 0;
    int64_t m_granules = 0;
    int64_t m_fadeInSamples = 0;
    int64_t m_fadeOutSamples = 0;
    int32_t m_gainSteps = 0;
};

// Fills `shape` from `request`: each fade length rounded to the nearest whole
// granule. A fade may be as long as the stretch; fades that overlap each
// scale what the other leaves. `shape` is left as it was on an error.
ShapeError MakeFadeShape(const ShapeRequest& request, FadeShape& shape);

}  // namespace corvane
