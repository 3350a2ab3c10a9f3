// What only the tests reach of ui/inputs/split_input.h: the steps of reading the time fields.
// The program's own code includes ui/inputs/split_input.h alone.
#pragma once

#include "ui/inputs/split_input.h"

namespace corvane {

// The number at the start of `text` by the atoi rule: leading blanks (space,
// \t, \n, \v, \f, \r), an optional '+' or '-', then decimal digits up to the
// first other character; no digits read as 0. None when the number lies
// outside the signed 32-bit range, where atoi itself is undefined.
std::optional<int32_t> ReadFieldNumber(const std::string& text);

// Whole seconds of a time given as hours, minutes and seconds, each any
// signed 32-bit number: (hours × 60 + minutes) × 60 + seconds, in 64 bits.
int64_t TimeSeconds(int32_t hours, int32_t minutes, int32_t seconds);

}  // namespace corvane
