// Stretches decoded with libmpg123, judged by ffmpeg's decode of the whole
// file: the same length, and the same samples in the same places.
#include "decode/pcm_stretch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "tests/core/pcm_decode.h"
#include "tests/decode/source_kinds.h"
#include "tests/support/case_name.h"
#include "tests/support/fixtures.h"

namespace {

using Kind = SourceKind;

// mpg123 and ffmpeg round differently; a stretch one sample off, or one
// whose decoder state was not rebuilt, differs by hundreds or thousands.
constexpr int TOLERANCE = 8;

class PcmStretchTest : public testing::TestWithParam<Kind> {
protected:
    void SetUp() override
    {
        const Kind& kind = GetParam();
        m_path = fixtures::MakeMp3(m_dir, "source.mp3", 2.5, kind.lameArgs, kind.sampleRate,
                                   kind.channels);
        ASSERT_FALSE(m_path.empty());
        m_judge = DecodePcm(m_path, kind.judge);
        ASSERT_FALSE(m_judge.empty());
    }

    int64_t judgeSamples() const { return int64_t(m_judge.size()) / GetParam().channels; }

    // How far `samples`, decoded from sample `first` on, lie from ffmpeg's.
    int WorstDifference(const std::vector<int>& samples, int64_t first) const
    {
        const size_t offset = size_t(first) * size_t(GetParam().channels);
        int worst = 0;
        for (size_t i = 0; i < samples.size(); ++i)
            worst = std::max(worst, std::abs(samples[i] - m_judge[offset + i]));
        return worst;
    }

    fixtures::TempDir m_dir;
    std::string m_path;
    std::vector<int16_t> m_judge;
};

std::vector<int> Widened(const std::vector<int16_t>& samples)
{
    return std::vector<int>(samples.begin(), samples.end());
}

// Float samples on the 16-bit scale, rounded and clipped as ffmpeg's are.
std::vector<int> Widened(const std::vector<float>& samples)
{
    std::vector<int> wide;
    for (float sample : samples)
        wide.push_back(std::clamp(int(std::lround(sample * 32768.0)), -32768, 32767));
    return wide;
}

TEST_P(PcmStretchTest, TheWholeFileDecodesToFfmpegsSamples)
{
    const PcmStretch<int16_t> whole = DecodeStretch<int16_t>(m_path, {});
    ASSERT_EQ(whole.error, "");
    EXPECT_EQ(whole.format.sampleRate, GetParam().sampleRate);
    EXPECT_EQ(whole.format.channels, GetParam().channels);
    ASSERT_EQ(whole.samples.size(), m_judge.size());
    EXPECT_LE(WorstDifference(Widened(whole.samples), 0), TOLERANCE);
}

TEST_P(PcmStretchTest, StretchesStartAndEndWhereAsked)
{
    const int64_t total = judgeSamples();
    struct Case {
        const char* name;
        SampleSpan span;
        int64_t expected;  // samples per channel
    };
    const Case cases[] = {
        {"the start", {0, 1000}, 1000},
        {"inside, off every frame boundary", {total / 3 + 17, total / 3}, total / 3},
        {"the last samples", {total - 700, 700}, 700},
        {"past the end", {total - 500, 5000}, 500},
        {"to the end", {total / 2, -1}, total - total / 2},
        {"at the end", {total, 100}, 0},
        {"beyond the end", {total + 5000, 100}, 0},
        {"nothing", {100, 0}, 0},
    };
    for (const Case& c : cases) {
        const PcmStretch<int16_t> fixed = DecodeStretch<int16_t>(m_path, c.span);
        const PcmStretch<float> floating = DecodeStretch<float>(m_path, c.span);
        for (const auto& [name, error, samples] :
             {std::make_tuple("int16", fixed.error, Widened(fixed.samples)),
              std::make_tuple("float", floating.error, Widened(floating.samples))}) {
            EXPECT_EQ(error, "") << c.name << ", " << name;
            ASSERT_EQ(int64_t(samples.size()), c.expected * GetParam().channels)
                << c.name << ", " << name;
            EXPECT_LE(WorstDifference(samples, c.span.first), TOLERANCE) << c.name << ", " << name;
        }
    }
}

// Blocks of any size, one after another, give the stretch a single read gives.
TEST_P(PcmStretchTest, BlockByBlockReadsGiveTheSameSamples)
{
    const SampleSpan span{3000, 20000};
    const PcmStretch<int16_t> once = DecodeStretch<int16_t>(m_path, span);
    StretchDecoder<int16_t> decoder(m_path, span);
    ASSERT_TRUE(decoder.ok()) << decoder.error();
    std::vector<int16_t> pieces;
    const size_t sizes[] = {1, 577, 1152, 4000};
    for (size_t turn = 0;; ++turn) {
        const size_t frames = sizes[turn % 4];
        std::vector<int16_t> block(frames * size_t(GetParam().channels));
        const size_t given = decoder.Read(block.data(), frames);
        pieces.insert(pieces.end(), block.begin(),
                      block.begin() + long(given) * GetParam().channels);
        if (given < frames)
            break;
    }
    EXPECT_TRUE(decoder.ok());
    EXPECT_EQ(pieces, once.samples);
    EXPECT_EQ(decoder.Read(pieces.data(), 1), 0u);
}

INSTANTIATE_TEST_SUITE_P(LameFiles, PcmStretchTest, testing::ValuesIn(SOURCE_KINDS),
                         fixtures::CaseName());

TEST(PcmStretchErrors, FilesWithoutAudioGiveAReasonAndNoSamples)
{
    fixtures::TempDir dir;
    std::vector<uint8_t> text(20000, 'a');
    fixtures::WriteBytes(dir.file("text.mp3"), text);
    fixtures::WriteBytes(dir.file("empty.mp3"), {});
    for (const char* name : {"missing.mp3", "text.mp3", "empty.mp3"}) {
        const PcmStretch<float> stretch = DecodeStretch<float>(dir.file(name), {});
        EXPECT_NE(stretch.error, "") << name;
        EXPECT_NE(stretch.error.find(name), std::string::npos) << stretch.error;
        EXPECT_TRUE(stretch.samples.empty()) << name;
    }
}

}  // namespace
