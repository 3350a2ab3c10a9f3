// Exact cuts of files that other tools made, whose first frames reach back
// into a bit reservoir that is not in the file: a stretch cut out by mp3splt
// or by ffmpeg's stream copy, a stream captured mid-way behind garbage, a
// download that stopped early. Decoded by ffmpeg and by mpg123, a cut must
// give what the same decoder gives from the source over the same samples.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/exact/shared_walk.h"
#include "core/walk/stream_time.h"
#include "tests/core/pcm_decode.h"
#include "tests/support/fixtures.h"

using namespace corvane;

namespace {

using Bytes = std::vector<uint8_t>;
using fixtures::ShellQuote;

constexpr int RATE = 44100;
constexpr int CHANNELS = 2;

enum class Made { Mp3splt, FfmpegCopy, StreamCapture, TruncatedDownload };

struct Source {
    const char* name;
    Made made;
};

void PrintTo(const Source& s, std::ostream* os) { *os << s.name; }

constexpr Source SOURCES[] = {
    {"Mp3splt", Made::Mp3splt},
    {"FfmpegStreamCopy", Made::FfmpegCopy},
    {"StreamCapture", Made::StreamCapture},
    {"TruncatedDownload", Made::TruncatedDownload},
};

// A VBR song whose level moves, so that lame banks and spends its reservoir.
std::string MakeSong(const fixtures::TempDir& dir)
{
    const std::string wav = dir.file("song.wav");
    const std::string mp3 = dir.file("song.mp3");
    const std::string expression =
        "0.3*(1+sin(3*t))*sin(2*PI*440*t)+0.03*(random(0)-0.5)|"
        "0.2*(1+cos(2*t))*sin(2*PI*660*t)+0.03*(random(1)-0.5)";
    const std::string command =
        "ffmpeg -v error -y -f lavfi -i " + ShellQuote("aevalsrc=" + expression + ":s=44100:d=8") +
        " " + ShellQuote(wav) + " && lame --quiet -V 2 " + ShellQuote(wav) + " " + ShellQuote(mp3);
    EXPECT_EQ(fixtures::RunCommand(command), 0) << command;
    return mp3;
}

// Garbage that holds no 0xFF, so that it hides no header of its own.
Bytes Garbage(size_t size)
{
    std::mt19937 random(7);
    Bytes bytes(size);
    for (uint8_t& byte : bytes)
        byte = static_cast<uint8_t>(random() % 0xFF);
    return bytes;
}

std::string MakeSource(const fixtures::TempDir& dir, Made made)
{
    const std::string song = MakeSong(dir);
    const std::string source = dir.file("source.mp3");
    const Bytes bytes = fixtures::ReadBytes(song);
    switch (made) {
    case Made::Mp3splt: {
        // 3.30 s to 8.00 s; mp3splt names the part after -o.
        const std::string command =
            "cd " + ShellQuote(dir.path()) + " && mp3splt -q -f -o source song.mp3 0.03.30 0.08.00";
        EXPECT_EQ(fixtures::RunCommand(command), 0) << command;
        break;
    }
    case Made::FfmpegCopy: {
        const std::string command = "ffmpeg -v error -y -i " + ShellQuote(song) +
                                    " -ss 2.5 -t 3 -c copy " + ShellQuote(source);
        EXPECT_EQ(fixtures::RunCommand(command), 0) << command;
        break;
    }
    case Made::StreamCapture: {
        Bytes capture = Garbage(333);
        capture.reserve(capture.size() + bytes.size() / 3 + 1);
        capture.insert(capture.end(), bytes.begin() + static_cast<ptrdiff_t>(bytes.size() / 3),
                       bytes.begin() + static_cast<ptrdiff_t>(bytes.size() * 2 / 3));
        fixtures::WriteBytes(source, capture);
        break;
    }
    case Made::TruncatedDownload:
        fixtures::WriteBytes(source, Bytes(bytes.begin(), bytes.begin() + bytes.size() * 9 / 20));
        break;
    }
    return source;
}

class ForeignSources : public testing::TestWithParam<Source> {};

TEST_P(ForeignSources, CutsDecodeAsTheSourceDoesInEachDecoder)
{
    fixtures::TempDir dir;
    const std::string source = MakeSource(dir, GetParam().made);
    const std::vector<int16_t> fromSource[] = {DecodePcm(source, Judge::Ffmpeg),
                                               DecodePcm(source, Judge::Mpg123)};
    // From the very start, a few milliseconds in, and from further in.
    for (const int64_t startMs : {0, 7, 60, 400}) {
        SCOPED_TRACE("from " + std::to_string(startMs) + " ms");
        const std::string cut = dir.file("cut" + std::to_string(startMs) + ".mp3");
        const CutReport report = CutExact(source, cut, startMs, 1500, nullptr);
        ASSERT_TRUE(report.ok()) << report.resultReason;
        const int64_t start = MillisecondsToSamples(startMs, RATE);
        const int64_t length = MillisecondsToSamples(1500, RATE) - start;
        for (const Judge judge : {Judge::Ffmpeg, Judge::Mpg123}) {
            SCOPED_TRACE(judge == Judge::Ffmpeg ? "ffmpeg" : "mpg123");
            const std::vector<int16_t>& reference = fromSource[judge == Judge::Ffmpeg ? 0 : 1];
            const std::vector<int16_t> decoded = DecodePcm(cut, judge);
            ASSERT_EQ(static_cast<int64_t>(decoded.size()), length * CHANNELS);
            ASSERT_GE(static_cast<int64_t>(reference.size()), (start + length) * CHANNELS);
            const auto from = reference.begin() + start * CHANNELS;
            size_t differ = 0;
            for (size_t i = 0; i < decoded.size(); ++i)
                differ += decoded[i] != from[static_cast<ptrdiff_t>(i)];
            EXPECT_EQ(differ, 0u) << "samples that differ from the source's decode";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Made, ForeignSources, testing::ValuesIn(SOURCES),
                         [](const testing::TestParamInfo<Source>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
