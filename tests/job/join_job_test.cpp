// Joins and removals judged by real decoders: the file written decodes (by
// ffmpeg and mpg123) to exactly the samples the report states, which are the
// kept ones with each seam's grid shift; outside the frames made at the
// seams ffmpeg's decode is the sources' own, sample for sample; within them
// it stays 20 dB or more from the kept samples with no click; mpg123 warns
// of nothing; the Xing frame counts the frames and its CRCs hold. Sources
// that cannot be joined, an empty result and a stretch past the end are
// refused before anything is written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <id3v2tag.h>
#include <mpegfile.h>

#include "core/mpeg/lame_crc.h"
#include "core/walk/frame_walk.h"
#include "job/join_job.h"
#include "tests/core/pcm_decode.h"
#include "tests/job/xing_holds.h"
#include "tests/support/case_name.h"
#include "tests/support/fixtures.h"

using namespace corvane;

namespace {

using fixtures::ShellQuote;
using Pcm = std::vector<int16_t>;

struct Kind {
    const char* name;
    const char* encode;  // $IN the WAV, $OUT the MP3
    int rate;
    int channels;
};

const Kind KINDS[] = {
    {"LameCbr44Joint", "lame --quiet -b 128 -m j $IN $OUT", 44100, 2},
    {"LameVbr48", "lame --quiet -V 2 $IN $OUT", 48000, 2},
    {"LameCrc22Mono", "lame --quiet -p -m m -b 48 $IN $OUT", 22050, 1},
    {"LameMpeg25At8k", "lame --quiet -m m -b 16 $IN $OUT", 8000, 1},
    {"FfmpegLame44", "ffmpeg -v error -y -i $IN -c:a libmp3lame -b:a 192k $OUT", 44100, 2},
};

// What is done with the sources: stretches (tenths of a second, whole
// samples at every rate) taken out of one, or several joined.
struct Operation {
    const char* name;
    int sources;
    double seconds;  // each source's length
    std::vector<std::pair<int, int>> removeTenths;
    bool frameSeams = false;
};

const Operation OPERATIONS[] = {
    {"RemoveOne", 1, 4.0, {{12, 19}}},
    // One at the very start.
    {"RemoveTwo", 1, 4.0, {{0, 4}, {21, 26}}},
    // At the start, two adjacent, one short piece between two, one to the very end.
    {"RemoveFive", 1, 4.0, {{0, 3}, {9, 12}, {12, 15}, {20, 22}, {36, 40}}},
    {"JoinTwo", 2, 2.5, {}},
    {"JoinThree", 3, 1.7, {}},
    {"FrameSeams", 1, 4.0, {{12, 19}, {25, 30}}, true},
};

struct Case {
    std::string name;
    Kind kind;
    Operation operation;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

std::vector<Case> Cases()
{
    std::vector<Case> cases;
    for (const Kind& kind : KINDS)
        for (const Operation& operation : OPERATIONS)
            cases.push_back({std::string(kind.name) + operation.name, kind, operation});
    return cases;
}

std::string Replace(std::string text, const std::string& key, const std::string& value)
{
    for (size_t at; (at = text.find(key)) != std::string::npos;)
        text.replace(at, key.size(), value);
    return text;
}

// Something like music: a chord whose notes swell and bend, and noise, a
// different passage for each `seed`.
std::string MakeSource(const fixtures::TempDir& dir, const Kind& kind, double seconds, int seed,
                       const std::string& name)
{
    const std::string wav = dir.file(name + ".wav");
    const std::string at = "(t+" + std::to_string(seed * 7) + ")";
    std::string channel =
        "0.22*sin(2*PI*220*T)*(0.6+0.4*sin(2*PI*1.3*T))+0.14*sin(2*PI*329.6*T+2*sin(2*PI*5*T))"
        "+0.1*sin(2*PI*554.4*T)*(0.5+0.5*sin(2*PI*0.7*T))+0.05*(random(S)-0.5)";
    channel = Replace(channel, "T", at);
    std::string expression = Replace(channel, "S", std::to_string(seed));
    if (kind.channels == 2)
        expression += "|" + Replace(Replace(channel, "220", "247"), "S", std::to_string(seed + 9));
    const std::string make =
        "ffmpeg -v error -y -f lavfi -i " +
        ShellQuote("aevalsrc=" + expression + ":s=" + std::to_string(kind.rate) +
                   ":d=" + std::to_string(seconds)) +
        " " + ShellQuote(wav);
    EXPECT_EQ(fixtures::RunCommand(make), 0) << make;
    const std::string mp3 = dir.file(name + ".mp3");
    const std::string encode =
        Replace(Replace(kind.encode, "$IN", ShellQuote(wav)), "$OUT", ShellQuote(mp3));
    EXPECT_EQ(fixtures::RunCommand(encode), 0) << encode;
    return mp3;
}

double SnrDb(const Pcm& want, const Pcm& got, size_t from, size_t to)
{
    double signal = 0, noise = 0;
    for (size_t i = from; i < to; ++i) {
        const double d = double(got[i]) - want[i];
        signal += double(want[i]) * want[i];
        noise += d * d;
    }
    return noise == 0 ? INFINITY : 10 * std::log10(signal / noise);
}

// The largest step from one sample to the next of a channel in [from, to).
int LargestStep(const Pcm& pcm, size_t from, size_t to, int channels)
{
    int step = 0;
    for (size_t i = from + static_cast<size_t>(channels); i < to; ++i)
        step = std::max(step, std::abs(int(pcm[i]) - pcm[i - static_cast<size_t>(channels)]));
    return step;
}

class JoinJobTest : public testing::TestWithParam<Case> {};

TEST_P(JoinJobTest, DecodesToTheKeptSamplesAndCopiesAllButTheSeams)
{
    const Case& c = GetParam();
    const Kind& kind = c.kind;
    const Operation& op = c.operation;
    const int channels = kind.channels;
    fixtures::TempDir dir;
    JoinJob job;
    std::vector<Pcm> decoded;
    for (int i = 0; i < op.sources; ++i) {
        job.sources.push_back(MakeSource(dir, kind, op.seconds, i + 1, "in" + std::to_string(i)));
        decoded.push_back(DecodePcm(job.sources.back(), Judge::Ffmpeg));
        ASSERT_FALSE(decoded.back().empty());
    }
    // The pieces kept, in samples of their sources.
    struct Piece {
        size_t source;
        int64_t start;
        int64_t end;
    };
    std::vector<Piece> pieces;
    if (op.removeTenths.empty()) {
        job.remove = false;
        for (size_t i = 0; i < decoded.size(); ++i)
            pieces.push_back({i, 0, static_cast<int64_t>(decoded[i].size()) / channels});
    } else {
        job.remove = true;
        const int64_t total = static_cast<int64_t>(decoded[0].size()) / channels;
        int64_t kept = 0;
        for (const auto& [from, to] : op.removeTenths) {
            job.stretchesMs.emplace_back(from * 100, to * 100);
            const int64_t start = int64_t{from} * kind.rate / 10;
            if (start > kept)
                pieces.push_back({0, kept, start});
            kept = std::min<int64_t>(total, int64_t{to} * kind.rate / 10);
        }
        if (kept < total)
            pieces.push_back({0, kept, total});
    }
    job.frameSeams = op.frameSeams;
    job.target = dir.file("out.mp3");
    job.check = true;
    const JoinReport report = RunJoinJob(job);
    ASSERT_TRUE(report.ok()) << DescribeCutResult(report.result) << ": " << report.resultReason;
    ASSERT_EQ(report.seams.size(), pieces.size() - 1);

    // Frame seams: each piece's inner ends move to the frame boundary
    // nearest them, counted from the first decoded sample (before the
    // LAME delay and the decoder's 529), the later one at a tie.
    if (op.frameSeams) {
        std::FILE* source = std::fopen(job.sources[0].c_str(), "rb");
        ASSERT_NE(source, nullptr);
        const StreamSurvey survey = SurveyStream(source);
        std::fclose(source);
        const int64_t skip = survey.xingFrame.lame.delay + 529;
        const int64_t spf = survey.kind.first.samplesPerFrame;
        const auto nearest = [&](int64_t sample) {
            return (sample + skip + spf / 2) / spf * spf - skip;
        };
        const std::vector<Piece> asked = pieces;
        for (size_t k = 0; k < pieces.size(); ++k) {
            const int64_t start = k == 0 ? pieces[k].start : nearest(pieces[k].start);
            const int64_t end = k + 1 == pieces.size() ? pieces[k].end : nearest(pieces[k].end);
            if (k > 0) {
                EXPECT_EQ(report.seams[k - 1].shift,
                          pieces[k - 1].end - asked[k - 1].end + asked[k].start - start)
                    << "seam " << k << ": the samples it gained";
            }
            pieces[k].start = start;
            pieces[k].end = end;
        }
    }
    // The kept samples; after an encoded seam, the next piece moved by the
    // grid shift the report states.
    Pcm want;
    for (size_t k = 0; k < pieces.size(); ++k) {
        const Piece& p = pieces[k];
        const int64_t start = p.start - (k == 0 || op.frameSeams ? 0 : report.seams[k - 1].shift);
        for (int64_t s = start; s < p.end; ++s)
            for (int ch = 0; ch < channels; ++ch)
                want.push_back(s < 0 ? 0
                                     : decoded[p.source][static_cast<size_t>(s * channels + ch)]);
    }
    EXPECT_EQ(report.length, static_cast<int64_t>(want.size()) / channels);

    const Pcm got = DecodePcm(job.target, Judge::Ffmpeg);
    ASSERT_EQ(static_cast<int64_t>(got.size()) / channels, report.length) << "ffmpeg's count";
    EXPECT_EQ(static_cast<int64_t>(DecodePcm(job.target, Judge::Mpg123).size()) / channels,
              report.length)
        << "mpg123's count";
    EXPECT_EQ(Mpg123Complaints(job.target), "");

    // Outside the seams' frames (and the frame after them, which the
    // decoder's overlap still reaches) every sample is the source's own.
    const int64_t spf = kind.rate >= 32000 ? 1152 : 576;
    std::vector<bool> inSeam(got.size() / static_cast<size_t>(channels), false);
    for (const SeamReport& seam : report.seams) {
        const int64_t made = op.frameSeams ? 0 : seam.framesMade;
        if (!op.frameSeams) {
            EXPECT_GE(made, 1);
        }
        const int64_t from = std::max<int64_t>(0, seam.at - made * spf);
        const int64_t to = std::min<int64_t>(report.length, seam.at + (made + 2) * spf);
        for (int64_t s = from; s < to; ++s)
            inSeam[static_cast<size_t>(s)] = true;
        if (op.frameSeams)
            continue;
        // Well inside the made frames: close to the kept samples, no click.
        const size_t a = static_cast<size_t>(std::max<int64_t>(0, seam.at - 1152) * channels);
        const size_t b = static_cast<size_t>(std::min(report.length, seam.at + 1152) * channels);
        EXPECT_GE(SnrDb(want, got, a, b), 20.0) << "seam at " << seam.at;
        const size_t near0 = static_cast<size_t>(std::max<int64_t>(0, seam.at - 64) * channels);
        const size_t near1 = static_cast<size_t>(std::min(report.length, seam.at + 64) * channels);
        EXPECT_LE(LargestStep(got, near0, near1, channels),
                  LargestStep(want, near0, near1, channels) * 5 / 4 + 300)
            << "seam at " << seam.at;
    }
    int64_t differing = 0;
    int64_t first = -1;
    for (size_t s = 0; s < inSeam.size(); ++s) {
        if (inSeam[s])
            continue;
        for (int ch = 0; ch < channels; ++ch) {
            const size_t i = s * static_cast<size_t>(channels) + static_cast<size_t>(ch);
            if (got[i] != want[i]) {
                ++differing;
                if (first < 0)
                    first = static_cast<int64_t>(s);
            }
        }
    }
    EXPECT_EQ(differing, 0) << "first at sample " << first;

    // The Xing frame counts what follows it, and its CRCs hold.
    fixtures::ExpectXingFrameHolds(job.target, report.framesWritten);
    EXPECT_TRUE(report.checked);
    EXPECT_EQ(report.checkDifference, -1);
}

INSTANTIATE_TEST_SUITE_P(Sources, JoinJobTest, testing::ValuesIn(Cases()), fixtures::CaseName());

// A join is tagged as an exact cut of its first source is, with the texts
// given and the whole length in TLEN (the first source's own would say its
// length alone).
TEST(JoinJobTags, TheFirstSourcesWithTheWholeLength)
{
    fixtures::TempDir dir;
    const Kind kind{"Stereo44", "lame --quiet -b 128 -m j --ty 2021 $IN $OUT", 44100, 2};
    JoinJob job;
    job.sources = {MakeSource(dir, kind, 1.5, 1, "one"), MakeSource(dir, kind, 2.0, 2, "two")};
    job.target = dir.file("out.mp3");
    job.texts.title = "合并";
    const JoinReport report = RunJoinJob(job);
    ASSERT_TRUE(report.ok()) << report.resultReason;
    TagLib::MPEG::File file(job.target.c_str());
    ASSERT_TRUE(file.hasID3v2Tag());
    TagLib::ID3v2::Tag* tag = file.ID3v2Tag();
    EXPECT_EQ(tag->title().to8Bit(true), "合并");
    EXPECT_EQ(tag->year(), 2021u) << "the first source's year";
    const TagLib::ID3v2::FrameList length = tag->frameListMap()["TLEN"];
    ASSERT_EQ(length.size(), 1u);
    EXPECT_EQ(length.front()->toString().toInt(), report.length * 1000 / 44100);
    EXPECT_GT(report.length, 3 * 44100) << "both sources";
}

// What cannot be joined, or leaves nothing, is refused before anything is
// written: a target already there stays as it was.
struct Refusal {
    const char* name;
    std::vector<std::string> second;  // how the second source is made, else a removal
    std::vector<std::pair<int64_t, int64_t>> removeMs;
    CutResult result;
};

const Refusal REFUSALS[] = {
    {"OtherRate", {"lame", "--quiet", "-b", "128", "--resample", "48"}, {}, CutResult::CannotJoin},
    {"OtherVersion",
     {"lame", "--quiet", "-b", "64", "--resample", "22.05"},
     {},
     CutResult::CannotJoin},
    {"OtherChannels", {"lame", "--quiet", "-b", "128", "-m", "m"}, {}, CutResult::CannotJoin},
    {"OtherLayer",
     {"ffmpeg", "-v", "error", "-y", "-i", "$IN", "-c:a", "mp2", "-f", "mp2"},
     {},
     CutResult::CannotJoin},
    {"NothingLeft", {}, {{0, 500}, {500, 2000}}, CutResult::EmptyRange},
    {"StretchPastTheEnd", {}, {{500, 800}, {2500, 2600}}, CutResult::StartBeyondEnd},
};

void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

class JoinRefusalTest : public testing::TestWithParam<Refusal> {};

TEST_P(JoinRefusalTest, WritesNothing)
{
    const Refusal& r = GetParam();
    fixtures::TempDir dir;
    const Kind kind{"Stereo44", "lame --quiet -b 128 -m j $IN $OUT", 44100, 2};
    JoinJob job;
    job.sources.push_back(MakeSource(dir, kind, 2.0, 1, "first"));
    if (r.second.empty()) {
        job.remove = true;
        job.stretchesMs = r.removeMs;
    } else {
        std::string command;
        for (const std::string& word : r.second)
            command += (word == "$IN" ? ShellQuote(dir.file("first.wav")) : word) + " ";
        const std::string second = dir.file("second.mp3");
        command += (r.second.front() == "lame" ? ShellQuote(dir.file("first.wav")) + " " : "") +
                   ShellQuote(second);
        ASSERT_EQ(fixtures::RunCommand(command), 0) << command;
        job.sources.push_back(second);
    }
    job.target = dir.file("out.mp3");
    const std::vector<uint8_t> before = {'k', 'e', 'e', 'p'};
    fixtures::WriteBytes(job.target, before);
    const JoinReport report = RunJoinJob(job);
    EXPECT_EQ(report.result, r.result) << report.resultReason;
    EXPECT_FALSE(report.resultReason.empty());
    EXPECT_EQ(fixtures::ReadBytes(job.target), before);
    EXPECT_EQ(fixtures::RunCommand("test $(ls -A " + ShellQuote(dir.path()) + " | wc -l) -eq " +
                                   std::to_string(r.second.empty() ? 3 : 4)),
              0)
        << "a stray file";
}

INSTANTIATE_TEST_SUITE_P(Refusals, JoinRefusalTest, testing::ValuesIn(REFUSALS),
                         fixtures::CaseName());

}  // namespace
