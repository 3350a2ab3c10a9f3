// Conversion between UTF-8 and GBK (code page 936), lossy in both directions.
#include <gtest/gtest.h>

#include <string>

#include "tags/gbk_codec.h"
#include "tests/support/case_name.h"

using namespace corvane;

namespace {

using namespace std::string_literals;

// One text in both encodings. The test converts it each way, so only text that survives GBK
// unchanged belongs here.
struct RoundCase {
    const char* name;
    std::string utf8;
    std::string gbk;
};

// GoogleTest finds this through argument-dependent lookup and prints the case's name instead of a
// dump of the struct.
void PrintTo(const RoundCase& c, std::ostream* os) { *os << c.name; }

class RoundTrip : public testing::TestWithParam<RoundCase> {};

TEST_P(RoundTrip, ConvertsBothWays)
{
    EXPECT_EQ(Utf8ToGbk(GetParam().utf8), GetParam().gbk);
    EXPECT_EQ(GbkToUtf8(GetParam().gbk), GetParam().utf8);
}

// The euro case is split into two literals because a hex escape takes in each hex digit that
// follows it: written as one, the 5 would become part of the escape.
INSTANTIATE_TEST_SUITE_P(
    Texts, RoundTrip,
    testing::Values(RoundCase{"Ascii", "Ring tone 01", "Ring tone 01"}, RoundCase{"Empty", "", ""},
                    RoundCase{"Chinese", "中文歌曲", "\xD6\xD0\xCE\xC4\xB8\xE8\xC7\xFA"},
                    RoundCase{"Mixed", "周杰伦 - 晴天 (Live)",
                              "\xD6\xDC\xBD\xDC\xC2\xD7 - \xC7\xE7\xCC\xEC (Live)"},
                    RoundCase{"FullWidthPunctuation", "分割完成！",
                              "\xB7\xD6\xB8\xEE\xCD\xEA\xB3\xC9\xA3\xA1"},
                    // Code page 936 puts the euro sign at the single byte 0x80.
                    RoundCase{"EuroSign", "€5",
                              "\x80"
                              "5"},
                    RoundCase{"ExtendedGbkCharacter", "丂", "\x81\x40"}),
    fixtures::CaseName());

// Serves both directions: `input` is UTF-8 for ToGbk and GBK for ToUtf8, and `expected` is in the
// other encoding. There is no check of the way back, since the replaced characters are lost.
struct LossyCase {
    const char* name;
    std::string input;
    std::string expected;
};

void PrintTo(const LossyCase& c, std::ostream* os) { *os << c.name; }

class ToGbk : public testing::TestWithParam<LossyCase> {};

TEST_P(ToGbk, PutsAQuestionMarkForWhatGbkCannotHold)
{
    EXPECT_EQ(Utf8ToGbk(GetParam().input), GetParam().expected);
}

// One question mark stands for a whole character, not for each of its bytes: the four-byte emoji
// gives a single one, and so does the two-byte stump E6 96 at the end.
INSTANTIATE_TEST_SUITE_P(
    Texts, ToGbk,
    testing::Values(LossyCase{"Emoji", "a😀b", "a?b"}, LossyCase{"KoreanHangul", "한", "?"},
                    LossyCase{"SeveralInARow", "😀😀中", "??\xD6\xD0"},
                    LossyCase{"InvalidUtf8Byte",
                              "a\xFF"
                              "b",
                              "a?b"},
                    LossyCase{"CutOffUtf8AtTheEnd", "中\xE6\x96", "\xD6\xD0?"}),
    fixtures::CaseName());

class ToUtf8 : public testing::TestWithParam<LossyCase> {};

TEST_P(ToUtf8, PutsAReplacementCharacterForInvalidBytes)
{
    EXPECT_EQ(GbkToUtf8(GetParam().input), GetParam().expected);
}

// EF BF BD is U+FFFD in UTF-8. In the first case D6 D0 converts as a pair, and the lone CE gives
// one replacement character.
INSTANTIATE_TEST_SUITE_P(Texts, ToUtf8,
                         testing::Values(
                             // A 30-byte field that ends in the lead byte of a character.
                             LossyCase{"LeadByteCutOffAtTheEnd", "\xD6\xD0\xCE", "中\xEF\xBF\xBD"},
                             LossyCase{"InvalidByteInTheMiddle",
                                       "a\xFF"
                                       "b",
                                       "a\xEF\xBF\xBD"
                                       "b"},
                             // 0x20 can be no second byte, so the space survives.
                             LossyCase{"LeadByteBeforeASpace", "\xD6 1", "\xEF\xBF\xBD 1"},
                             LossyCase{"TextAfterTheBadByteSurvives", "\xFF\xD6\xD0\xCE\xC4",
                                       "\xEF\xBF\xBD中文"}),
                         fixtures::CaseName());

// 500 rounds make 2000 bytes of UTF-8 (3 + 1 each) and 1500 of GBK (2 + 1 each). The three-byte
// step matters: 1024 is 341 * 3 + 1, so a cut at that byte would fall inside a GBK character.
TEST(LongText, ConvertsBeyondOneChunk)
{
    std::string utf8, gbk;
    for (int i = 0; i < 500; ++i) {
        utf8 += "中a";
        gbk +=
            "\xD6\xD0"
            "a";
    }
    EXPECT_EQ(Utf8ToGbk(utf8), gbk);
    EXPECT_EQ(GbkToUtf8(gbk), utf8);
}

}  // namespace
