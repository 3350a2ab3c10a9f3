// Where a label's text breaks: measured here with every Latin character one
// unit wide and every Chinese character two, as the dialog's Song face draws
// them.
#include <gtest/gtest.h>

#include "ui/kit/text_wrap.h"

using namespace corvane;

namespace {

int Units(const wxString& text)
{
    int units = 0;
    for (wxUniChar c : text)
        units += c.GetValue() < 0x2E80 ? 1 : 2;
    return units;
}

struct WrapCase {
    const char* what;
    const char* text;
    int width;
    const char* lines;  // the wrapped text, '|' for each break
};

const WrapCase WRAP_CASES[] = {
    {"fits whole", "快速分割MP3,制作个性铃音!", 27, "快速分割MP3,制作个性铃音!"},
    {"the About box's publisher: the address stays one word, the motto one phrase",
     "Halvern(corvane.example.org),我心唯它!", 24, "Halvern|(corvane.example.org),|我心唯它!"},
    {"a point inside a word is no place to break", "corvane.example.org", 10,
     "corvane.ex|ample.org"},
    {"after a blank", "play from the start", 10, "play from |the start"},
    {"a Chinese comma ends its line, never begins one", "一二三四，五六", 8, "一二三|四，五六"},
    {"between Chinese characters when nothing better is there", "快速分割制作个性铃音", 8,
     "快速分割|制作个性|铃音"},
    {"an opening bracket starts its line", "精确分割（按每帧实际时长）", 12,
     "精确分割|（按每帧实际|时长）"},
    {"a word too wide for any line breaks where the width runs out", "abcdefghij", 4,
     "abcd|efgh|ij"},
    {"a character wider than the line stands alone", "我心", 1, "我|心"},
};

}  // namespace

TEST(WrapToWidth, BreaksAtTheTextsOwnPlacesFirst)
{
    for (const WrapCase& c : WRAP_CASES) {
        wxString expected = wxString::FromUTF8(c.lines);
        expected.Replace("|", "\n");
        EXPECT_EQ(WrapToWidth(wxString::FromUTF8(c.text), c.width, Units).utf8_string(),
                  expected.utf8_string())
            << c.what;
    }
}
