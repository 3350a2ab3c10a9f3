// The exact engine on real files that lame and ffmpeg make at test time: a
// table of sources, each cut inside frames, at its start and past its end.
// A Layer III cut must decode (by ffmpeg, or mpg123 for free format) to the
// very samples of the source over the asked range, and mpg123 must take it
// without a complaint.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/exact/shared_walk.h"
#include "core/walk/stream_time.h"
#include "core/mpeg/frame_probe.h"
#include "core/mpeg/lame_crc.h"
#include "core/mpeg/xing_frame.h"
#include "tags/tag_record.h"
#include "tests/core/cut_fixture.h"
#include "tests/core/pcm_decode.h"
#include "tests/support/fixtures.h"
#include "tests/support/tag_block.h"

using namespace corvane;

namespace {

using Bytes = std::vector<uint8_t>;
using fixtures::ShellQuote;

enum class Decoration {
    None,
    CoverArt,      // a 100 KB ID3v2 tag with a picture full of 0xFF bytes ahead
    Junk,          // 700 bytes of junk, false headers included, between two frames
    TrailingTags,  // APEv2 and ID3v1 after the audio
};

struct Source {
    const char* name;
    const char* encode;  // shell command; $IN is the WAV, $OUT the file made
    int rate;
    int channels;
    bool mpg123Decodes;  // ffmpeg cannot (free format)
    Decoration decoration;
    bool layer3;
    // Long sources: most of their frames are walked in runs (ExactCut::TakeRun).
    double seconds = 4.5;
};

void PrintTo(const Source& s, std::ostream* os) { *os << s.name; }

const Source SOURCES[] = {
    {"LameCbr44Stereo", "lame --quiet -b 128 $IN $OUT", 44100, 2, false, Decoration::None, true},
    {"LameVbr44", "lame --quiet -V2 $IN $OUT", 44100, 2, false, Decoration::None, true},
    {"LameAbr48", "lame --quiet --abr 160 $IN $OUT", 48000, 2, false, Decoration::None, true},
    {"LameCbr32Mono", "lame --quiet -m m -b 64 $IN $OUT", 32000, 1, false, Decoration::None, true},
    {"LameVbr22", "lame --quiet -V2 $IN $OUT", 22050, 2, false, Decoration::None, true},
    {"LameCbr16Mono", "lame --quiet -m m -b 32 $IN $OUT", 16000, 1, false, Decoration::None, true},
    {"LameVbr8Mpeg25", "lame --quiet -V2 $IN $OUT", 8000, 2, false, Decoration::None, true},
    {"LameCrc", "lame --quiet -p -b 128 $IN $OUT", 44100, 2, false, Decoration::None, true},
    {"LameFreeFormat", "lame --quiet --freeformat -b 400 $IN $OUT", 44100, 2, true,
     Decoration::None, true},
    {"LameNoInfoFrame", "lame --quiet -t -b 128 $IN $OUT", 44100, 2, false, Decoration::None, true},
    {"CoverArt", "lame --quiet -V2 $IN $OUT", 44100, 2, false, Decoration::CoverArt, true},
    {"JunkBetweenFrames", "lame --quiet -b 128 $IN $OUT", 44100, 2, false, Decoration::Junk, true},
    {"TrailingApeAndId3v1", "lame --quiet -V2 $IN $OUT", 44100, 2, false, Decoration::TrailingTags,
     true},
    {"FfmpegMp3At48", "ffmpeg -v error -i $IN -c:a libmp3lame -b:a 128k $OUT", 48000, 2, false,
     Decoration::None, true},
    {"FfmpegMp3At22Mono", "ffmpeg -v error -i $IN -c:a libmp3lame -q:a 4 $OUT", 22050, 1, false,
     Decoration::None, true},
    {"FfmpegLayer2", "ffmpeg -v error -i $IN -c:a mp2 -b:a 192k -f mp2 $OUT", 48000, 2, false,
     Decoration::None, false},
    // Runs as long as the buffer (one header), broken at every change of the
    // joint stereo bits or bitrate, broken by junk; MPEG-2's smaller reservoir.
    {"LongLameCbrMono", "lame --quiet -m m -b 192 $IN $OUT", 44100, 1, false, Decoration::None,
     true, 100},
    {"LongLameVbrJoint", "lame --quiet -V0 $IN $OUT", 44100, 2, false, Decoration::None, true, 100},
    {"LongJunkBetweenFrames", "lame --quiet -m s -b 256 $IN $OUT", 48000, 2, false,
     Decoration::Junk, true, 100},
    {"LongLameMpeg2", "lame --quiet -m s -b 160 $IN $OUT", 24000, 2, false, Decoration::None, true,
     100},
    {"LongLayer2", "ffmpeg -v error -i $IN -c:a mp2 -b:a 256k -f mp2 $OUT", 48000, 2, false,
     Decoration::None, false, 100},
};

struct Range {
    int64_t startMs;
    int64_t endMs;
};

// Inside frames; from the very start; past the end (clamped) of a short
// source, to its end or inside it of a long one; and inside a long one.
constexpr Range RANGES[] = {{1013, 3377}, {0, 400}, {3900, 60000}, {2500, 91000}};

std::string Replace(std::string text, const std::string& key, const std::string& value)
{
    for (size_t at; (at = text.find(key)) != std::string::npos;)
        text.replace(at, key.size(), value);
    return text;
}

// A tone per channel with a little noise, so that no two frames are alike.
std::string MakeWav(const fixtures::TempDir& dir, int rate, int channels, double seconds = 4.5)
{
    const std::string path = dir.file("in.wav");
    std::string expression = "0.4*sin(2*PI*440*t)+0.05*(random(0)-0.5)";
    if (channels == 2)
        expression += "|0.3*sin(2*PI*660*t+1)+0.05*(random(1)-0.5)";
    const std::string command = "ffmpeg -v error -y -f lavfi -i " +
                                ShellQuote("aevalsrc=" + expression + ":s=" + std::to_string(rate) +
                                           ":d=" + std::to_string(seconds)) +
                                " " + ShellQuote(path);
    EXPECT_EQ(fixtures::RunCommand(command), 0) << command;
    return path;
}

std::vector<int16_t> Decode(const std::string& path, bool mpg123)
{
    return DecodePcm(path, mpg123 ? Judge::Mpg123 : Judge::Ffmpeg);
}

// Offsets of the frames from `from` on, by the header probe alone; free-format
// frames too few to be measured at the end are as long as the first one.
// `stop` gets where the last one ends.
std::vector<int64_t> FrameStarts(const Bytes& file, int64_t from, int64_t end,
                                 int64_t* stop = nullptr)
{
    std::vector<int64_t> starts;
    int32_t freeLength = 0;
    int64_t at = from;
    while (at + 4 <= end) {
        const HeaderProbe h = ProbeHeader(file.data() + at, static_cast<uint32_t>(end - at));
        int32_t length = 0;
        if (h.ok()) {
            length = h.totalLength();
            if (h.fields.bitrateIndex == 0)
                freeLength = h.frameLength;
        } else if (h.status == HeaderStatus::FreeFormatUnconfirmed && freeLength > 0) {
            length = freeLength + h.fields.padding;
        } else {
            break;
        }
        starts.push_back(at);
        at += length;
    }
    if (stop)
        *stop = at;
    return starts;
}

int64_t Id3v2Size(const Bytes& file)
{
    if (file.size() < 10 || std::memcmp(file.data(), "ID3", 3) != 0)
        return 0;
    return 10 + ((int64_t{file[6]} << 21) | (file[7] << 14) | (file[8] << 7) | file[9]);
}

// A 100 KB ID3v2.3 tag whose picture holds random bytes, 0xFF and false
// frame headers among them.
Bytes CoverArtTag()
{
    const uint32_t pictureSize = 100 * 1000;
    Bytes frame = {'A', 'P', 'I', 'C'};
    const uint32_t body = pictureSize + 14;
    for (int shift = 24; shift >= 0; shift -= 8)
        frame.push_back(static_cast<uint8_t>(body >> shift));
    frame.insert(frame.end(), {0, 0, 0});
    const char* mime = "image/jpeg";
    frame.insert(frame.end(), mime, mime + std::strlen(mime) + 1);
    frame.insert(frame.end(), {3, 0});
    std::mt19937 random(7);
    for (uint32_t i = 0; i < pictureSize; ++i)
        frame.push_back(i % 500 == 0 ? 0xFF : static_cast<uint8_t>(random()));
    for (uint32_t i = 1000; i + 4 < pictureSize; i += 4093) {
        frame[i] = 0xFF;
        frame[i + 1] = 0xFB;
        frame[i + 2] = 0x90;
        frame[i + 3] = 0x64;
    }
    return tagblock::Id3v2(frame);
}

Bytes ApeTag()
{
    auto put32 = [](Bytes& b, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    Bytes item;
    put32(item, 5);
    put32(item, 0);
    const char* key = "Title";
    item.insert(item.end(), key, key + 6);
    item.insert(item.end(), {'h', 'e', 'l', 'l', 'o'});
    auto block = [&](uint32_t flags) {
        Bytes b = {'A', 'P', 'E', 'T', 'A', 'G', 'E', 'X'};
        put32(b, 2000);
        put32(b, static_cast<uint32_t>(item.size() + 32));
        put32(b, 1);
        put32(b, flags);
        b.insert(b.end(), 8, 0);
        return b;
    };
    Bytes tag = block(0xA0000000u);
    tag.insert(tag.end(), item.begin(), item.end());
    const Bytes footer = block(0x80000000u);
    tag.insert(tag.end(), footer.begin(), footer.end());
    return tag;
}

// Junk between frames: bytes without a header, then a header that no frame
// of its kind follows, then more filler.
Bytes Junk()
{
    Bytes junk(700, 0x55);
    const uint8_t fake[] = {0xFF, 0xFB, 0x90, 0x64};
    std::memcpy(junk.data() + 100, fake, 4);
    std::memcpy(junk.data() + 400, fake, 4);
    junk[650] = 0xFF;
    return junk;
}

Bytes Decorate(const Bytes& clean, Decoration decoration)
{
    Bytes file = clean;
    switch (decoration) {
    case Decoration::None:
        break;
    case Decoration::CoverArt: {
        const Bytes tag = CoverArtTag();
        file.insert(file.begin(), tag.begin(), tag.end());
        break;
    }
    case Decoration::Junk: {
        const std::vector<int64_t> starts = FrameStarts(clean, Id3v2Size(clean), clean.size());
        const Bytes junk = Junk();
        // Halfway through the first cut's frames.
        file.insert(file.begin() + starts[starts.size() / 3], junk.begin(), junk.end());
        break;
    }
    case Decoration::TrailingTags: {
        const Bytes ape = ApeTag();
        file.insert(file.end(), ape.begin(), ape.end());
        const Id3v1Block block = cutfixture::SampleTag();
        file.insert(file.end(), block.begin(), block.end());
        break;
    }
    }
    return file;
}

// The cut's own description of itself against what it holds.
void CheckXingFrame(const Bytes& cut, int64_t audioEnd)
{
    const HeaderProbe first = ProbeHeader(cut.data(), static_cast<uint32_t>(cut.size()));
    ASSERT_TRUE(first.ok());
    const XingFrameInfo info = ReadXingFrame(cut.data(), first.totalLength(), first);
    ASSERT_TRUE(info.kind == XingFrameKind::Xing || info.kind == XingFrameKind::Info);
    int64_t stop = 0;
    const std::vector<int64_t> frames = FrameStarts(cut, first.totalLength(), audioEnd, &stop);
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(stop, audioEnd) << "frames run up to the tag";
    EXPECT_EQ(info.frames, frames.size());
    EXPECT_EQ(info.bytes, audioEnd);
    ASSERT_TRUE(info.lame.present);
    EXPECT_EQ(info.lame.musicLength, audioEnd);
    EXPECT_TRUE(info.lame.tagCrcMatches);
    EXPECT_EQ(info.lame.musicCrc, LameCrc16(0, cut.data() + first.totalLength(),
                                            static_cast<size_t>(audioEnd - first.totalLength())));
}

double SnrDb(const std::vector<int16_t>& reference, const std::vector<int16_t>& test, size_t from,
             size_t count)
{
    double signal = 0, noise = 0;
    for (size_t i = from; i < from + count; ++i) {
        signal += double(reference[i]) * reference[i];
        const double d = double(reference[i]) - test[i - from];
        noise += d * d;
    }
    return noise == 0 ? INFINITY : 10 * std::log10(signal / noise);
}

class ExactRealFiles : public testing::TestWithParam<Source> {};

TEST_P(ExactRealFiles, CutsDecodeToTheSourceSamples)
{
    const Source& s = GetParam();
    fixtures::TempDir dir;
    const std::string wav = MakeWav(dir, s.rate, s.channels, s.seconds);
    const std::string cleanPath = dir.file("clean.mp3");
    const std::string encode =
        Replace(Replace(s.encode, "$IN", ShellQuote(wav)), "$OUT", ShellQuote(cleanPath));
    ASSERT_EQ(fixtures::RunCommand(encode), 0) << encode;
    const Bytes clean = fixtures::ReadBytes(cleanPath);
    const std::string sourcePath = dir.file("source.mp3");
    fixtures::WriteBytes(sourcePath, Decorate(clean, s.decoration));
    // The reference is the clean file's decode: junk and tags add no samples.
    const std::vector<int16_t> reference = Decode(cleanPath, s.mpg123Decodes);
    const int64_t total = static_cast<int64_t>(reference.size()) / s.channels;
    ASSERT_GT(total, s.rate * 4);

    const Id3v1Block tag = cutfixture::SampleTag();
    for (const Range& range : RANGES) {
        SCOPED_TRACE(std::to_string(range.startMs) + " ms to " + std::to_string(range.endMs) +
                     " ms");
        const std::string cutPath = dir.file("cut" + std::to_string(range.startMs) + ".mp3");
        const CutReport report = CutExact(sourcePath, cutPath, range.startMs, range.endMs, &tag);
        ASSERT_EQ(report.result, CutResult::Ok) << report.resultReason;
        EXPECT_EQ(report.sampleRate, s.rate);
        EXPECT_EQ(report.sampleExact, s.layer3);
        const int64_t start = MillisecondsToSamples(range.startMs, s.rate);
        const int64_t asked = MillisecondsToSamples(range.endMs, s.rate);
        const int64_t end = asked < total ? asked : total;
        EXPECT_EQ(report.endClamped, asked > total);

        const Bytes cut = fixtures::ReadBytes(cutPath);
        ASSERT_GT(cut.size(), size_t{ID3V1_SIZE});
        EXPECT_EQ(0, std::memcmp(cut.data() + cut.size() - ID3V1_SIZE, tag.data(), ID3V1_SIZE));
        const std::string cutText(cut.begin(), cut.end());
        EXPECT_EQ(cutText.find("APETAGEX"), std::string::npos);
        EXPECT_EQ(cutText.find("APIC"), std::string::npos);

        const std::vector<int16_t> decoded = Decode(cutPath, s.mpg123Decodes);
        const int64_t count = static_cast<int64_t>(decoded.size()) / s.channels;
        EXPECT_EQ(Mpg123Complaints(cutPath), "");
        if (s.layer3) {
            EXPECT_EQ(report.startSample, start);
            EXPECT_EQ(report.endSample, end);
            ASSERT_EQ(count, end - start) << "the LAME tag's delay and padding, as decoded";
            const size_t from = static_cast<size_t>(start * s.channels);
            EXPECT_TRUE(std::equal(decoded.begin(), decoded.end(), reference.begin() + from))
                << "SNR " << SnrDb(reference, decoded, from, decoded.size()) << " dB";
            CheckXingFrame(cut, static_cast<int64_t>(cut.size()) - ID3V1_SIZE);
            // mpg123 honours the same delay and padding.
            if (!s.mpg123Decodes) {
                EXPECT_EQ(static_cast<int64_t>(Decode(cutPath, true).size()) / s.channels, count);
            }
        } else {
            // Whole frames: the decode holds the frames that hold the range.
            const int64_t spf = 1152;
            EXPECT_EQ(report.startSample, start / spf * spf);
            EXPECT_LE(report.startSample, start);
            EXPECT_GE(report.endSample, end);
            EXPECT_LT(report.endSample - end, spf);
            EXPECT_EQ(count, report.endSample - report.startSample);
            // After the first frame, which fills the decoder's filter, the
            // samples are the source's.
            const size_t skip = static_cast<size_t>(spf * s.channels);
            const size_t from = static_cast<size_t>(report.startSample * s.channels) + skip;
            const std::vector<int16_t> settled(decoded.begin() + static_cast<long>(skip),
                                               decoded.end());
            EXPECT_GE(SnrDb(reference, settled, from, settled.size()), 60.0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sources, ExactRealFiles, testing::ValuesIn(SOURCES),
                         [](const testing::TestParamInfo<Source>& info) {
                             return std::string(info.param.name);
                         });

// The LAME tag that lame itself writes: the reader and the CRC agree with it,
// so a cut's recomputed fields are what lame would have written.
TEST(ExactRealFilesLameTag, ReaderAndCrcAgreeWithLame)
{
    fixtures::TempDir dir;
    for (const char* mode : {"-b 128", "-V2 -m m"}) {
        SCOPED_TRACE(mode);
        const std::string wav = MakeWav(dir, 44100, 2);
        const std::string path = dir.file("lame.mp3");
        ASSERT_EQ(fixtures::RunCommand(std::string("lame --quiet ") + mode + " " + ShellQuote(wav) +
                                       " " + ShellQuote(path)),
                  0);
        const Bytes file = fixtures::ReadBytes(path);
        const HeaderProbe first = ProbeHeader(file.data(), static_cast<uint32_t>(file.size()));
        const XingFrameInfo info = ReadXingFrame(file.data(), first.totalLength(), first);
        ASSERT_TRUE(info.lame.present);
        EXPECT_STREQ(info.lame.encoder, "LAME3.100");
        EXPECT_EQ(info.lame.delay, 576);
        EXPECT_TRUE(info.lame.tagCrcMatches);
        EXPECT_EQ(info.lame.musicLength, file.size());
        EXPECT_EQ(info.bytes, file.size());
        EXPECT_EQ(info.lame.musicCrc, LameCrc16(0, file.data() + first.totalLength(),
                                                file.size() - first.totalLength()));
        EXPECT_EQ(info.frames + 1, FrameStarts(file, 0, file.size()).size());
    }
}

}  // namespace
