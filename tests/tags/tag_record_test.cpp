// The tag record: built from a block, rendered back into one, and the round
// trip between the two.
#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "tags/tag_record.h"
#include "tests/support/case_name.h"
#include "tests/support/tag_block.h"

using namespace corvane;

namespace {

using namespace std::string_literals;

// The text in a slot, and whether every byte after it is zero.
template <size_t N>
std::string SlotText(const char (&slot)[N], bool* restZero)
{
    // strnlen stops at N, so a slot without a zero is not read past its end; the loop below then
    // has nothing to check and `restZero` stays true.
    const size_t length = strnlen(slot, N);
    *restZero = true;
    for (size_t i = length; i < N; ++i)
        *restZero = *restZero && slot[i] == 0;
    return std::string(slot, length);
}

struct ParseCase {
    const char* name;
    std::vector<uint8_t> block;
    uint8_t present;
    std::string title, artist, album, year, comment;
    uint8_t genre;
};

void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class ParseBlock : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseBlock, FillsEverySlotAndZeroesTheRest)
{
    const ParseCase& c = GetParam();
    // The constructor gets a bare pointer and no length, so `block` has to hold the full 128
    // bytes, as the blocks from Make do.
    const TagRecord record(c.block.data());
    EXPECT_EQ(record.present, c.present);
    bool restZero = false;
    // Each SlotText call overwrites `restZero`, so it has to be checked before the next slot is
    // read.
    EXPECT_EQ(SlotText(record.title, &restZero), c.title);
    EXPECT_TRUE(restZero) << "title";
    EXPECT_EQ(SlotText(record.artist, &restZero), c.artist);
    EXPECT_TRUE(restZero) << "artist";
    EXPECT_EQ(SlotText(record.album, &restZero), c.album);
    EXPECT_TRUE(restZero) << "album";
    EXPECT_EQ(SlotText(record.year, &restZero), c.year);
    EXPECT_TRUE(restZero) << "year";
    EXPECT_EQ(SlotText(record.comment, &restZero), c.comment);
    EXPECT_TRUE(restZero) << "comment";
    EXPECT_EQ(record.genre, c.genre);
}

// Fills the block's title slot to its last byte, leaving no zero there to end the text.
const std::string THIRTY_A(30, 'A');
// Leaves two of the comment's 30 bytes free for a zero and a track number.
const std::string TWENTY_EIGHT_C(28, 'c');

// The s suffix keeps zeros inside a literal; without it the text would end at the first one. In
// IdentifierNotAtTheFirstByte the identifier " TA" and the title's "G" spell "TAG" from the second
// byte on, which must not count. A refused block leaves the fields empty and the genre 0, though
// the block holds values.
INSTANTIATE_TEST_SUITE_P(
    Blocks, ParseBlock,
    testing::Values(
        ParseCase{"AllFields", tagblock::Make("Title", "Artist", "Album", "1999", "Comment", 17), 1,
                  "Title", "Artist", "Album", "1999", "Comment", 17},
        ParseCase{"ThirtyByteTitle", tagblock::Make(THIRTY_A, "", "", "", "", 0), 1, THIRTY_A, "",
                  "", "", "", 0},
        ParseCase{"ZeroInsideATitle", tagblock::Make("0123456789\0after"s, "", "", "", "", 0), 1,
                  "0123456789", "", "", "", "", 0},
        ParseCase{"TrackNumberDropped",
                  tagblock::Make("", "", "", "", TWENTY_EIGHT_C + "\0\x07"s, 0), 1, "", "", "", "",
                  TWENTY_EIGHT_C, 0},
        ParseCase{"PaddingSpacesStay", tagblock::Make("Title   ", "  Artist", "", "", "", 255), 1,
                  "Title   ", "  Artist", "", "", "", 255},
        ParseCase{"GbkBytesStayRaw", tagblock::Make("\xD6\xD0\xCE\xC4", "", "", "", "", 0), 1,
                  "\xD6\xD0\xCE\xC4", "", "", "", "", 0},
        ParseCase{"LowercaseIdentifier",
                  tagblock::Make("Title", "Artist", "Album", "1999", "Comment", 17, "tag"), 0, "",
                  "", "", "", "", 0},
        ParseCase{"IdentifierNotAtTheFirstByte",
                  tagblock::Make("GTitle", "Artist", "Album", "1999", "Comment", 17, " TA"), 0, "",
                  "", "", "", "", 0}),
    fixtures::CaseName());

TEST(EmptyRecord, FromNoBlockEveryByteIsZero)
{
    // Filled with garbage first, so that zeros left by chance do not pass.
    alignas(TagRecord) unsigned char storage[sizeof(TagRecord)];
    std::memset(storage, 0xAA, sizeof storage);
    // Placement new builds the record on top of the garbage, so a byte that the constructor leaves
    // alone still reads 0xAA in the comparison.
    const TagRecord* record = new (storage) TagRecord(nullptr);
    const std::vector<unsigned char> zeros(sizeof(TagRecord), 0);
    EXPECT_EQ(std::memcmp(record, zeros.data(), sizeof(TagRecord)), 0);
}

TEST(EmptyRecord, FromAForeignBlockEveryByteIsZero)
{
    // The two fill values differ so that a stray byte tells where it came from: 0xAA was copied
    // from the block, 0x55 was never written.
    const std::vector<uint8_t> foreign(128, 0xAA);
    alignas(TagRecord) unsigned char storage[sizeof(TagRecord)];
    std::memset(storage, 0x55, sizeof storage);
    const TagRecord* record = new (storage) TagRecord(foreign.data());
    const std::vector<unsigned char> zeros(sizeof(TagRecord), 0);
    EXPECT_EQ(std::memcmp(record, zeros.data(), sizeof(TagRecord)), 0);
}

// ---- Render --------------------------------------------------------------

constexpr uint8_t GUARD = 0x5A;
// Room beyond the largest size tested, 1000, so that a write a little past it lands in the vector
// and is noticed.
constexpr size_t GUARD_BYTES = 64;

struct RenderCase {
    const char* name;
    // Signed, so that a negative size can be passed; treated as unsigned, -1 would look like ample
    // room.
    int32_t size;
    bool expected;
};

void PrintTo(const RenderCase& c, std::ostream* os) { *os << c.name; }

class RenderSize : public testing::TestWithParam<RenderCase> {};

TEST_P(RenderSize, WritesExactly128BytesOrNothing)
{
    const RenderCase& c = GetParam();
    const std::vector<uint8_t> source =
        tagblock::Make("Title", "Artist", "Album", "1999", "Comment", 17);
    const TagRecord record(source.data());
    // The buffer has 1064 bytes whatever size the case claims, so a wrong write for a small size
    // still hits memory the test owns.
    std::vector<uint8_t> out(1000 + GUARD_BYTES, GUARD);

    EXPECT_EQ(record.Render(out.data(), c.size), c.expected);
    // The size is a limit, not the amount to write: with 1000, bytes 128 to 1063 must still be
    // untouched.
    const size_t written = c.expected ? 128 : 0;
    if (c.expected) {
        // The block comes back unchanged because its texts have nothing but zeros after them; a
        // track number would be lost.
        EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + 128), source);
    }
    // ASSERT ends the test at the first overwritten byte instead of reporting each one.
    for (size_t i = written; i < out.size(); ++i)
        ASSERT_EQ(out[i], GUARD) << "byte " << i << " was written";
}

INSTANTIATE_TEST_SUITE_P(Sizes, RenderSize,
                         testing::Values(RenderCase{"Size127", 127, false},
                                         RenderCase{"Size0", 0, false},
                                         RenderCase{"Negative", -1, false},
                                         RenderCase{"Size128", 128, true},
                                         RenderCase{"Size1000", 1000, true}),
                         fixtures::CaseName());

TEST(Render, TrackNumberBytesComeOutZero)
{
    // The block is a temporary that is gone after this statement, so the record must own copies of
    // its bytes for Render to work below.
    const TagRecord record(tagblock::Make("", "", "", "", TWENTY_EIGHT_C + "\0\x07"s, 3).data());
    uint8_t out[128];
    ASSERT_TRUE(record.Render(out, 128));
    // The comment starts at byte 97, so these are bytes 124 to 126: the last letter, the zero, and
    // the place where the 7 stood.
    EXPECT_EQ(out[97 + 27], 'c');
    EXPECT_EQ(out[97 + 28], 0);
    EXPECT_EQ(out[97 + 29], 0);
    EXPECT_EQ(out[127], 3);
}

TEST(Render, SlotsGoOutWholeAsTheyStand)
{
    // Bytes after a terminator are not the constructor's doing, but Render
    // copies them all the same.
    TagRecord record;
    // memcpy with a length, since a string copy would stop at the zero and leave out "cd".
    std::memcpy(record.title, "ab\0cd", 5);
    std::memcpy(record.year, "20\0x", 4);
    uint8_t out[128];
    ASSERT_TRUE(record.Render(out, 128));
    // The lengths are given because the zero inside would otherwise cut the text short; 3 and 93
    // are where title and year start in the block.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out + 3), 5), "ab\0cd"s);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out + 93), 4), "20\0x"s);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 3), "TAG")
        << "present 0 still renders a tag";
}

TEST(RoundTrip, RecordFromARenderedBlockMatches)
{
    // Mixes a title that fills its slot, raw GBK bytes and plain texts, so a slot that loses a
    // byte or shifts on the way shows.
    const TagRecord original(
        tagblock::Make(THIRTY_A, "Artist", "\xD6\xD0\xCE\xC4", "2024", "Comment", 80).data());
    uint8_t block[128];
    ASSERT_TRUE(original.Render(block, 128));
    const TagRecord copy(block);
    EXPECT_EQ(copy.present, 1);
    // Compares the records as raw memory, so the bytes behind each text have to match too.
    EXPECT_EQ(std::memcmp(&copy, &original, sizeof(TagRecord)), 0);
}

}  // namespace
