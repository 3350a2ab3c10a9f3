#include "core/shape/fade_shape.h"

#include <algorithm>
#include <cmath>

#include "core/shape/gain_steps.h"

namespace corvane {

namespace {

// A fade of `seconds`, in samples rounded to the nearest whole granule; -1
// for a length that is not a number or negative, -2 for one longer than the
// stretch (half a sample of slack for the rounding of times to samples).
int64_t FadeSamples(double seconds, int32_t rate, int64_t stretchSamples)
{
    if (!std::isfinite(seconds) || seconds < 0.0)
        return -1;
    const double samples = seconds * rate;
    if (samples > static_cast<double>(stretchSamples) + 0.5)
        return -2;
    return std::llround(samples / GRANULE_SAMPLES) * GRANULE_SAMPLES;
}

// Integer division rounding toward minus infinity.
int64_t FloorDivide(int64_t value, int64_t divisor)
{
    const int64_t quotient = value / divisor;
    return quotient * divisor > value ? quotient - 1 : quotient;
}

}  // namespace

ShapeError MakeFadeShape(const ShapeRequest& request, FadeShape& shape)
{
    if (request.sampleRate <= 0 || request.stretchSamples <= 0 || request.leadSamples < 0 ||
        request.leadSamples >= GRANULE_SAMPLES)
        return ShapeError::BadStretch;
    const int64_t fadeIn =
        FadeSamples(request.fadeInSeconds, request.sampleRate, request.stretchSamples);
    const int64_t fadeOut =
        FadeSamples(request.fadeOutSeconds, request.sampleRate, request.stretchSamples);
    if (fadeIn == -1 || fadeOut == -1)
        return ShapeError::BadFade;
    if (fadeIn == -2)
        return ShapeError::FadeInTooLong;
    if (fadeOut == -2)
        return ShapeError::FadeOutTooLong;
    if (request.gainSteps < -MAX_GAIN_STEPS || request.gainSteps > MAX_GAIN_STEPS)
        return ShapeError::BadGain;

    shape.m_sampleRate = request.sampleRate;
    shape.m_stretchSamples = request.stretchSamples;
    shape.m_leadSamples = request.leadSamples;
    shape.m_granules =
        (request.leadSamples + request.stretchSamples + GRANULE_SAMPLES - 1) / GRANULE_SAMPLES;
    shape.m_fadeInSamples = fadeIn;
    shape.m_fadeOutSamples = fadeOut;
    shape.m_gainSteps = request.gainSteps;
    return ShapeError::None;
}

// Samples count from the stretch's first; a granule's centre lies half a
// granule after its start, and each fade rises from 0 at the stretch's edge.
double FadeShape::Amplitude(int64_t granule) const
{
    const double centre =
        static_cast<double>(granule * GRANULE_SAMPLES + GRANULE_SAMPLES / 2 - m_leadSamples);
    double amplitude = 1.0;
    if (m_fadeInSamples > 0)
        amplitude *= std::clamp(centre / m_fadeInSamples, 0.0, 1.0);
    if (m_fadeOutSamples > 0)
        amplitude *= std::clamp((m_stretchSamples - centre) / m_fadeOutSamples, 0.0, 1.0);
    return amplitude;
}

int32_t FadeShape::StepsAt(int64_t granule) const
{
    const double amplitude = Amplitude(std::clamp<int64_t>(granule, 0, m_granules - 1));
    if (amplitude >= 1.0)
        return m_gainSteps;
    const int32_t fade = StepsFromAmplitude(amplitude);
    if (fade == SILENT_STEPS)
        return SILENT_STEPS;
    return std::clamp(fade + m_gainSteps, SILENT_STEPS, MAX_GAIN_STEPS);
}

// The first granule whose centre lies a whole fade-in from the start.
int64_t FadeShape::steadyBegin() const
{
    if (m_fadeInSamples == 0)
        return 0;
    const int64_t from = m_fadeInSamples - GRANULE_SAMPLES / 2 + m_leadSamples;
    return std::clamp<int64_t>(-FloorDivide(-from, GRANULE_SAMPLES), 0, m_granules);
}

// One past the last granule whose centre lies a whole fade-out before the end.
int64_t FadeShape::steadyEnd() const
{
    if (m_fadeOutSamples == 0)
        return m_granules;
    const int64_t upTo = m_stretchSamples - m_fadeOutSamples - GRANULE_SAMPLES / 2 + m_leadSamples;
    const int64_t end = std::clamp<int64_t>(FloorDivide(upTo, GRANULE_SAMPLES) + 1, 0, m_granules);
    return std::max(end, steadyBegin());
}

}  // namespace corvane
