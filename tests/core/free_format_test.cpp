// The free-format search on hand-made streams: trial lengths, padding slots,
// false matches, the span limits and the resumption rule.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/mpeg/frame_header.h"
#include "core/mpeg/frame_header_internal.h"
#include "tests/support/case_name.h"
#include "tests/core/synthetic_stream.h"

using namespace corvane;

namespace {

using synthetic::FreeFormatFrames;
using synthetic::LAYER1;
using synthetic::LAYER3;
using synthetic::PutHeader;
using synthetic::Zeros;

// Checks the search for a frame length that the header does not state, first as a whole and then
// through its helpers. The search takes the distance from the first header to a later matching
// one, less any padding of the first frame, as a trial length. A walk then steps through the
// stream by that length, adding each frame's own padding, and must meet a matching header at each
// start within the limit. After a failed trial the search resumes behind that match, up to a fixed
// position.
struct SearchCase {
    const char* name;
    // Called when the test runs; the size of the returned vector is passed on as the span.
    std::function<std::vector<uint8_t>()> stream;  // exactly `span` bytes long
    int32_t expected;
};

void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.name; }

// Headers at the given places in `size` zero bytes, first one unpadded.
std::vector<uint8_t> HeadersAt(int32_t size, std::initializer_list<int32_t> places)
{
    // Zero bytes never match a header, so the placed headers are the only candidates.
    std::vector<uint8_t> stream = Zeros(size);
    // The reference that later headers are compared with. As it is unpadded, the distance to a
    // match is the trial length itself.
    PutHeader(stream, 0, LAYER3, 0x00);
    for (int32_t at : places)
        PutHeader(stream, at, LAYER3, 0x00);
    return stream;
}

class FreeFormatSearch : public testing::TestWithParam<SearchCase> {};

TEST_P(FreeFormatSearch, FindsTheConfirmedLength)
{
    std::vector<uint8_t> stream = GetParam().stream();
    EXPECT_EQ(FindFreeFormatLength(stream.data(), static_cast<int32_t>(stream.size())),
              GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Streams, FreeFormatSearch,
    testing::Values(
        SearchCase{"Frames400", [] { return FreeFormatFrames(10000, LAYER3, 400, {0}); }, 400},
        SearchCase{"Frames400InOneBlock", [] { return FreeFormatFrames(1000, LAYER3, 400, {0}); },
                   400},
        SearchCase{"FirstFramePaddedSecondAt401",
                   [] {
                       // The second header lies at 401, and taking off the first frame's one-byte
                       // padding gives 400.
                       return FreeFormatFrames(10000, LAYER3, 400, {1, 0, 0});
                   },
                   400},
        SearchCase{"MixedPaddingShiftsTheWalk",
                   [] {
                       // The second and third headers lie at 401 and 802, so a walk with a
                       // constant step would miss; each header's padding bit has to be read on the
                       // way.
                       return FreeFormatFrames(10000, LAYER3, 400, {1, 1, 0, 1, 0, 0, 1});
                   },
                   400},
        SearchCase{"Layer1FirstPaddedSecondAt392",
                   [] {
                       return FreeFormatFrames(10000, LAYER1, 388, {1, 0, 1, 1});
                   },
                   388},
        SearchCase{"FalseMatchInFirstFrameAt150",
                   [] {
                       auto s = FreeFormatFrames(10000, LAYER3, 400, {0});
                       // The trial of 150 fails at 300, and the search goes on to the real header
                       // at 400.
                       PutHeader(s, 150, LAYER3, 0x00);
                       return s;
                   },
                   400},
        // The walk's last check reads the padding bit at span - 1.
        SearchCase{"WalkEndsAtTheLimit", [] { return FreeFormatFrames(1203, LAYER3, 400, {0}); },
                   400},
        SearchCase{"Frames996FitABlock", [] { return FreeFormatFrames(1000, LAYER3, 996, {0}); },
                   996},
        SearchCase{"Frames997DoNotFitABlock",
                   [] { return FreeFormatFrames(1000, LAYER3, 997, {0}); }, 0},
        SearchCase{"Span28OnlyPosition24", [] { return FreeFormatFrames(28, LAYER3, 24, {0}); },
                   24},
        SearchCase{"Span28FirstPadded", [] { return FreeFormatFrames(28, LAYER3, 23, {1}); }, 23},
        SearchCase{"Span28Layer1FirstPadded", [] { return FreeFormatFrames(28, LAYER1, 20, {1}); },
                   20},
        SearchCase{"Span27SearchesNothing", [] { return FreeFormatFrames(27, LAYER3, 24, {0}); },
                   0},
        SearchCase{"Span4SearchesNothing", [] { return FreeFormatFrames(4, LAYER3, 24, {0}); }, 0},
        SearchCase{"NoSecondHeader", [] { return HeadersAt(10000, {}); }, 0},
        SearchCase{"OtherProtectionBitAt800OneBlock",
                   [] {
                       auto s = FreeFormatFrames(1000, LAYER3, 400, {0});
                       // The trial of 400 fails here because byte 1 differs from the first
                       // header's, and no other match fits in 1000 bytes.
                       PutHeader(s, 800, 0xFA, 0x00);
                       return s;
                   },
                   0},
        SearchCase{"OtherProtectionBitAt800FullSpan",
                   [] {
                       auto s = FreeFormatFrames(10000, LAYER3, 400, {0});
                       // 800 is no longer a candidate either, so the next trial is 1200, whose
                       // starts at 2400, 3600 and so on avoid the altered header.
                       PutHeader(s, 800, 0xFA, 0x00);
                       return s;
                   },
                   1200},
        // Failed trials at 100, 1500 and 1999; the next start would be 2000,
        // so the true spacing from 2500 on is never looked at.
        SearchCase{"StopsAfterAFailedTrialAt1999",
                   [] {
                       return HeadersAt(10000, {100, 1500, 1999, 2500, 5000, 7500});
                   },
                   0},
        // A failed trial at 1998 still lets the search run once more from 1999.
        SearchCase{"ResumesOnceMoreAfterATrialAt1998",
                   [] {
                       // The trial of 1998 fails at 3996. From 1999 the next match is 2500,
                       // confirmed at 5000 and 7500, with 10000 already past the end.
                       return HeadersAt(10000, {100, 1998, 2500, 5000, 7500});
                   },
                   2500}),
    fixtures::CaseName());

// The unnamed namespace keeps this apart from the WalkCase of the memory walk tests.
struct WalkCase {
    const char* name;
    int32_t trialLength;
    int32_t expected;
};

void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }

class WalkFrames : public testing::TestWithParam<WalkCase> {};

// Frames of 400 with the header at 1200 missing; the limit is 1997.
TEST_P(WalkFrames, CountsConfirmedStartsOrMinusThemAtTheFirstMiss)
{
    // The limit is 3 below the size, so that the padding bit in the third byte of a header can
    // still be read.
    std::vector<uint8_t> stream = FreeFormatFrames(2000, LAYER3, 400, {0});
    stream[1200] = 0x00;
    EXPECT_EQ(CountMatchingFrames(stream.data(), 1997, GetParam().trialLength, 1),
              GetParam().expected);
}

// A trial of 400 confirms 400 and 800 and misses at 1200, giving -2. One of 800 confirms 800 and
// 1600 before 2400 passes the limit, giving 2. A miss at the first start gives 0, so only a
// positive result confirms a length.
INSTANTIATE_TEST_SUITE_P(Walks, WalkFrames,
                         testing::Values(WalkCase{"MissAtTheFirstStart", 300, 0},
                                         WalkCase{"MissAfterTwoStarts", 400, -2},
                                         WalkCase{"PassesTheLimit", 800, 2},
                                         WalkCase{"SingleStartBeforeTheLimit", 1600, 1}),
                         fixtures::CaseName());

// A plain test that does not use the fixture class; GoogleTest lists it under WalkFrames, apart
// from the parameterised Walks/WalkFrames.
TEST(WalkFrames, PaddedFramesMoveTheNextStartByTheSlot)
{
    // Layer I: padded frames are 4 bytes longer.
    std::vector<int32_t> starts;
    std::vector<uint8_t> stream = FreeFormatFrames(3000, LAYER1, 388, {1, 0, 1, 1, 0}, &starts);
    EXPECT_EQ(starts[1], 392);
    // The starts are 392, 780, 1172, 1564, 1952 and two more; the one at 0 is not counted.
    EXPECT_EQ(CountMatchingFrames(stream.data(), 2997, 388, 4), 7);
    // With a slot of 1 the walk misses the very first predicted start (389, not 392).
    EXPECT_EQ(CountMatchingFrames(stream.data(), 2997, 388, 1), 0);
}

TEST(HeaderMatch, SearchesFromStartBelowTheLimit)
{
    std::vector<uint8_t> stream = HeadersAt(100, {50});
    // The result is the position in the stream, not the distance from the start of the search.
    EXPECT_EQ(FindHeaderMatch(24, 100, stream.data()), 50);
    EXPECT_EQ(FindHeaderMatch(50, 51, stream.data()), 50);
    EXPECT_EQ(FindHeaderMatch(24, 50, stream.data()), 0) << "the limit itself is not searched";
    EXPECT_EQ(FindHeaderMatch(51, 97, stream.data()), 0);
    // An empty or reversed range finds nothing, reported as 0 like any other miss.
    EXPECT_EQ(FindHeaderMatch(60, 60, stream.data()), 0);
    EXPECT_EQ(FindHeaderMatch(70, 60, stream.data()), 0);
}

TEST(HeaderMatch, ComparesTheFirstTwoBytesOnly)
{
    const uint8_t a[4] = {0xFF, 0xFB, 0x00, 0x00};
    // Byte 2 holds the padding bit, which may change from frame to frame, so it must not take part
    // in the comparison.
    const uint8_t sameButByte2[4] = {0xFF, 0xFB, 0x92, 0x64};
    const uint8_t otherByte1[4] = {0xFF, 0xFA, 0x00, 0x00};
    const uint8_t otherByte0[4] = {0xFE, 0xFB, 0x00, 0x00};
    EXPECT_EQ(HeaderPrefixEquals(a, sameButByte2), 1);
    EXPECT_EQ(HeaderPrefixEquals(a, otherByte1), 0);
    EXPECT_EQ(HeaderPrefixEquals(a, otherByte0), 0);
}

}  // namespace
