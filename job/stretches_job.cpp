#include "job/stretches_job.h"

#include <string>

#include "core/exact/shared_walk.h"
#include "job/cut_tags.h"
#include "parts/part_texts.h"

namespace corvane {

bool NameStretchTargets(const StretchesJob& job, PartsReport& report)
{
    report = PartsReport{};
    return NamePartTargets(job.naming, std::string(), job.stretches, report);
}

namespace {

// Part `index`'s own cut job: the shared one with its target, stretch and
// tags. A stretch's own texts win; the texts given stand in for the
// source's tags, the title numbered as one part of many.
CutJob PartCut(const StretchesJob& job, const PartsReport& report, size_t index)
{
    const PartOutcome& outcome = report.parts[index];
    const auto count = static_cast<int32_t>(report.parts.size());
    TagTexts given;
    given.comment = job.naming.texts.comment;
    CutJob cut = job.shared;
    cut.source = job.naming.source;
    cut.target = outcome.target;
    cut.engine = CutEngine::Exact;
    cut.startSample = outcome.part.startSample;
    cut.endSample = outcome.part.endSample;
    cut.tagged = true;
    cut.texts = PartTexts(given, outcome.part, std::string(), job.naming.texts, count);
    cut.track = std::to_string(outcome.part.number) + "/" + std::to_string(count);
    return cut;
}

bool Cancelled(const CutJob& cut) { return cut.cancel && *cut.cancel; }

void Fail(PartsReport& report, const PartOutcome& outcome)
{
    report.failure = PartsFailure::CutFailed;
    report.error = "part " + std::to_string(outcome.part.number) + " (" + outcome.target +
                   "): " + DescribeCutResult(outcome.report.result);
}

// Stretches that neither overlap nor need their sound measured or shaped
// are cut in one walk of the source, as a split cuts its parts; the rest
// one cut job each.
bool OneWalk(const StretchesJob& job)
{
    if (job.shared.shaped())
        return false;
    for (size_t i = 1; i < job.stretches.size(); ++i)
        if (job.stretches[i].startSample < job.stretches[i - 1].endSample)
            return false;
    return true;
}

// The parts as the walk asks for them, each checked the moment it is
// written; a cancel, or a part whose check failed, makes the next part the
// walk asks for one it cannot write, which ends the walk.
class StretchesToCut : public ExactPartSource {
public:
    StretchesToCut(const StretchesJob& job, PartsReport& report,
                   const std::function<void(size_t)>& progress)
        : m_job(job), m_report(report), m_progress(progress)
    {
    }

    ExactPart Part(size_t index) override
    {
        // No target: the walk stops there.
        if (Cancelled(m_job.shared) || !m_report.ok())
            return ExactPart{};
        return ExactPartOfCut(PartCut(m_job, m_report, index));
    }

    void Done(size_t index, const CutReport& cut) override
    {
        PartOutcome& outcome = m_report.parts[index];
        outcome.report = cut;
        if (cut.ok() && m_job.shared.check)
            CheckWrittenCut(PartCut(m_job, m_report, index), outcome.report);
        // Not cut at all: cancelled, or after a part that failed its check.
        if (!cut.ok() && (Cancelled(m_job.shared) || !m_report.ok()))
            outcome.report.result = CutResult::Cancelled;
        if (outcome.report.ok() && m_progress)
            m_progress(index);
        if (!outcome.report.ok() && m_report.ok())
            Fail(m_report, outcome);
    }

private:
    const StretchesJob& m_job;
    PartsReport& m_report;
    const std::function<void(size_t)>& m_progress;
};

}  // namespace

void WriteStretches(const StretchesJob& job, PartsReport& report,
                    const std::function<void(size_t done)>& progress)
{
    if (OneWalk(job)) {
        StretchesToCut parts(job, report, progress);
        CutExactParts(job.naming.source, report.parts.size(), parts);
        return;
    }
    for (size_t i = 0; i < report.parts.size(); ++i) {
        PartOutcome& outcome = report.parts[i];
        outcome.report = RunCutJob(PartCut(job, report, i));
        if (!outcome.report.ok())
            return Fail(report, outcome);
        if (progress)
            progress(i);
    }
}

}  // namespace corvane
