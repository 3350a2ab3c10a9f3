/*
 * Fills a PartsJob from the options, runs it and turns its report into text and an exit status.
 * While the job runs, its callback keeps the interruption note on the part being written. A bad
 * request or input ends the run before the plan; a failed cut is reported after the plan and the
 * checks, so the user still sees what became of the parts.
 */
#include "cli/split_run.h"

#include <cstdio>
#include <iostream>

#include "cli/message_text.h"
#include "cli/time_text.h"
#include "files/live_temporaries.h"
#include "job/parts_job.h"
#include "lang/translate.h"

namespace corvane {

namespace {

// The same values as in main.cpp, which returns RunSplit's status as its own once stdout has been
// written out.
constexpr int EXIT_OK = 0;
constexpr int EXIT_FAILED = 1;
constexpr int EXIT_USAGE = 2;

// "01  0:00:00.000  0:04:00.493  0:04:00.493  album-01.mp3": number, start,
// end, length and target of each part.
void PrintPlan(const PartsReport& report)
{
    // At least two digits, more when the count needs them: 9 parts give 01, 120 give 001. No part
    // number may be longer than this width, as the unsigned subtraction below would wrap.
    const size_t width = std::to_string(report.parts.size()).size() < 2
                             ? 2
                             : std::to_string(report.parts.size()).size();
    for (const PartOutcome& outcome : report.parts) {
        const PlannedPart& part = outcome.part;
        std::string number = std::to_string(part.number);
        number.insert(0, width - number.size(), '0');
        std::cout << number << "  " << FormatSampleTime(part.startSample, report.sampleRate) << "  "
                  << FormatSampleTime(part.endSample, report.sampleRate) << "  "
                  << FormatSampleTime(part.endSample - part.startSample, report.sampleRate) << "  "
                  << OneLineText(outcome.target) << '\n';
    }
}

// With -v, after the plan: "checked: part 2 decodes to 88200 samples, the
// source's own", or why it does not, for every part written.
void PrintChecks(const PartsReport& report)
{
    for (const PartOutcome& outcome : report.parts) {
        const CutReport& cut = outcome.report;
        // Parts that were not decoded again have nothing to report; a part that was may still have
        // failed, so this test comes before ok().
        if (!cut.checked)
            continue;
        const std::string number = std::to_string(outcome.part.number);
        if (!cut.ok())
            std::cout << Fill(Tr("checked: part %s differs: %s"),
                              {number, OneLineText(cut.resultReason)})
                      << '\n';
        else
            // Reshaped sound and whole frames are checked by their count alone.
            std::cout << Fill(cut.sampleExact && !cut.shaped
                                  ? Tr("checked: part %s decodes to %s samples, the source's own")
                                  : Tr("checked: part %s decodes to %s samples, as many as asked "
                                       "for"),
                              {number, std::to_string(cut.checkedSamples)})
                      << '\n';
    }
}

int Failed(int status, const std::string& message)
{
    std::cerr << "corvane-cut: " << OneLineText(message) << '\n';
    return status;
}

}  // namespace

int RunSplit(const CliOptions& options)
{
    PartsJob job;
    job.source = options.source;
    job.request.by = options.partsBy;
    job.request.pointsMs = options.splitAtMs;
    job.request.count = options.partCount;
    job.request.everyMs = options.everyMs;
    job.cueFile = options.cueFile;
    job.outputDir = options.outputDir;
    job.nameTemplate = options.nameTemplate;
    job.tagged = !options.noTag;
    job.texts = {options.title, options.artist, options.album, options.comment};
    job.dryRun = options.dryRun;
    // -v checks what it reports: every part written, decoded again.
    job.check = options.verbose && !options.dryRun;
    job.silenceLevelDb = options.silenceOptions.levelDb;
    job.shortestPauseMs = options.silenceOptions.shortestMs;
    // Called with the part being written, or with null when there is none, which empties the note.
    job.writing = [](const PartOutcome* outcome) {
        SetInterruptionNote(
            outcome ? "corvane-cut: " +
                          Fill(Tr("interrupted while writing part %s (%s)"),
                               {std::to_string(outcome->part.number), OneLineText(outcome->target)})
                    : std::string());
    };
    const PartsReport report = RunPartsJob(job);
    // Whatever the callback's last call left, an interruption from here on no longer concerns a
    // part.
    SetInterruptionNote("");
    if (report.failure == PartsFailure::BadRequest)
        return Failed(EXIT_USAGE, report.error);
    if (report.failure == PartsFailure::BadInput)
        return Failed(EXIT_FAILED, report.error);
    // Goes to stderr, so that stdout carries the plan and the checks alone.
    if (!report.note.empty())
        std::cerr << "corvane-cut: " << OneLineText(report.note) << '\n';
    if (options.dryRun || options.verbose)
        PrintPlan(report);
    // In a dry run job.check is off, so -v adds no lines here.
    if (options.verbose)
        PrintChecks(report);
    if (report.failure == PartsFailure::CutFailed)
        return Failed(EXIT_FAILED, report.error);
    return EXIT_OK;
}

}  // namespace corvane
