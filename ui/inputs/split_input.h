// The numbers of the split command: the six time fields read as the C
// library's atoi reads them, the stretch they ask for, and a player position
// turned into hours, minutes and seconds for the set-point buttons.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace corvane {

// The stretch a cut is asked for, in whole seconds from the first frame.
struct CutTimes {
    int32_t start;
    int32_t end;
};

// The fields in the order start hours, minutes, seconds, end hours, minutes,
// seconds.
using TimeTexts = std::array<std::string, 6>;

// The stretch the six fields ask for; none when they ask for nothing that can
// be cut: an end of 0, a field or a time outside the signed 32-bit range, or an
// end that is not after the start.
std::optional<CutTimes> ReadCutTimes(const TimeTexts& fields);

// The seconds one time's three fields ask for: hours, minutes and seconds,
// read as ReadCutTimes reads them; none when a field or the time lies outside
// the signed 32-bit range.
std::optional<int32_t> ReadTimeFields(const std::string& hours, const std::string& minutes,
                                      const std::string& seconds);

// A count of seconds as three numbers; each takes the sign of the count.
struct ClockTime {
    int32_t hours;
    int32_t minutes;
    int32_t seconds;
};

// A player position in seconds, truncated toward zero; none when it is not a
// number or lies outside the signed 32-bit range.
std::optional<int32_t> WholeSeconds(double position);

// Hours, minutes and seconds of `seconds` (divisions truncate toward zero).
ClockTime ClockOf(int32_t seconds);

}  // namespace corvane
