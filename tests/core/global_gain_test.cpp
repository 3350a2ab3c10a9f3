// The global_gain rewriter on real frames that lame makes, of every MPEG
// version, mono and stereo, with and without CRC, judged by ffmpeg's decode.
#include "core/shape/global_gain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/mpeg/frame_crc.h"
#include "core/mpeg/side_info.h"
#include "tests/core/mp3_frames.h"
#include "tests/core/pcm_decode.h"
#include "tests/core/synthetic_stream.h"
#include "tests/support/case_name.h"
#include "tests/support/fixtures.h"

using namespace corvane;

namespace {

struct Kind {
    const char* name;
    int sampleRate;
    int channels;
    std::vector<std::string> lameArgs;
    MpegVersion version;
    bool crc;
};

void PrintTo(const Kind& kind, std::ostream* os) { *os << kind.name; }

// Quieter than the tone lame is given, so that doubling it never clips.
const Kind KINDS[] = {
    {"Mpeg1JointStereo",
     44100,
     2,
     {"-b", "128", "-m", "j", "--scale", "0.4"},
     MpegVersion::Mpeg1,
     false},
    {"Mpeg1MonoCrc", 48000, 1, {"-b", "64", "-p", "--scale", "0.4"}, MpegVersion::Mpeg1, true},
    {"Mpeg2StereoCrc",
     22050,
     2,
     {"-b", "64", "-m", "s", "-p", "--scale", "0.4"},
     MpegVersion::Mpeg2,
     true},
    {"Mpeg2Mono", 24000, 1, {"-b", "32", "--scale", "0.4"}, MpegVersion::Mpeg2, false},
    {"Mpeg25Mono", 8000, 1, {"-b", "16", "--scale", "0.4"}, MpegVersion::Mpeg25, false},
    {"Mpeg25StereoCrc", 11025, 2, {"-b", "32", "-p", "--scale", "0.4"}, MpegVersion::Mpeg25, true},
};

class GlobalGainTest : public testing::TestWithParam<Kind> {
protected:
    void SetUp() override
    {
        const Kind& kind = GetParam();
        m_path = fixtures::MakeMp3(m_dir, "source.mp3", 3.0, kind.lameArgs, kind.sampleRate,
                                   kind.channels);
        ASSERT_FALSE(m_path.empty());
        m_bytes = fixtures::ReadBytes(m_path);
        m_frames = ListFrames(m_bytes);
        ASSERT_GE(m_frames.audio.size(), 20u);
        // The file is of the kind the case names.
        for (const FrameSpot& frame : m_frames.audio) {
            ASSERT_EQ(frame.header.version, kind.version);
            ASSERT_EQ(frame.header.crc, kind.crc);
            ASSERT_EQ(ChannelCount(frame.header), kind.channels);
        }
    }

    // Writes `bytes` beside the source and returns its ffmpeg decode.
    std::vector<int16_t> Decode(const std::vector<uint8_t>& bytes, const std::string& name)
    {
        const std::string path = m_dir.file(name);
        fixtures::WriteBytes(path, bytes);
        return DecodePcm(path, Judge::Ffmpeg);
    }

    // ffmpeg's complaints about frame CRCs in `bytes`.
    std::string CrcComplaints(const std::vector<uint8_t>& bytes)
    {
        const std::string path = m_dir.file("crc-check.mp3");
        const std::string log = m_dir.file("crc-check.log");
        fixtures::WriteBytes(path, bytes);
        const std::string command = "ffmpeg -v error -err_detect crccheck -i " +
                                    fixtures::ShellQuote(path) + " -f null - 2> " +
                                    fixtures::ShellQuote(log);
        EXPECT_EQ(fixtures::RunCommand(command), 0) << command;
        const std::vector<uint8_t> text = fixtures::ReadBytes(log);
        return std::string(text.begin(), text.end());
    }

    // Interleaved samples [from, to) per channel, clamped to the decode.
    struct Range {
        size_t begin;
        size_t end;
    };
    Range Samples(const std::vector<int16_t>& pcm, int64_t from, int64_t to) const
    {
        const auto channels = static_cast<int64_t>(GetParam().channels);
        const auto total = static_cast<int64_t>(pcm.size()) / channels;
        return {static_cast<size_t>(std::clamp<int64_t>(from, 0, total) * channels),
                static_cast<size_t>(std::clamp<int64_t>(to, 0, total) * channels)};
    }

    fixtures::TempDir m_dir;
    std::string m_path;
    std::vector<uint8_t> m_bytes;
    Mp3Frames m_frames;
};

// Whole granules on either side of a rewritten run that the decoder's
// overlap and the reservoir of neighbouring frames may blur.
constexpr int64_t MARGIN = 2 * 576;

TEST_P(GlobalGainTest, StepsScaleTheDecodedSamplesAndNothingElseChanges)
{
    const size_t count = m_frames.audio.size();
    const size_t doubledFrom = count / 5, doubledTo = 2 * count / 5;
    const size_t silentFrom = 3 * count / 5, silentTo = 4 * count / 5;
    std::vector<uint8_t> shaped = m_bytes;
    ShiftFrames(shaped, m_frames, doubledFrom, doubledTo, {4, 4});
    ShiftFrames(shaped, m_frames, silentFrom, silentTo, {-GLOBAL_GAIN_MAX, -GLOBAL_GAIN_MAX});

    // Same length, same headers, same main data: only side information and CRC words differ.
    ASSERT_EQ(shaped.size(), m_bytes.size());
    size_t checked = 0;
    for (const FrameSpot& frame : m_frames.audio) {
        const size_t mainData = frame.offset + static_cast<size_t>(MainDataOffset(frame.header));
        const size_t end = frame.offset + static_cast<size_t>(frame.header.totalLength());
        const uint8_t* was = m_bytes.data();
        const uint8_t* is = shaped.data();
        EXPECT_TRUE(std::equal(is + frame.offset, is + frame.offset + 4, was + frame.offset));
        EXPECT_TRUE(std::equal(is + mainData, is + end, was + mainData));
        checked = end;
    }
    EXPECT_TRUE(std::equal(shaped.begin(),
                           shaped.begin() + static_cast<long>(m_frames.audio[0].offset),
                           m_bytes.begin()));
    EXPECT_TRUE(std::equal(shaped.begin() + static_cast<long>(checked), shaped.end(),
                           m_bytes.begin() + static_cast<long>(checked)));
    if (GetParam().crc) {
        EXPECT_EQ(CrcComplaints(shaped), "");
    }

    const std::vector<int16_t> before = Decode(m_bytes, "before.mp3");
    const std::vector<int16_t> after = Decode(shaped, "after.mp3");
    ASSERT_EQ(after.size(), before.size());

    // +4 steps: twice the amplitude, to within the rounding to 16 bits.
    const Range doubled = Samples(before, m_frames.FirstSample(doubledFrom) + MARGIN,
                                  m_frames.FirstSample(doubledTo) - MARGIN);
    ASSERT_LT(doubled.begin + 1000, doubled.end);
    int loudest = 0;
    for (size_t i = doubled.begin; i < doubled.end; ++i) {
        ASSERT_LE(std::abs(after[i] - 2 * before[i]), 1) << "sample " << i;
        loudest = std::max(loudest, std::abs(int(before[i])));
    }
    EXPECT_GT(loudest, 3000);

    // Every gain at 0: silence.
    const Range silent = Samples(before, m_frames.FirstSample(silentFrom) + MARGIN,
                                 m_frames.FirstSample(silentTo) - MARGIN);
    ASSERT_LT(silent.begin + 1000, silent.end);
    for (size_t i = silent.begin; i < silent.end; ++i)
        ASSERT_LE(std::abs(int(after[i])), 1) << "sample " << i;

    // Unchanged frames decode as before, away from the rewritten runs.
    for (const Range& same :
         {Samples(before, 0, m_frames.FirstSample(doubledFrom) - MARGIN),
          Samples(before, m_frames.FirstSample(doubledTo) + MARGIN,
                  m_frames.FirstSample(silentFrom) - MARGIN),
          Samples(before, m_frames.FirstSample(silentTo) + MARGIN, INT64_MAX)}) {
        ASSERT_LT(same.begin, same.end);
        EXPECT_TRUE(std::equal(after.data() + same.begin, after.data() + same.end,
                               before.data() + same.begin));
    }
}

TEST_P(GlobalGainTest, EachGranuleMovesByItsOwnStepsClampedToTheField)
{
    const int32_t granules = GranulesPerFrame(GetParam().version);
    const GranuleSteps cases[] = {{3, -2}, {300, -300}, {-300, 300}, {0, 0}};
    for (const GranuleSteps& steps : cases) {
        std::vector<uint8_t> shaped = m_bytes;
        ShiftFrames(shaped, m_frames, 0, m_frames.audio.size(), steps);
        for (const FrameSpot& frame : m_frames.audio) {
            for (int32_t granule = 0; granule < granules; ++granule) {
                for (int32_t channel = 0; channel < GetParam().channels; ++channel) {
                    const int32_t old =
                        ReadGlobalGain(&m_bytes[frame.offset], frame.header, granule, channel);
                    const int32_t moved = std::clamp(old + steps[size_t(granule)], 0, 255);
                    ASSERT_EQ(ReadGlobalGain(&shaped[frame.offset], frame.header, granule, channel),
                              moved)
                        << "steps " << steps[0] << "/" << steps[1] << ", granule " << granule
                        << ", channel " << channel;
                }
            }
            if (frame.header.crc) {
                ASSERT_EQ(Layer3FrameCrc(&shaped[frame.offset], frame.header),
                          shaped[frame.offset + 4] << 8 | shaped[frame.offset + 5]);
            }
        }
    }
}

// Energy-weighted centre of where two decodes differ, in samples per channel.
double DifferenceCentre(const std::vector<int16_t>& a, const std::vector<int16_t>& b, int channels)
{
    double weight = 0.0, moment = 0.0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        const double difference = double(a[i]) - double(b[i]);
        weight += difference * difference;
        moment += difference * difference * double(i / size_t(channels));
    }
    return weight > 0.0 ? moment / weight : -1.0;
}

// The kinds whose frames hold two granules.
std::vector<Kind> TwoGranuleKinds()
{
    std::vector<Kind> kinds;
    for (const Kind& kind : KINDS)
        if (kind.version == MpegVersion::Mpeg1)
            kinds.push_back(kind);
    return kinds;
}

class TwoGranuleTest : public GlobalGainTest {};

// MPEG-1's two granules in order: silencing the second takes out sound a
// granule later than silencing the first.
TEST_P(TwoGranuleTest, TheFirstStepsGoToTheEarlierGranule)
{
    const size_t middle = m_frames.audio.size() / 2;
    std::vector<uint8_t> first = m_bytes, second = m_bytes;
    ShiftFrames(first, m_frames, middle, middle + 1, {-GLOBAL_GAIN_MAX, 0});
    ShiftFrames(second, m_frames, middle, middle + 1, {0, -GLOBAL_GAIN_MAX});
    const std::vector<int16_t> plain = Decode(m_bytes, "plain.mp3");
    const double firstCentre =
        DifferenceCentre(plain, Decode(first, "first.mp3"), GetParam().channels);
    const double secondCentre =
        DifferenceCentre(plain, Decode(second, "second.mp3"), GetParam().channels);
    ASSERT_GT(firstCentre, 0.0);
    EXPECT_NEAR(secondCentre - firstCentre, 576.0, 576.0 / 4);
    // And both within the frame's own samples, give or take the overlap.
    EXPECT_NEAR(firstCentre, double(m_frames.FirstSample(middle)) + 576.0, 576.0);
}

INSTANTIATE_TEST_SUITE_P(LameFrames, GlobalGainTest, testing::ValuesIn(KINDS),
                         fixtures::CaseName());
INSTANTIATE_TEST_SUITE_P(LameFrames, TwoGranuleTest, testing::ValuesIn(TwoGranuleKinds()),
                         fixtures::CaseName());

// Frames the rewriter must leave alone: not Layer III, or cut short before
// the side information ends.
TEST(GlobalGainRefusals, LeavesFramesItCannotRewriteAsTheyAre)
{
    struct Case {
        const char* name;
        uint8_t header[3];  // the header's bytes after 0xFF: 417-byte frames
        int32_t available;  // bytes of the frame handed over
    };
    const Case cases[] = {
        {"Layer II", {0xFD, 0x80, 0x04}, 417},
        {"Layer III without its whole side information", {synthetic::LAYER3, 0x90, 0x64}, 4 + 31},
        {"Layer III header only", {synthetic::LAYER3, 0x90, 0x64}, 4},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> frame =
            synthetic::NumberedFrames(1, c.header[0], c.header[1], c.header[2]);
        const std::vector<uint8_t> original = frame;
        const HeaderProbe header = ProbeHeader(frame.data(), uint32_t(frame.size()));
        ASSERT_TRUE(header.ok()) << c.name;
        EXPECT_FALSE(ShiftGlobalGains(frame.data(), c.available, header, {4, 4})) << c.name;
        EXPECT_EQ(frame, original) << c.name;
    }
}

}  // namespace
