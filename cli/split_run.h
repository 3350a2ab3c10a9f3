// corvane-cut with --split-at, --parts, --every, --cue or --silence: many
// parts from one source, the plan printed for --dry-run and -v, and with -v
// every part written checked against the source.
#pragma once

#include "cli/cli_options.h"

namespace corvane {

// Runs the split and returns the exit status: 0 done, 1 a file made it fail
// (the source, the cue sheet, a target, a part's cut), 2 a value given makes
// no parts. Messages go to stderr, the plan to stdout.
int RunSplit(const CliOptions& options);

}  // namespace corvane
