// Pauses as runs of silent samples: edges to the sample, a pause as long as
// the minimum counted even when the codec has spilled sound into its edges,
// and silence at either end of the audio never taken for a pause.
#include "decode/pause_finder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

using namespace corvane;

namespace {

constexpr double LEVEL_DB = -50.0;
constexpr int64_t SHORTEST = 88200;  // 2 s at 44.1 kHz
constexpr float LOUD = 0.5f;
constexpr float QUIET = 0.0f;

using Runs = std::vector<std::pair<float, int64_t>>;  // peak, samples
using Spans = std::vector<std::pair<int64_t, int64_t>>;

Spans Track(const Runs& runs, int64_t shortest)
{
    PauseTracker tracker(LEVEL_DB, shortest);
    for (const auto& [peak, samples] : runs)
        tracker.Add(peak, samples);
    Spans spans;
    for (const Pause& pause : tracker.Finish())
        spans.emplace_back(pause.start, pause.end);
    return spans;
}

TEST(PauseTracker, FindsEachPauseToTheSample)
{
    const float below = static_cast<float>(std::pow(10.0, (LEVEL_DB - 0.1) / 20.0));
    const float at = static_cast<float>(std::pow(10.0, LEVEL_DB / 20.0));
    const int64_t grace = 2 * PAUSE_EDGE_GRACE;
    const struct {
        const char* name;
        Runs runs;
        Spans pauses;
    } cases[] = {
        {"as long as the minimum", {{LOUD, 100}, {QUIET, SHORTEST}, {LOUD, 1}}, {{100, 88300}}},
        {"short by the codec's spill at both edges",
         {{LOUD, 7}, {QUIET, SHORTEST - grace}, {LOUD, 1}},
         {{7, 7 + SHORTEST - grace}}},
        {"a sample shorter still", {{LOUD, 7}, {QUIET, SHORTEST - grace - 1}, {LOUD, 1}}, {}},
        {"just below the level is silent", {{LOUD, 1}, {below, SHORTEST}, {LOUD, 1}}, {{1, 88201}}},
        {"at the level is sound", {{LOUD, 1}, {at, SHORTEST}, {LOUD, 1}}, {}},
        {"one loud sample parts two silences too short alone",
         {{LOUD, 1}, {QUIET, SHORTEST / 2}, {LOUD, 1}, {QUIET, SHORTEST / 2}, {LOUD, 1}},
         {}},
        {"silence from the very start", {{QUIET, 3 * SHORTEST}, {LOUD, 1}}, {}},
        {"silence to the very end", {{LOUD, 1}, {QUIET, 3 * SHORTEST}}, {}},
        {"two pauses",
         {{LOUD, 10}, {QUIET, SHORTEST}, {LOUD, 10}, {QUIET, SHORTEST + 1}, {LOUD, 10}},
         {{10, 88210}, {88220, 176421}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Track(c.runs, SHORTEST), c.pauses);
    }
}

// A short minimum (10 ms at 44.1 kHz, well under two granules) keeps half
// of itself: a tone's dips through the level at each zero crossing are no
// pauses.
TEST(PauseTracker, AShortMinimumStillNeedsHalfOfItselfSilent)
{
    constexpr int64_t SHORT = 441;
    const struct {
        const char* name;
        Runs runs;
        Spans pauses;
    } cases[] = {
        {"half of the minimum",
         {{LOUD, 5}, {QUIET, SHORT - 2 * (SHORT / 4)}, {LOUD, 1}},
         {{5, 5 + SHORT - 2 * (SHORT / 4)}}},
        {"less", {{LOUD, 5}, {QUIET, SHORT - 2 * (SHORT / 4) - 1}, {LOUD, 1}}, {}},
        {"a zero crossing", {{LOUD, 5}, {QUIET, 1}, {LOUD, 5}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Track(c.runs, SHORT), c.pauses);
    }
}

}  // namespace
