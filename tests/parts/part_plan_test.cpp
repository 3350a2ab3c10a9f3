// Where parts begin and end: every way of naming them, laid end to end to
// the sample, and the values that must be refused before anything is cut.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parts/part_plan.h"

namespace {

constexpr int32_t RATE = 44100;

using Bounds = std::vector<std::pair<int64_t, int64_t>>;

Bounds Plan(const PartRequest& request, int64_t total, std::string* error = nullptr)
{
    std::vector<PlannedPart> parts;
    std::string message;
    Bounds bounds;
    if (!PlanParts(request, total, RATE, parts, message)) {
        if (error)
            *error = message;
        return bounds;
    }
    for (size_t i = 0; i < parts.size(); ++i) {
        EXPECT_EQ(parts[i].number, static_cast<int32_t>(i + 1));
        bounds.emplace_back(parts[i].startSample, parts[i].endSample);
    }
    return bounds;
}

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
    cue.cue.tracks = {{1, 0, "A", "P", 1}, {2, 75 + 37, "B", "Q", 4}};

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
        // 100 samples in three: 33, 33 and 34, to the sample.
        {"equal parts", equal, 100, {{0, 33}, {33, 66}, {66, 100}}},
        {"one part", one, 100, {{0, 100}}},
        {"every second, the last shorter",
         every,
         2 * RATE + 10,
         {{0, 44100}, {44100, 88200}, {88200, 88210}}},
        {"every second, no empty last part", every, 2 * RATE, {{0, 44100}, {44100, 88200}}},
        // 1 s and 37 frames: 44100 + 37 x 588.
        {"cue sheet", cue, 3 * RATE, {{0, 65856}, {65856, 132300}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Plan(c.request, c.total), c.bounds);
    }
}

TEST(PartPlan, CarriesTheCueSheetsTexts)
{
    PartRequest cue;
    cue.by = PartsBy::Cue;
    cue.cue.tracks = {{1, 0, "A", "P", 1}, {2, 75, "B", "Q", 4}};
    std::vector<PlannedPart> parts;
    std::string error;
    ASSERT_TRUE(PlanParts(cue, RATE * 2, RATE, parts, error)) << error;
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[1].title, "B");
    EXPECT_EQ(parts[1].performer, "Q");
}

TEST(PartPlan, RefusesPointsThatMakeNoPart)
{
    PartRequest zero;
    zero.by = PartsBy::EqualParts;
    zero.count = 0;
    PartRequest tooMany;
    tooMany.by = PartsBy::EqualParts;
    tooMany.count = 101;
    PartRequest never;
    never.by = PartsBy::Every;
    never.everyMs = 0;
    PartRequest late;
    late.by = PartsBy::Cue;
    late.cue.tracks = {{1, 0, "", "", 3}, {2, 75 * 10, "", "", 7}};

    const struct {
        const char* name;
        PartRequest request;
        int64_t total;
        const char* error;
    } cases[] = {
        {"unsorted", SplitAt({2000, 1000}), 3 * RATE,
         "split point 0:01.000 lies before the point before it"},
        {"repeated", SplitAt({1000, 1000}), 3 * RATE,
         "split point 0:01.000 repeats the point before it: the part between is empty"},
        {"at the end", SplitAt({3000}), 3 * RATE,
         "split point 0:03.000 lies at or past the audio's end"},
        {"past the end", SplitAt({1000, 9000}), 3 * RATE,
         "split point 0:09.000 lies at or past the audio's end"},
        {"at zero", SplitAt({0}), 3 * RATE, "split point 0:00.000 leaves the first part empty"},
        {"no points", SplitAt({}), 3 * RATE, "no split points"},
        {"no parts", zero, 100, "0 parts: give 1 to 100"},
        {"more parts than samples", tooMany, 100, "101 parts: give 1 to 100"},
        {"no length", never, 100, "a part length of 0:00.000 holds no sample"},
        {"a track past the end", late, 5 * RATE,
         "TRACK 2 (line 7) lies at or past the audio's end"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_TRUE(Plan(c.request, c.total, &error).empty());
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
