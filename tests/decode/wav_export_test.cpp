// A file's gapless samples written out as a WAVE file: what ffmpeg reads
// from it is what it decodes from the MP3, for every kind of source; a
// stretch too long, or a source that cannot be decoded, leaves no file.
#include "decode/wav_export.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/core/pcm_decode.h"
#include "tests/decode/source_kinds.h"
#include "tests/support/case_name.h"
#include "tests/support/fixtures.h"

using namespace corvane;

namespace {

// mpg123 and ffmpeg round differently; a sample out of place differs by far more.
constexpr int TOLERANCE = 8;

uint32_t Le32(const std::vector<uint8_t>& bytes, size_t at)
{
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | uint32_t(bytes[at + 3]) << 24;
}

class WavExportTest : public testing::TestWithParam<SourceKind> {};

TEST_P(WavExportTest, FfmpegReadsTheSamplesItDecodesFromTheMp3)
{
    const SourceKind& kind = GetParam();
    fixtures::TempDir dir;
    const std::string mp3 =
        fixtures::MakeMp3(dir, "source.mp3", 2.5, kind.lameArgs, kind.sampleRate, kind.channels);
    ASSERT_FALSE(mp3.empty());
    const std::string wav = dir.file("预览.wav");
    ASSERT_EQ(WriteGaplessWav(mp3, wav, 60), "");

    const std::vector<uint8_t> bytes = fixtures::ReadBytes(wav);
    ASSERT_GE(bytes.size(), 44u);
    EXPECT_EQ(Le32(bytes, 24), uint32_t(kind.sampleRate));
    EXPECT_EQ(bytes[22], kind.channels);
    EXPECT_EQ(Le32(bytes, 40), bytes.size() - 44) << "the data chunk's length";
    EXPECT_EQ(Le32(bytes, 4), bytes.size() - 8) << "the RIFF chunk's length";

    const std::vector<int16_t> expected = DecodePcm(mp3, kind.judge);
    const std::vector<int16_t> heard = DecodePcm(wav, Judge::Ffmpeg);
    ASSERT_FALSE(expected.empty());
    ASSERT_EQ(heard.size(), expected.size());
    int worst = 0;
    for (size_t i = 0; i < heard.size(); ++i)
        worst = std::max(worst, std::abs(heard[i] - expected[i]));
    EXPECT_LE(worst, TOLERANCE);
}

INSTANTIATE_TEST_SUITE_P(Sources, WavExportTest, testing::ValuesIn(SOURCE_KINDS),
                         fixtures::CaseName());

TEST(WavExport, RefusalsSayWhyAndLeaveNoFile)
{
    fixtures::TempDir dir;
    const std::string mp3 = fixtures::MakeMp3(dir, "source.mp3", 3.0, {"-b", "128"}, 44100, 2);
    ASSERT_FALSE(mp3.empty());
    const std::string text = dir.file("text.mp3");
    fixtures::WriteBytes(text, std::vector<uint8_t>(5000, 'x'));
    struct Case {
        const char* name;
        std::string source;
        std::string target;
        int64_t maxSeconds;
    };
    const Case cases[] = {
        {"longer than allowed", mp3, dir.file("long.wav"), 2},
        {"no such source", dir.file("missing.mp3"), dir.file("missing.wav"), 60},
        {"no audio in the source", text, dir.file("text.wav"), 60},
        {"no such folder", mp3, dir.file("no/such/folder.wav"), 60},
    };
    for (const Case& c : cases) {
        EXPECT_NE(WriteGaplessWav(c.source, c.target, c.maxSeconds), "") << c.name;
        EXPECT_FALSE(std::filesystem::exists(c.target)) << c.name;
    }
}

}  // namespace
