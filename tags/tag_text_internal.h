// What only the tests reach of tags/tag_text.h: the trimming behind TagTextForDisplay.
// The program's own code includes tags/tag_text.h alone.
#pragma once

#include "tags/tag_text.h"

namespace corvane {

// The text with leading and trailing blanks (space, \t, \n, \v, \f, \r) removed.
// Bytes 0x80 and above are never blanks, so GBK characters stay whole.
std::string TrimTagText(const std::string& text);

}  // namespace corvane
