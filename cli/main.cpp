// corvane-cut: the cutter for scripts, batch work and headless machines.
#include "cli/cli_options.h"
#include "cli/console_output.h"
#include "cli/info_report.h"
#include "cli/join_run.h"
#include "cli/message_text.h"
#include "cli/program_args.h"
#include "cli/split_run.h"
#include "cli/time_text.h"
#include "core/shape/gain_steps.h"
#include "core/walk/stream_time.h"
#include "files/live_temporaries.h"
#include "job/cut_job.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr int EXIT_OK = 0;
constexpr int EXIT_FAILED = 1;
constexpr int EXIT_USAGE = 2;

int Fail(int status, const std::string& message)
{
    // Names and arguments inside the message may hold newlines or escapes.
    std::cerr << "corvane-cut: " << OneLineText(message) << '\n';
    return status;
}

// The file a failed cut is about: the source when reading it went wrong,
// the target otherwise.
const std::string& OffendingPath(CutResult result, const CliOptions& options)
{
    switch (result) {
    case CutResult::TargetIsSource:
    case CutResult::TargetUnwritable:
    case CutResult::WriteFailed:
    case CutResult::CheckFailed:
        return options.target;
    default:
        return options.source;
    }
}

// "reason: path[ (detail)][: system error]", and the failure's exit status.
int FailedCut(CutResult result, const CliOptions& options, const std::string& detail,
              int systemError)
{
    std::string message =
        std::string(DescribeCutResult(result)) + ": " + OffendingPath(result, options);
    if (!detail.empty())
        message += " (" + detail + ")";
    if (systemError != 0)
        message += ": " + DescribeSystemError(systemError);
    return Fail(EXIT_FAILED, message);
}

// What the user asked for, as one job.
CutJob JobOf(const CliOptions& options)
{
    CutJob job;
    job.source = options.source;
    job.target = options.target;
    job.engine = options.exact ? CutEngine::Exact : CutEngine::FixedRate;
    job.startMs = options.exact ? options.startMs : int64_t{options.startSeconds} * 1000;
    job.endMs = options.exact ? options.endMs : int64_t{options.endSeconds} * 1000;
    job.tagged = !options.noTag;
    job.texts = {options.title, options.artist, options.album, options.comment};
    PutShaping(options, job);
    // -v checks what it reports: the cut written, decoded again.
    job.check = options.exact && options.verbose;
    return job;
}

// "fade-in 2.000 s, fade-out 3.000 s, gain -3.0 dB (-2 steps)".
std::string ShapeText(const CutReport& report)
{
    char text[160];
    std::snprintf(text, sizeof text, "fade-in %.3f s, fade-out %.3f s, gain %+.1f dB (%+d steps)",
                  report.fadeInSeconds, report.fadeOutSeconds, DecibelsOfSteps(report.gainSteps),
                  report.gainSteps);
    return text;
}

// The exact cut's words: an END moved to the audio's end, and with
// --verbose the stretch cut.
void ShowExactCut(const CutReport& report, bool verbose)
{
    if (report.endClamped) {
        std::cerr << "corvane-cut: the end lies beyond the audio's end; cut to "
                  << FormatSampleTime(report.endSample, report.sampleRate) << '\n';
    }
    if (report.gainLowered) {
        std::cerr << "corvane-cut: the gain is lowered to " << ShapeText(report)
                  << ", the most that keeps the peak at full scale (--allow-clip lets it clip)\n";
    }
    if (verbose && report.shaped)
        std::cout << "shaped: " << ShapeText(report) << '\n';
    if (verbose) {
        const int64_t length = report.endSample - report.startSample;
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.3f s", double(length) / report.sampleRate);
        std::cout << "cut " << FormatSampleTime(report.startSample, report.sampleRate) << " to "
                  << FormatSampleTime(report.endSample, report.sampleRate) << " (" << seconds
                  << ", " << length << " samples at " << report.sampleRate << " Hz"
                  << (report.sampleExact ? "" : ", whole frames") << "), " << report.framesWritten
                  << " frames written\n";
    }
    if (verbose && report.checked) {
        // Reshaped sound and whole frames are checked by their count alone.
        std::cout << "checked: the cut decodes to " << report.checkedSamples
                  << (report.sampleExact && !report.shaped ? " samples, the source's own\n"
                                                           : " samples, as many as asked for\n");
    }
}

int RunCut(const CliOptions& options)
{
    SetInterruptionNote("corvane-cut: interrupted while writing " + OneLineText(options.target));
    const CutReport report = RunCutJob(JobOf(options));
    SetInterruptionNote("");
    if (!report.ok())
        return FailedCut(report.result, options, report.detail, report.systemError);
    if (options.exact)
        ShowExactCut(report, options.verbose);
    return EXIT_OK;
}

// Whether everything printed reached stdout: a full disk or a closed pipe
// must not pass for success.
bool OutputWritten()
{
    std::cout.flush();
    const bool streamGood = std::cout.good();
    return std::fflush(stdout) == 0 && !std::ferror(stdout) && streamGood;
}

int OutputFailure()
{
    const int error = errno;
    return Fail(EXIT_FAILED, std::string("cannot write the output: ") +
                                 (error != 0 ? DescribeSystemError(error) : "write error"));
}

// Ends a run that printed to stdout.
int Printed(int status) { return OutputWritten() ? status : OutputFailure(); }

int RunInfo(const CliOptions& options)
{
    std::string error;
    const bool ok = WriteInfoReport(options.source, std::cout, error);
    // One line on stderr: a report that never arrived matters more than what it said.
    if (!OutputWritten())
        return OutputFailure();
    return ok ? EXIT_OK : Fail(EXIT_FAILED, error);
}

}  // namespace

int main(int argc, char** argv)
{
    PrepareConsoleOutput();
    // Ctrl+C, a kill or a closed terminal leaves no half-written file.
    RemoveTemporariesOnSignals();
    const std::vector<std::string> args = ProgramArguments(argc, argv);
    CliOptions options;
    std::string error;
    if (!ParseCliOptions(args, options, error)) {
        return Fail(EXIT_USAGE, error);
    }
    switch (options.mode) {
    case CliMode::Help:
        std::cout << CliUsageText();
        return Printed(EXIT_OK);
    case CliMode::Version:
        std::cout << "corvane-cut " CORVANE_VERSION "\n";
        return Printed(EXIT_OK);
    case CliMode::Info:
        return RunInfo(options);
    case CliMode::Split:
        return Printed(RunSplit(options));
    case CliMode::Join:
    case CliMode::Remove:
        return Printed(RunJoin(options));
    case CliMode::Cut:
        break;
    }
    return Printed(RunCut(options));
}
