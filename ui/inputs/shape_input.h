// The shaping row of exact mode read into a cut job: fade-in and fade-out
// seconds, a volume in dB, or a loudness target in its place. Empty or zero
// asks for nothing; a value the cut cannot take gets a prompt in the
// window's words, judged as corvane-cut judges its options (job/shape_values.h).
#pragma once

#include <cstdint>

#include <wx/string.h>

#include "job/cut_job.h"

namespace corvane {

// The row as its fields hold it.
struct ShapeTexts {
    wxString fadeIn;
    wxString fadeOut;
    wxString gain;
    bool loudness = false;  // the loudness target sets the volume, not the gain field
    wxString loudnessTarget;
};

// Puts what the row asks for into `job`, whose times must be set (a fade
// must fit the stretch); the prompt for a value the cut cannot take, else
// empty, the job then untouched.
wxString ReadShaping(const ShapeTexts& texts, CutJob& job);

// The fades the row asks for, in milliseconds, for the strip's ramps: 0 for
// a field that asks for none or cannot be read.
struct FadeLengths {
    int64_t inMs = 0;
    int64_t outMs = 0;
};
FadeLengths ReadFades(const ShapeTexts& texts);

}  // namespace corvane
