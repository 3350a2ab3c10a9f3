// The command line of corvane-cut, parsed into what the program is to do.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "job/cut_job.h"
#include "job/parts_job.h"
#include "parts/part_plan.h"

namespace corvane {

enum class CliMode { Cut, Split, Join, Remove, Info, Help, Version };

struct CliOptions {
    CliMode mode = CliMode::Cut;
    std::string source;
    std::string target;
    int32_t startSeconds = 0;
    int32_t endSeconds = 0;
    // --exact: the exact engine, and START and END to the millisecond.
    bool exact = false;
    int64_t startMs = 0;
    int64_t endMs = 0;
    // The exact cut's sound, shaped without re-encoding (each implies --exact).
    double fadeInSeconds = 0;
    double fadeOutSeconds = 0;
    bool hasGain = false;
    double gainDb = 0;
    bool hasLoudness = false;
    double loudnessLufs = 0;
    bool allowClip = false;
    // -v/--verbose: one line on what a cut wrote.
    bool verbose = false;
    bool noTag = false;
    // UTF-8, as typed.
    std::string title;
    std::string artist;
    std::string album;
    std::string comment;

    // Many parts from SOURCE (CliMode::Split, the exact engine): how they
    // are named (--split-at, --parts, --every, --cue, --silence), where they
    // go (-d, -o) and whether they are written (--dry-run).
    PartsBy partsBy = PartsBy::SplitPoints;
    std::vector<int64_t> splitAtMs;
    int32_t partCount = 0;
    int64_t everyMs = 0;
    std::string cueFile;
    bool silence = false;
    SilenceOptions silenceOptions = SILENCE_MUSIC;
    std::string outputDir;     // empty: beside the source
    std::string nameTemplate;  // empty: DEFAULT_PART_TEMPLATE
    bool dryRun = false;
    // --join SOURCE1 SOURCE2 [...] TARGET: the sources, in order (`source`
    // is the first). --remove LIST SOURCE TARGET: the stretches to take out,
    // in milliseconds, sorted and apart. --frame-seams: neither encodes a
    // frame, every seam on a frame boundary.
    std::vector<std::string> joinSources;
    std::vector<std::pair<int64_t, int64_t>> removeMs;
    bool frameSeams = false;
};

// Parses the arguments after the program name. Options may stand anywhere
// before "--"; "--opt=value" and "--opt value" are both accepted; a later
// option of the same kind wins. --help and --version end the parse at once.
// Returns false with a one-line reason in `error` on a usage error.
bool ParseCliOptions(const std::vector<std::string>& args, CliOptions& options, std::string& error);

// Puts the shaping options (fades, --gain, --loudness, --allow-clip) into
// `job`'s fields of the same names.
void PutShaping(const CliOptions& options, CutJob& job);

// The --help text.
const char* CliUsageText();

}  // namespace corvane
