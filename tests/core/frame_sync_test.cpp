// The sync search: 0xFF followed by any odd byte, within the given count.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/mpeg/frame_probe.h"
#include "core/fixed_rate/segment_cutter.h"
#include "core/fixed_rate/segment_cutter_internal.h"
#include "tests/support/case_name.h"

using namespace corvane;

namespace {

// Runs one table of byte sequences through two sync searches that must agree on the first pair.
// FindFrameSync answers 0 both for a miss and for a pair at the start, so each case also says
// whether a pair exists, which is checked against the optional from FindSyncPair.
struct SyncCase {
    const char* name;
    std::vector<uint8_t> bytes;
    // May be less than the vector holds; both bytes of a pair must lie below it.
    int32_t count;
    int32_t expected;
    bool found;  // the typed search tells "none" from "at 0"
};

void PrintTo(const SyncCase& c, std::ostream* os) { *os << c.name; }

class FrameSync : public testing::TestWithParam<SyncCase> {};

TEST_P(FrameSync, FindsTheFirstPair)
{
    const SyncCase& c = GetParam();
    std::vector<uint8_t> bytes = c.bytes;
    EXPECT_EQ(FindFrameSync(bytes.data(), c.count), c.expected);
    const std::optional<int32_t> pair = FindSyncPair(bytes.data(), c.count);
    EXPECT_EQ(pair.has_value(), c.found);
    // Folding a miss to 0 gives the same number as the untyped search.
    EXPECT_EQ(pair.value_or(0), c.expected);
}

// In 00 00 FF FB with a count of 3, the 0xFF at 2 has its partner at 3, outside the count, so
// nothing is found; a count of 4 gives 2.
INSTANTIATE_TEST_SUITE_P(
    Blocks, FrameSync,
    testing::Values(SyncCase{"PairAtZero", {0xFF, 0xFB, 0x90, 0x64}, 4, 0, true},
                    SyncCase{"PairAfterJunk", {0x00, 0x12, 0xFF, 0xFB, 0x90}, 5, 2, true},
                    SyncCase{"AnyOddByteCounts", {0x00, 0xFF, 0x01}, 3, 1, true},
                    SyncCase{"EvenSecondByteIsNoPair", {0xFF, 0xFA, 0x90, 0xFF, 0xFB}, 5, 3, true},
                    SyncCase{"FirstOfSeveralPairs", {0x00, 0xFF, 0xF3, 0xFF, 0xFB}, 5, 1, true},
                    SyncCase{"FFIsOddItself", {0x00, 0xFF, 0xFF, 0xFB}, 4, 1, true},
                    SyncCase{"FFAtTheEndHasNoPartner", {0x00, 0x00, 0xFF}, 3, 0, false},
                    SyncCase{"PairAtTheLastTwoBytes", {0x00, 0x00, 0xFF, 0xFB}, 4, 2, true},
                    SyncCase{"PairBeyondTheCountIsIgnored", {0x00, 0x00, 0xFF, 0xFB}, 3, 0, false},
                    SyncCase{"NoPairAtAll", {0xFE, 0xFB, 0x7F, 0xFF}, 4, 0, false},
                    SyncCase{"CountBelowTwo", {0xFF, 0xFB}, 1, 0, false},
                    SyncCase{"CountZero", {0xFF, 0xFB}, 0, 0, false}),
    fixtures::CaseName());

}  // namespace
