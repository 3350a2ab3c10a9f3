#include "job/parts_job.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "core/exact_cutter.h"
#include "decode/pause_finder.h"
#include "files/platform_files.h"
#include "files/target_check.h"
#include "files/target_file.h"
#include "job/cut_job.h"
#include "job/cut_tags.h"
#include "job/source_length.h"
#include "parts/part_names.h"
#include "parts/part_texts.h"

namespace {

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
        error = "cannot open the source: " + path + SystemReason(length.systemError);
        return false;
    case CutResult::ReadFailed:
        error = "cannot read the source: " + path + SystemReason(length.systemError);
        return false;
    default:
        error = "no MPEG audio frames in " + path;
        return false;
    }
}

bool ReadCueSheet(const std::string& path, CueSheet& sheet, std::string& error)
{
    errno = 0;
    std::ifstream in(PathFromUtf8(path), std::ios::binary);
    if (!in.is_open()) {
        error = "cannot open the cue sheet: " + path + SystemReason(errno);
        return false;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        error = "cannot read the cue sheet: " + path + SystemReason(errno);
        return false;
    }
    if (bytes.empty()) {
        error = "cannot read the cue sheet, or it is empty: " + path;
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
               void (*onPart)(const PartOutcome&, void*), void* context)
        : m_job(job),
          m_album(album),
          m_sourceTexts(job.tagged ? ReadSourceTexts(job.source) : TagTexts{}),
          m_report(report),
          m_onPart(onPart),
          m_context(context)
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
        ExactCutTags tags = MakeExactCutTags(cut);
        ExactPart part;
        part.target = outcome.target;
        part.startSample = outcome.part.startSample;
        part.endSample = outcome.part.endSample;
        part.id3v1 = tags.id3v1;
        part.id3v2 = std::move(tags.id3v2);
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
    int64_t m_failedAt = -1;
};

// Why a part's target cannot be written, as the user would put it; empty
// when it can.
std::string TargetProblem(const PartOutcome& outcome)
{
    const TargetCheck check = CheckTarget(outcome.target);
    const std::string part = "part " + std::to_string(outcome.part.number);
    switch (check.fault) {
    case TargetFault::None:
        return "";
    case TargetFault::FolderMissing:
        return "no such folder: " + check.folder;
    case TargetFault::NotAFolder:
        return "not a folder: " + check.folder;
    case TargetFault::FolderUnwritable:
        return "cannot write in the folder " + check.folder + ": " +
               DescribeSystemError(check.systemError);
    case TargetFault::NoName:
    case TargetFault::IsFolder:
        return part + " would be written over the folder " + outcome.target;
    case TargetFault::FileUnwritable:
        return part + " cannot replace " + outcome.target + ": " +
               DescribeSystemError(check.systemError);
    }
    return "";
}

// "part 2 (D/x-02.mp3): no space left on device": the system's reason alone
// when writing the part met one.
std::string PartFailure(const PartOutcome& outcome)
{
    const CutReport& report = outcome.report;
    std::string text = "part " + std::to_string(outcome.part.number) + " (" + outcome.target + ")";
    const bool writing =
        report.result == CutResult::TargetUnwritable || report.result == CutResult::WriteFailed;
    if (writing && report.systemError != 0)
        return text + ": " + DescribeSystemError(report.systemError);
    text += std::string(" failed: ") + DescribeCutResult(report.result);
    if (!report.detail.empty())
        text += " (" + report.detail + ")";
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

PartsReport RunPartsJob(const PartsJob& job, void (*onPart)(const PartOutcome&, void*),
                        void* context)
{
    PartsReport report;
    PartRequest request = job.request;
    std::string error;
    if (request.by == PartsBy::Cue && !ReadCueSheet(job.cueFile, request.cue, error))
        return Failed(report, PartsFailure::BadInput, error);
    PlanAudio audio;
    if (!MeasureSource(job.source, audio, error))
        return Failed(report, PartsFailure::BadInput, error);
    report.sampleRate = audio.rate;
    if (request.by == PartsBy::Silence) {
        const PauseSearch search = FindPauses(job.source, job.silenceLevelDb, job.shortestPauseMs);
        if (!search.error.empty())
            return Failed(report, PartsFailure::BadInput,
                          "cannot decode the source to find its pauses: " + search.error);
        for (const Pause& pause : search.pauses)
            request.pointsSamples.push_back(pause.middle());
    }
    std::vector<PlannedPart> planned;
    if (!PlanParts(request, audio, planned, error, report.note))
        return Failed(report,
                      request.by == PartsBy::Cue || request.by == PartsBy::Silence
                          ? PartsFailure::BadInput
                          : PartsFailure::BadRequest,
                      error);

    // Every target named and checked before the first is written.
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
        fields.album = !request.cue.title.empty() ? request.cue.title : job.texts.album;
        fields.source = Stem(job.source);
        PartOutcome outcome;
        outcome.part = part;
        outcome.target =
            PathToUtf8(PathFromUtf8(folder) / PathFromUtf8(PartFileName(nameTemplate, fields)));
        if (!names.insert(PathFromUtf8(outcome.target).lexically_normal()).second)
            return Failed(report, PartsFailure::BadRequest,
                          "two parts would both be written to " + outcome.target);
        if (SameFile(job.source, outcome.target))
            return Failed(report, PartsFailure::BadRequest,
                          "part " + std::to_string(part.number) +
                              " would overwrite the source: " + outcome.target);
        report.parts.push_back(outcome);
    }
    // Each part as its write will meet it: its own folder (a template may
    // name subfolders) and its name.
    for (const PartOutcome& outcome : report.parts) {
        const std::string problem = TargetProblem(outcome);
        if (!problem.empty())
            return Failed(report, PartsFailure::BadInput, problem);
    }
    if (job.dryRun)
        return report;

    if (job.writing && !report.parts.empty())
        job.writing(&report.parts.front());
    PartsToCut parts(job, request.cue.title, report, onPart, context);
    CutExactParts(job.source, report.parts.size(), parts);
    if (parts.failed())
        return Failed(report, PartsFailure::CutFailed, PartFailure(report.parts[parts.failedAt()]));
    if (job.check)
        CheckParts(job.source, report);
    return report;
}
