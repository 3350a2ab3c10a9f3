/*
 * Typed text is first parsed and held to its own range, value by value; the assembled job is then
 * checked for settings that clash or outlast its stretch, stopping at the first problem.
 */
#include "job/shape_values.h"

#include <cmath>
#include <cstdlib>

namespace corvane {

bool ParseDecimal(const std::string& text, double& value)
{
    // This filter comes first because strtod alone would also take leading blanks, exponents, hex
    // and "inf".
    if (text.empty() || text.size() > 16 ||
        text.find_first_not_of("+-.0123456789") != std::string::npos)
        return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    // Refuses text read only in part: "1-2" stops after the 1, with `value` already overwritten.
    return end == text.c_str() + text.size() && std::isfinite(value);
}

ShapeProblem ParseShapeValue(ShapeValue which, const std::string& text, double& value)
{
    if (!ParseDecimal(text, value))
        return ShapeProblem::NotANumber;
    switch (which) {
    case ShapeValue::FadeIn:
    case ShapeValue::FadeOut:
        return value < 0 ? ShapeProblem::NegativeFade : ShapeProblem::None;
    case ShapeValue::Gain:
        return std::fabs(value) > MAX_GAIN_DB ? ShapeProblem::GainBeyondField : ShapeProblem::None;
    case ShapeValue::Loudness:
        return value > 0 || value < LOUDNESS_FLOOR_LUFS ? ShapeProblem::LoudnessOutOfRange
                                                        : ShapeProblem::None;
    }
    return ShapeProblem::None;
}

ShapeProblem CheckJobShaping(const CutJob& job)
{
    if (job.gainDb && job.loudnessLufs)
        return ShapeProblem::GainAndLoudness;
    if (job.allowClip && !job.gainDb && !job.loudnessLufs)
        return ShapeProblem::ClipWithoutVolume;
    // 1500 ms gives 1.5, and each fade is compared with it separately; one of exactly 1.5 fits.
    const double seconds = double(job.endMs - job.startMs) / 1000.0;
    if (job.fadeInSeconds > seconds)
        return ShapeProblem::FadeInLongerThanCut;
    if (job.fadeOutSeconds > seconds)
        return ShapeProblem::FadeOutLongerThanCut;
    return ShapeProblem::None;
}

}  // namespace corvane
