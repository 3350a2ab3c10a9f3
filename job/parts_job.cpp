#include "job/parts_job.h"

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <system_error>

#include "core/exact/shared_walk.h"
#include "decode/pause_finder.h"
#include "files/platform_files.h"
#include "files/target_check.h"
#include "files/target_file.h"
#include "job/cut_job.h"
#include "job/cut_tags.h"
#include "job/source_length.h"
#include "lang/translate.h"
#include "parts/part_names.h"
#include "parts/part_texts.h"

namespace corvane {

namespace {

// A last part's end beyond any source, far enough from the limit that the
// engine's frame arithmetic on it cannot overflow.
constexpr int64_t PAST_THE_END = INT64_MAX / 4;

PartsReport Failed(PartsReport report, PartsFailure failure, const std::string& error)
{
    report.failure = failure;
    report.error = error;
    return report;
}

// ": no such file or directory", the system's reason after a file's name;
// nothing when the system gave none.
std::string SystemReason(int error) { return error != 0 ? ": " + DescribeSystemError(error) : ""; }

// The samples a gapless player plays from the source, its rate and its
// frames' length; false with a sentence when there is no audio to split.
bool MeasureSource(const std::string& path, PlanAudio& audio, std::string& error)
{
    const SourceLength length = MeasureSourceLength(path);
    switch (length.result) {
    case CutResult::Ok:
        audio = {length.samples, length.sampleRate, length.samplesPerFrame};
        return true;
    case CutResult::SourceUnreadable:
        error = Fill(Tr("cannot open the source: %s"), {path}) + SystemReason(length.systemError);
        return false;
    case CutResult::ReadFailed:
        error = Fill(Tr("cannot read the source: %s"), {path}) + SystemReason(length.systemError);
        return false;
    default:
        error = Fill(Tr("no MPEG audio frames in %s"), {path});
        return false;
    }
}

bool ReadCueSheet(const std::string& path, CueSheet& sheet, std::string& error)
{
    errno = 0;
    std::ifstream in(PathFromUtf8(path), std::ios::binary);
    if (!in.is_open()) {
        error = Fill(Tr("cannot open the cue sheet: %s"), {path}) + SystemReason(errno);
        return false;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        error = Fill(Tr("cannot read the cue sheet: %s"), {path}) + SystemReason(errno);
        return false;
    }
    if (bytes.empty()) {
        error = Fill(Tr("cannot read the cue sheet, or it is empty: %s"), {path});
        return false;
    }
    CueError cueError;
    if (ParseCueSheet(bytes, sheet, cueError))
        return true;
    error = path + (cueError.line > 0 ? ":" + std::to_string(cueError.line) : "") + ": " +
            cueError.message;
    return false;
}

// The planned parts as the engine asks for them, each with its tags as a
// single exact cut of it would have them, made only when the walk nears it.
class PartsToCut : public ExactPartSource {
public:
    PartsToCut(const PartsJob& job, const std::string& album, PartsReport& report,
               void (*onPart)(const PartOutcome&, void*), void* context, bool lastToTheEnd)
        : m_job(job),
          m_album(album),
          m_sourceTexts(job.tagged ? ReadSourceTexts(job.source) : TagTexts{}),
          m_report(report),
          m_onPart(onPart),
          m_context(context),
          m_lastToTheEnd(lastToTheEnd)
    {
    }

    ExactPart Part(size_t index) override
    {
        const PartOutcome& outcome = m_report.parts[index];
        CutJob cut;
        cut.source = m_job.source;
        cut.target = outcome.target;
        cut.tagged = m_job.tagged;
        const auto count = static_cast<int32_t>(m_report.parts.size());
        cut.texts = PartTexts(m_job.texts, outcome.part, m_album, m_sourceTexts, count);
        cut.track =
            std::to_string(outcome.part.number) + "/" + std::to_string(m_report.parts.size());
        cut.startSample = outcome.part.startSample;
        cut.endSample = outcome.part.endSample;
        ExactPart part = ExactPartOfCut(cut);
        // An end past the audio moves to its end, wherever the walk finds it.
        if (m_lastToTheEnd && index + 1 == m_report.parts.size())
            part.endSample = PAST_THE_END;
        if (m_job.writing) {
            part.whenInPlace = [this, index] {
                const bool last = index + 1 == m_report.parts.size();
                m_job.writing(last ? nullptr : &m_report.parts[index + 1]);
            };
        }
        return part;
    }

    void Done(size_t index, const CutReport& report) override
    {
        PartOutcome& outcome = m_report.parts[index];
        outcome.report = report;
        if (!report.ok()) {
            m_failedAt = static_cast<int64_t>(index);
            return;
        }
        if (m_onPart)
            m_onPart(outcome, m_context);
    }

    bool failed() const { return m_failedAt >= 0; }
    size_t failedAt() const { return static_cast<size_t>(m_failedAt); }

private:
    const PartsJob& m_job;
    const std::string& m_album;
    const TagTexts m_sourceTexts;
    PartsReport& m_report;
    void (*m_onPart)(const PartOutcome&, void*);
    void* m_context;
    const bool m_lastToTheEnd;
    int64_t m_failedAt = -1;
};

// Why a part's target cannot be written, as the user would put it; empty
// when it can.
std::string TargetProblem(const PartOutcome& outcome)
{
    const TargetCheck check = CheckTarget(outcome.target);
    const std::string part = Fill(Tr("part %s"), {std::to_string(outcome.part.number)});
    switch (check.fault) {
    case TargetFault::None:
        return "";
    case TargetFault::FolderMissing:
        return Fill(Tr("no such folder: %s"), {check.folder});
    case TargetFault::NotAFolder:
        return Fill(Tr("not a folder: %s"), {check.folder});
    case TargetFault::FolderUnwritable:
        return Fill(Tr("cannot write in the folder %s: %s"),
                    {check.folder, DescribeSystemError(check.systemError)});
    case TargetFault::NoName:
    case TargetFault::IsFolder:
        return Fill(Tr("%s would be written over the folder %s"), {part, outcome.target});
    case TargetFault::FileUnwritable:
        return Fill(Tr("%s cannot replace %s: %s"),
                    {part, outcome.target, DescribeSystemError(check.systemError)});
    }
    return "";
}

// "part 2 (D/x-02.mp3): no space left on device": the system's reason alone
// when writing the part met one.
std::string PartFailure(const PartOutcome& outcome)
{
    const CutReport& report = outcome.report;
    std::string text =
        Fill(Tr("part %s (%s)"), {std::to_string(outcome.part.number), outcome.target});
    const bool writing =
        report.result == CutResult::TargetUnwritable || report.result == CutResult::WriteFailed;
    if (writing && report.systemError != 0)
        return text + ": " + DescribeSystemError(report.systemError);
    text = Fill(Tr("%s failed: %s"), {text, Tr(DescribeCutResult(report.result))});
    if (!report.resultReason.empty())
        text += " (" + report.resultReason + ")";
    if (report.systemError != 0)
        text += ": " + DescribeSystemError(report.systemError);
    return text;
}

// Every part written decoded and compared with its stretch of the source,
// each checked even after one fails; the first that differs fails the job.
void CheckParts(const std::string& source, PartsReport& report)
{
    for (PartOutcome& outcome : report.parts) {
        CutJob written;
        written.source = source;
        written.target = outcome.target;
        CheckWrittenCut(written, outcome.report);
    }
    for (const PartOutcome& outcome : report.parts) {
        if (!outcome.report.ok()) {
            report.failure = PartsFailure::CutFailed;
            report.error = PartFailure(outcome);
            return;
        }
    }
}

std::string Stem(const std::string& path) { return PathToUtf8(PathFromUtf8(path).stem()); }

std::string FolderOf(const std::string& path)
{
    const std::filesystem::path parent = PathFromUtf8(path).parent_path();
    return parent.empty() ? std::string(".") : PathToUtf8(parent);
}

}  // namespace

bool NamePartTargets(const PartsJob& job, const std::string& cueTitle,
                     const std::vector<PlannedPart>& planned, PartsReport& report)
{
    const auto Fail = [](PartsReport& failed, PartsFailure failure, const std::string& error) {
        failed = Failed(failed, failure, error);
        return false;
    };
    const std::string folder = job.outputDir.empty() ? FolderOf(job.source) : job.outputDir;
    const std::string nameTemplate =
        job.nameTemplate.empty() ? std::string(DEFAULT_PART_TEMPLATE) : job.nameTemplate;
    std::set<std::filesystem::path> names;
    for (const PlannedPart& part : planned) {
        PartNameFields fields;
        fields.number = part.number;
        fields.count = static_cast<int32_t>(planned.size());
        fields.title = part.title.empty() ? job.texts.title : part.title;
        fields.artist = part.performer.empty() ? job.texts.artist : part.performer;
        fields.album = !cueTitle.empty() ? cueTitle : job.texts.album;
        fields.source = Stem(job.source);
        PartOutcome outcome;
        outcome.part = part;
        outcome.target =
            PathToUtf8(PathFromUtf8(folder) / PathFromUtf8(PartFileName(nameTemplate, fields)));
        if (!names.insert(PathFromUtf8(outcome.target).lexically_normal()).second)
            return Fail(report, PartsFailure::BadRequest,
                        Fill(Tr("two parts would both be written to %s"), {outcome.target}));
        if (SameFile(job.source, outcome.target))
            return Fail(report, PartsFailure::BadRequest,
                        Fill(Tr("part %s would overwrite the source: %s"),
                             {std::to_string(part.number), outcome.target}));
        report.parts.push_back(outcome);
    }
    // Each part as its write will meet it: its own folder (a template may
    // name subfolders) and its name.
    for (const PartOutcome& outcome : report.parts) {
        const std::string problem = TargetProblem(outcome);
        if (!problem.empty())
            return Fail(report, PartsFailure::BadInput, problem);
    }
    return true;
}

namespace {

// What came of a plan from the frame count the source's Xing/Info frame
// states, once the walk that cut the parts had its say.
enum class StatedPlan {
    Stands,        // the report is final: the walk confirmed the plan, or removing failed
    Declined,      // nothing written: plan again from the frames walked
    Contradicted,  // the parts written are gone: plan again from the frames walked
};

// Removes the parts this run wrote (each a new file: a stated plan is cut
// only where no target exists); false with a sentence when one stays.
bool RemoveWrittenParts(const PartsReport& report, std::string& error)
{
    for (const PartOutcome& outcome : report.parts) {
        if (!outcome.report.ok())
            continue;
        std::error_code failure;
        if (!std::filesystem::remove(PathFromUtf8(outcome.target), failure) && failure) {
            error = Fill(Tr("cannot remove part %s (%s), cut before the source proved longer or "
                            "shorter than its Xing/Info frame says: %s"),
                         {std::to_string(outcome.part.number), outcome.target,
                          DescribeSystemError(failure.value())});
            return false;
        }
    }
    return true;
}

// The parts `request` asks for of a source of `audio`'s length, its pauses
// found first when it asks for them; false with `report`'s failure set.
bool PlanRequest(const PartsJob& job, PartRequest request, const PlanAudio& audio,
                 std::vector<PlannedPart>& planned, PartsReport& report)
{
    std::string error;
    if (request.by == PartsBy::Silence) {
        const PauseSearch search =
            FindPauses(job.source, job.silenceLevelDb, job.shortestPauseMs, job.cancel);
        if (!search.error.empty()) {
            report =
                Failed(report, PartsFailure::BadInput,
                       Fill(Tr("cannot decode the source to find its pauses: %s"), {search.error}));
            return false;
        }
        for (const Pause& pause : search.pauses)
            request.pointsSamples.push_back(pause.middle());
    }
    if (PlanParts(request, audio, planned, error, report.note))
        return true;
    report = Failed(report,
                    request.by == PartsBy::Cue || request.by == PartsBy::Silence
                        ? PartsFailure::BadInput
                        : PartsFailure::BadRequest,
                    error);
    return false;
}

// Plans the parts for a source of `audio`'s length, checks every target and
// (unless a dry run) cuts them. With `stated`, the length is the one the
// source's Xing/Info frame states: the last part then runs to wherever the
// walk finds the audio's end, and whether that is the planned end decides
// `*stated`.
PartsReport PlanAndCut(const PartsJob& job, PartRequest request, const PlanAudio& audio,
                       StatedPlan* stated, void (*onPart)(const PartOutcome&, void*), void* context)
{
    PartsReport report;
    std::string error;
    report.sampleRate = audio.rate;
    std::vector<PlannedPart> planned;
    if (!PlanRequest(job, request, audio, planned, report))
        return report;

    // Every target named and checked before the first is written.
    if (!NamePartTargets(job, request.cue.title, planned, report))
        return report;
    if (job.dryRun)
        return report;
    // A stated plan the walk contradicts is taken back: only a file this
    // run made can be, never one it replaced.
    if (stated) {
        *stated = StatedPlan::Declined;
        for (const PartOutcome& outcome : report.parts) {
            std::error_code failure;
            if (std::filesystem::symlink_status(PathFromUtf8(outcome.target), failure).type() !=
                std::filesystem::file_type::not_found)
                return report;
        }
    }

    if (job.writing && !report.parts.empty())
        job.writing(&report.parts.front());
    PartsToCut parts(job, request.cue.title, report, onPart, context, stated != nullptr);
    CutExactParts(job.source, report.parts.size(), parts);
    if (stated) {
        // The last part, cut to the audio's end, ends where the stated
        // count puts it only when the count is right; else (or when a part
        // failed) the frames walked have the last word.
        const bool reachedPlannedEnd = !parts.failed() && !report.parts.empty() &&
                                       report.parts.back().report.endSample == audio.samples;
        const SourceLength walked =
            reachedPlannedEnd ? SourceLength{} : MeasureSourceLength(job.source);
        if (!reachedPlannedEnd &&
            (walked.result != CutResult::Ok || walked.samples != audio.samples)) {
            if (!RemoveWrittenParts(report, error)) {
                *stated = StatedPlan::Stands;
                return Failed(report, PartsFailure::CutFailed, error);
            }
            *stated = StatedPlan::Contradicted;
            return report;
        }
        *stated = StatedPlan::Stands;
    }
    if (parts.failed())
        return Failed(report, PartsFailure::CutFailed, PartFailure(report.parts[parts.failedAt()]));
    if (job.check)
        CheckParts(job.source, report);
    return report;
}

}  // namespace

PartsReport PlanPartsOnly(const PartsJob& job, CueSheet* cue)
{
    PartsReport report;
    PartRequest request = job.request;
    std::string error;
    if (request.by == PartsBy::Cue && !ReadCueSheet(job.cueFile, request.cue, error))
        return Failed(report, PartsFailure::BadInput, error);
    if (cue)
        *cue = request.cue;
    PlanAudio audio;
    if (!MeasureSource(job.source, audio, error))
        return Failed(report, PartsFailure::BadInput, error);
    report.sampleRate = audio.rate;
    std::vector<PlannedPart> planned;
    if (!PlanRequest(job, request, audio, planned, report))
        return report;
    for (const PlannedPart& part : planned) {
        PartOutcome outcome;
        outcome.part = part;
        report.parts.push_back(outcome);
    }
    return report;
}

PartsReport RunPartsJob(const PartsJob& job, void (*onPart)(const PartOutcome&, void*),
                        void* context)
{
    PartsReport report;
    PartRequest request = job.request;
    std::string error;
    if (request.by == PartsBy::Cue && !ReadCueSheet(job.cueFile, request.cue, error))
        return Failed(report, PartsFailure::BadInput, error);
    // A count its Xing/Info frame states spares a walk of every frame before
    // the walk that cuts. A dry run shows a plan no walk confirms, and pauses
    // are found by decoding it all anyway: both walk first.
    SourceLength stated;
    if (!job.dryRun && request.by != PartsBy::Silence && StatedSourceLength(job.source, stated)) {
        StatedPlan outcome = StatedPlan::Declined;
        report =
            PlanAndCut(job, request, {stated.samples, stated.sampleRate, stated.samplesPerFrame},
                       &outcome, onPart, context);
        if (outcome == StatedPlan::Stands)
            return report;
        report = PartsReport{};
    }
    PlanAudio audio;
    if (!MeasureSource(job.source, audio, error))
        return Failed(report, PartsFailure::BadInput, error);
    return PlanAndCut(job, request, audio, nullptr, onPart, context);
}

}  // namespace corvane
