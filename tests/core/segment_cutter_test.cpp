// The cutter on hand-made sources: byte offsets, the block sync, the
// two-block minimum, short sources, and which first blocks give a frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/fixed_rate/segment_cutter.h"
#include "core/fixed_rate/segment_cutter_internal.h"
#include "tags/tag_text.h"
#include "tests/support/case_name.h"
#include "tests/core/cut_fixture.h"
#include "tests/core/synthetic_stream.h"
#include "tests/support/fixtures.h"

using namespace corvane;

namespace {

using cutfixture::Expected;
using cutfixture::SampleTag;
using cutfixture::Source417;
using synthetic::PutHeader;

// One row of the table below. A row whose expected result is not Ok leaves copyFrom and copyLength
// at 0, since CopiesTheStretchThenTheTag reads them only after a successful cut.
struct CutCase {
    const char* name;
    // A function rather than the bytes, so that a source of up to 600000 bytes is built when its
    // test runs and not while the table is set up.
    std::function<std::vector<uint8_t>()> source;
    // Seconds count from the source's first sync, not from its first byte. They are signed: one
    // row starts at -1, and another ends before it starts.
    int32_t startSeconds;
    int32_t endSeconds;
    CutResult expectedResult;
    // Counted from the first byte of the file, so bytes before the first sync are included: with
    // that sync at 200, 10 s gives 200 + 159632 = 159832.
    int64_t copyFrom;    // where the copied run begins in the source
    // The difference of two offsets, each rounded down: 10 s to 20 s is 319265 - 159632 = 159633,
    // one more than the 159632 that 10 s gives from zero.
    int64_t copyLength;  // bytes of it, before the tag
};

// GoogleTest calls this to print the parameter; without it a failing case would show the struct as
// raw bytes.
void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }

// A source of 417-byte frames with another sync pair planted at `at`.
std::vector<uint8_t> WithPairAt(int32_t size, int32_t at, int32_t firstSync = 0)
{
    std::vector<uint8_t> source = Source417(size, firstSync);
    // 0xFB has its protection bit set, which the sync test asks for, so the planted header counts
    // as a sync. It replaces four bytes and leaves the size alone.
    PutHeader(source, at, 0xFB, 0x90, 0x64);
    return source;
}

// The rows count in blocks of 1000 bytes. A stretch without length still copies two blocks, less
// what lies before a sync in the first: 2000 - 37 = 1963. An ordinary stretch keeps its length
// when a sync moves its start: 159669 still goes with 159633. The first header must lie whole in
// the first block, so a sync at 996 is taken and one at 997 is not.
class CutBytes : public testing::TestWithParam<CutCase> {};

// Each row is cut with a tag, so a good target is the copied run followed by the tag's block. The
// CutWithoutTag tests cover a null tag.
TEST_P(CutBytes, CopiesTheStretchThenTheTag)
{
    const CutCase& c = GetParam();
    fixtures::TempDir dir;
    // Kept in memory for two uses: the expected target is built from it, and the file is compared
    // with it after the cut.
    const std::vector<uint8_t> source = c.source();
    fixtures::WriteBytes(dir.file("in.mp3"), source);
    const Id3v1Block tag = SampleTag();

    const CutResult result = CutSegmentWithReason(dir.file("in.mp3"), dir.file("out.mp3"),
                                                  c.startSeconds, c.endSeconds, &tag);
    // An ASSERT, because comparing files after the wrong result would only bury the reason under
    // byte differences.
    ASSERT_EQ(result, c.expectedResult) << DescribeCutResult(result);
    if (c.expectedResult == CutResult::Ok) {
        EXPECT_EQ(fixtures::ReadBytes(dir.file("out.mp3")),
                  Expected(source, c.copyFrom, c.copyLength, &tag));
    } else {
        // A refused cut must leave no target behind, not even an empty one.
        EXPECT_FALSE(std::filesystem::exists(dir.file("out.mp3")));
    }
    EXPECT_EQ(fixtures::ReadBytes(dir.file("in.mp3")), source) << "the source must stay as it was";
}

// 417 x s x 38.28125: 1 s = 15963, 5 s = 79816, 10 s = 159632, 20 s = 319265, 30 s = 478898.
INSTANTIATE_TEST_SUITE_P(
    Offsets, CutBytes,
    testing::Values(CutCase{"TenToTwentySeconds", [] { return Source417(400000); }, 10, 20,
                            CutResult::Ok, 159632, 159633},
                    CutCase{"StretchBeginsAtTheBlockSync",
                            [] { return WithPairAt(400000, 159632 + 37); }, 10, 20, CutResult::Ok,
                            159669, 159633},
                    CutCase{"TimeZeroIsTheFirstSync", [] { return Source417(400000, 200); }, 10, 20,
                            CutResult::Ok, 159832, 159633},
                    CutCase{"EndBeforeStartCopiesTwoBlocks", [] { return Source417(600000); }, 30,
                            10, CutResult::Ok, 478898, 2000},
                    CutCase{"EmptyStretchCopiesTwoBlocksFromTheSync",
                            [] { return WithPairAt(200000, 79816 + 37); }, 5, 5, CutResult::Ok,
                            79853, 1963},
                    CutCase{"EndBeyondTheSourceCopiesToItsEnd", [] { return Source417(400000); },
                            10, 100, CutResult::Ok, 159632, 240368},
                    CutCase{"StartInTheLastBlock", [] { return Source417(159700); }, 10, 20,
                            CutResult::Ok, 159632, 68},
                    CutCase{"ShortSourceCopiedWhole", [] { return Source417(600); }, 0, 10,
                            CutResult::Ok, 0, 600},
                    CutCase{"ShortSourceFromItsSync", [] { return Source417(900, 300); }, 0, 1,
                            CutResult::Ok, 300, 600},
                    // The sync test skips a header whose protection bit is 0 (a CRC follows).
                    CutCase{"CrcFirstFrameAloneIsDecodedAtZero",
                            [] {
                                auto s = Source417(100000);
                                // Only the protection bit of the header at 0 changes. No sync is
                                // found then, yet the bytes at 0 still make a frame, so time 0
                                // stays at 0 and 1 s copies 15963 bytes.
                                PutHeader(s, 0, 0xFA, 0x90, 0x64);
                                return s;
                            },
                            0, 1, CutResult::Ok, 0, 15963},
                    CutCase{"CrcFirstFrameThenAPlainHeader",
                            [] {
                                // The header at 417 is one the sync test accepts, so time 0 moves
                                // there and the CRC frame before it is left out of the copy.
                                auto s = WithPairAt(100000, 417);
                                PutHeader(s, 0, 0xFA, 0x90, 0x64);
                                return s;
                            },
                            0, 1, CutResult::Ok, 417, 15963},
                    CutCase{"CrcFirstFrameThenAFalsePair",
                            [] {
                                auto s = Source417(100000);
                                PutHeader(s, 0, 0xFA, 0x90, 0x64);
                                // FF 01 has the low bit the sync test asks for but lacks the upper
                                // sync bits of a real header. It still counts as the first sync,
                                // so the good frame at 0 is not used and the cut ends in NoFrame;
                                // without these two bytes the same source gives Ok.
                                s[500] = 0xFF;
                                s[501] = 0x01;
                                return s;
                            },
                            0, 1, CutResult::NoFrame, 0, 0},
                    CutCase{"SyncAt996LeavesFourBytes", [] { return Source417(100000, 996); }, 0, 1,
                            CutResult::Ok, 996, 15963},
                    CutCase{"SyncAt997LeavesThreeBytes", [] { return Source417(100000, 997); }, 0,
                            1, CutResult::NoFrame, 0, 0},
                    CutCase{"SyncAt998LeavesTwoBytes", [] { return Source417(100000, 998); }, 0, 1,
                            CutResult::NoFrame, 0, 0},
                    CutCase{"EmptySource", [] { return std::vector<uint8_t>(); }, 0, 1,
                            CutResult::NoFrame, 0, 0},
                    CutCase{"TextSource",
                            [] {
                                // The text holds no 0xFF byte, so there is neither a sync nor a
                                // header at 0 to fall back on.
                                const std::string text = "not an mp3 file at all\n";
                                return std::vector<uint8_t>(text.begin(), text.end());
                            },
                            0, 1, CutResult::NoFrame, 0, 0},
                    CutCase{"ReservedSampleRate",
                            [] {
                                auto s = Source417(100000);
                                // 0x9C keeps the bitrate index of 0x90 but sets both sample rate
                                // bits, which is the reserved value. The sync is found, yet the
                                // header gives no usable frame.
                                PutHeader(s, 0, 0xFB, 0x9C, 0x64);
                                return s;
                            },
                            0, 1, CutResult::NoFrame, 0, 0},
                    CutCase{"StartAtTheEnd", [] { return Source417(159632); }, 10, 20,
                            CutResult::NothingToCopy, 0, 0},
                    CutCase{"StartBeyondTheEnd", [] { return Source417(100000); }, 10, 20,
                            CutResult::NothingToCopy, 0, 0},
                    CutCase{"NegativeStart", [] { return Source417(100000, 200); }, -1, 1,
                            CutResult::NothingToCopy, 0, 0}),
    fixtures::CaseName());

// The same stretch as TenToTwentySeconds with null for the tag: the target must be exactly 159633
// bytes long.
TEST(CutWithoutTag, TargetEndsWithTheLastCopiedByte)
{
    fixtures::TempDir dir;
    const std::vector<uint8_t> source = Source417(400000);
    fixtures::WriteBytes(dir.file("in.mp3"), source);
    ASSERT_TRUE(CutSegment(dir.file("in.mp3"), dir.file("out.mp3"), 10, 20, nullptr));
    EXPECT_EQ(fixtures::ReadBytes(dir.file("out.mp3")), Expected(source, 159632, 159633, nullptr));
}

// An old ID3v1 tag counts as plain source bytes when the stretch reaches it, so the target ends
// with two tag blocks, the old one and then the new.
TEST(CutWithoutTag, TagAtTheSourceEndIsCopiedAndTheNewOneFollows)
{
    fixtures::TempDir dir;
    std::vector<uint8_t> source = Source417(200000);
    const TagRecord old = MakeCutTag("Old", "", "", "");
    uint8_t block[128];
    old.Render(block, 128);
    // An ID3v1 tag is the last 128 bytes of a file. The block overwrites the source's end instead
    // of being appended, so the size stays 200000.
    std::copy(block, block + 128, source.end() - 128);
    fixtures::WriteBytes(dir.file("in.mp3"), source);
    const Id3v1Block tag = SampleTag();
    // 100 s lies far past the source's end, so the copy stops at byte 200000: 40368 bytes, the
    // last 128 of them the old tag.
    ASSERT_TRUE(CutSegment(dir.file("in.mp3"), dir.file("out.mp3"), 10, 100, &tag));
    const std::vector<uint8_t> target = fixtures::ReadBytes(dir.file("out.mp3"));
    EXPECT_EQ(target, Expected(source, 159632, 200000 - 159632, &tag));
}

// Both entry points are tried, the one that gives a reason and the one that gives only true or
// false. The target is looked for after both, since neither may create it.
TEST(CutSource, MissingSourceIsUnreadable)
{
    fixtures::TempDir dir;
    EXPECT_EQ(CutSegmentWithReason(dir.file("none.mp3"), dir.file("out.mp3"), 0, 1, nullptr),
              CutResult::SourceUnreadable);
    EXPECT_FALSE(CutSegment(dir.file("none.mp3"), dir.file("out.mp3"), 0, 1, nullptr));
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.mp3")));
}

// On Linux a folder can be opened for reading and only the read fails, so a successful open proves
// nothing. The result must still be SourceUnreadable and not ReadFailed.
TEST(CutSource, FolderAsSourceIsUnreadable)
{
    fixtures::TempDir dir;
    std::filesystem::create_directory(dir.file("folder.mp3"));
    const CutResult result =
        CutSegmentWithReason(dir.file("folder.mp3"), dir.file("out.mp3"), 0, 1, nullptr);
    EXPECT_EQ(result, CutResult::SourceUnreadable) << DescribeCutResult(result);
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.mp3")));
}

// FreeFormatMismatch, DelayOutOfRange and MadeFrameFailed are not in the list, because they share
// the line of NoAudioFrames and would fail the count below. The list is kept by hand: a new result
// is checked only once it is added here.
TEST(CutResults, EveryResultHasItsOwnLine)
{
    const CutResult all[] = {CutResult::Ok,
                             CutResult::SourceUnreadable,
                             CutResult::NoFrame,
                             CutResult::TargetIsSource,
                             CutResult::TargetUnwritable,
                             CutResult::NothingToCopy,
                             CutResult::ReadFailed,
                             CutResult::WriteFailed,
                             CutResult::NoAudioFrames,
                             CutResult::StartBeyondEnd,
                             CutResult::EmptyRange};
    std::vector<std::string> lines;
    for (CutResult r : all) {
        const std::string line = DescribeCutResult(r);
        EXPECT_FALSE(line.empty());
        EXPECT_EQ(line.find('\n'), std::string::npos);
        // The vector holds the lines of earlier results only. Adding the line before counting
        // would make each one match itself.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), line), 0) << line;
        lines.push_back(line);
    }
}

// The exact engine's refusals of a stream it found were all NoAudioFrames
// once; users still read that line for each.
TEST(CutResults, RefusalsOfAFoundStreamKeepTheNoAudioLine)
{
    // Taken from the function and not written out, so the wording may change as long as all four
    // results change together.
    const std::string noAudio = DescribeCutResult(CutResult::NoAudioFrames);
    for (CutResult r :
         {CutResult::FreeFormatMismatch, CutResult::DelayOutOfRange, CutResult::MadeFrameFailed})
        EXPECT_EQ(DescribeCutResult(r), noAudio) << static_cast<int>(r);
}

}  // namespace
