/*
 * Converts between typed or printed times and counts of seconds, milliseconds or samples. Parsing
 * splits at the colons, checks each part's digits and adds the parts up by place; the millisecond
 * parser cuts off the fraction first and leaves the rest to the whole-second one. Printing builds
 * each finer format on the coarser one. ParseTimeText and ParseTimeTextMs write their results only
 * once the entire text has passed.
 */
#include "cli/time_text.h"

#include "core/walk/stream_time.h"

#include <cstdio>
#include <limits>
#include <vector>

namespace corvane {

namespace {

constexpr int MAX_FRACTION_DIGITS = 3;
// The result is an int32_t, so both a single part and the total are held to its largest value.
constexpr int64_t MAX_SECONDS = std::numeric_limits<int32_t>::max();
constexpr int MAX_PARTS = 3;
// Seconds per unit of a part, by the part's place counted from the right.
constexpr int64_t PART_SCALE[MAX_PARTS] = {1, 60, 3600};

// One run of digits; false when empty, not all digits, or above MAX_SECONDS.
bool ParsePart(const std::string& text, size_t begin, size_t end, int64_t& value)
{
    if (begin == end) {
        return false;
    }
    value = 0;
    for (size_t i = begin; i < end; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + (c - '0');
        // Stopping early keeps a long run of digits from overflowing 64 bits.
        if (value > MAX_SECONDS) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool ParseTimeText(const std::string& text, int32_t& seconds)
{
    std::vector<int64_t> parts;
    size_t begin = 0;
    for (;;) {
        const size_t colon = text.find(':', begin);
        const size_t end = colon == std::string::npos ? text.size() : colon;
        int64_t value = 0;
        // The count is tested before the push, so a fourth part fails even when its digits are
        // good.
        if (!ParsePart(text, begin, end, value) || parts.size() == MAX_PARTS) {
            return false;
        }
        parts.push_back(value);
        if (colon == std::string::npos) {
            break;
        }
        begin = colon + 1;
    }

    int64_t total = 0;
    const size_t count = parts.size();
    for (size_t i = 0; i < count; ++i) {
        const size_t place = count - 1 - i;
        // The leading part may be any size ("90:00" is ninety minutes); the
        // ones after it are clock digits.
        if (i > 0 && parts[i] >= 60) {
            return false;
        }
        // In "1:15" the 1 has place 1 and the 15 place 0: 60 + 15 = 75. The largest part times
        // 3600 still fits 64 bits.
        total += parts[i] * PART_SCALE[place];
        if (total > MAX_SECONDS) {
            return false;
        }
    }
    seconds = static_cast<int32_t>(total);
    return true;
}

std::string FormatTimeText(int64_t seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return text;
}

bool ParseTimeTextMs(const std::string& text, int64_t& milliseconds)
{
    const size_t point = text.find('.');
    // ".5" and "1:.5" leave the whole seconds unwritten: none.
    std::string whole = text.substr(0, point);
    // Only behind a point: "1:.5" becomes "1:0" and gives 60500 ms, while "1:" keeps its empty
    // part and fails.
    if (point != std::string::npos && (whole.empty() || whole.back() == ':'))
        whole += '0';
    int32_t seconds = 0;
    if (!ParseTimeText(whole, seconds)) {
        return false;
    }
    int64_t fraction = 0;
    if (point != std::string::npos) {
        const size_t digits = text.size() - point - 1;
        if (digits == 0 || digits > MAX_FRACTION_DIGITS) {
            return false;
        }
        // A colon or a second point after the first fails here or by its length, so only the last
        // part can have a fraction.
        for (size_t i = point + 1; i < text.size(); ++i) {
            if (text[i] < '0' || text[i] > '9') {
                return false;
            }
            fraction = fraction * 10 + (text[i] - '0');
        }
        // Scales to thousandths: the 25 of "65.25" has two digits, is multiplied by ten once and
        // gives 250, so 65250 ms.
        for (size_t i = digits; i < MAX_FRACTION_DIGITS; ++i) {
            fraction *= 10;
        }
    }
    milliseconds = int64_t{seconds} * 1000 + fraction;
    return true;
}

std::string FormatTimeTextMs(int64_t milliseconds)
{
    char text[16];
    std::snprintf(text, sizeof text, ".%03lld", static_cast<long long>(milliseconds % 1000));
    return FormatTimeText(milliseconds / 1000) + text;
}

std::string FormatSampleTime(int64_t samples, int32_t rate)
{
    return FormatTimeTextMs(SamplesToMilliseconds(samples, rate));
}

}  // namespace corvane
