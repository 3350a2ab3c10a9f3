// Breaks a label's text into lines that fit a width, the way Chinese text
// with Latin words in it is broken: at the text's own places (blanks,
// punctuation, brackets) first, between Chinese characters only when a line
// has no such place, and inside a word only when the word alone is too wide.
#pragma once

#include <functional>

#include <wx/string.h>

namespace corvane {

// The width of a piece of text, in whatever unit `width` is given in.
using TextMeasure = std::function<int(const wxString&)>;

// `text` with '\n' at the breaks; each line fits `width` unless a single
// character does not.
wxString WrapToWidth(const wxString& text, int width, const TextMeasure& measure);

}  // namespace corvane
