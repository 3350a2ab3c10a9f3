#include "job/stretches_job.h"

#include <string>

#include "parts/part_texts.h"

bool NameStretchTargets(const StretchesJob& job, PartsReport& report)
{
    report = PartsReport{};
    return NamePartTargets(job.naming, std::string(), job.stretches, report);
}

void WriteStretches(const StretchesJob& job, PartsReport& report,
                    const std::function<void(size_t done)>& progress)
{
    const auto count = static_cast<int32_t>(report.parts.size());
    // A stretch's own texts win; the fields given stand in for the source's
    // tags, the title numbered as one part of many.
    TagTexts given;
    given.comment = job.naming.texts.comment;
    for (size_t i = 0; i < report.parts.size(); ++i) {
        PartOutcome& outcome = report.parts[i];
        CutJob cut = job.shared;
        cut.source = job.naming.source;
        cut.target = outcome.target;
        cut.engine = CutEngine::Exact;
        cut.startSample = outcome.part.startSample;
        cut.endSample = outcome.part.endSample;
        cut.tagged = true;
        cut.texts = PartTexts(given, outcome.part, std::string(), job.naming.texts, count);
        cut.track = std::to_string(outcome.part.number) + "/" + std::to_string(count);
        outcome.report = RunCutJob(cut);
        if (!outcome.report.ok()) {
            report.failure = PartsFailure::CutFailed;
            report.error = "part " + std::to_string(outcome.part.number) + " (" + outcome.target +
                           "): " + DescribeCutResult(outcome.report.result);
            return;
        }
        if (progress)
            progress(i);
    }
}
