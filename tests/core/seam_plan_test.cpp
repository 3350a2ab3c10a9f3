// The join's plan, from frame counts and offsets alone: which frames are
// copied and from where, which are made around each seam, where each piece
// lands and by how much its frame grid moves it, and the new stream's delay
// and padding. Expected values are worked out by hand in each case's
// comment (1152-sample frames unless said, a source's LAME delay 576 so that
// its time 0 is raw sample 1105, the new stream's silent frame first).
#include <gtest/gtest.h>

#include <vector>

#include "core/join/seam_plan.h"
#include "tests/support/case_name.h"

using namespace corvane;

namespace {

constexpr int64_t SKIP = 1105;

struct Case {
    const char* name;
    std::vector<JoinSource> sources;
    std::vector<JoinPiece> pieces;
    JoinSettings settings;
    JoinPlanResult result;
    std::vector<JoinRun> runs;
    std::vector<int64_t> shifts;  // each piece's shiftStart
    int64_t frames;
    int64_t delay;
    int64_t padding;
    int64_t length;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

JoinRun Silent() { return {JoinRunKind::Silent, 0, 1, 0, 0}; }
JoinRun Copy(int64_t first, int64_t frames, int32_t source, int64_t sourceFrame)
{
    return {JoinRunKind::Copy, first, frames, source, sourceFrame};
}
JoinRun Encode(int64_t first, int64_t frames) { return {JoinRunKind::Encode, first, frames, 0, 0}; }

JoinSettings Mpeg1(bool frameSeams = false)
{
    JoinSettings settings;
    settings.frameSeams = frameSeams;
    return settings;
}

const Case CASES[] = {
    // [0, 10000) lands at 1105 + 1152 (the silent frame): delay 2257 - 529;
    // frames 1..10 hold up to 12257; padding 11 * 1152 - 1728 - 10000.
    {"WholeSource",
     {{10, SKIP}},
     {{0, 0, 10000}},
     Mpeg1(),
     JoinPlanResult::Ok,
     {Silent(), Copy(1, 10, 0, 0)},
     {0},
     11,
     1728,
     944,
     10000},
    // Starting at 3000: raw 4105 lies in frame 3, one priming frame, so
    // frames 2.. are copied from new frame 1: 4105 lands at 2953, delay 2424;
    // the end 19953 needs 18 frames; padding 20736 - 2424 - 17000.
    {"RemoveTheStart",
     {{20, SKIP}},
     {{0, 3000, 20000}},
     Mpeg1(),
     JoinPlanResult::Ok,
     {Silent(), Copy(1, 17, 0, 2)},
     {0},
     18,
     2424,
     1312,
     17000},
    // Two sources: the seam lies at 12257; frames from 9 (floor of 11105 /
    // 1152) are made up to 12 (ceiling of 13409 / 1152). The second source's
    // 1105 is 11152 before the seam, 368 short of 10 frames: it starts 368
    // samples early. Its frame 2 lands at new frame 12; it ends at 22625, in
    // frame 19.
    {"JoinTwo",
     {{10, SKIP}, {10, SKIP}},
     {{0, 0, 10000}, {1, 0, 10000}},
     Mpeg1(),
     JoinPlanResult::Ok,
     {Silent(), Copy(1, 8, 0, 0), Encode(9, 3), Copy(12, 8, 1, 2)},
     {0, -368},
     20,
     1728,
     944,
     20368},
    // A stretch out of one source: the seam at 10257, made frames 7..9; the
    // piece at raw 13105 is 2848 after it, nearest -2304 (two frames), so it
    // starts 544 early and its frame 12 lands at new frame 10.
    {"RemoveTheMiddle",
     {{20, SKIP}},
     {{0, 0, 8000}, {0, 12000, 20000}},
     Mpeg1(),
     JoinPlanResult::Ok,
     {Silent(), Copy(1, 6, 0, 0), Encode(7, 3), Copy(10, 7, 0, 12)},
     {0, -544},
     17,
     1728,
     1312,
     16544},
    // A 500-sample piece between them holds no copied frame: it is made whole
    // and lands on its sample; the next seam, at 10757, moves the last piece
    // 44 early (13105 - 10757 = 2348, nearest 2304) and made frames run to
    // the ceiling of 11909 / 1152.
    {"ShortPieceMadeWhole",
     {{20, SKIP}},
     {{0, 0, 8000}, {0, 9000, 9500}, {0, 12000, 20000}},
     Mpeg1(),
     JoinPlanResult::Ok,
     {Silent(), Copy(1, 6, 0, 0), Encode(7, 4), Copy(11, 6, 0, 13)},
     {0, 0, -44},
     17,
     1728,
     1312,
     16544},
    // Frame seams: the first piece's end, raw 9105, goes to 9216 (8 frames);
    // the next's start, raw 13105, to 12672 (frame 11), 433 early; it lands
    // right after, at new frame 9, and ends exactly.
    {"FrameSeams",
     {{20, SKIP}},
     {{0, 0, 8000}, {0, 12000, 20000}},
     Mpeg1(true),
     JoinPlanResult::Ok,
     {Silent(), Copy(1, 8, 0, 0), Copy(9, 8, 0, 11)},
     {0, -433},
     17,
     1728,
     1312,
     16544},
    // MPEG-2, 576-sample frames and two priming frames: raw 6105 lies in frame
    // 10, so frames 8.. are copied from new frame 1; 6105 lands at 2073.
    {"Mpeg2TwoPriming",
     {{20, SKIP}},
     {{0, 5000, 6000}},
     JoinSettings{576, 2, 1152, false, {}},
     JoinPlanResult::Ok,
     {Silent(), Copy(1, 5, 0, 8)},
     {0},
     6,
     1544,
     912,
     1000},
    // Found by fuzz_seam_plan: a seam widened by three frames after a piece
    // too short to hold a copied frame must reach back over the short piece
    // and the one before it. Delay 512 here: the first piece lands at 1710,
    // the seams at 59470 (the next piece 206 late, 51 frames from its
    // source's grid), 62120 and 62360, whose margin 257 + 3 * 1152 reaches
    // back to frame 50 and on to 58; the last piece, 508 late, copies from
    // its frame 15 to the end at 156700.
    {"WidenedSeamReachesBack",
     {{305, 512}},
     {{0, 46, 57806}, {0, 0, 2856}, {0, 0, 240}, {0, 11804, 106652}},
     JoinSettings{1152, 1, 257, false, {0, 0, 3}},
     JoinPlanResult::Ok,
     {Silent(), Copy(1, 49, 0, 0), Encode(50, 8), Copy(58, 79, 0, 15)},
     {0, 206, 0, 508},
     137,
     1181,
     1653,
     154990},
    {"NothingKept", {{20, SKIP}}, {}, Mpeg1(), JoinPlanResult::Empty, {}, {}, 0, 0, 0, 0},
    // (1105 + 22000 - 1) / 1152 is frame 20, past the source's 20.
    {"PastTheFrames",
     {{20, SKIP}},
     {{0, 0, 22000}},
     Mpeg1(),
     JoinPlanResult::BadPiece,
     {},
     {},
     0,
     0,
     0,
     0},
    {"EmptyPiece",
     {{20, SKIP}},
     {{0, 500, 500}},
     Mpeg1(),
     JoinPlanResult::BadPiece,
     {},
     {},
     0,
     0,
     0,
     0},
    {"NoSuchSource",
     {{20, SKIP}},
     {{1, 0, 500}},
     Mpeg1(),
     JoinPlanResult::BadPiece,
     {},
     {},
     0,
     0,
     0,
     0},
};

class SeamPlanTest : public testing::TestWithParam<Case> {};

TEST_P(SeamPlanTest, PlansFramesAndPlaces)
{
    const Case& c = GetParam();
    const JoinPlan plan = PlanJoin(c.sources, c.pieces, c.settings);
    ASSERT_EQ(plan.result, c.result);
    if (!plan.ok())
        return;
    ASSERT_EQ(plan.runs.size(), c.runs.size());
    for (size_t i = 0; i < c.runs.size(); ++i) {
        EXPECT_EQ(plan.runs[i].kind, c.runs[i].kind) << "run " << i;
        EXPECT_EQ(plan.runs[i].firstFrame, c.runs[i].firstFrame) << "run " << i;
        EXPECT_EQ(plan.runs[i].frames, c.runs[i].frames) << "run " << i;
        if (c.runs[i].kind == JoinRunKind::Copy) {
            EXPECT_EQ(plan.runs[i].source, c.runs[i].source) << "run " << i;
            EXPECT_EQ(plan.runs[i].sourceFrame, c.runs[i].sourceFrame) << "run " << i;
        }
    }
    ASSERT_EQ(plan.pieces.size(), c.shifts.size());
    for (size_t k = 0; k < c.shifts.size(); ++k)
        EXPECT_EQ(plan.pieces[k].shiftStart, c.shifts[k]) << "piece " << k;
    EXPECT_EQ(plan.frames, c.frames);
    EXPECT_EQ(plan.delay, c.delay);
    EXPECT_EQ(plan.padding, c.padding);
    EXPECT_EQ(plan.length, c.length);
}

INSTANTIATE_TEST_SUITE_P(Plans, SeamPlanTest, testing::ValuesIn(CASES), fixtures::CaseName());

// Made frames that do not meet the copied ones' windows grow the seam by a
// frame on each side: JoinTwo's made frames 9..11 become 8..12.
TEST(SeamPlanWidening, GrowsTheSeamAFrameEachSide)
{
    JoinSettings settings = Mpeg1();
    settings.widen = {1};
    const JoinPlan plan =
        PlanJoin({{10, SKIP}, {10, SKIP}}, {{0, 0, 10000}, {1, 0, 10000}}, settings);
    ASSERT_TRUE(plan.ok());
    ASSERT_EQ(plan.runs.size(), 4u);
    EXPECT_EQ(plan.runs[2].kind, JoinRunKind::Encode);
    EXPECT_EQ(plan.runs[2].firstFrame, 8);
    EXPECT_EQ(plan.runs[2].frames, 5);
    EXPECT_EQ(plan.runs[3].sourceFrame, 3);
    EXPECT_EQ(plan.pieces[1].shiftStart, -368) << "the grid is the source's, whatever the width";
}

}  // namespace
