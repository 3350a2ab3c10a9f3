// Times as corvane-cut reads them from its command line.
#include "cli/time_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using namespace corvane;

namespace {

struct TimeCase {
    const char* text;
    bool valid;
    int32_t seconds;
};

constexpr int32_t UNTOUCHED = -7;

const TimeCase TIME_CASES[] = {
    // Whole seconds, M:S and H:M:S.
    {"0", true, 0},
    {"75", true, 75},
    {"1:15", true, 75},
    {"0:01:15", true, 75},
    {"01:05", true, 65},
    {"000075", true, 75},
    {"1:00:00", true, 3600},
    {"0:0:0", true, 0},
    // The leading part is not a clock digit.
    {"90:00", true, 5400},
    {"100:00:00", true, 360000},
    // The largest 32-bit count, reached every way.
    {"2147483647", true, 2147483647},
    {"35791394:07", true, 2147483647},
    {"596523:14:07", true, 2147483647},
    // One second more, or a run of digits that would overflow 64 bits.
    {"2147483648", false, 0},
    {"35791394:08", false, 0},
    {"596523:14:08", false, 0},
    {"99999999999999999999999999", false, 0},
    {"0:99999999999999999999999", false, 0},
    // Empty parts and too many parts.
    {"", false, 0},
    {":", false, 0},
    {"1:", false, 0},
    {":15", false, 0},
    {"1::15", false, 0},
    {"1:2:3:4", false, 0},
    // Clock digits of 60 and more.
    {"1:60", false, 0},
    {"0:60:00", false, 0},
    {"0:00:60", false, 0},
    // Signs, blanks, fractions, letters.
    {"+5", false, 0},
    {"-5", false, 0},
    {"1:-5", false, 0},
    {" 5", false, 0},
    {"5 ", false, 0},
    {"1: 5", false, 0},
    {"1.5", false, 0},
    {"1,5", false, 0},
    {"5s", false, 0},
    {"abc", false, 0},
    {"0x10", false, 0},
    {"1e3", false, 0},
    {"\xd9\xa1", false, 0},  // an Arabic-Indic digit one
};

TEST(TimeText, ParsesTheTable)
{
    for (const TimeCase& c : TIME_CASES) {
        int32_t seconds = UNTOUCHED;
        EXPECT_EQ(ParseTimeText(c.text, seconds), c.valid) << "'" << c.text << "'";
        EXPECT_EQ(seconds, c.valid ? c.seconds : UNTOUCHED) << "'" << c.text << "'";
    }
}

TEST(TimeText, RefusesAnEmbeddedZeroByte)
{
    int32_t seconds = UNTOUCHED;
    EXPECT_FALSE(ParseTimeText(std::string("7\0"
                                           "5",
                                           3),
                               seconds));
    EXPECT_EQ(seconds, UNTOUCHED);
}

TEST(TimeText, FormatsAsHoursMinutesSeconds)
{
    const struct {
        int64_t seconds;
        const char* text;
    } cases[] = {
        {0, "0:00:00"},
        {75, "0:01:15"},
        {3599, "0:59:59"},
        {25 * 3600 + 61, "25:01:01"},
        {2147483647, "596523:14:07"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatTimeText(c.seconds), c.text) << c.seconds;
    }
}

}  // namespace

namespace {

// The exact engine's times: a fraction of one to three digits on the last part.
TEST(TimeText, ParsesMillisecondsForTheExactEngine)
{
    const struct {
        const char* text;
        bool valid;
        int64_t ms;
    } cases[] = {
        {"65.25", true, 65250},
        {"1:05.25", true, 65250},
        {"0:01:05.250", true, 65250},
        {"2.013", true, 2013},
        {"7", true, 7000},
        {"0.5", true, 500},
        {"2147483647.999", true, 2147483647999},
        {"1.", false, 0},
        {".5", true, 500},
        {"1:.5", true, 60500},
        {"0:00:.25", true, 250},
        {".", false, 0},
        {":.5", false, 0},
        {"1.2345", false, 0},
        {"1.5:00", false, 0},
        {"1:60.5", false, 0},
        {"1.-5", false, 0},
        {"1.5.5", false, 0},
    };
    for (const auto& c : cases) {
        int64_t ms = -7;
        EXPECT_EQ(ParseTimeTextMs(c.text, ms), c.valid) << c.text;
        EXPECT_EQ(ms, c.valid ? c.ms : -7) << c.text;
    }
    EXPECT_EQ(FormatTimeTextMs(65250), "0:01:05.250");
}

}  // namespace
