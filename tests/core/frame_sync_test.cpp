// The sync search: 0xFF followed by any odd byte, within the given count.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/segment_cutter.h"

namespace {

struct SyncCase {
    const char* name;
    std::vector<uint8_t> bytes;
    int32_t count;
    int32_t expected;
};

void PrintTo(const SyncCase& c, std::ostream* os) { *os << c.name; }

class FrameSync : public testing::TestWithParam<SyncCase> {};

TEST_P(FrameSync, FindsTheFirstPair)
{
    const SyncCase& c = GetParam();
    std::vector<uint8_t> bytes = c.bytes;
    EXPECT_EQ(FindFrameSync(bytes.data(), c.count), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, FrameSync,
    testing::Values(SyncCase{"PairAtZero", {0xFF, 0xFB, 0x90, 0x64}, 4, 0},
                    SyncCase{"PairAfterJunk", {0x00, 0x12, 0xFF, 0xFB, 0x90}, 5, 2},
                    SyncCase{"AnyOddByteCounts", {0x00, 0xFF, 0x01}, 3, 1},
                    SyncCase{"EvenSecondByteIsNoPair", {0xFF, 0xFA, 0x90, 0xFF, 0xFB}, 5, 3},
                    SyncCase{"FirstOfSeveralPairs", {0x00, 0xFF, 0xF3, 0xFF, 0xFB}, 5, 1},
                    SyncCase{"FFIsOddItself", {0x00, 0xFF, 0xFF, 0xFB}, 4, 1},
                    SyncCase{"FFAtTheEndHasNoPartner", {0x00, 0x00, 0xFF}, 3, 0},
                    SyncCase{"PairAtTheLastTwoBytes", {0x00, 0x00, 0xFF, 0xFB}, 4, 2},
                    SyncCase{"PairBeyondTheCountIsIgnored", {0x00, 0x00, 0xFF, 0xFB}, 3, 0},
                    SyncCase{"NoPairAtAll", {0xFE, 0xFB, 0x7F, 0xFF}, 4, 0},
                    SyncCase{"CountBelowTwo", {0xFF, 0xFB}, 1, 0},
                    SyncCase{"CountZero", {0xFF, 0xFB}, 0, 0}),
    [](const testing::TestParamInfo<SyncCase>& info) { return std::string(info.param.name); });

}  // namespace
