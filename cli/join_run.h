// corvane-cut with --join or --remove: one file from the pieces kept, each
// seam reported with -v, and with -v the file written checked against them.
#pragma once

#include "cli/cli_options.h"

namespace corvane {

// Runs the join and returns the exit status: 0 done, 1 a file made it fail
// (a source, the sources together, the target, the check). Messages go to
// stderr, the -v report to stdout.
int RunJoin(const CliOptions& options);

}  // namespace corvane
