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
#include "lang/translate.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace corvane {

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

// "result: path[ (its reason)][: system error]", and the failure's exit status.
int FailedCut(CutResult result, const CliOptions& options, const std::string& resultReason,
              int systemError)
{
    std::string message =
        Fill(Tr("%s: %s"), {Tr(DescribeCutResult(result)), OffendingPath(result, options)});
    if (!resultReason.empty())
        message += " (" + resultReason + ")";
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
    std::snprintf(text, sizeof text,
                  Tr("fade-in %.3f s, fade-out %.3f s, gain %+.1f dB (%+d steps)"),
                  report.fadeInSeconds, report.fadeOutSeconds, DecibelsOfSteps(report.gainSteps),
                  report.gainSteps);
    return text;
}

// The exact cut's words: an END moved to the audio's end, and with
// --verbose the stretch cut.
void ShowExactCut(const CutReport& report, bool verbose)
{
    if (report.endClamped) {
        std::cerr << "corvane-cut: "
                  << Fill(Tr("the end lies beyond the audio's end; cut to %s"),
                          {FormatSampleTime(report.endSample, report.sampleRate)})
                  << '\n';
    }
    if (report.gainLowered) {
        std::cerr << "corvane-cut: "
                  << Fill(
                         Tr("the gain is lowered to %s, the most that keeps the peak at full scale "
                            "(--allow-clip lets it clip)"),
                         {ShapeText(report)})
                  << '\n';
    }
    if (verbose && report.shaped)
        std::cout << Fill(Tr("shaped: %s"), {ShapeText(report)}) << '\n';
    if (verbose) {
        const int64_t length = report.endSample - report.startSample;
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.3f", double(length) / report.sampleRate);
        const char* pattern =
            report.sampleExact
                ? Tr("cut %s to %s (%s s, %s samples at %s Hz), %s frames written")
                : Tr("cut %s to %s (%s s, %s samples at %s Hz, whole frames), %s frames written");
        std::cout << Fill(pattern, {FormatSampleTime(report.startSample, report.sampleRate),
                                    FormatSampleTime(report.endSample, report.sampleRate), seconds,
                                    std::to_string(length), std::to_string(report.sampleRate),
                                    std::to_string(report.framesWritten)})
                  << '\n';
    }
    if (verbose && report.checked) {
        // Reshaped sound and whole frames are checked by their count alone.
        std::cout << Fill(report.sampleExact && !report.shaped
                              ? Tr("checked: the cut decodes to %s samples, the source's own")
                              : Tr("checked: the cut decodes to %s samples, as many as asked for"),
                          {std::to_string(report.checkedSamples)})
                  << '\n';
    }
}

int RunCut(const CliOptions& options)
{
    SetInterruptionNote("corvane-cut: " +
                        Fill(Tr("interrupted while writing %s"), {OneLineText(options.target)}));
    const CutReport report = RunCutJob(JobOf(options));
    SetInterruptionNote("");
    if (!report.ok())
        return FailedCut(report.result, options, report.resultReason, report.systemError);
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
    return Fail(EXIT_FAILED, Fill(Tr("cannot write the output: %s"),
                                  {error != 0 ? DescribeSystemError(error) : Tr("write error")}));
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

}  // namespace corvane

using namespace corvane;

int main(int argc, char** argv)
{
    PrepareConsoleOutput();
    // Messages in the user's language, where a catalog holds it.
    UseSystemLanguage();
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
