// The shaping a user types, judged the same way for corvane-cut's options
// and the window's fields: a number, within what each value may be, and
// fades that fit the stretch. Each front end words the problem in its own
// language.
#pragma once

#include <string>

#include "job/cut_job.h"

namespace corvane {

enum class ShapeValue { FadeIn, FadeOut, Gain, Loudness };

enum class ShapeProblem {
    None,
    NotANumber,
    NegativeFade,         // a fade lasts 0 seconds or more
    GainBeyondField,      // beyond MAX_GAIN_DB either way
    LoudnessOutOfRange,   // a target outside [LOUDNESS_FLOOR_LUFS, 0]
    GainAndLoudness,      // both set the volume
    ClipWithoutVolume,    // clipping allowed, and nothing that could clip
    FadeInLongerThanCut,  // longer than the stretch asked for
    FadeOutLongerThanCut,
};

// global_gain moves by 255 steps of 1.5 dB at most either way.
constexpr double MAX_GAIN_DB = 382.5;
// The quietest loudness target taken: EBU R128's absolute gate.
constexpr double LOUDNESS_FLOOR_LUFS = -70;

// A plain decimal as typed ("2", "-3.5", "+1.", ".5"); false for anything
// else, blanks and exponents included.
bool ParseDecimal(const std::string& text, double& value);

// `text` as the value `which` takes it.
ShapeProblem ParseShapeValue(ShapeValue which, const std::string& text, double& value);

// The job's shaping as a whole, against its stretch (startMs to endMs).
ShapeProblem CheckJobShaping(const CutJob& job);

}  // namespace corvane
