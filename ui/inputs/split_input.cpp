/*
 * Reads time fields into 32-bit seconds and splits seconds back into clock parts. Each field is
 * parsed alone, a time's three numbers are combined in 64 bits, and the sum is checked again
 * before narrowing. A failure at any step passes up as an empty optional.
 */
#include "ui/inputs/split_input_internal.h"

#include <cmath>
#include <limits>

namespace corvane {

namespace {

constexpr int64_t MIN_32 = std::numeric_limits<int32_t>::min();
constexpr int64_t MAX_32 = std::numeric_limits<int32_t>::max();

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool Fits32(int64_t value) { return value >= MIN_32 && value <= MAX_32; }

}  // namespace

std::optional<int32_t> ReadFieldNumber(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        ++i;
    // The magnitude stops growing once it is past the range, so any number of
    // digits is read without overflow.
    int64_t magnitude = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        // The limit lies one past the positive maximum, so "-2147483648" is read in full and fits,
        // while "2147483648" is refused below. One more digit after that still fits easily in 64
        // bits.
        if (magnitude <= MAX_32 + 1)
            magnitude = magnitude * 10 + (text[i] - '0');
    }
    const int64_t value = negative ? -magnitude : magnitude;
    if (!Fits32(value))
        return std::nullopt;
    return static_cast<int32_t>(value);
}

int64_t TimeSeconds(int32_t hours, int32_t minutes, int32_t seconds)
{
    return (int64_t{hours} * 60 + minutes) * 60 + seconds;
}

std::optional<int32_t> ReadTimeFields(const std::string& hours, const std::string& minutes,
                                      const std::string& seconds)
{
    const std::optional<int32_t> h = ReadFieldNumber(hours);
    const std::optional<int32_t> m = ReadFieldNumber(minutes);
    const std::optional<int32_t> s = ReadFieldNumber(seconds);
    if (!h || !m || !s)
        return std::nullopt;
    // Three valid fields can still overflow together: 600000 hours make 2160000000 seconds.
    const int64_t time = TimeSeconds(*h, *m, *s);
    if (!Fits32(time))
        return std::nullopt;
    return static_cast<int32_t>(time);
}

std::optional<CutTimes> ReadCutTimes(const TimeTexts& fields)
{
    const std::optional<int32_t> start = ReadTimeFields(fields[0], fields[1], fields[2]);
    const std::optional<int32_t> end = ReadTimeFields(fields[3], fields[4], fields[5]);
    // The zero test matters for negative starts: -5 to 0 would pass the order test alone.
    if (!start || !end || *end == 0 || *end <= *start)
        return std::nullopt;
    return CutTimes{*start, *end};
}

std::optional<int32_t> WholeSeconds(double position)
{
    if (std::isnan(position))
        return std::nullopt;
    const double whole = std::trunc(position);
    // Checked while still a double, since casting an out-of-range value is undefined. Truncating
    // first lets 2147483647.9 through.
    if (whole < static_cast<double>(MIN_32) || whole > static_cast<double>(MAX_32))
        return std::nullopt;
    return static_cast<int32_t>(whole);
}

ClockTime ClockOf(int32_t seconds)
{
    const int32_t hours = seconds / 3600;
    // 3725 gives 1, 62 - 60 = 2 and 5; -3725 gives -1, -2 and -5.
    return ClockTime{hours, seconds / 60 - hours * 60, seconds % 60};
}

}  // namespace corvane
