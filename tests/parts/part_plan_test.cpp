// Where parts begin and end: every way of naming them, laid end to end to
// the sample, a remainder shorter than a frame folded, and the values that
// must be refused before anything is cut.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parts/part_plan.h"

using namespace corvane;

namespace {

// Divides evenly by 75, so one cue frame is exactly 588 samples and the cue cases need no
// rounding.
constexpr int32_t RATE = 44100;
// Samples in one frame of the source, the shortest part a plan may hold unless it is the whole
// audio.
constexpr int32_t FRAME = 1152;

using Bounds = std::vector<std::pair<int64_t, int64_t>>;

// MPEG-1 Layer III at 44.1 kHz, unless told.
PlanAudio Audio(int64_t samples, int32_t rate = RATE, int32_t frame = FRAME)
{
    return {samples, rate, frame};
}

// Runs PlanParts and keeps just the bounds. A refused plan gives an empty list, and only then is
// the error filled in. Titles and performers are dropped, so a test of those must call PlanParts
// itself.
Bounds Plan(const PartRequest& request, const PlanAudio& audio, std::string* error = nullptr,
            std::string* note = nullptr)
{
    std::vector<PlannedPart> parts;
    std::string message;
    std::string said;
    Bounds bounds;
    const bool planned = PlanParts(request, audio, parts, message, said);
    // Copied before the refusal is looked at, so the caller sees the note of a refused plan too.
    if (note)
        *note = said;
    if (!planned) {
        if (error)
            *error = message;
        return bounds;
    }
    for (size_t i = 0; i < parts.size(); ++i) {
        // Checked here so that each case that yields a plan also proves its parts are numbered
        // from 1 without a hole.
        EXPECT_EQ(parts[i].number, static_cast<int32_t>(i + 1));
        bounds.emplace_back(parts[i].startSample, parts[i].endSample);
    }
    return bounds;
}

// Keeps the points in the order given, without sorting or dropping repeats, because the refusal
// cases depend on bad order reaching the planner.
PartRequest SplitAt(std::vector<int64_t> ms)
{
    PartRequest request;
    request.by = PartsBy::SplitPoints;
    request.pointsMs = std::move(ms);
    return request;
}

TEST(PartPlan, LaysThePartsEndToEnd)
{
    PartRequest equal;
    equal.by = PartsBy::EqualParts;
    equal.count = 3;
    PartRequest every;
    every.by = PartsBy::Every;
    every.everyMs = 1000;
    PartRequest one;
    one.by = PartsBy::EqualParts;
    one.count = 1;
    PartRequest cue;
    cue.by = PartsBy::Cue;
    // The fields of a track are its number, its start in cue frames, title, performer and its line
    // in the sheet. Track 2 starts at frame 112, which is 112 x 588 = 65856 samples.
    cue.cue.tracks = {{1, 0, "A", "P", 1}, {2, 75 + 37, "B", "Q", 4}};

    // Bounds are half open: each part ends on the sample where the next one begins, and the last
    // ends at the total.
    const struct {
        const char* name;
        PartRequest request;
        int64_t total;
        Bounds bounds;
    } cases[] = {
        {"split points",
         SplitAt({1000, 2500}),
         3 * RATE,
         {{0, 44100}, {44100, 110250}, {110250, 132300}}},
        // Three frames and a sample in three: the last part a sample longer.
        {"equal parts", equal, 3 * FRAME + 1, {{0, 1152}, {1152, 2304}, {2304, 3457}}},
        {"one part, shorter than a frame: the whole audio", one, 100, {{0, 100}}},
        {"every second, the last shorter but a frame",
         every,
         2 * RATE + FRAME,
         {{0, 44100}, {44100, 88200}, {88200, 88200 + FRAME}}},
        {"every second, no empty last part", every, 2 * RATE, {{0, 44100}, {44100, 88200}}},
        // 1 s and 37 frames: 44100 + 37 x 588.
        {"cue sheet", cue, 3 * RATE, {{0, 65856}, {65856, 132300}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string note;
        EXPECT_EQ(Plan(c.request, Audio(c.total), nullptr, &note), c.bounds);
        // None of these plans folds anything, not even the case whose last part is exactly one
        // frame long, so none may leave a note.
        EXPECT_EQ(note, "");
    }
}

// A last part of --every shorter than a frame is a remainder of rounding:
// it joins the part before it, and the plan says so.
TEST(PartPlan, FoldsAnEveryRemainderShorterThanAFrame)
{
    // The first case works out as 179999 x 44.1 = 7937955.9, rounded to 7937956, and 7938000 less
    // that leaves 44 samples. The others sit on both sides of the limit: 575 of 576 samples are
    // folded, 576 stay a part of their own.
    PartRequest every;
    every.by = PartsBy::Every;
    const struct {
        const char* name;
        int64_t everyMs;
        PlanAudio audio;
        Bounds bounds;
        const char* note;
    } cases[] = {
        // 179.999 s of 180 s at 44.1 kHz leaves 44 samples.
        {"179.999 s of 180 s",
         179999,
         Audio(180 * RATE),
         {{0, 180 * RATE}},
         "the last 44 samples are shorter than one frame of the source (1152 samples): they "
         "join part 1"},
        {"a frame less a sample",
         1000,
         Audio(2 * RATE + FRAME - 1),
         {{0, 44100}, {44100, 88200 + FRAME - 1}},
         "the last 1151 samples are shorter than one frame of the source (1152 samples): they "
         "join part 2"},
        // MPEG-2 at 22.05 kHz: frames of 576 samples.
        {"MPEG-2, 575 samples",
         1000,
         Audio(2 * 22050 + 575, 22050, 576),
         {{0, 22050}, {22050, 44100 + 575}},
         "the last 575 samples are shorter than one frame of the source (576 samples): they "
         "join part 2"},
        {"MPEG-2, a whole frame stays",
         1000,
         Audio(2 * 22050 + 576, 22050, 576),
         {{0, 22050}, {22050, 44100}, {44100, 44676}},
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The one request is reused, and only its length changes from case to case.
        every.everyMs = c.everyMs;
        std::string error;
        std::string note;
        EXPECT_EQ(Plan(every, c.audio, &error, &note), c.bounds) << error;
        EXPECT_EQ(note, c.note);
    }
}

// The texts of a track must land on the part planned from it. The second part is checked, so a
// plan that gave every part the first track's texts would fail.
TEST(PartPlan, CarriesTheCueSheetsTexts)
{
    PartRequest cue;
    cue.by = PartsBy::Cue;
    cue.cue.tracks = {{1, 0, "A", "P", 1}, {2, 75, "B", "Q", 4}};
    std::vector<PlannedPart> parts;
    std::string error;
    std::string note;
    ASSERT_TRUE(PlanParts(cue, Audio(RATE * 2), parts, error, note)) << error;
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[1].title, "B");
    EXPECT_EQ(parts[1].performer, "Q");
}

// A short part is refused when a point, track or pause makes it, unlike the remainder of a fixed
// length, which is folded. Each message names the value at fault in the unit it was given in, so a
// request by cue sheet answers with a track and its line, not with a time.
TEST(PartPlan, RefusesPointsThatMakeNoPart)
{
    PartRequest zero;
    zero.by = PartsBy::EqualParts;
    zero.count = 0;
    PartRequest tooMany;
    tooMany.by = PartsBy::EqualParts;
    // One more than the 100 frames of audio in its case, so the parts would average less than a
    // frame. A count of 0 gets the shorter message, without the frame length.
    tooMany.count = 101;
    PartRequest never;
    never.by = PartsBy::Every;
    never.everyMs = 0;
    PartRequest late;
    late.by = PartsBy::Cue;
    // Track 2 starts at 10 s, and its case has only 5 s of audio.
    late.cue.tracks = {{1, 0, "", "", 3}, {2, 75 * 10, "", "", 7}};
    PartRequest tick;
    tick.by = PartsBy::Every;
    // 10 ms is 441 samples, so every part would be too short. The length itself is refused, since
    // there is no part long enough to fold into.
    tick.everyMs = 10;
    PartRequest close;
    close.by = PartsBy::Cue;
    close.cue.tracks = {{1, 0, "", "", 3}, {2, 1, "", "", 5}, {3, 75, "", "", 8}};
    PartRequest pause;
    pause.by = PartsBy::Silence;
    // Given in samples rather than milliseconds. The message turns it into a time: 100 / 44100 s
    // is 2.27 ms, shown as 0:00.002.
    pause.pointsSamples = {100};

    // A short last part has no point after it, so the one that begins it is named: 2990 ms is
    // sample 131859, and 132300 less that leaves 441.
    const struct {
        const char* name;
        PartRequest request;
        PlanAudio audio;
        const char* error;
    } cases[] = {
        {"unsorted", SplitAt({2000, 1000}), Audio(3 * RATE),
         "split point 0:01.000 lies before the point before it"},
        {"repeated", SplitAt({1000, 1000}), Audio(3 * RATE),
         "split point 0:01.000 repeats the point before it: the part between is empty"},
        {"at the end", SplitAt({3000}), Audio(3 * RATE),
         "split point 0:03.000 lies at or past the audio's end"},
        {"past the end", SplitAt({1000, 9000}), Audio(3 * RATE),
         "split point 0:09.000 lies at or past the audio's end"},
        {"at zero", SplitAt({0}), Audio(3 * RATE),
         "split point 0:00.000 leaves the first part empty"},
        {"no points", SplitAt({}), Audio(3 * RATE), "no split points"},
        {"no parts", zero, Audio(100 * FRAME), "0 parts: give 1 to 100"},
        {"more parts than frames", tooMany, Audio(100 * FRAME),
         "101 parts: give 1 to 100, each at least one frame of the source (1152 samples)"},
        {"no length", never, Audio(100), "a part length of 0:00.000 holds no sample"},
        {"a track past the end", late, Audio(5 * RATE),
         "TRACK 2 (line 7) lies at or past the audio's end"},
        // Parts shorter than a frame, first, between and last.
        {"a first part of 10 ms", SplitAt({10}), Audio(3 * RATE),
         "split point 0:00.010 makes part 1 441 samples long, shorter than one frame of the "
         "source (1152 samples)"},
        {"a part of 10 ms between", SplitAt({1000, 1010}), Audio(3 * RATE),
         "split point 0:01.010 makes part 2 441 samples long, shorter than one frame of the "
         "source (1152 samples)"},
        {"a last part of 10 ms", SplitAt({2990}), Audio(3 * RATE),
         "split point 0:02.990 makes part 2 441 samples long, shorter than one frame of the "
         "source (1152 samples)"},
        {"a frame less a sample, MPEG-2", SplitAt({1000}), Audio(22050 + 575, 22050, 576),
         "split point 0:01.000 makes part 2 575 samples long, shorter than one frame of the "
         "source (576 samples)"},
        {"cue tracks 1/75 s apart", close, Audio(3 * RATE),
         "TRACK 2 (line 5) makes part 1 588 samples long, shorter than one frame of the "
         "source (1152 samples)"},
        {"a pause near the start", pause, Audio(3 * RATE),
         "the pause at 0:00.002 makes part 1 100 samples long, shorter than one frame of the "
         "source (1152 samples)"},
        {"parts of 10 ms", tick, Audio(3 * RATE),
         "a part length of 0:00.010 is shorter than one frame of the source (1152 samples)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        // An empty list shows only that the plan was refused. The message below tells which rule
        // refused it.
        EXPECT_TRUE(Plan(c.request, c.audio, &error).empty());
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
