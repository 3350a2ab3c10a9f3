/*
 * Turns a start and an end into the frames to copy and the delay and padding that make a player
 * skip the surplus. The plan is first made from the stream's facts alone; PlanAudioEnd then holds
 * it against the frames walked and may move the end, so it has to run before NewDelayAndPadding
 * uses the length. Times count from the first sample played, and plan.skip leads from there to
 * decoded samples.
 */
#include "core/exact/exact_plan_internal.h"

#include "core/walk/played_length.h"
#include "core/walk/stream_time.h"

namespace corvane {

namespace {

bool Gapless(const StreamFacts& stream) { return stream.layer3 && stream.xingFrame.lame.present; }

}  // namespace

ExactPlan PlanExactCut(const StreamFacts& stream, int64_t startMs, int64_t endMs)
{
    return PlanExactCutSamples(stream, MillisecondsToSamples(startMs, stream.sampleRate),
                               MillisecondsToSamples(endMs, stream.sampleRate));
}

ExactPlan PlanExactCutSamples(const StreamFacts& stream, int64_t start, int64_t end)
{
    ExactPlan plan;
    const int64_t spf = stream.samplesPerFrame;
    plan.skip = Gapless(stream) ? stream.xingFrame.lame.delay + DECODER_DELAY : 0;
    plan.start = start;
    plan.end = end;
    if (plan.start < 0 || plan.end <= plan.start) {
        plan.result = CutResult::EmptyRange;
        return plan;
    }
    plan.firstWanted = (plan.skip + plan.start) / spf;
    // The end is exclusive: at 1152 samples a frame and no skip, 44100 to 88200 needs frames 38 to
    // 76, and an end of 2304 stops at frame 1.
    plan.lastWanted = (plan.skip + plan.end - 1) / spf;
    const int32_t primingFrames =
        stream.version == MpegVersion::Mpeg1 ? PRIMING_FRAMES_MPEG1 : PRIMING_FRAMES_MPEG2;
    // Layer III frames lean on earlier ones for overlap and bit reservoir; near the start there
    // are fewer to take, and the cap keeps firstCopied from dropping below 0.
    if (stream.layer3)
        plan.priming = plan.firstWanted < primingFrames ? plan.firstWanted : primingFrames;
    plan.firstCopied = plan.firstWanted - plan.priming;
    plan.samplesAhead = plan.priming * spf + (plan.skip + plan.start) % spf;
    const int64_t padding = Gapless(stream) ? stream.xingFrame.lame.padding : 0;
    plan.stopAfter = plan.lastWanted + 2 + (padding + spf - 1) / spf;
    return plan;
}

void PlanAudioEnd(ExactPlan& plan, const StreamFacts& stream, int64_t walkedFrames)
{
    const int64_t total =
        ReckonPlayedLength(walkedFrames, stream.samplesPerFrame, stream.layer3, stream.xingFrame)
            .played;
    if (plan.start >= total) {
        plan.result = CutResult::StartBeyondEnd;
        return;
    }
    if (plan.end <= total)
        return;
    // The start and the first frame stand; the last wanted frame has to follow the new end.
    plan.end = total;
    plan.endClamped = true;
    plan.lastWanted = (plan.skip + plan.end - 1) / stream.samplesPerFrame;
}

// Negative when fewer than DECODER_DELAY samples lie ahead of the start; the value is not clipped
// here.
int64_t NewDelay(const ExactPlan& plan, const StreamFacts& stream, int64_t framesAhead)
{
    // The decoder's own delay comes on top of what the file asks it to skip.
    return framesAhead * stream.samplesPerFrame + plan.samplesAhead - DECODER_DELAY;
}

NewGapless NewDelayAndPadding(const ExactPlan& plan, const StreamFacts& stream, int64_t framesAhead,
                              int64_t framesWritten)
{
    NewGapless gapless;
    gapless.delay = NewDelay(plan, stream, framesAhead);
    // Delay, stretch and padding fill the frames written: 10 frames of 1152 with delay 1000 and
    // 10000 samples kept leave 520. framesWritten must therefore include framesAhead.
    gapless.padding =
        framesWritten * stream.samplesPerFrame - gapless.delay - (plan.end - plan.start);
    return gapless;
}

SampleStretch WholeFramesStretch(const ExactPlan& plan, const StreamFacts& stream,
                                 int64_t copiedFrames)
{
    return {plan.firstWanted * stream.samplesPerFrame,
            (plan.firstWanted + copiedFrames) * stream.samplesPerFrame};
}

}  // namespace corvane
