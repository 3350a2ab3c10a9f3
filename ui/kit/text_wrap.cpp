#include "ui/kit/text_wrap.h"

#include <vector>

namespace corvane {

namespace {

// How good a place between two characters is for a line break.
enum class Break {
    Never,
    Ideographic,  // between Chinese characters, or one and a Latin word
    Own,          // after a blank or punctuation, before an opening bracket
};

bool IsIdeograph(wxUniChar c)
{
    const auto v = c.GetValue();
    return (v >= 0x3040 && v <= 0x30FF) || (v >= 0x3400 && v <= 0x4DBF) ||
           (v >= 0x4E00 && v <= 0x9FFF) || (v >= 0xF900 && v <= 0xFAFF);
}

bool Opens(wxUniChar c)
{
    const auto v = c.GetValue();
    return v == '(' || v == '[' || v == 0xFF08 /* （ */ || v == 0x201C /* “ */ ||
           v == 0x300A /* 《 */;
}

// Characters a line may end with but never begin with.
bool Closes(wxUniChar c)
{
    const auto v = c.GetValue();
    return v == ')' || v == ']' || v == ',' || v == '.' || v == ';' || v == '!' || v == '?' ||
           v == ':' || v == 0xFF09 /* ） */ || v == 0x201D /* ” */ || v == 0x300B /* 》 */ ||
           v == 0xFF0C /* ， */ || v == 0x3001 /* 、 */ || v == 0x3002 /* 。 */ ||
           v == 0xFF01 /* ！ */ || v == 0xFF1F /* ？ */ || v == 0xFF1B /* ； */ ||
           v == 0xFF1A /* ： */;
}

bool IsBlank(wxUniChar c) { return c == ' ' || c == '\t'; }

// The break between text[i - 1] and text[i]. A point or colon inside a word
// (a web address, a time) is no place to break: only one a blank or a
// Chinese character follows is.
Break BreakBefore(const wxString& text, std::size_t i)
{
    const wxUniChar before = text[i - 1];
    const wxUniChar after = text[i];
    if (Closes(after) || IsBlank(after) || Opens(before))
        return Break::Never;
    if (IsBlank(before) || Opens(after))
        return Break::Own;
    if (Closes(before)) {
        const bool wordPunctuation = before == '.' || before == ':';
        return !wordPunctuation || IsIdeograph(after) ? Break::Own : Break::Never;
    }
    return IsIdeograph(before) || IsIdeograph(after) ? Break::Ideographic : Break::Never;
}

}  // namespace

wxString WrapToWidth(const wxString& text, int width, const TextMeasure& measure)
{
    std::vector<Break> breaks(text.length() + 1, Break::Never);
    for (std::size_t i = 1; i < text.length(); ++i)
        breaks[i] = BreakBefore(text, i);

    wxString wrapped;
    std::size_t start = 0;
    for (std::size_t end = start + 1; end <= text.length(); ++end) {
        if (measure(text.Mid(start, end - start)) <= width || end - start == 1)
            continue;
        // text[start, end) is too wide: end the line at the best place before
        // its last character, the latest of the best kind.
        std::size_t cut = end - 1;
        for (Break kind : {Break::Own, Break::Ideographic}) {
            std::size_t found = 0;
            for (std::size_t b = end - 1; b > start && !found; --b)
                if (breaks[b] == kind)
                    found = b;
            if (found) {
                cut = found;
                break;
            }
        }
        wrapped += text.Mid(start, cut - start) + '\n';
        start = cut;
        end = start + 1;
    }
    return wrapped + text.Mid(start);
}

}  // namespace corvane
