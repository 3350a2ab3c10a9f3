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

#include "core/exact/shared_walk.h"
#include "core/mpeg/frame_probe.h"
#include "decode/cut_check.h"
#include "tests/core/pcm_decode.h"
#include "tests/decode/source_kinds.h"
#include "tests/support/case_name.h"
#include "tests/support/fixtures.h"

using namespace corvane;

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

// A VBRI frame ahead of the audio, as Fraunhofer's encoders write one: a
// frame of the stream's kind, silent, with the VBRI header 36 bytes in.
// libmpg123 plays it as a frame of silence, ffmpeg and the cut engine skip
// it; the decoder leaves it out, so that its sample 0 is the engine's, and an
// exact cut of such a source passes the check after writing.
TEST(PcmStretchVbri, AVbriFrameIsNotPlayed)
{
    fixtures::TempDir dir;
    const std::string plain = fixtures::MakeMp3(dir, "plain.mp3", 2.5, {"-b", "128", "-t"});
    ASSERT_FALSE(plain.empty());
    const std::vector<uint8_t> audio = fixtures::ReadBytes(plain);
    ASSERT_GT(audio.size(), 4u);
    const uint8_t header[4] = {audio[0], audio[1], uint8_t(audio[2] & ~0x02), audio[3]};
    const int32_t length = ProbeHeader(header, 4).totalLength();
    ASSERT_GT(length, 36 + 26);
    std::vector<uint8_t> vbri(size_t(length), 0);
    std::copy(header, header + 4, vbri.begin());
    const uint32_t bytes = uint32_t(audio.size()) + uint32_t(length);
    const uint32_t frames = uint32_t(audio.size() / size_t(length));
    const uint8_t fields[26] = {'V',
                                'B',
                                'R',
                                'I',
                                0,
                                1,
                                0x02,
                                0x40,
                                0,
                                75,
                                uint8_t(bytes >> 24),
                                uint8_t(bytes >> 16),
                                uint8_t(bytes >> 8),
                                uint8_t(bytes),
                                uint8_t(frames >> 24),
                                uint8_t(frames >> 16),
                                uint8_t(frames >> 8),
                                uint8_t(frames),
                                0,
                                0,
                                0,
                                1,
                                0,
                                2,
                                0,
                                1};
    std::copy(fields, fields + 26, vbri.begin() + 36);
    vbri.insert(vbri.end(), audio.begin(), audio.end());
    const std::string source = dir.file("vbri.mp3");
    fixtures::WriteBytes(source, vbri);

    for (const SampleSpan span : {SampleSpan{0, -1}, SampleSpan{1000, 20000}}) {
        SCOPED_TRACE(span.first);
        const PcmStretch<int16_t> withVbri = DecodeStretch<int16_t>(source, span);
        const PcmStretch<int16_t> without = DecodeStretch<int16_t>(plain, span);
        ASSERT_EQ(withVbri.error, "");
        EXPECT_FALSE(withVbri.samples.empty());
        EXPECT_TRUE(withVbri.samples == without.samples)
            << withVbri.samples.size() << " against " << without.samples.size() << " samples";
    }

    const std::string cut = dir.file("cut.mp3");
    const CutReport report = CutExact(source, cut, 1013, 2377, nullptr);
    ASSERT_TRUE(report.ok()) << DescribeCutResult(report.result);
    const CutCheck check = CheckCut(source, cut, report.startSample, report.endSample, true);
    EXPECT_TRUE(check.ok) << "first difference at " << check.firstDifference << " " << check.error;
}

// Bytes a damaged copy puts between two frames: random bytes with false
// frame headers among them, or bytes with no sync at all.
std::vector<uint8_t> FalseHeaders(size_t size)
{
    std::vector<uint8_t> out;
    uint32_t x = 12345;
    while (out.size() < size) {
        x = (x * 1103515245u + 12345u) & 0x7FFFFFFFu;
        if (x % 7 == 0)
            out.insert(out.end(), {0xFF, 0xFB, 0x90, 0x64});
        else
            out.insert(out.end(), {uint8_t(x >> 16), uint8_t(x >> 8)});
    }
    out.resize(size);
    return out;
}

std::vector<uint8_t> NoSync(size_t size)
{
    std::vector<uint8_t> out(size);
    for (size_t i = 0; i < size; ++i)
        out[i] = uint8_t((i * 7 + 3) & 0x7F);
    return out;
}

// Where frame `n` of a CBR file without leading tags begins, by the headers' lengths.
size_t FrameStart(const std::vector<uint8_t>& audio, int n)
{
    size_t at = 0;
    for (int k = 0; k < n && at + 4 <= audio.size(); ++k)
        at += size_t(ProbeHeader(&audio[at], 4).totalLength());
    return at;
}

// Junk between two frames is what the walk steps over and a cut never
// copies: the decoder leaves it out too (libmpg123's own resynchronisation
// loses samples there), so a source with junk decodes as the clean one, and
// an exact cut across the junk passes the check after writing.
TEST(PcmStretchJunk, JunkBetweenFramesIsNotDecoded)
{
    fixtures::TempDir dir;
    const std::string plain = fixtures::MakeMp3(dir, "plain.mp3", 4, {"-b", "128"});
    ASSERT_FALSE(plain.empty());
    const std::vector<uint8_t> audio = fixtures::ReadBytes(plain);
    const size_t between = FrameStart(audio, 60);
    ASSERT_LT(between, audio.size());
    struct Case {
        const char* name;
        std::vector<uint8_t> junk;
    };
    const Case cases[] = {{"false headers", FalseHeaders(700)}, {"no sync", NoSync(333)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes(audio.begin(), audio.begin() + long(between));
        bytes.insert(bytes.end(), c.junk.begin(), c.junk.end());
        bytes.insert(bytes.end(), audio.begin() + long(between), audio.end());
        const std::string source = dir.file("junk.mp3");
        fixtures::WriteBytes(source, bytes);
        for (const SampleSpan span : {SampleSpan{0, -1}, SampleSpan{50000, 40000}}) {
            SCOPED_TRACE(span.first);
            const PcmStretch<int16_t> junked = DecodeStretch<int16_t>(source, span);
            const PcmStretch<int16_t> clean = DecodeStretch<int16_t>(plain, span);
            ASSERT_EQ(junked.error, "");
            EXPECT_FALSE(junked.samples.empty());
            EXPECT_TRUE(junked.samples == clean.samples)
                << junked.samples.size() << " against " << clean.samples.size() << " samples";
        }
        // 1.0 s to 2.5 s holds frame 60 (1.57 s) and the junk before it.
        const std::string cut = dir.file("cut.mp3");
        const CutReport report = CutExact(source, cut, 1000, 2500, nullptr);
        ASSERT_TRUE(report.ok()) << DescribeCutResult(report.result);
        const CutCheck check = CheckCut(source, cut, report.startSample, report.endSample, true);
        EXPECT_TRUE(check.ok) << "first difference at " << check.firstDifference << " "
                              << check.error;
    }
}

}  // namespace
