// Shaped exact cuts, judged by real decoders: fades and a gain change only
// the granules' global gains (and the checksums that cover them), never a
// frame's length or a byte of its main data; ffmpeg hears the fade and the
// gain; a loudness target lands where ffmpeg's ebur128 filter measures it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstdio>
#include <optional>
#include <cstring>
#include <string>
#include <vector>

#include "core/mpeg/frame_probe.h"
#include "core/walk/frame_walk.h"
#include "core/mpeg/side_info.h"
#include "job/cut_job.h"
#include "tests/support/fixtures.h"

using namespace corvane;

namespace {

using Bytes = std::vector<uint8_t>;
using fixtures::ShellQuote;

// One encoder setup. The rate and channels must be those the encode command produces, since the
// level checks size their blocks from them and never ask the file.
struct Source {
    const char* name;
    const char* encode;  // $IN the WAV, $OUT the MP3
    int rate;
    int channels;
    // False makes Decode use mpg123 instead of ffmpeg.
    bool ffmpegDecodes;  // not free format
    bool coverArt = false;
};

// GoogleTest finds this overload by the parameter's type and prints the name in failures instead
// of the struct's raw bytes.
void PrintTo(const Source& s, std::ostream* os) { *os << s.name; }

// The other tests take SOURCES[0] by index, so the first entry has to stay a Layer III stream that
// ffmpeg can decode.
const Source SOURCES[] = {
    {"Cbr44JointStereo", "lame --quiet -b 128 -m j $IN $OUT", 44100, 2, true},
    {"Vbr48", "lame --quiet -V 3 --resample 48 $IN $OUT", 48000, 2, true},
    // A 300x300 picture ahead of the audio, in lame's own ID3v2 tag.
    {"Vbr48CoverArt",
     "ffmpeg -v error -y -f lavfi -i testsrc=s=300x300 -frames:v 1 $OUT.jpg && "
     "lame --quiet -V 3 --resample 48 --ti $OUT.jpg $IN $OUT",
     48000, 2, true, true},
    {"Crc22Mono", "lame --quiet -p -m m -b 48 --resample 22.05 $IN $OUT", 22050, 1, true},
    {"Mpeg25At8k", "lame --quiet -m m -b 16 --resample 8 $IN $OUT", 8000, 1, true},
    {"FreeFormat", "lame --quiet --freeformat -b 400 $IN $OUT", 44100, 2, false},
};

std::string Replace(std::string text, const std::string& key, const std::string& value)
{
    // The search starts over from the front after each replacement, so every occurrence is filled,
    // as the three $OUT of the cover art command need. The value must not contain the key, or the
    // loop would not end.
    for (size_t at; (at = text.find(key)) != std::string::npos;)
        text.replace(at, key.size(), value);
    return text;
}

// Leaves in.wav beside the MP3 it returns; the Layer II case below encodes from that same WAV.
std::string MakeSource(const fixtures::TempDir& dir, const Source& s)
{
    const std::string wav = dir.file("in.wav");
    const std::string mp3 = dir.file("in.mp3");
    // Six seconds of stereo, the channels split by the bar: 440 Hz at 0.3 and 550 Hz at 0.2, each
    // with noise of at most 0.01 either way. Cuts have to end within those six seconds, and the
    // peak near 0.31 is what the clipping test relies on.
    const std::string tone =
        "aevalsrc=0.3*sin(2*PI*440*t)+0.02*(random(0)-0.5)|"
        "0.2*sin(2*PI*550*t)+0.02*(random(1)-0.5):s=44100:d=6";
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_EQ(fixtures::RunCommand("ffmpeg -v error -y -f lavfi -i " + ShellQuote(tone) + " " +
                                   ShellQuote(wav)),
              0);
    const std::string encode =
        Replace(Replace(s.encode, "$IN", ShellQuote(wav)), "$OUT", ShellQuote(mp3));
    EXPECT_EQ(fixtures::RunCommand(encode), 0) << encode;
    return mp3;
}

// Gives interleaved 32-bit float samples. Floats can go beyond 1.0, so a clipping gain shows as a
// peak instead of being flattened by an integer format.
std::vector<float> Decode(const std::string& path, bool ffmpeg)
{
    const std::string pcm = path + ".f32";
    const std::string command =
        ffmpeg ? "ffmpeg -v error -y -i " + ShellQuote(path) + " -f f32le -acodec pcm_f32le " +
                     ShellQuote(pcm)
               : "mpg123 -q -e f32 -s " + ShellQuote(path) + " > " + ShellQuote(pcm);
    EXPECT_EQ(fixtures::RunCommand(command), 0) << command;
    const Bytes bytes = fixtures::ReadBytes(pcm);
    // The division drops an incomplete last sample, and the copy below is sized from the samples,
    // so it stays inside both buffers.
    std::vector<float> samples(bytes.size() / 4);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 4);
    return samples;
}

struct Frame {
    size_t offset;
    HeaderProbe header;
};

// The audio frames of a cut, as the frame walk finds them.
std::vector<Frame> Frames(const std::string& path)
{
    std::vector<Frame> frames;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    EXPECT_NE(file, nullptr);
    if (!file)
        return frames;
    FrameWalker walker(file);
    EXPECT_TRUE(walker.Open() && walker.found());
    WalkFrame frame;
    while (walker.Next(frame) == WalkStep::Frame) {
        HeaderProbe header = frame.header;
        // The length the walk found stands for the whole frame, since a free-format header states
        // no bitrate to compute one from. The padding is zeroed so that it is not added on top.
        header.frameLength = frame.length;
        header.paddingBytes = 0;
        frames.push_back({static_cast<size_t>(frame.offset), header});
    }
    std::fclose(file);
    return frames;
}

// RMS of each block of `block` sample frames.
std::vector<double> BlockLevels(const std::vector<float>& pcm, int channels, size_t block)
{
    std::vector<double> levels;
    // A block counts sample frames, so a stereo block of 4410 spans 8820 interleaved floats. Both
    // channels go into one level.
    const size_t step = block * static_cast<size_t>(channels);
    // An incomplete block at the end is left out, so 4.05 s in tenths of a second still gives 40
    // levels.
    for (size_t at = 0; at + step <= pcm.size(); at += step) {
        double sum = 0;
        for (size_t i = at; i < at + step; ++i)
            sum += double(pcm[i]) * pcm[i];
        levels.push_back(std::sqrt(sum / double(step)));
    }
    return levels;
}

class ShapedCut : public testing::TestWithParam<Source> {};

// Cuts the same span twice, plain and shaped, and compares the two. Measuring against the plain
// cut keeps the encoder's own losses out of the level ratios.
TEST_P(ShapedCut, ChangesOnlyTheGainsAndIsHeardAsAsked)
{
    const Source& s = GetParam();
    fixtures::TempDir dir;
    const std::string source = MakeSource(dir, s);
    if (s.coverArt) {
        const Bytes head = fixtures::ReadBytes(source);
        const std::string text(head.begin(), head.begin() + std::min<size_t>(head.size(), 64));
        ASSERT_EQ(text.rfind("ID3", 0), 0u) << "no ID3v2 tag ahead of the audio";
        ASSERT_NE(std::search(head.begin(), head.end(), std::begin("APIC"), std::end("APIC") - 1),
                  head.end())
            << "no picture in it";
    }
    CutJob job;
    job.source = source;
    job.engine = CutEngine::Exact;
    job.startMs = 1000;
    job.endMs = 5000;
    job.tagged = false;
    job.target = dir.file("plain.mp3");
    // The plain cut has to run before the fades and the gain are set, because the same job is
    // reused for the shaped one.
    ASSERT_TRUE(RunCutJob(job).ok());
    job.target = dir.file("shaped.mp3");
    job.fadeInSeconds = 1.0;
    job.fadeOutSeconds = 0.5;
    job.gainDb = -6.0;
    const CutReport report = RunCutJob(job);
    ASSERT_TRUE(report.ok()) << report.resultReason;
    EXPECT_TRUE(report.shaped);
    // A step of global gain scales the amplitude by 2^(1/4), about 1.505 dB. -6 / 1.505 is -3.99,
    // which rounds to -4 steps.
    EXPECT_EQ(report.gainSteps, -4);
    // Gains are set per granule of 576 samples, so the fade's length may be off by one granule: 13
    // ms at 44100 Hz, 72 ms at 8000 Hz.
    EXPECT_NEAR(report.fadeInSeconds, 1.0, 576.0 / s.rate);

    // Lossless: the same frames at the same places, main data untouched.
    const Bytes plain = fixtures::ReadBytes(dir.file("plain.mp3"));
    const Bytes shaped = fixtures::ReadBytes(dir.file("shaped.mp3"));
    // Fatal on purpose: the loop below uses offsets found in the plain cut to read both buffers.
    ASSERT_EQ(plain.size(), shaped.size());
    const std::vector<Frame> frames = Frames(dir.file("plain.mp3"));
    // Keeps the loop below from passing on an empty or nearly empty list of frames.
    ASSERT_GT(frames.size(), 10u);
    size_t changed = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        const Frame& f = frames[i];
        // Between the four header bytes and this offset lie the optional checksum and the side
        // information, the one region where the two cuts may differ.
        const size_t main = f.offset + static_cast<size_t>(MainDataOffset(f.header));
        const size_t end = f.offset + static_cast<size_t>(f.header.totalLength());
        ASSERT_EQ(0, std::memcmp(plain.data() + f.offset, shaped.data() + f.offset, 4))
            << "header of frame " << i;
        ASSERT_EQ(0, std::memcmp(plain.data() + main, shaped.data() + main, end - main))
            << "main data of frame " << i;
        changed +=
            std::memcmp(plain.data() + f.offset, shaped.data() + f.offset, main - f.offset) != 0;
    }
    // The fades alone cover 1.5 of the 4 seconds, about 37% of the frames, so passing half shows
    // that the gain reaches the part between them too.
    EXPECT_GT(changed, frames.size() / 2) << "the gain reaches every granule";

    // Heard: the fade-in rises from silence, the middle is 6 dB down.
    const std::vector<float> quiet = Decode(dir.file("shaped.mp3"), s.ffmpegDecodes);
    const std::vector<float> loud = Decode(dir.file("plain.mp3"), s.ffmpegDecodes);
    ASSERT_EQ(quiet.size(), loud.size()) << "same length";
    // A tenth of a second: 4410 sample frames at 44100 Hz, 800 at 8000 Hz. Block i therefore
    // starts at i / 10 seconds.
    const size_t block = static_cast<size_t>(s.rate / 10);
    const std::vector<double> q = BlockLevels(quiet, s.channels, block);
    const std::vector<double> l = BlockLevels(loud, s.channels, block);
    // The cut runs from 1000 to 5000 ms, which is 40 blocks. Being fatal, it also guards the fixed
    // indexes below.
    ASSERT_EQ(q.size(), size_t{40});
    // The gain alone would leave a ratio of 0.5, so a level below 0.15 needs the fade as well.
    EXPECT_LT(q[0], 0.15 * l[0]) << "the first tenth of a second of a 1 s fade-in";
    // Stays inside the ten blocks of the fade-in. The slack of 2% of the plain level allows for
    // small unevenness between blocks.
    for (size_t i = 1; i < 9; ++i)
        EXPECT_LT(q[i - 1], q[i] + 0.02 * l[i]) << "the fade-in rises, block " << i;
    // Blocks 12 to 33 cover 1.2 to 3.4 s, clear of the fade-in's end at 1.0 s and the fade-out's
    // start at 3.5 s. Four steps down give 2^(-4/4) = 0.5.
    for (size_t i = 12; i < 34; ++i)
        EXPECT_NEAR(q[i] / l[i], 0.5, 0.03) << "6 dB down in block " << i;
    EXPECT_LT(q[39], 0.25 * l[39]) << "the last tenth of a second of a 0.5 s fade-out";

    // No decoder complains.
    const std::string log = dir.file("mpg123.log");
    // The exit status is not looked at; what mpg123 says decides. Its error output follows
    // standard output into the same log.
    fixtures::RunCommand("mpg123 -t " + ShellQuote(dir.file("shaped.mp3")) + " > " +
                         ShellQuote(log) + " 2>&1");
    const Bytes said = fixtures::ReadBytes(log);
    const std::string text(said.begin(), said.end());
    // Without the first letter the search matches both "Error" and "error"; the next one does the
    // same for "Warning" and "warning".
    EXPECT_EQ(text.find("rror"), std::string::npos) << text;
    EXPECT_EQ(text.find("arn"), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(Sources, ShapedCut, testing::ValuesIn(SOURCES),
                         [](const testing::TestParamInfo<Source>& info) {
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // each name must be unique, which binds the names in SOURCES.
                             return std::string(info.param.name);
                         });

TEST(ShapedCutLevels, LoudnessLandsOnTheTargetAndTheClipLimitHolds)
{
    fixtures::TempDir dir;
    const std::string source = MakeSource(dir, SOURCES[0]);
    CutJob job;
    job.source = source;
    job.engine = CutEngine::Exact;
    job.startMs = 500;
    job.endMs = 5500;
    job.tagged = false;

    job.target = dir.file("loud.mp3");
    job.loudnessLufs = -23.0;
    CutReport report = RunCutJob(job);
    ASSERT_TRUE(report.ok()) << report.resultReason;
    const std::string log = dir.file("ebur128.log");
    // The filter reports on standard error at ffmpeg's normal log level, so this command must not
    // be quietened with "-v error" like the others.
    fixtures::RunCommand("ffmpeg -nostats -i " + ShellQuote(job.target) +
                         " -af ebur128 -f null - 2> " + ShellQuote(log));
    const Bytes said = fixtures::ReadBytes(log);
    const std::string text(said.begin(), said.end());
    // The filter logs a running "I:" value as it goes; the last one belongs to the closing summary
    // for the whole file.
    const size_t at = text.rfind("I:");
    ASSERT_NE(at, std::string::npos) << text;
    // Gain moves in steps of about 1.5 dB, so the nearest step can miss the target by up to 0.75
    // dB.
    EXPECT_NEAR(std::stod(text.substr(at + 2)), -23.0, 0.8);

    // +30 dB would clip the tone: lowered to the largest step that does not,
    // unless clipping is allowed.
    job.loudnessLufs.reset();
    // 30 / 1.505 rounds to 20 steps, a factor of 2^(20/4) = 32, which would take the 0.31 peak to
    // nearly 10.
    job.gainDb = 30.0;
    job.target = dir.file("limited.mp3");
    report = RunCutJob(job);
    ASSERT_TRUE(report.ok()) << report.resultReason;
    EXPECT_TRUE(report.gainLowered);
    EXPECT_LT(report.gainSteps, 20);
    std::vector<float> pcm = Decode(job.target, true);
    float peak = 0;
    for (const float v : pcm)
        peak = std::fmax(peak, std::fabs(v));
    EXPECT_LE(peak, 1.0f);
    // One step more would multiply the peak by 1.19, so the largest step that fits leaves it above
    // about 0.84. The bound of 0.7 adds some margin.
    EXPECT_GT(peak, 0.7f) << "the largest step that does not clip";

    // The job still asks for +30 dB, so now all 20 steps must be applied.
    job.allowClip = true;
    job.target = dir.file("clipping.mp3");
    report = RunCutJob(job);
    ASSERT_TRUE(report.ok()) << report.resultReason;
    EXPECT_FALSE(report.gainLowered);
    EXPECT_EQ(report.gainSteps, 20);
}

TEST(ShapedCutRefusals, NothingIsWrittenForWhatCannotBeShaped)
{
    fixtures::TempDir dir;
    const std::string layer3 = MakeSource(dir, SOURCES[0]);
    const std::string layer2 = dir.file("layer2.mp2");
    ASSERT_EQ(fixtures::RunCommand("ffmpeg -v error -y -i " + ShellQuote(dir.file("in.wav")) +
                                   " -c:a mp2 -b:a 192k -f mp2 " + ShellQuote(layer2)),
              0);
    // Each case is refused for its own reason: the cut is 2 s long against a 3 s fade-in, and 400
    // dB is about 266 steps, more than an 8-bit field's 255.
    struct Case {
        const char* name;
        std::string source;
        double fadeIn;
        std::optional<double> gain;
        const char* detail;
    } cases[] = {
        {"Layer II", layer2, 0.5, std::nullopt, "only Layer III carries a global gain to shape"},
        {"a fade-in longer than the cut", layer3, 3.0, std::nullopt,
         "the fade-in is longer than the cut"},
        {"a gain the field cannot hold", layer3, 0, 400.0,
         "a gain beyond what the global gain field can hold"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CutJob job;
        job.source = c.source;
        job.target = dir.file("out.mp3");
        job.engine = CutEngine::Exact;
        job.startMs = 1000;
        job.endMs = 3000;
        job.fadeInSeconds = c.fadeIn;
        job.gainDb = c.gain;
        const CutReport report = RunCutJob(job);
        EXPECT_EQ(report.result, CutResult::CannotShape);
        // Searching at position 0 only makes this a prefix test, so the reason may go on after the
        // expected words.
        EXPECT_EQ(report.resultReason.rfind(c.detail, 0), 0u) << report.resultReason;
        EXPECT_FALSE(fixtures::ReadBytes(job.target).size() > 0) << "no target written";
    }
}

}  // namespace
