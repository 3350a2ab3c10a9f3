// The exact cut's plan, from frame facts alone: which frames it walks and
// copies, the priming ahead of the wanted frames, an END moved to the audio's
// end, and the new file's delay and padding. No file is read or written.
// Expected values are worked out by hand in each case's comment.
#include <gtest/gtest.h>

#include "core/exact/exact_plan_internal.h"
#include "tests/support/case_name.h"

using namespace corvane;

namespace {

constexpr int64_t NOT_MET = -1;  // the walk never met the audio's end

struct Source {
    int32_t rate;
    int32_t samplesPerFrame;
    MpegVersion version;
    MpegLayer layer;
    XingFrameKind xingFrame;
    int32_t lameDelay;  // -1: no LAME tag
    int32_t lamePadding;
    int64_t countedFrames;  // the Xing frame's count; 0: none
};

StreamFacts FactsOf(const Source& s)
{
    StreamFacts facts;
    facts.sampleRate = s.rate;
    facts.samplesPerFrame = s.samplesPerFrame;
    facts.version = s.version;
    facts.layer3 = s.layer == MpegLayer::LayerIII;
    facts.xingFrame.kind = s.xingFrame;
    facts.xingFrame.hasFrames = s.countedFrames > 0;
    facts.xingFrame.frames = static_cast<uint32_t>(s.countedFrames);
    facts.xingFrame.lame.present = s.lameDelay >= 0;
    facts.xingFrame.lame.delay = s.lameDelay;
    facts.xingFrame.lame.padding = s.lamePadding;
    return facts;
}

// 44.1 kHz MPEG-1 Layer III from LAME: delay 576, so time 0 lies 1105
// samples (with the decoder's 529) into the frames.
constexpr Source CBR_LAME{
    44100, 1152, MpegVersion::Mpeg1, MpegLayer::LayerIII, XingFrameKind::Info, 576, 1000, 0};
// The same as VBR, its Xing frame counting 100 frames; then with a padding
// under the decoder's delay; then counting 200 of which only 100 arrived.
constexpr Source VBR_LAME{
    44100, 1152, MpegVersion::Mpeg1, MpegLayer::LayerIII, XingFrameKind::Xing, 576, 1000, 100};
constexpr Source SHORT_PADDING{
    44100, 1152, MpegVersion::Mpeg1, MpegLayer::LayerIII, XingFrameKind::Xing, 576, 300, 100};
constexpr Source CUT_SHORT{
    44100, 1152, MpegVersion::Mpeg1, MpegLayer::LayerIII, XingFrameKind::Xing, 576, 1000, 200};
// MPEG-2.5 at 8 kHz, 576 samples a frame, no Xing/Info frame: time 0 is the first sample.
constexpr Source MPEG25{
    8000, 576, MpegVersion::Mpeg25, MpegLayer::LayerIII, XingFrameKind::None, -1, 0, 0};
constexpr Source LAYER2{
    44100, 1152, MpegVersion::Mpeg1, MpegLayer::LayerII, XingFrameKind::None, -1, 0, 0};

struct PlanCase {
    const char* name;
    Source source;
    int64_t startMs;
    int64_t endMs;
    int64_t walkedToEnd;  // frames before the audio's end, or NOT_MET
    CutResult result;
    int64_t start;  // samples
    int64_t end;
    bool clamped;
    int64_t firstCopied;
    int64_t firstWanted;
    int64_t lastWanted;
    int64_t samplesAhead;
    int64_t stopAfter;
    // Layer III with the silent frame ahead: the new LAME fields. Layers I
    // and II: the whole frames' stretch in samples.
    int64_t delayOrStart;
    int64_t paddingOrEnd;
};

// The fields of a case whose plan fails: never compared.
#define NO_PLAN 0, 0, false, 0, 0, 0, 0, 0, 0, 0

void PrintTo(const PlanCase& c, std::ostream* os) { *os << c.name; }

class ExactPlanTable : public testing::TestWithParam<PlanCase> {};

TEST_P(ExactPlanTable, FramesAndGaplessFields)
{
    const PlanCase& c = GetParam();
    const StreamFacts stream = FactsOf(c.source);
    ExactPlan plan = PlanExactCut(stream, c.startMs, c.endMs);
    if (plan.ok() && c.walkedToEnd != NOT_MET)
        PlanAudioEnd(plan, stream, c.walkedToEnd);
    ASSERT_EQ(plan.result, c.result) << DescribeCutResult(plan.result);
    if (!plan.ok())
        return;
    EXPECT_EQ(plan.start, c.start);
    EXPECT_EQ(plan.end, c.end);
    EXPECT_EQ(plan.endClamped, c.clamped);
    EXPECT_EQ(plan.firstCopied, c.firstCopied);
    EXPECT_EQ(plan.firstWanted, c.firstWanted);
    EXPECT_EQ(plan.lastWanted, c.lastWanted);
    EXPECT_EQ(plan.samplesAhead, c.samplesAhead);
    EXPECT_EQ(plan.stopAfter, c.stopAfter);
    if (stream.layer3) {
        const NewGapless gapless = NewDelayAndPadding(plan, stream, 1, 1 + plan.copiedFrames());
        EXPECT_EQ(gapless.delay, c.delayOrStart);
        EXPECT_EQ(gapless.padding, c.paddingOrEnd);
        // The new file accounts for every sample it decodes to.
        EXPECT_EQ(gapless.delay + (plan.end - plan.start) + gapless.padding,
                  (1 + plan.copiedFrames()) * stream.samplesPerFrame);
    } else {
        const SampleStretch whole = WholeFramesStretch(plan, stream, plan.copiedFrames());
        EXPECT_EQ(whole.start, c.delayOrStart);
        EXPECT_EQ(whole.end, c.paddingOrEnd);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExactPlanTable,
    testing::Values(
        // 44100..88200 samples; 1105 + 44100 = 39 frames + 277, 1105 + 88199 in frame 77;
        // one priming frame; ahead 1152 + 277; walk to 77 + 2 + ceil(1000 / 1152);
        // delay 1152 + 1429 - 529; padding 41 x 1152 - 2052 - 44100.
        PlanCase{"cbr_lame", CBR_LAME, 1000, 2000, NOT_MET, CutResult::Ok, 44100, 88200, false, 38,
                 39, 77, 1429, 80, 2052, 1080},
        // 2000..8000 samples, no skip: frame 3 + 272, frame 13; two priming
        // frames; delay 576 + 1424 - 529; padding 14 x 576 - 1471 - 6000.
        PlanCase{"mpeg25_two_priming_frames", MPEG25, 250, 1000, NOT_MET, CutResult::Ok, 2000, 8000,
                 false, 1, 3, 13, 1424, 15, 1471, 593},
        // Time 0 lies in frame 0, so no frame can prime: the 1105 samples of
        // the encoder's delay come ahead of the stretch.
        PlanCase{"start_inside_encoder_delay", CBR_LAME, 0, 100, NOT_MET, CutResult::Ok, 0, 4410,
                 false, 0, 0, 4, 1105, 7, 1728, 774},
        // 100 frames play 115200 - 1105 - (1000 - 529) = 113624 samples: END
        // moves there, into frame 99; the cut's padding is the source's.
        PlanCase{"end_past_the_audio", VBR_LAME, 2000, 10000, 100, CutResult::Ok, 88200, 113624,
                 true, 76, 77, 99, 1753, 386, 2376, 1000},
        // Padding 300 would end past the last frame: the end is 115200 - 1105.
        PlanCase{"padding_under_529", SHORT_PADDING, 2000, 10000, 100, CutResult::Ok, 88200, 114095,
                 true, 76, 77, 99, 1753, 386, 2376, 529},
        // 100 of the 200 counted frames: the padding never arrived, nor is it cut.
        PlanCase{"stream_cut_short", CUT_SHORT, 2000, 10000, 100, CutResult::Ok, 88200, 114095,
                 true, 76, 77, 99, 1753, 386, 2376, 529},
        PlanCase{"end_within_the_audio", VBR_LAME, 1000, 2000, 100, CutResult::Ok, 44100, 88200,
                 false, 38, 39, 77, 1429, 80, 2052, 1080},
        PlanCase{"start_beyond_the_audio", VBR_LAME, 3000, 4000, 100, CutResult::StartBeyondEnd,
                 NO_PLAN},
        PlanCase{"start_just_past_the_audio", VBR_LAME, 113624 * 1000 / 44100 + 1, 9000, 100,
                 CutResult::StartBeyondEnd, NO_PLAN},
        PlanCase{"empty_range", CBR_LAME, 500, 500, NOT_MET, CutResult::EmptyRange, NO_PLAN},
        PlanCase{"negative_start", CBR_LAME, -1, 500, NOT_MET, CutResult::EmptyRange, NO_PLAN},
        // Whole frames, no priming: 44100 in frame 38 (+ 324), 88199 in frame
        // 76; frames 38..76 hold samples 43776..88704.
        PlanCase{"layer2_whole_frames", LAYER2, 1000, 2000, NOT_MET, CutResult::Ok, 44100, 88200,
                 false, 38, 38, 76, 324, 78, 43776, 88704}),
    fixtures::CaseName());

#undef NO_PLAN

}  // namespace
