// Conversion between UTF-8 (the window's and the terminal's text) and GBK,
// code page 936, the byte form of every tag text.
#pragma once

#include <string>

namespace corvane {

// Characters that GBK cannot hold become '?'.
std::string Utf8ToGbk(const std::string& utf8);

// Bytes that are not valid GBK (a lead byte cut off at the end of a 30-byte
// field, say) become U+FFFD; the rest of the text survives.
std::string GbkToUtf8(const std::string& gbk);

}  // namespace corvane
