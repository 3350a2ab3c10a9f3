// The words the window adds to its messages: why a cut failed, what the
// fixed-rate cut would get wrong on a source, the stretch an exact cut made,
// and why a waveform cannot be drawn. UTF-8 texts from res/ui_texts.h.
#pragma once

#include <cstdint>

#include <wx/string.h>

#include "core/cut_result.h"
#include "decode/pcm_stretch.h"
#include "job/join_job.h"
#include "job/source_facts.h"

namespace corvane {

// The status line's hint on a source the fixed-rate cut gets wrong; empty
// when it gets it right.
wxString FixedRateHint(const SourceFacts& facts);

// "h:mm:ss.mmm" of `ms` milliseconds.
wxString ClockWithMilliseconds(int64_t ms);

// The stretch an exact cut made and its length, e.g.
// "0:01:05.250 – 0:01:35.000（30.0 秒）".
wxString ExactCutRange(const CutReport& report);

// How a shaped cut's sound was shaped, as applied (fades to the granule,
// the gain in its 1.5 dB steps and whether the clip limit lowered it), e.g.
// "淡入 2.0 秒、淡出 3.0 秒、音量 −3.0 dB"; empty for a cut not shaped. The
// volume is named when it changed, or when `volumeAsked` even at 0 dB.
wxString ShapeDoneText(const CutReport& report, bool volumeAsked);

// The whole text of the split command's message after a cut: the stretch
// cut follows when the report measured it (an exact cut), then how it was
// shaped, and the samples checked when the cut was checked after writing;
// after a failed check, how the file differs. A failure's text is "分割失败！",
// why, then the system's reason when it gave one, and `hint` when given.
wxString CutDoneText(const CutReport& report, bool volumeAsked = false);
wxString CutFailedText(const CutReport& report, const wxString& hint);
// The same for a fixed-rate cut of a source the look found to be `facts`,
// with the hint on it; when a leading tag hides the audio from the cut, the
// reason says what the cut found in its reach, not that there is no audio.
wxString FixedRateFailedText(const CutReport& report, const SourceFacts& facts);

// The message after a join or a removal written as `name`: its length, its
// seams and frames, and how far the farthest seam lies from where it was
// asked when one does; or, failed, "写入失败！", why, the file it is about,
// the system's reason and the job's own words on it.
wxString JoinDoneText(const JoinReport& report, const wxString& name);
wxString JoinFailedText(const JoinReport& report);

// Why the strip shows no waveform, or only part of one: what the decoder met.
wxString WaveProblemText(DecodeFailure failure);

}  // namespace corvane
