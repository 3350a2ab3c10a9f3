// The list as a cue sheet: the text written, and read back through the
// parser and the plan a split uses, with its gaps, to the list it came from.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parts/cue_writer.h"

using namespace corvane;

namespace {

constexpr int32_t RATE = 44100;
// One cue frame (1/75 s) at 44.1 kHz.
constexpr int64_t CUE_FRAME = RATE / 75;

TEST(CueWriter, WritesTracksTextsAndGaps)
{
    // 1:00 is 4500 frames; 1:02.5 is 4687.5, rounded up to 4688 (62 s 38 ff).
    const std::vector<PlannedPart> parts = {
        {1, 0, 60 * RATE, "铃声", ""},
        {2, 60 * RATE, 62 * RATE + RATE / 2, "say \"hi\"", "张三"},
        {3, 70 * RATE, 80 * RATE, "", ""},
    };
    EXPECT_EQ(CueSheetText(parts, RATE, "song.mp3", "专辑", "李四"),
              "PERFORMER \"李四\"\n"
              "TITLE \"专辑\"\n"
              "FILE \"song.mp3\" MP3\n"
              "  TRACK 01 AUDIO\n"
              "    TITLE \"铃声\"\n"
              "    INDEX 01 00:00:00\n"
              "  TRACK 02 AUDIO\n"
              "    TITLE \"say 'hi'\"\n"
              "    PERFORMER \"张三\"\n"
              "    INDEX 01 01:00:00\n"
              "  TRACK 03 AUDIO\n"
              "    INDEX 00 01:02:38\n"
              "    INDEX 01 01:10:00\n");
}

TEST(CueWriter, ReadsBackToTheSameStretches)
{
    // On cue frames, as a saved list is: a gap between 2 and 3, 3 to the end.
    const int64_t total = 9000 * CUE_FRAME;
    const std::vector<PlannedPart> parts = {
        {1, 75 * CUE_FRAME, 1500 * CUE_FRAME, "一", "P"},
        {2, 1500 * CUE_FRAME, 3000 * CUE_FRAME, "二", "Q"},
        {3, 4000 * CUE_FRAME, total, "三", "P"},
    };
    CueSheet sheet;
    CueError error;
    ASSERT_TRUE(ParseCueSheet(CueSheetText(parts, RATE, "a.mp3", "", "P"), sheet, error))
        << error.message;
    PartRequest request;
    request.by = PartsBy::Cue;
    request.cue = sheet;
    std::vector<PlannedPart> planned;
    std::string message, note;
    ASSERT_TRUE(PlanParts(request, {total, RATE, 1152}, planned, message, note)) << message;
    EndPartsAtGaps(sheet, RATE, planned);
    ASSERT_EQ(planned.size(), parts.size());
    for (size_t i = 0; i < parts.size(); ++i) {
        EXPECT_EQ(planned[i].startSample, parts[i].startSample) << i;
        EXPECT_EQ(planned[i].endSample, parts[i].endSample) << i;
        EXPECT_EQ(planned[i].title, parts[i].title) << i;
        EXPECT_EQ(planned[i].performer, parts[i].performer) << i;
    }
}

TEST(CueWriter, GapsOutsideAPartArePassedOver)
{
    CueSheet sheet;
    sheet.tracks = {{1, 0, "", "", 1}, {2, 150, "", "", 3}, {3, 300, "", "", 5}};
    sheet.tracks[1].gapFrames = 10;   // inside part 1: ends it at 10 frames
    sheet.tracks[2].gapFrames = 400;  // past part 2's end: passed over
    std::vector<PlannedPart> parts = {
        {1, 0, 150 * CUE_FRAME, "", ""},
        {2, 150 * CUE_FRAME, 300 * CUE_FRAME, "", ""},
        {3, 300 * CUE_FRAME, 400 * CUE_FRAME, "", ""},
    };
    EndPartsAtGaps(sheet, RATE, parts);
    EXPECT_EQ(parts[0].endSample, 10 * CUE_FRAME);
    EXPECT_EQ(parts[1].endSample, 300 * CUE_FRAME);
}

}  // namespace
