#include "job/cut_job_internal.h"

#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "core/exact/shared_walk.h"
#include "core/shape/gain_steps.h"
#include "core/walk/stream_time.h"
#include "decode/cut_check.h"
#include "decode/stretch_loudness.h"
#include "files/platform_files.h"
#include "files/target_check.h"
#include "files/target_file.h"
#include "job/cut_tags.h"
#include "job/source_length.h"
#include "lang/translate.h"
#include "core/fixed_rate/segment_cutter.h"
#include "tags/gbk_codec.h"
#include "tags/tag_record.h"
#include "tags/tag_text.h"

namespace corvane {

namespace {

std::function<void(const std::string&)>& BeforeCheck()
{
    static std::function<void(const std::string&)> hook;
    return hook;
}

// Decodes the written cut and compares it with the source's stretch; a cut
// that differs fails, and stays in place.
void CheckWritten(const CutJob& job, CutReport& report)
{
    if (BeforeCheck())
        BeforeCheck()(job.target);
    // Reshaped sound, or Layers I and II cut to whole frames: the count alone.
    const bool sameSamples = report.sampleExact && !report.shaped;
    const CutCheck check = CheckCut(job.source, job.target, report.startSample, report.endSample,
                                    sameSamples, job.cancel);
    if (check.cancelled) {
        std::error_code ignored;
        std::filesystem::remove(PathFromUtf8(job.target), ignored);
        report.result = CutResult::Cancelled;
        return;
    }
    report.checked = true;
    report.checkedSamples = check.decoded;
    report.checkDifference = check.firstDifference;
    if (check.ok)
        return;
    report.result = CutResult::CheckFailed;
    if (check.failure != DecodeFailure::None)
        report.resultReason = Fill(Tr("the decoder cannot read it: %s"), {check.error});
    else if (check.decoded != check.expected)
        report.resultReason = Fill(Tr("it decodes to %s samples, not %s"),
                                   {std::to_string(check.decoded), std::to_string(check.expected)});
    else
        report.resultReason = Fill(Tr("its sample %s differs from the source's"),
                                   {std::to_string(check.firstDifference)});
    report.resultReason += Tr("; left in place");
}

int32_t WholeSeconds(int64_t ms) { return static_cast<int32_t>(ms / 1000); }

CutReport CutFixedRate(const CutJob& job, const TagRecord& id3v1)
{
    const Id3v1Block block = id3v1.Block();
    CutReport report;
    report.result = CutSegmentWithReason(job.source, job.target, WholeSeconds(job.startMs),
                                         WholeSeconds(job.endMs), job.tagged ? &block : nullptr,
                                         &report.systemError);
    return report;
}

CutReport Refused(CutResult result, const std::string& reason)
{
    CutReport report;
    report.result = result;
    report.resultReason = reason;
    return report;
}

// Fades, and a gain that cannot clip, need nothing measured before the cut:
// the stretch as asked, and the gain as asked; nullopt when the job needs
// the stretch decoded or its gain refused.
std::optional<CutShaping> UnmeasuredShaping(const CutJob& job)
{
    CutShaping shaping;
    shaping.fadeInSeconds = job.fadeInSeconds;
    shaping.fadeOutSeconds = job.fadeOutSeconds;
    if (job.loudnessLufs)
        return std::nullopt;
    if (!job.gainDb)
        return shaping;
    const std::optional<int32_t> steps = StepsFromDecibels(*job.gainDb);
    if (!steps || (*steps > 0 && !job.allowClip))
        return std::nullopt;
    shaping.gainSteps = *steps;
    return shaping;
}

// The stretch in samples, its END moved to the audio's end, and the gain
// in steps that the job's gain or loudness asks for, measured on it.
CutReport PlanShaping(const CutJob& job, int64_t& start, int64_t& end, CutShaping& shaping)
{
    const SourceLength length = MeasureSourceLength(job.source);
    CutReport report;
    report.result = length.result;
    report.systemError = length.systemError;
    report.sampleRate = length.sampleRate;
    if (!report.ok())
        return report;
    const int64_t total = length.samples;
    const int32_t rate = report.sampleRate;
    start = job.endSample > 0 ? job.startSample : MillisecondsToSamples(job.startMs, rate);
    end = job.endSample > 0 ? job.endSample : MillisecondsToSamples(job.endMs, rate);
    if (end <= start)
        return Refused(CutResult::EmptyRange, "");
    if (start >= total)
        return Refused(CutResult::StartBeyondEnd, "");
    if (end > total) {
        end = total;
        report.endClamped = true;
    }
    if (const std::optional<CutShaping> asked = UnmeasuredShaping(job)) {
        shaping = *asked;
        return report;
    }
    shaping.fadeInSeconds = job.fadeInSeconds;
    shaping.fadeOutSeconds = job.fadeOutSeconds;
    std::optional<int32_t> steps;
    if (job.gainDb && !job.loudnessLufs) {
        steps = StepsFromDecibels(*job.gainDb);
        if (!steps)
            return Refused(CutResult::CannotShape,
                           Tr("a gain beyond what the global gain field can hold"));
    }
    const StretchLoudness measured =
        MeasureStretchLoudness(job.source, {start, end - start}, job.cancel);
    if (measured.cancelled)
        return Refused(CutResult::Cancelled, "");
    if (!measured.error.empty())
        return Refused(CutResult::CannotShape,
                       Fill(Tr("cannot decode the stretch: %s"), {measured.error}));
    if (job.loudnessLufs) {
        const LoudnessGain gain = GainToLoudness(measured, *job.loudnessLufs, job.allowClip);
        if (!gain.possible)
            return Refused(CutResult::CannotShape,
                           Tr("the stretch is silent, or too far from the loudness asked for"));
        shaping.gainSteps = gain.steps;
        report.gainLowered = gain.lowered;
        return report;
    }
    const PeakLimit limit = LimitStepsToPeak(*steps, measured.samplePeak);
    shaping.gainSteps = limit.steps;
    report.gainLowered = limit.lowered;
    return report;
}

CutReport CutShaped(const CutJob& job, const Id3v1Block* id3v1, const std::vector<uint8_t>* id3v2)
{
    // Tried first with the END as asked, which saves a walk over the whole
    // source; the engine refuses a shaped cut whose END lies beyond the
    // audio, and only then is the audio measured and the cut made to its end.
    if (const std::optional<CutShaping> asked = UnmeasuredShaping(job)) {
        CutReport report =
            job.endSample > 0
                ? CutExactSamples(job.source, job.target, job.startSample, job.endSample, id3v1,
                                  id3v2, &*asked)
                : CutExact(job.source, job.target, job.startMs, job.endMs, id3v1, id3v2, &*asked);
        if (report.result != CutResult::CannotShape || !report.endClamped)
            return report;
    }
    int64_t start = 0, end = 0;
    CutShaping shaping;
    const CutReport planned = PlanShaping(job, start, end, shaping);
    if (!planned.ok())
        return planned;
    CutReport report = CutExactSamples(job.source, job.target, start, end, id3v1, id3v2, &shaping);
    report.endClamped = report.endClamped || planned.endClamped;
    report.gainLowered = planned.gainLowered;
    return report;
}

CutReport CutExactly(const CutJob& job)
{
    const ExactCutTags tags = MakeExactCutTags(job);
    const Id3v1Block* id3v1 = tags.id3v1 ? &*tags.id3v1 : nullptr;
    const std::vector<uint8_t>* id3v2 = tags.id3v2.empty() ? nullptr : &tags.id3v2;
    if (job.shaped())
        return CutShaped(job, id3v1, id3v2);
    if (job.endSample > 0)
        return CutExactSamples(job.source, job.target, job.startSample, job.endSample, id3v1,
                               id3v2);
    return CutExact(job.source, job.target, job.startMs, job.endMs, id3v1, id3v2);
}

// A target that cannot be written fails the cut before any work: its folder
// missing, no folder, or closed to the user, or the target itself a folder.
// A target that is the source is the engines' to refuse.
bool TargetWritable(const CutJob& job, CutReport& report)
{
    if (SameFile(job.source, job.target))
        return true;
    const TargetCheck check = CheckTarget(job.target);
    if (check.ok())
        return true;
    report.result = CutResult::TargetUnwritable;
    report.systemError = check.systemError;
    return false;
}

}  // namespace

CutReport RunCutJob(const CutJob& job)
{
    if (job.cancel && *job.cancel)
        return Refused(CutResult::Cancelled, "");
    if (CutReport refused; !TargetWritable(job, refused))
        return refused;
    if (job.engine == CutEngine::FixedRate) {
        const TagRecord id3v1 =
            MakeCutTag(Utf8ToGbk(job.texts.title), Utf8ToGbk(job.texts.artist),
                       Utf8ToGbk(job.texts.album), Utf8ToGbk(job.texts.comment));
        return CutFixedRate(job, id3v1);
    }
    CutReport report = CutExactly(job);
    if (report.ok() && job.check)
        CheckWritten(job, report);
    return report;
}

void CheckWrittenCut(const CutJob& job, CutReport& report) { CheckWritten(job, report); }

void SetBeforeCheck(std::function<void(const std::string& target)> hook)
{
    BeforeCheck() = std::move(hook);
}

}  // namespace corvane
