// The numbers and names the window's commands work with, without a window:
// time fields read by the atoi rule, the stretch they ask for, a player
// position in hours, minutes and seconds, and the extension a typed target
// name gets.
#include <gtest/gtest.h>

#include <limits>

#include "ui/kit/file_dialogs.h"
#include "ui/kit/file_dialogs_internal.h"
#include "ui/inputs/split_input.h"
#include "ui/inputs/split_input_internal.h"

using namespace corvane;

namespace {

constexpr int32_t MAX_32 = std::numeric_limits<int32_t>::max();
constexpr int32_t MIN_32 = std::numeric_limits<int32_t>::min();

struct NumberCase {
    const char* text;
    bool fits;
    int32_t value;
};

constexpr NumberCase NUMBER_CASES[] = {
    {"0", true, 0},
    {"007", true, 7},
    {"90", true, 90},
    {"75", true, 75},
    {"12abc", true, 12},  // digits up to the first other character
    {"abc", true, 0},     // no digits
    {"", true, 0},
    {"-", true, 0},
    {"+", true, 0},
    {" -5", true, -5},  // pasted: blank and sign
    {"+3", true, 3},
    {"\t\n\v\f\r 8", true, 8},  // every blank atoi skips
    {"- 5", true, 0},           // no blank after the sign
    {"+-5", true, 0},           // one sign only
    {"5 6", true, 5},
    {"1.9", true, 1},
    {"\xEF\xBC\x91", true, 0},  // a full-width digit is no digit
    {"2147483647", true, MAX_32},
    {"-2147483648", true, MIN_32},
    {"000000000000000000002147483647", true, MAX_32},  // leading zeros never overflow
    {"2147483648", false, 0},
    {"-2147483649", false, 0},
    {"99999999999999999999999999", false, 0},
    {"99999999999999999999999999abc", false, 0},
};

}  // namespace

TEST(ReadFieldNumber, FollowsTheAtoiRuleAndRefusesNumbersBeyond32Bits)
{
    for (const NumberCase& c : NUMBER_CASES) {
        const std::optional<int32_t> read = ReadFieldNumber(c.text);
        ASSERT_EQ(read.has_value(), c.fits) << '"' << c.text << '"';
        if (read) {
            EXPECT_EQ(*read, c.value) << '"' << c.text << '"';
        }
    }
}

TEST(TimeSeconds, MultipliesIn64Bits)
{
    EXPECT_EQ(TimeSeconds(0, 90, 0), 5400);
    EXPECT_EQ(TimeSeconds(0, 0, 75), 75);
    EXPECT_EQ(TimeSeconds(1, 2, 5), 3725);
    EXPECT_EQ(TimeSeconds(0, 1, -5), 55);
    EXPECT_EQ(TimeSeconds(MAX_32, MAX_32, MAX_32), (int64_t{MAX_32} * 60 + MAX_32) * 60 + MAX_32);
    EXPECT_EQ(TimeSeconds(MIN_32, 0, 0), int64_t{MIN_32} * 3600);
}

namespace {

struct TimesCase {
    TimeTexts fields;  // start h, m, s, end h, m, s
    bool cuttable;
    int32_t start;
    int32_t end;
};

const TimesCase TIMES_CASES[] = {
    {{"0", "0", "0", "0", "0", "1"}, true, 0, 1},
    {{"0", "0", "007", "0", "90", "75"}, true, 7, 5475},
    {{"", "abc", "12abc", "1", "2", "5"}, true, 12, 3725},
    {{"0", "1", " -5", "0", "0", "+56"}, true, 55, 56},
    {{"0", "0", " -5", "0", "0", "3"}, true, -5, 3},          // the cutter judges a negative start
    {{"0", "0", "0", "596523", "14", "7"}, true, 0, MAX_32},  // the last second that fits
    // Nothing to cut: an end of 0, whatever the start.
    {{"0", "0", "0", "0", "0", "0"}, false, 0, 0},
    {{"0", "1", "0", "0", "0", "0"}, false, 0, 0},
    {{"0", "0", "-5", "0", "0", "0"}, false, 0, 0},
    {{"0", "0", "0", "0", "1", "-60"}, false, 0, 0},
    // An end that is not after the start.
    {{"0", "0", "10", "0", "0", "10"}, false, 0, 0},
    {{"0", "1", "0", "0", "0", "30"}, false, 0, 0},
    // A field or a time beyond the signed 32-bit range.
    {{"0", "0", "0", "0", "0", "2147483648"}, false, 0, 0},
    {{"99999999999", "0", "0", "0", "0", "5"}, false, 0, 0},
    {{"0", "0", "0", "596523", "14", "8"}, false, 0, 0},
    {{"0", "0", "0", "600000", "0", "0"}, false, 0, 0},
    {{"-600000", "0", "0", "0", "0", "5"}, false, 0, 0},
};

}  // namespace

TEST(ReadCutTimes, GivesTheStretchOrRefusesWhatCannotBeCut)
{
    for (const TimesCase& c : TIMES_CASES) {
        const std::string fields = c.fields[0] + ":" + c.fields[1] + ":" + c.fields[2] + " - " +
                                   c.fields[3] + ":" + c.fields[4] + ":" + c.fields[5];
        const std::optional<CutTimes> times = ReadCutTimes(c.fields);
        ASSERT_EQ(times.has_value(), c.cuttable) << fields;
        if (!times)
            continue;
        EXPECT_EQ(times->start, c.start) << fields;
        EXPECT_EQ(times->end, c.end) << fields;
    }
}

namespace {

struct PositionCase {
    double position;
    int32_t hours;
    int32_t minutes;
    int32_t seconds;
};

constexpr PositionCase POSITION_CASES[] = {
    {0.0, 0, 0, 0},        {59.99, 0, 0, 59},
    {60.0, 0, 1, 0},       {83.9, 0, 1, 23},
    {3599.999, 0, 59, 59}, {3725.9, 1, 2, 5},
    {360000.5, 100, 0, 0},  // no limit on the hours
    {-0.5, 0, 0, 0},        // toward zero
    {-61.5, 0, -1, -1},    {2147483647.9, 596523, 14, 7},
};

}  // namespace

TEST(PlayerPosition, TruncatesToWholeSecondsAndSplitsThem)
{
    for (const PositionCase& c : POSITION_CASES) {
        const std::optional<int32_t> seconds = WholeSeconds(c.position);
        ASSERT_TRUE(seconds.has_value()) << c.position;
        const ClockTime time = ClockOf(*seconds);
        EXPECT_EQ(time.hours, c.hours) << c.position;
        EXPECT_EQ(time.minutes, c.minutes) << c.position;
        EXPECT_EQ(time.seconds, c.seconds) << c.position;
    }
}

TEST(PlayerPosition, NoWholeSecondsOutside32BitsOrForNaN)
{
    for (double position :
         {2147483648.0, -2147483649.0, 1e300, std::numeric_limits<double>::infinity(),
          -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()})
        EXPECT_FALSE(WholeSeconds(position).has_value()) << position;
    EXPECT_EQ(WholeSeconds(-2147483648.9), MIN_32);
}

TEST(TargetName, GetsMp3WhenTypedWithoutExtension)
{
    const struct {
        const char* typed;
        const char* path;
    } cases[] = {
        {"/music/ring", "/music/ring.MP3"},
        {"/music/ring.mp3", "/music/ring.mp3"},
        {"/music/ring.MP3", "/music/ring.MP3"},
        {"/music/ring.wav", "/music/ring.wav"},  // a typed extension stays
        {"/music/my.songs/ring",
         "/music/my.songs/ring.MP3"},  // a point in a folder name is no extension
        {"/音乐/铃声", "/音乐/铃声.MP3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithMp3Extension(wxString::FromUTF8(c.typed)).utf8_string(), c.path) << c.typed;
}
