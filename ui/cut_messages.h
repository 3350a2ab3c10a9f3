// The words the window adds to its messages: why a cut failed, what the
// fixed-rate cut would get wrong on a source, the stretch an exact cut made,
// and why a waveform cannot be drawn. UTF-8 texts from res/ui_texts.h.
#pragma once

#include <cstdint>

#include <wx/string.h>

#include "core/cut_result.h"
#include "decode/pcm_stretch.h"
#include "ui/source_facts.h"

// The status line's hint on a source the fixed-rate cut gets wrong; empty
// when it gets it right.
wxString FixedRateHint(const SourceFacts& facts);

// "h:mm:ss.mmm" of `ms` milliseconds.
wxString ClockWithMilliseconds(int64_t ms);

// The stretch an exact cut made and its length, e.g.
// "0:01:05.250 – 0:01:35.000（30.0 秒）".
wxString ExactCutRange(const CutReport& report);

// The whole text of the split command's message after a cut: the stretch
// cut follows when the report measured it (an exact cut), and the samples
// checked when the cut was checked after writing; after a failed check, how
// the file differs.
wxString CutDoneText(const CutReport& report);
wxString CutFailedText(const CutReport& report, const wxString& hint);

// Why the strip shows no waveform, or only part of one: what the decoder met.
wxString WaveProblemText(DecodeFailure failure);
