// Loudness and peak of stretches, judged by ffmpeg's ebur128 filter; and a
// loudness target reached by moving every frame's global_gain.
#include "decode/stretch_loudness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "core/shape/gain_steps.h"
#include "tests/core/mp3_frames.h"
#include "tests/core/pcm_decode.h"
#include "tests/support/case_name.h"
#include "tests/support/fixtures.h"

using namespace corvane;

namespace {

// What the ebur128 summary reports, in its own units. A value that is not found stays 0.0, and the
// test is marked as failed by then.
struct FfmpegMeasure {
    double integratedLufs = 0.0;
    double peakDbfs = 0.0;
};

// ffmpeg's ebur128 filter over the samples [first, end) of `path`; end -1:
// to the end of the audio.
FfmpegMeasure MeasureWithFfmpeg(const std::string& path, int64_t first, int64_t end)
{
    // The log lies beside the measured file and is overwritten when the same file is measured
    // again.
    const std::string log = path + ".ebur128";
    std::string trim = "atrim=start_sample=" + std::to_string(first);
    // `end_sample` is the first sample dropped, so it matches the open end of [first, end).
    // Leaving it out lets atrim run to the end.
    if (end >= 0)
        trim += ":end_sample=" + std::to_string(end);
    // ffmpeg writes the filter's report to stderr, which goes to the log; the null output discards
    // the audio itself.
    const std::string command = "ffmpeg -nostats -hide_banner -i " + fixtures::ShellQuote(path) +
                                " -af " + trim + ",ebur128=peak=sample -f null - 2> " +
                                fixtures::ShellQuote(log);
    // EXPECT and not ASSERT, here and below: a fatal assertion needs a function returning void,
    // and this one returns a value.
    EXPECT_EQ(fixtures::RunCommand(command), 0) << command;
    const std::vector<uint8_t> bytes = fixtures::ReadBytes(log);
    const std::string text(bytes.begin(), bytes.end());
    // The summary at the end: "I: -23.1 LUFS" and "Peak: -6.0 dBFS".
    const std::regex integrated(R"(I:\s+(-?[0-9.]+|-inf) LUFS)");
    const std::regex peak(R"(Peak:\s+(-?[0-9.]+|-inf) dBFS)");
    FfmpegMeasure measure;
    std::smatch found;
    // The filter also logs running values with an "I:" of their own while it works. Searching from
    // the last "Summary:" on keeps the first match from being one of those.
    const size_t summary = text.rfind("Summary:");
    EXPECT_NE(summary, std::string::npos) << text;
    // A named string, because `found` holds iterators into it that are read after the search.
    const std::string tail = summary == std::string::npos ? "" : text.substr(summary);
    // The group also accepts "-inf", which stod turns into minus infinity, so silence is a value
    // and not a parse failure.
    if (std::regex_search(tail, found, integrated))
        measure.integratedLufs = std::stod(found[1]);
    else
        ADD_FAILURE() << "no integrated loudness in " << tail;
    if (std::regex_search(tail, found, peak))
        measure.peakDbfs = std::stod(found[1]);
    else
        ADD_FAILURE() << "no sample peak in " << tail;
    return measure;
}

struct Kind {
    const char* name;
    int sampleRate;
    int channels;
    std::vector<std::string> lameArgs;
};

// googletest finds this by argument lookup and prints a failing parameter by its name instead of
// its bytes.
void PrintTo(const Kind& kind, std::ostream* os) { *os << kind.name; }

// The kinds cover MPEG-1, 2 and 2.5. `--scale 0.1` lowers the input by 20 dB, which leaves room to
// raise the gain before the peak limits it. `-p` adds a CRC that covers the side information,
// where global_gain lies.
const Kind KINDS[] = {
    {"Cbr44JointStereo", 44100, 2, {"-b", "128", "-m", "j"}},
    {"Vbr48StereoQuiet", 48000, 2, {"-V", "4", "--scale", "0.1"}},
    {"Crc22Mono", 22050, 1, {"-b", "32", "-p"}},
    {"Mpeg25At8k", 8000, 1, {"-b", "16"}},
};

class StretchLoudnessTest : public testing::TestWithParam<Kind> {
protected:
    // A fatal failure here keeps the test body from running, so the tests can rely on `m_path`.
    void SetUp() override
    {
        const Kind& kind = GetParam();
        m_path = fixtures::MakeMp3(m_dir, "source.mp3", 4.0, kind.lameArgs, kind.sampleRate,
                                   kind.channels);
        ASSERT_FALSE(m_path.empty());
    }

    fixtures::TempDir m_dir;
    std::string m_path;
};

// The tone's sweep makes the level vary along the file, so stretches differ.
TEST_P(StretchLoudnessTest, LoudnessAndPeakAgreeWithFfmpegsEbur128Filter)
{
    const int64_t rate = GetParam().sampleRate;
    // Each span is a first sample and a count, -1 meaning to the end. At 44100 Hz the second
    // starts at 14717, which is 893 samples into a frame of 1152, and runs for 66150 samples, well
    // inside the 4 s source.
    const SampleSpan spans[] = {{0, -1}, {rate / 3 + 17, rate * 3 / 2}, {rate * 2, -1}};
    for (const SampleSpan& span : spans) {
        const StretchLoudness measured = MeasureStretchLoudness(m_path, span);
        ASSERT_EQ(measured.error, "");
        EXPECT_EQ(measured.format.sampleRate, GetParam().sampleRate);
        EXPECT_EQ(measured.format.channels, GetParam().channels);
        // Only a span with a fixed count has a length known beforehand.
        if (span.count >= 0) {
            EXPECT_EQ(measured.samples, span.count);
        }
        const FfmpegMeasure judge =
            MeasureWithFfmpeg(m_path, span.first, span.count < 0 ? -1 : span.first + span.count);
        // The tolerance below means something only for finite values; minus infinity would stand
        // for no loudness at all.
        ASSERT_TRUE(std::isfinite(measured.integratedLufs)) << "from " << span.first;
        EXPECT_NEAR(measured.integratedLufs, judge.integratedLufs, 0.5) << "from " << span.first;
        // `samplePeak` is linear with full scale at 1.0, so 0.5 becomes about -6.02 dBFS.
        EXPECT_NEAR(20 * std::log10(measured.samplePeak), judge.peakDbfs, 0.2)
            << "from " << span.first;
    }
}

// The loudness asked for, reached by moving every frame's gain by the steps
// the measure gives; a gain that would clip is lowered unless clipping is allowed.
TEST_P(StretchLoudnessTest, GlobalGainStepsBringTheFileToTheTarget)
{
    struct Case {
        double target;
        bool allowClip;
    };
    // The same high target comes with and without clipping allowed, so a gain that the peak holds
    // back in one case has to go through in full in the other.
    const Case cases[] = {{-23.0, false}, {-14.0, false}, {-3.0, false}, {-3.0, true}};
    const StretchLoudness measured = MeasureStretchLoudness(m_path, {});
    ASSERT_EQ(measured.error, "");
    const std::vector<uint8_t> original = fixtures::ReadBytes(m_path);
    const Mp3Frames frames = ListFrames(original);
    for (const Case& c : cases) {
        const std::string what =
            std::to_string(c.target) + (c.allowClip ? " LUFS, clipping" : " LUFS");
        const LoudnessGain gain = GainToLoudness(measured, c.target, c.allowClip);
        ASSERT_TRUE(gain.possible) << what;
        // One step of global_gain multiplies the amplitude by 2^(1/4), about 1.505 dB, so the gain
        // really applied is a multiple of that and seldom the exact distance to the target.
        const double applied = DecibelsOfSteps(gain.steps);
        // `lowered` means the peak and not the target set the steps. With a peak of 0.6, two steps
        // give 0.849 and three give 1.009, so 2 is the highest that fits.
        if (gain.lowered) {
            EXPECT_FALSE(c.allowClip) << what;
            EXPECT_LT(measured.integratedLufs + applied, c.target) << what;
            // One step more would have lifted the peak past full scale.
            EXPECT_GT(measured.samplePeak * std::exp2((gain.steps + 1) / 4.0), 1.0) << what;
        } else {
            // The nearest whole step misses by half a step at most. From -20 to -14 LUFS, 6 dB is
            // 3.99 steps; 4 steps give 6.02 dB and miss by 0.02.
            EXPECT_LE(std::fabs(measured.integratedLufs + applied - c.target), STEP_DECIBELS / 2)
                << what;
        }

        // A fresh copy for each case, or the shifts would add up. The frame list from the original
        // fits each copy, since global_gain is a field of fixed width and frames keep their
        // places.
        std::vector<uint8_t> shaped = original;
        ShiftFrames(shaped, frames, 0, frames.audio.size(), {gain.steps, gain.steps});
        const std::string path = m_dir.file("shaped.mp3");
        fixtures::WriteBytes(path, shaped);
        const FfmpegMeasure judge = MeasureWithFfmpeg(path, 0, -1);
        // Judged against the gain applied, not `c.target`, which a lowered gain misses on purpose.
        EXPECT_NEAR(judge.integratedLufs, measured.integratedLufs + applied, 0.5) << what;
        if (!c.allowClip) {
            // The summary gives one decimal, so this admits a peak of 0.0 dBFS and refuses 0.1.
            EXPECT_LE(judge.peakDbfs, 0.05) << what;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(LameFiles, StretchLoudnessTest, testing::ValuesIn(KINDS),
                         fixtures::CaseName());

// Silence, and a stretch shorter than one 400 ms block, have no loudness;
// no gain can bring them to a target.
TEST(StretchLoudnessEdges, SilenceAndShortStretchesHaveNoLoudness)
{
    fixtures::TempDir dir;
    // Scaling by 0 encodes pure silence, whose decoded peak is exactly 0.0.
    const std::string silent = fixtures::MakeMp3(dir, "silent.mp3", 2.0, {"--scale", "0"});
    const std::string tone = fixtures::MakeMp3(dir, "tone.mp3", 2.0, {});
    ASSERT_FALSE(silent.empty());
    ASSERT_FALSE(tone.empty());
    struct Case {
        const char* name;
        std::string path;
        SampleSpan span;
        // Whether the peak must be zero too: the short tone has no loudness but does have a peak.
        bool silent;
    };
    // 13230 samples are 300 ms at 44.1 kHz, where one block of 400 ms needs 17640.
    const Case cases[] = {
        {"silence", silent, {0, -1}, true},
        {"300 ms of a tone", tone, {10000, 13230}, false},
    };
    for (const Case& c : cases) {
        const StretchLoudness measured = MeasureStretchLoudness(c.path, c.span);
        // Having no loudness is a result and not an error, unlike the missing file below.
        ASSERT_EQ(measured.error, "") << c.name;
        EXPECT_GT(measured.samples, 0) << c.name;
        EXPECT_TRUE(std::isinf(measured.integratedLufs) && measured.integratedLufs < 0) << c.name;
        EXPECT_EQ(measured.samplePeak == 0.0, c.silent) << c.name;
        // The distance from minus infinity to any target is infinite, so no number of steps covers
        // it.
        EXPECT_FALSE(GainToLoudness(measured, -14.0, false).possible) << c.name;
    }
    const StretchLoudness missing = MeasureStretchLoudness(dir.file("missing.mp3"), {});
    EXPECT_NE(missing.error, "");
}

}  // namespace
