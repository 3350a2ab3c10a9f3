#include "cli/join_run.h"

#include <cstdio>
#include <iostream>
#include <string>

#include "cli/message_text.h"
#include "cli/time_text.h"
#include "files/live_temporaries.h"
#include "job/join_job.h"

namespace corvane {

namespace {

constexpr int EXIT_OK = 0;
constexpr int EXIT_FAILED = 1;

JoinJob JobOf(const CliOptions& options)
{
    JoinJob job;
    job.sources = options.joinSources;
    job.target = options.target;
    job.remove = options.mode == CliMode::Remove;
    job.stretchesMs = options.removeMs;
    job.frameSeams = options.frameSeams;
    job.tagged = !options.noTag;
    job.texts = {options.title, options.artist, options.album, options.comment};
    job.check = options.verbose;
    return job;
}

// "+312 samples" or "-20 samples".
std::string SignedSamples(int64_t samples)
{
    return (samples > 0 ? "+" : "") + std::to_string(samples) + " samples";
}

void ShowSeams(const JoinReport& report, bool frameSeams)
{
    for (size_t k = 0; k < report.seams.size(); ++k) {
        const SeamReport& seam = report.seams[k];
        std::cout << "seam " << k + 1 << " at " << FormatSampleTime(seam.at, report.sampleRate)
                  << " (sample " << seam.at << "): ";
        if (frameSeams) {
            std::cout << "on a frame boundary, " << SignedSamples(seam.shift) << '\n';
            continue;
        }
        std::cout << seam.framesMade << " frames encoded anew";
        if (seam.shift != 0)
            std::cout << ", the frame grid moved the next piece by " << SignedSamples(seam.shift);
        if (report.checked) {
            char snr[48];
            std::snprintf(snr, sizeof snr, ", %.1f dB from the kept samples", seam.snrDb);
            std::cout << snr;
        }
        std::cout << '\n';
    }
}

}  // namespace

int RunJoin(const CliOptions& options)
{
    SetInterruptionNote("corvane-cut: interrupted while writing " + OneLineText(options.target));
    const JoinJob job = JobOf(options);
    const JoinReport report = RunJoinJob(job);
    SetInterruptionNote("");
    if (options.verbose && report.result == CutResult::CheckFailed)
        ShowSeams(report, options.frameSeams);
    if (!report.ok()) {
        // An empty result is no empty range asked for: the stretches cover it all.
        std::string message =
            std::string(report.result == CutResult::EmptyRange ? "nothing is left to keep"
                                                               : DescribeCutResult(report.result)) +
            ": " + report.path;
        if (!report.resultReason.empty())
            message += " (" + report.resultReason + ")";
        if (report.systemError != 0)
            message += ": " + DescribeSystemError(report.systemError);
        std::cerr << "corvane-cut: " << OneLineText(message) << '\n';
        return EXIT_FAILED;
    }
    if (options.verbose) {
        std::cout << (job.remove ? "kept " : "joined ")
                  << FormatSampleTime(report.length, report.sampleRate) << " (" << report.length
                  << " samples at " << report.sampleRate << " Hz), " << report.framesWritten
                  << " frames written, " << report.framesCopied << " of them copied\n";
        ShowSeams(report, options.frameSeams);
        std::cout << "checked: the file decodes to " << report.checkedSamples
                  << " samples, the kept ones outside the seams' new frames\n";
    }
    return EXIT_OK;
}

}  // namespace corvane
