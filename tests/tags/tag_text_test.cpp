// Tag texts: trimming for display and the record a cut gets from four texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "tags/tag_text.h"
#include "tags/tag_text_internal.h"
#include "tests/support/case_name.h"

using namespace corvane;

namespace {

using namespace std::string_literals;

TEST(TagTextForDisplay, TrimsTheGbkBytesThenDecodes)
{
    const struct {
        const char* slot;
        std::string expected;
    } cases[] = {
        {"Song", "Song"},
        {"  Song \t\r\n", "Song"},
        {"", ""},
        {" \t ", ""},
        // 铃声 with the slot's padding.
        {"\xC1\xE5\xC9\xF9   ", "铃声"},
        // The GBK ideographic space is no blank: it stays, as U+3000.
        {" \xA1\xA1\xD6\xD0 ", "\u3000中"},
        // A lead byte cut off at the slot's end.
        {"Ab\xD6", "Ab\uFFFD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        EXPECT_EQ(TagTextForDisplay(c.slot), c.expected);
    }
}

struct TrimCase {
    const char* name;
    std::string text;
    std::string expected;
};

void PrintTo(const TrimCase& c, std::ostream* os) { *os << c.name; }

class Trim : public testing::TestWithParam<TrimCase> {};

TEST_P(Trim, RemovesTheSixBlanksAtBothEnds)
{
    EXPECT_EQ(TrimTagText(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Trim,
    testing::Values(TrimCase{"Nothing", "Song", "Song"},
                    TrimCase{"PaddingSpaces", "Song                          ", "Song"},
                    TrimCase{"EveryBlank", " \t\n\v\f\rSong \t\n\v\f\r", "Song"},
                    TrimCase{"InnerBlanksStay", "  My  Song\t", "My  Song"},
                    TrimCase{"OnlyBlanks", " \t \r\n", ""}, TrimCase{"Empty", "", ""},
                    TrimCase{"ZeroIsNoBlank", "\0Song\0"s, "\0Song\0"s},
                    // 0xA1A1 is the GBK ideographic space; 0xA0 closes no character here.
                    TrimCase{"GbkBytesStay", " \xA1\xA1\xD6\xD0\xA0 ", "\xA1\xA1\xD6\xD0\xA0"}),
    fixtures::CaseName());

std::string Slot(const char* slot, size_t width) { return std::string(slot, width); }

TEST(CutTag, EveryByteZeroBesidesTheTexts)
{
    const TagRecord record = MakeCutTag("T", "Ar", "Alb", "Comm");
    EXPECT_EQ(record.present, 0);
    EXPECT_EQ(Slot(record.title, 31), "T" + std::string(30, '\0'));
    EXPECT_EQ(Slot(record.artist, 31), "Ar" + std::string(29, '\0'));
    EXPECT_EQ(Slot(record.album, 31), "Alb" + std::string(28, '\0'));
    EXPECT_EQ(Slot(record.year, 5), std::string(5, '\0'));
    EXPECT_EQ(Slot(record.comment, 31), "Comm" + std::string(27, '\0'));
    EXPECT_EQ(record.genre, 0);

    uint8_t block[128];
    ASSERT_TRUE(record.Render(block, 128));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(block + 93), 4), std::string(4, '\0'));
    EXPECT_EQ(block[127], 0);
}

struct CopyCase {
    const char* name;
    std::string text;
    std::string stored;
};

void PrintTo(const CopyCase& c, std::ostream* os) { *os << c.name; }

class CutTagText : public testing::TestWithParam<CopyCase> {};

TEST_P(CutTagText, KeepsAtMostThirtyBytesInEverySlot)
{
    const std::string& text = GetParam().text;
    const std::string expected =
        GetParam().stored + std::string(31 - GetParam().stored.size(), '\0');
    const TagRecord record = MakeCutTag(text, text, text, text);
    EXPECT_EQ(Slot(record.title, 31), expected);
    EXPECT_EQ(Slot(record.artist, 31), expected);
    EXPECT_EQ(Slot(record.album, 31), expected);
    EXPECT_EQ(Slot(record.comment, 31), expected);
}

// "中" in GBK is D6 D0: 'a' and 15 of them are 31 bytes; the last one does
// not fit whole and stays out.
const std::string A_AND_FIFTEEN_ZHONG = "a" + [] {
    std::string s;
    for (int i = 0; i < 15; ++i)
        s += "\xD6\xD0";
    return s;
}();

INSTANTIATE_TEST_SUITE_P(
    Texts, CutTagText,
    testing::Values(
        CopyCase{"Short", "Song", "Song"},
        CopyCase{"Exactly30", std::string(30, 'x'), std::string(30, 'x')},
        CopyCase{"LongerIsCut", std::string(45, 'y'), std::string(30, 'y')},
        CopyCase{"NeverHalfACharacter", A_AND_FIFTEEN_ZHONG, A_AND_FIFTEEN_ZHONG.substr(0, 29)},
        CopyCase{"FifteenDoubleBytesFitWhole", A_AND_FIFTEEN_ZHONG.substr(1),
                 A_AND_FIFTEEN_ZHONG.substr(1)},
        // ASCII after Chinese: the walk stays in step with the characters.
        CopyCase{"MixedTextCutAtACharacter", "\xD6\xD0" + std::string(27, 'x') + "\xD6\xD0",
                 "\xD6\xD0" + std::string(27, 'x')},
        // A trail byte may look like ASCII (0x40-0x7E): it is not a character of its own.
        CopyCase{"TrailByteInTheAsciiRange", std::string(28, 'x') + "\x81\x40z",
                 std::string(28, 'x') + "\x81\x40"},
        CopyCase{"LoneLeadByteAtTheEnd", "ab\xD6", "ab"},
        CopyCase{"StopsAtAZeroByte", "ab\0cd"s, "ab"}, CopyCase{"Empty", "", ""}),
    fixtures::CaseName());

// ID3v1.1: the comment gives up its last two bytes to a zero and the track,
// never half a character; a track the byte cannot hold changes nothing.
TEST(Id3v1Track, TakesTheCommentsLastTwoBytes)
{
    const struct {
        const char* name;
        std::string comment;
        int32_t track;
        std::string stored;  // the comment's 30 bytes after
    } cases[] = {
        {"short comment", "Comm", 7, "Comm" + std::string(25, '\0') + "\x07"},
        {"30 bytes cut to 28", std::string(30, 'x'), 255, std::string(28, 'x') + "\0\xFF"s},
        // 'a' and 14 of 中 are 29 bytes: the last 中 straddles byte 28 and goes.
        {"never half a character", A_AND_FIFTEEN_ZHONG.substr(0, 29), 3,
         A_AND_FIFTEEN_ZHONG.substr(0, 27) + "\0\0\x03"s},
        {"track 0: none", std::string(30, 'x'), 0, std::string(30, 'x')},
        {"track 256: none", std::string(30, 'x'), 256, std::string(30, 'x')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Id3v1Block block = MakeCutTag("T", "Ar", "Alb", c.comment).Block();
        const Id3v1Block before = block;
        PutId3v1Track(block, c.track);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(block.data()) + 97, 30), c.stored);
        EXPECT_TRUE(std::equal(block.begin(), block.begin() + 97, before.begin()))
            << "the other fields stay";
        EXPECT_EQ(block[127], before[127]) << "the genre stays";
    }
}

}  // namespace
