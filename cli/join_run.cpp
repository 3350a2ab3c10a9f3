/*
 * Carries out --join and --remove, which share one kind of job, and tells the user how it went.
 * RunJoin builds the job from the options, runs it, and turns the report into an exit code;
 * failures go to standard error, while the summary and the seam lines go to standard output and
 * only with --verbose.
 */
#include "cli/join_run.h"

#include <cstdio>
#include <iostream>
#include <string>

#include "cli/message_text.h"
#include "cli/time_text.h"
#include "files/live_temporaries.h"
#include "job/join_job.h"
#include "lang/translate.h"

namespace corvane {

namespace {

constexpr int EXIT_OK = 0;
constexpr int EXIT_FAILED = 1;

JoinJob JobOf(const CliOptions& options)
{
    JoinJob job;
    // Both modes take their sources from joinSources; the single `source` option isn't read here.
    job.sources = options.joinSources;
    job.target = options.target;
    job.remove = options.mode == CliMode::Remove;
    job.stretchesMs = options.removeMs;
    job.frameSeams = options.frameSeams;
    job.tagged = !options.noTag;
    // Positional: title, artist, album, comment. They are handed over even with --no-tag, which is
    // told through `tagged` alone.
    job.texts = {options.title, options.artist, options.album, options.comment};
    // The check is asked for only with --verbose, the one mode that prints its results.
    job.check = options.verbose;
    return job;
}

// "+312 samples" or "-20 samples".
std::string SignedSamples(int64_t samples)
{
    // std::to_string brings the minus sign itself, so only the plus is added; 0 stays bare, as "0
    // samples".
    return Fill(Tr("%s samples"), {(samples > 0 ? "+" : "") + std::to_string(samples)});
}

void ShowSeams(const JoinReport& report, bool frameSeams)
{
    // Seams are stored from 0 and shown from 1.
    for (size_t k = 0; k < report.seams.size(); ++k) {
        const SeamReport& seam = report.seams[k];
        std::cout << Fill(Tr("seam %s at %s (sample %s): "),
                          {std::to_string(k + 1), FormatSampleTime(seam.at, report.sampleRate),
                           std::to_string(seam.at)});
        // With frame seams the shift is the whole story, shown even when it is 0; the counts of
        // new frames and the dB figure are skipped.
        if (frameSeams) {
            std::cout << Fill(Tr("on a frame boundary, %s"), {SignedSamples(seam.shift)}) << '\n';
            continue;
        }
        std::cout << Fill(Tr("%s frames encoded anew"), {std::to_string(seam.framesMade)});
        if (seam.shift != 0)
            std::cout << Fill(Tr(", the frame grid moved the next piece by %s"),
                              {SignedSamples(seam.shift)});
        // snrDb is shown only if the report says the check was made.
        if (report.checked) {
            char snr[32];
            std::snprintf(snr, sizeof snr, "%.1f", seam.snrDb);
            std::cout << Fill(Tr(", %s dB from the kept samples"), {snr});
        }
        std::cout << '\n';
    }
}

}  // namespace

int RunJoin(const CliOptions& options)
{
    // Set before the job starts and cleared as soon as it returns, so that the note names the
    // target only while it is being written.
    SetInterruptionNote("corvane-cut: " +
                        Fill(Tr("interrupted while writing %s"), {OneLineText(options.target)}));
    const JoinJob job = JobOf(options);
    const JoinReport report = RunJoinJob(job);
    SetInterruptionNote("");
    // A failed check is the one failure that still lists the seams, with their figures, ahead of
    // the error message.
    if (options.verbose && report.result == CutResult::CheckFailed)
        ShowSeams(report, options.frameSeams);
    if (!report.ok()) {
        // An empty result is no empty range asked for: the stretches cover it all.
        std::string message = Fill(Tr("%s: %s"), {report.result == CutResult::EmptyRange
                                                      ? Tr("nothing is left to keep")
                                                      : Tr(DescribeCutResult(report.result)),
                                                  report.path});
        // The message grows from left to right: result, path, then the reason in parentheses and
        // the system error, each only if there is one.
        if (!report.resultReason.empty())
            message += " (" + report.resultReason + ")";
        if (report.systemError != 0)
            message += ": " + DescribeSystemError(report.systemError);
        std::cerr << "corvane-cut: " << OneLineText(message) << '\n';
        return EXIT_FAILED;
    }
    if (options.verbose) {
        // The order matters: both texts below take these five values in turn, from the playing
        // time to the copied frames.
        const std::vector<std::string> values = {
            FormatSampleTime(report.length, report.sampleRate), std::to_string(report.length),
            std::to_string(report.sampleRate), std::to_string(report.framesWritten),
            std::to_string(report.framesCopied)};
        std::cout << Fill(job.remove ? Tr("kept %s (%s samples at %s Hz), %s frames written, %s "
                                          "of them copied")
                                     : Tr("joined %s (%s samples at %s Hz), %s frames written, "
                                          "%s of them copied"),
                          values)
                  << '\n';
        ShowSeams(report, options.frameSeams);
        std::cout << Fill(Tr("checked: the file decodes to %s samples, the kept ones outside "
                             "the seams' new frames"),
                          {std::to_string(report.checkedSamples)})
                  << '\n';
    }
    return EXIT_OK;
}

}  // namespace corvane
