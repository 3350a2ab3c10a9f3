// Joining sources into one file, or one source without some stretches, each
// seam exact to the sample: every frame that can be copied is copied, byte
// for byte; the few frames around a seam are encoded anew (libmp3lame) from
// the audio decoded there (libmpg123). Or, with frame seams, nothing is
// encoded and every seam lies on a frame boundary. The plan of the frames:
// core/join/seam_plan.h.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/cut_result.h"
#include "tags/rich_tags.h"

namespace corvane {

struct JoinJob {
    // Two or more sources to join; or, with `remove`, the one to take the
    // stretches out of.
    std::vector<std::string> sources;
    std::string target;
    // The stretches [start, end) in milliseconds to take out, sorted and
    // apart (the caller checks); ends past the audio are moved to its end.
    bool remove = false;
    std::vector<std::pair<int64_t, int64_t>> stretchesMs;
    // Or the stretches in samples of the source, as the window's list holds
    // them; used when `stretchesMs` is empty. Sorted by start; they may overlap.
    std::vector<std::pair<int64_t, int64_t>> stretchesSamples;
    // With `remove`, the stretches are the ones to keep, joined in their
    // order, and the rest of the source goes.
    bool keepStretches = false;
    bool frameSeams = false;
    // The first source's tags, with these texts, as an exact cut of it has.
    bool tagged = true;
    TagTexts texts;
    // Once written, the file is decoded and compared with the kept samples,
    // before it is put in place (where the system lets it be read unnamed:
    // Linux without /proc checks it in place).
    bool check = false;
    // Set from another thread to stop the job: it stops soon (within a frame's
    // work or a buffer's copy), removes what it was writing and fails with
    // CutResult::Cancelled.
    const std::atomic<bool>* cancel = nullptr;
    // Told, on the job's thread, how far it is: `done` of `total` (any unit,
    // total > 0, done rising to total), often enough for a progress bar (at
    // least every 1% or so) but not on every frame.
    std::function<void(int64_t done, int64_t total)> progress;
};

// One seam of the file written.
struct SeamReport {
    int64_t at = 0;          // the sample of the file where the later piece begins
    int64_t framesMade = 0;  // frames encoded anew around it (0 with frame seams)
    // Samples the later piece starts later (> 0) or earlier (< 0) than asked,
    // its frames' grid being its source's; with frame seams, the samples the
    // seam gained (> 0) or lost (< 0) by lying on frame boundaries.
    int64_t shift = 0;
    double snrDb = 0;  // the check: signal to difference over the made frames
};

struct JoinReport {
    CutResult result = CutResult::Ok;
    int systemError = 0;
    std::string resultReason;
    std::string path;  // the file a failure is about
    int32_t sampleRate = 0;
    int64_t length = 0;  // samples a gapless player plays
    int64_t framesWritten = 0;
    int64_t framesCopied = 0;
    std::vector<SeamReport> seams;
    bool checked = false;
    int64_t checkedSamples = 0;
    // The first sample outside the made frames that differs from the kept
    // ones beyond the decoder's rounding; -1 when none does.
    int64_t checkDifference = -1;
    bool ok() const { return result == CutResult::Ok; }
};

// The least signal-to-difference ratio the check allows over a seam's made frames.
constexpr double SEAM_SNR_BOUND_DB = 20.0;

JoinReport RunJoinJob(const JoinJob& job);

}  // namespace corvane
