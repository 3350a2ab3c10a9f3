// One cut, as both front ends ask for it: CutJob says everything about it,
// RunCutJob makes the tags, chooses the engine and cuts, and the CutReport
// says what it did. corvane-cut and the window only collect the job and
// show the report; options a cut gains belong here.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

#include "core/cut_result.h"
#include "tags/rich_tags.h"

namespace corvane {

enum class CutEngine {
    FixedRate,  // whole seconds at an assumed frame rate, byte for byte
    Exact,      // by the frames' real durations, to the sample for Layer III
};

struct CutJob {
    // File system names, as the engines open them (UTF-8 on Windows).
    std::string source;
    std::string target;
    CutEngine engine = CutEngine::Exact;
    // The stretch in milliseconds; the fixed-rate engine takes whole seconds
    // and drops what lies past them.
    int64_t startMs = 0;
    int64_t endMs = 0;
    // An exact cut's stretch to the sample, from time 0, when `endSample` is
    // set: it takes the place of the milliseconds (a part of many).
    int64_t startSample = 0;
    int64_t endSample = 0;
    // False: the cut gets no tag at all.
    bool tagged = true;
    // The four texts, UTF-8: GBK in the ID3v1 tag, UTF-16 in an exact cut's
    // ID3v2 tag.
    TagTexts texts;
    // An exact cut's tags keep what describes the work from the source's:
    // year and genre in the ID3v1 tag; cover art, dates, genre, track, disc,
    // composer and album artist in the ID3v2 tag. The fixed-rate cut keeps
    // none of them.
    bool keepSourceTags = true;
    // An exact cut's ID3v2 track ("3/12"), in place of the source's; a
    // number up to 255 also makes its ID3v1 tag ID3v1.1, with the track.
    std::string track;
    // The ID3v2 tag's TLEN, in milliseconds, when 0 or more: a join's whole
    // length, where the first source's tag would give that source's.
    int64_t taggedLengthMs = -1;
    // An exact Layer III cut's sound, shaped without re-encoding: fades in
    // seconds (to the granule), a gain in dB or a loudness target in LUFS
    // (EBU R128, measured on the stretch), each to the nearest 1.5 dB step.
    // Unless clipping is allowed, a gain that would lift the stretch's peak
    // above full scale is lowered to the largest step that does not.
    double fadeInSeconds = 0;
    double fadeOutSeconds = 0;
    std::optional<double> gainDb;
    std::optional<double> loudnessLufs;
    bool allowClip = false;

    // An exact cut, once written, is decoded and compared with the source's
    // stretch (decode/cut_check.h); one that differs fails with CheckFailed
    // and stays where it was written, to be looked at.
    bool check = false;

    // When given and turned true (by another thread), the job stops where
    // it is, between two blocks of the loudness measurement or of the check
    // after writing, or before it starts, and fails with Cancelled; a file it
    // had written is removed. Not the fixed-rate cut's: that one copies
    // bytes alone, and is done at once.
    const std::atomic<bool>* cancel = nullptr;

    bool shaped() const
    {
        return fadeInSeconds > 0 || fadeOutSeconds > 0 || gainDb || loudnessLufs;
    }
};

CutReport RunCutJob(const CutJob& job);

// The check `check` asks for, of the cut `job` wrote as `report` says: the
// target decoded and compared with the source's stretch, by its samples, or
// by their count alone where its sound was reshaped or cut to whole frames.
// Fills the report's check fields; a cut that differs fails with
// CheckFailed, the reason in `resultReason`, and stays in place.
void CheckWrittenCut(const CutJob& job, CutReport& report);

}  // namespace corvane
