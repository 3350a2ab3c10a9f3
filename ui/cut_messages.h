// The words the window adds to its messages: why a cut failed, what the
// fixed-rate cut would get wrong on a source, and the stretch an exact cut
// made. UTF-8 texts from res/ui_texts.h.
#pragma once

#include <cstdint>

#include <wx/string.h>

#include "core/cut_result.h"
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
// cut follows when the report measured it (an exact cut).
wxString CutDoneText(const CutReport& report);
wxString CutFailedText(CutResult result, int systemError, const wxString& hint);
