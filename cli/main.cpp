// corvane-cut: the cutter for scripts, batch work and headless machines.
#include "cli/cli_options.h"
#include "cli/console_output.h"
#include "cli/info_report.h"
#include "cli/message_text.h"
#include "cli/program_args.h"
#include "cli/time_text.h"
#include "core/exact_cutter.h"
#include "core/segment_cutter.h"
#include "tags/gbk_codec.h"
#include "tags/rich_tags.h"
#include "tags/tag_record.h"
#include "tags/tag_text.h"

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
        message += std::string(": ") + std::strerror(systemError);
    return Fail(EXIT_FAILED, message);
}

// "0:00:02.013"; the sample count says more than milliseconds can.
std::string SampleTime(int64_t samples, int32_t rate)
{
    return FormatTimeTextMs(SamplesToMilliseconds(samples, rate));
}

int RunExactCut(const CliOptions& options, const TagRecord* tag)
{
    // An exact cut also opens with an ID3v2 tag of the same texts (and the
    // source's cover art, year, genre and track), and its ID3v1 tag keeps
    // the source's year and genre.
    TagRecord exactTag;
    std::vector<uint8_t> leadingTag;
    if (tag) {
        exactTag = *tag;
        KeepSourceYearAndGenre(exactTag, options.source);
        leadingTag = RenderCutId3v2({options.title, options.artist, options.album, options.comment},
                                    options.source);
    }
    const Id3v1Block id3v1 = exactTag.Block();
    const ExactCutReport report =
        CutExact(options.source, options.target, options.startMs, options.endMs,
                 tag ? &id3v1 : nullptr, leadingTag.empty() ? nullptr : &leadingTag);
    if (!report.ok())
        return FailedCut(report.result, options, report.detail, report.systemError);
    if (report.endClamped) {
        std::cerr << "corvane-cut: the end lies beyond the audio's end; cut to "
                  << SampleTime(report.endSample, report.sampleRate) << '\n';
    }
    if (options.verbose) {
        const int64_t length = report.endSample - report.startSample;
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.3f s", double(length) / report.sampleRate);
        std::cout << "cut " << SampleTime(report.startSample, report.sampleRate) << " to "
                  << SampleTime(report.endSample, report.sampleRate) << " (" << seconds << ", "
                  << length << " samples at " << report.sampleRate << " Hz"
                  << (report.sampleExact ? "" : ", whole frames") << "), " << report.framesWritten
                  << " frames written\n";
    }
    return EXIT_OK;
}

int RunCut(const CliOptions& options)
{
    const TagRecord tag = MakeCutTag(Utf8ToGbk(options.title), Utf8ToGbk(options.artist),
                                     Utf8ToGbk(options.album), Utf8ToGbk(options.comment));
    if (options.exact)
        return RunExactCut(options, options.noTag ? nullptr : &tag);
    int systemError = 0;
    const Id3v1Block id3v1 = tag.Block();
    const CutResult result =
        CutSegmentWithReason(options.source, options.target, options.startSeconds,
                             options.endSeconds, options.noTag ? nullptr : &id3v1, &systemError);
    if (result != CutResult::Ok)
        return FailedCut(result, options, "", systemError);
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
                                 (error != 0 ? std::strerror(error) : "write error"));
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
    case CliMode::Cut:
        break;
    }
    return Printed(RunCut(options));
}
