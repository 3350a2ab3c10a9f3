// Times on the command line: whole seconds, M:S or H:M:S; with milliseconds
// for the exact engine.
#pragma once

#include <cstdint>
#include <string>

namespace corvane {

// Parses "75", "1:15" or "0:01:15" into whole seconds. Every part is one or
// more ASCII digits; minutes and seconds after the first part stay below 60;
// the total fits a signed 32-bit count. No signs, blanks, fractions or empty
// parts. Returns false and leaves `seconds` alone on anything else.
bool ParseTimeText(const std::string& text, int32_t& seconds);

// H:MM:SS for messages and reports.
std::string FormatTimeText(int64_t seconds);

// As ParseTimeText, and the last part may carry a fraction of one to three
// digits after a point ("65.25", "1:05.25", "0:01:05.250"), whose whole
// seconds may be left out (".5", "1:.5"). Gives milliseconds.
bool ParseTimeTextMs(const std::string& text, int64_t& milliseconds);

// H:MM:SS.mmm for messages and reports.
std::string FormatTimeTextMs(int64_t milliseconds);

// `samples` at `rate` as H:MM:SS.mmm, to the nearest millisecond.
std::string FormatSampleTime(int64_t samples, int32_t rate);

}  // namespace corvane
