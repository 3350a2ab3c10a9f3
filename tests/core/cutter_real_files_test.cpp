// The cutter on real MP3 files that lame makes at test time: the cut holds
// the source's bytes at the offsets its first frame predicts, and a decoder
// accepts it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/mpeg/frame_header.h"
#include "core/fixed_rate/segment_cutter.h"
#include "core/fixed_rate/segment_cutter_internal.h"
#include "tests/support/case_name.h"
#include "tests/core/cut_fixture.h"
#include "tests/support/fixtures.h"

using namespace corvane;

namespace {

struct RealCase {
    const char* name;
    std::vector<std::string> lameArgs;
    int sampleRate;       // of the tone handed to lame
    int32_t frameLength;  // the first frame's length without padding
    int32_t samplesPerFrame;
    CutResult expected;
};

void PrintTo(const RealCase& c, std::ostream* os) { *os << c.name; }

// Size of a leading ID3v2 tag (10-byte header plus its synchsafe size), else 0.
int64_t LeadingId3v2Size(const std::vector<uint8_t>& bytes)
{
    if (bytes.size() < 10 || bytes[0] != 'I' || bytes[1] != 'D' || bytes[2] != '3')
        return 0;
    return 10 + ((int64_t{bytes[6]} << 21) | (bytes[7] << 14) | (bytes[8] << 7) | bytes[9]);
}

// Byte offset of `seconds` at 38.28125 = 1225/32 frames a second, in integers.
int64_t Offset(int64_t sync, int32_t frameLength, int32_t seconds)
{
    return sync + int64_t{frameLength} * seconds * 1225 / 32;
}

class RealFiles : public testing::TestWithParam<RealCase> {};

TEST_P(RealFiles, CutHoldsTheSourceBytesAtTheComputedOffsets)
{
    const RealCase& c = GetParam();
    fixtures::TempDir dir;
    const std::string sourcePath = fixtures::MakeMp3(dir, "in.mp3", 12.0, c.lameArgs, c.sampleRate);
    ASSERT_FALSE(sourcePath.empty());
    const std::vector<uint8_t> source = fixtures::ReadBytes(sourcePath);
    const int64_t sync = LeadingId3v2Size(source);
    ASSERT_LT(sync, 996) << "the first frame must lie in the first block";
    ASSERT_EQ(source[static_cast<size_t>(sync)], 0xFF);

    FrameHeader header{};
    const uint32_t available = static_cast<uint32_t>(std::min<int64_t>(1000, source.size()) - sync);
    EXPECT_EQ(DecodeFrameHeader(source.data() + sync, available, header), c.frameLength);

    const Id3v1Block tag = cutfixture::SampleTag();
    const std::string targetPath = dir.file("out.mp3");
    ASSERT_EQ(CutSegmentWithReason(sourcePath, targetPath, 2, 5, &tag), c.expected);
    if (c.expected != CutResult::Ok) {
        EXPECT_FALSE(std::filesystem::exists(targetPath));
        return;
    }

    const int64_t start = Offset(sync, c.frameLength, 2);
    const int64_t end = std::min<int64_t>(Offset(sync, c.frameLength, 5), source.size());
    ASSERT_LT(start, static_cast<int64_t>(source.size()));
    // The run begins at the first sync pair of the block at the start offset.
    const int32_t blockCount = static_cast<int32_t>(std::min<int64_t>(1000, source.size() - start));
    const int32_t blockSync = FindFrameSync(source.data() + start, blockCount);
    const int64_t from = start + blockSync;
    const int64_t length = std::min<int64_t>(end + blockSync, source.size()) - from;
    EXPECT_EQ(fixtures::ReadBytes(targetPath), cutfixture::Expected(source, from, length, &tag));

    // A decoder finds whole frames all through the cut: at most a frame lost
    // at the ragged start and one at the end.
    const std::string pcmPath = dir.file("out.raw");
    const std::string decode = "mpg123 -q -s " + fixtures::ShellQuote(targetPath) + " > " +
                               fixtures::ShellQuote(pcmPath) + " 2>/dev/null";
    ASSERT_EQ(fixtures::RunCommand(decode), 0) << decode;
    const int64_t decodedFrames =
        static_cast<int64_t>(fixtures::ReadBytes(pcmPath).size()) / (c.samplesPerFrame * 2);
    EXPECT_GE(decodedFrames, length / (c.frameLength + 1) - 2) << decode;
}

INSTANTIATE_TEST_SUITE_P(
    Encodings, RealFiles,
    testing::Values(
        RealCase{"Cbr44100", {"-b", "128"}, 44100, 417, 1152, CutResult::Ok},
        RealCase{"Cbr48000", {"-b", "128"}, 48000, 384, 1152, CutResult::Ok},
        RealCase{"Mpeg2", {"--resample", "22.05", "-b", "64"}, 44100, 208, 576, CutResult::Ok},
        RealCase{"Mpeg25", {"--resample", "8", "-b", "32"}, 44100, 288, 576, CutResult::Ok},
        RealCase{"LeadingId3v2",
                 {"-b", "128", "--id3v2-only", "--tt", "x"},
                 44100,
                 417,
                 1152,
                 CutResult::Ok},
        // 300 kbit/s free format: frames of 979 bytes, found within the first block.
        RealCase{"FreeFormat", {"--freeformat", "-b", "300"}, 44100, 979, 1152, CutResult::Ok},
        // 320 kbit/s free format: frames of 1044 bytes, longer than a block can confirm.
        RealCase{"FreeFormatBeyondOneBlock",
                 {"--freeformat", "-b", "320"},
                 44100,
                 0,
                 1152,
                 CutResult::NoFrame}),
    fixtures::CaseName());

// Every header of a CRC-protected stream has an even second byte, so the sync
// test passes them all: what decides is the first 0xFF + odd pair in the audio
// data, or the file's first byte when there is none.
TEST(RealFilesWithCrc, FirstPairDecidesTheCut)
{
    fixtures::TempDir dir;
    const std::string sourcePath = fixtures::MakeMp3(dir, "in.mp3", 12.0, {"-p", "-b", "128"});
    ASSERT_FALSE(sourcePath.empty());
    const std::vector<uint8_t> source = fixtures::ReadBytes(sourcePath);
    ASSERT_EQ(source[1], 0xFA) << "lame should have written CRC-protected headers";

    const int32_t firstCount = static_cast<int32_t>(std::min<size_t>(1000, source.size()));
    const int32_t sync = FindFrameSync(source.data(), firstCount);
    FrameHeader header{};
    const int32_t length =
        DecodeFrameHeader(source.data() + sync, static_cast<uint32_t>(firstCount - sync), header);
    const CutResult result = CutSegmentWithReason(sourcePath, dir.file("out.mp3"), 2, 5, nullptr);
    if (sync == 0) {
        EXPECT_EQ(length, 417) << "no pair: the CRC header at the first byte is decoded";
    }
    EXPECT_EQ(result, length > 0 ? CutResult::Ok : CutResult::NoFrame) << "pair at " << sync;
    EXPECT_EQ(std::filesystem::exists(dir.file("out.mp3")), length > 0);
}

}  // namespace
