// The window's list of stretches written as corvane-cut writes parts: each
// target named and checked as a split names and checks them
// (job/parts_job.h: NamePartTargets), then one exact cut job each, shaped
// alike, tagged with the stretch's own texts or else the texts given, the
// track as n/N; stopped at once when asked, what was being written removed.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <vector>

#include "job/cut_job.h"
#include "job/parts_job.h"

namespace corvane {

struct StretchesJob {
    // The source, the folder (empty: the source's), the name template
    // (empty: DEFAULT_PART_TEMPLATE) and the texts a stretch without its own
    // takes (the window's step-4 fields).
    PartsJob naming;
    std::vector<PlannedPart> stretches;
    // What every part's cut shares: fades, gain or loudness, the check
    // after writing, and the cancel flag. Its source, target, stretch,
    // texts and track are each part's own.
    CutJob shared;
};

// The stretches' targets, named and checked; false with `report.error` set
// when one cannot be written. Nothing is written.
bool NameStretchTargets(const StretchesJob& job, PartsReport& report);

// Cuts each part `report.parts` names (NameStretchTargets), in order,
// telling `progress` of each once it is done (its index); stops at the first
// that fails or is cancelled, which then leaves nothing, while those before
// it stay. `report.failure` is CutFailed then, its part's report saying
// why. Stretches that do not overlap, cut without shaping, are cut in one
// walk of the source, as corvane-cut cuts a split's parts.
void WriteStretches(const StretchesJob& job, PartsReport& report,
                    const std::function<void(size_t done)>& progress = {});

}  // namespace corvane
