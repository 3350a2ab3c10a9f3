// Many parts from one source, as `corvane-cut --split-at/--parts/--every/
// --cue` asks for them: the plan checked whole before the first part is
// written (times, the cue sheet, every target), then one exact cut per part,
// each written atomically and tagged as a part of the whole.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/cut_result.h"
#include "parts/part_plan.h"
#include "tags/rich_tags.h"

namespace corvane {

struct PartOutcome;

// How a split by pauses (--silence, the window's list) finds them: the level
// below which audio counts as silence, and the shortest pause that splits.
struct SilenceOptions {
    double levelDb = -50.0;
    int64_t shortestMs = 2000;
};

// The defaults for music (long, quiet pauses between tracks) and for speech
// (short pauses a little above the noise floor of a recording).
constexpr SilenceOptions SILENCE_MUSIC{-50.0, 2000};
constexpr SilenceOptions SILENCE_SPEECH{-35.0, 700};

struct PartsJob {
    std::string source;
    PartRequest request;  // for PartsBy::Cue, `cueFile` fills request.cue
    std::string cueFile;
    std::string outputDir;     // empty: the source's folder
    std::string nameTemplate;  // empty: DEFAULT_PART_TEMPLATE
    bool tagged = true;
    // Texts the user gave, for every part; each one not given comes from the
    // cue sheet, else from the source's tags (parts/part_texts.h).
    TagTexts texts;
    bool dryRun = false;
    // Once every part is written, each is decoded and compared with its
    // stretch of the source, as a single cut's check does (job/cut_job.h);
    // a part that differs fails the job and stays in place.
    bool check = false;
    // PartsBy::Silence: audio below this level (dB below full scale) for at
    // least this long is a pause, split in its middle.
    double silenceLevelDb = -50.0;
    int64_t shortestPauseMs = 2000;
    // When given and turned true (by another thread), the search for pauses
    // stops between two blocks and the job fails with BadInput.
    const std::atomic<bool>* cancel = nullptr;
    // Told of the part being written, the first not yet finished: before
    // the first byte is written, and the moment each part is in place (with
    // nullptr after the last), before a signal may end the program. For a
    // note of what an interruption would cut short.
    std::function<void(const PartOutcome*)> writing;
};

// One part: where it lies, where it goes and, once cut, what the cut did.
struct PartOutcome {
    PlannedPart part;
    std::string target;
    CutReport report;
};

enum class PartsFailure {
    None,
    BadRequest,  // a value given makes no parts: split points, a count, a length
    BadInput,    // a file makes none: the source, the cue sheet, a target's folder or name
    CutFailed,   // a part's cut failed: the parts before it stay, it left nothing;
                 // or a part's check did: every part stays
};

struct PartsReport {
    PartsFailure failure = PartsFailure::None;
    std::string error;  // the sentence for the user, naming the line, value or file
    std::string note;   // a change to the plan the user should hear of (parts/part_plan.h)
    int32_t sampleRate = 0;
    std::vector<PartOutcome> parts;  // planned; `report` filled as far as the cut got

    bool ok() const { return failure == PartsFailure::None; }
};

// Names each part's target as a split names it: `job.nameTemplate` (or
// DEFAULT_PART_TEMPLATE) filled from the part's title and performer, else
// `job.texts`, the album from `cueTitle`, else `job.texts.album`, in
// `job.outputDir` (or the source's folder); and checks them all, as a split
// does before it writes: two parts with one name, a part over the source, a
// folder missing or closed, a target that cannot be replaced. The targets go
// into `report.parts`; false, with `report.failure` and `report.error` set,
// at the first that cannot be written.
bool NamePartTargets(const PartsJob& job, const std::string& cueTitle,
                     const std::vector<PlannedPart>& planned, PartsReport& report);

// The parts `job` asks for, planned as RunPartsJob plans them (the cue sheet
// read, the source measured, its pauses found) into `report.parts`, with no
// target named, checked or written; the sheet read into `cue` when given.
// For the window's list of stretches.
PartsReport PlanPartsOnly(const PartsJob& job, CueSheet* cue = nullptr);

// Plans, checks and (unless a dry run) cuts. `onPart`, when given, is told
// after each part is written. A Layer III source whose Xing/Info frame
// states its frame count is planned from it when no target exists yet, and
// the walk that cuts confirms it; when the walk finds a different length,
// the parts written are removed and cut again from the walk's (so `onPart`
// hears of those parts twice).
PartsReport RunPartsJob(const PartsJob& job, void (*onPart)(const PartOutcome&, void*) = nullptr,
                        void* context = nullptr);

}  // namespace corvane
