// The exact engine's parts on hand-made bytes: tag sizes, the LAME CRC, side
// information, the made frames and the frame walk over junk and tags.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/walk/frame_walk.h"
#include "core/mpeg/id3v2_skip.h"
#include "core/mpeg/lame_crc.h"
#include "core/mpeg/lame_crc_internal.h"
#include "core/mpeg/side_info.h"
#include "core/mpeg/silent_frame.h"
#include "core/mpeg/trailing_tags.h"
#include "core/mpeg/xing_frame.h"
#include "tests/core/synthetic_stream.h"
#include "tests/support/fixtures.h"
#include "tests/support/tag_block.h"

using namespace corvane;

namespace {

using Bytes = std::vector<uint8_t>;

// MPEG-1 Layer III, 128 kbit/s, 44.1 kHz, joint stereo: 417-byte frames.
constexpr int32_t FRAME = 417;

Bytes Frames(int32_t count)
{
    Bytes out;
    for (int32_t i = 0; i < count; ++i) {
        Bytes frame = synthetic::Filler(FRAME);
        synthetic::PutHeader(frame, 0, 0xFB, 0x90, 0x64);
        out.insert(out.end(), frame.begin(), frame.end());
    }
    return out;
}

Bytes Id3v2(uint32_t bodySize, uint8_t flags = 0)
{
    Bytes body = synthetic::Filler(static_cast<int32_t>(bodySize));
    // False headers inside the tag, the kind a picture holds.
    for (uint32_t i = 0; i + 4 <= bodySize; i += 997)
        synthetic::PutHeader(body, static_cast<int32_t>(i), 0xFB, 0x90, 0x64);
    return tagblock::Id3v2(body, 4, flags);
}

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

TEST(Id3v2Skip, SizesFromHeaderAndFooter)
{
    struct Case {
        Bytes bytes;
        int64_t header;
        int64_t footer;
    };
    const Case cases[] = {
        {{'I', 'D', '3', 3, 0, 0, 0, 0, 0x02, 0x01}, 10 + 257, 0},
        {{'I', 'D', '3', 4, 0, 0x10, 0, 0, 0, 0x7F}, 10 + 127 + 10, 0},
        {{'I', 'D', '3', 4, 0, 0, 0x7F, 0x7F, 0x7F, 0x7F}, 10 + 0x0FFFFFFF, 0},
        // A size byte with its top bit set, a version of 0xFF, too few bytes.
        {{'I', 'D', '3', 3, 0, 0, 0, 0, 0x80, 0x01}, 0, 0},
        {{'I', 'D', '3', 0xFF, 0, 0, 0, 0, 0, 1}, 0, 0},
        {{'I', 'D', '3', 3, 0, 0, 0, 0, 0}, 0, 0},
        {{'3', 'D', 'I', 4, 0, 0x10, 0, 0, 0x01, 0x00}, 0, 20 + 128},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Id3v2SizeFromHeader(c.bytes.data(), static_cast<int64_t>(c.bytes.size())),
                  c.header);
        EXPECT_EQ(Id3v2SizeFromFooter(c.bytes.data(), static_cast<int64_t>(c.bytes.size())),
                  c.footer);
    }
}

TEST(TrailingTags, FoundFromTheEnd)
{
    Bytes id3v1(128, 0);
    std::memcpy(id3v1.data(), "TAG", 3);
    Bytes apeFooter(32, 0);
    std::memcpy(apeFooter.data(), "APETAGEX", 8);
    apeFooter[12] = 100;   // items + footer
    apeFooter[23] = 0x80;  // a header precedes the items
    Bytes apeNoHeader = apeFooter;
    apeNoHeader[23] = 0;
    Bytes lyrics = {'0', '0', '0', '2', '0', '0', 'L', 'Y', 'R', 'I', 'C', 'S', '2', '0', '0'};
    Bytes id3v2Footer = {'3', 'D', 'I', 4, 0, 0x10, 0, 0, 0, 50};
    struct Case {
        Bytes tail;
        int64_t end;
        TrailingTagKind kind;
        int64_t size;
    };
    const Case cases[] = {
        {id3v1, 5000, TrailingTagKind::Id3v1, 128},
        {apeFooter, 5000, TrailingTagKind::Apev2, 132},
        {apeNoHeader, 5000, TrailingTagKind::Apev2, 100},
        {lyrics, 5000, TrailingTagKind::Lyrics3v2, 215},
        {id3v2Footer, 5000, TrailingTagKind::Id3v2, 70},
        // A tag larger than the file is none; so is plain audio.
        {apeFooter, 120, TrailingTagKind::None, 0},
        {synthetic::Filler(128), 5000, TrailingTagKind::None, 0},
    };
    for (const Case& c : cases) {
        const TrailingTag tag =
            FindTrailingTag(c.tail.data(), static_cast<int32_t>(c.tail.size()), c.end);
        EXPECT_EQ(tag.kind, c.kind) << DescribeTrailingTagKind(c.kind);
        EXPECT_EQ(tag.size, c.size) << DescribeTrailingTagKind(c.kind);
    }
}

// One bit at a time, straight from the polynomial: the judge of both forms.
uint16_t BitwiseCrc(uint16_t crc, const uint8_t* data, size_t size)
{
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<uint16_t>((crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1);
    }
    return crc;
}

TEST(LameCrc, BothFormsAgreeWithTheBitwiseSum)
{
    // Every length up to a few folding rounds, every alignment, and a
    // running sum carried in, so that the folded form's lanes, its 16-byte
    // steps and its tail all meet data.
    std::mt19937 random(7);
    Bytes data(2048 + 16);
    for (uint8_t& b : data)
        b = static_cast<uint8_t>(random());
    for (size_t size = 0; size <= 700; ++size) {
        const size_t offset = size % 16;
        const uint16_t carried = static_cast<uint16_t>(random());
        const uint16_t expected = BitwiseCrc(carried, data.data() + offset, size);
        ASSERT_EQ(LameCrc16(carried, data.data() + offset, size), expected) << size;
        ASSERT_EQ(LameCrc16Portable(carried, data.data() + offset, size), expected) << size;
    }
    const uint16_t all = BitwiseCrc(0, data.data(), data.size());
    EXPECT_EQ(LameCrc16(0, data.data(), data.size()), all);
    // All ones and all zeros: no lane may drop a bit.
    for (const uint8_t fill : {uint8_t{0x00}, uint8_t{0xFF}}) {
        const Bytes same(1000, fill);
        EXPECT_EQ(LameCrc16(0xFFFF, same.data(), same.size()),
                  BitwiseCrc(0xFFFF, same.data(), same.size()))
            << int{fill};
    }
}

TEST(LameCrc, KnownValueAndPiecewiseSums)
{
    const char* text = "123456789";
    const auto* bytes = reinterpret_cast<const uint8_t*>(text);
    EXPECT_EQ(LameCrc16(0, bytes, 9), 0xBB3D);  // CRC-16/ARC check value
    const Bytes data = synthetic::Filler(1000);
    const uint16_t whole = LameCrc16(0, data.data(), data.size());
    for (size_t split : {1u, 7u, 8u, 13u, 999u}) {
        const uint16_t first = LameCrc16(0, data.data(), split);
        EXPECT_EQ(LameCrc16(first, data.data() + split, data.size() - split), whole) << split;
    }
}

// A sum carried over bytes from their own sum and count alone is the sum
// over the bytes: split anywhere in random data, and over runs of zeros of
// every power of two's neighbours, with a sum carried in.
TEST(LameCrc, CombinedFromTheSumsOfItsParts)
{
    std::mt19937 random(11);
    Bytes data(3 * 1024 * 1024 + 5);
    for (uint8_t& b : data)
        b = static_cast<uint8_t>(random());
    const uint16_t carried = 0x1D0F;
    const uint16_t whole = LameCrc16(carried, data.data(), data.size());
    for (size_t split : {size_t{0}, size_t{1}, size_t{16}, size_t{1045}, size_t{1} << 20,
                         data.size() - 3, data.size()}) {
        const uint16_t first = LameCrc16(carried, data.data(), split);
        const uint16_t rest = LameCrc16(0, data.data() + split, data.size() - split);
        EXPECT_EQ(LameCrc16Combine(first, rest, data.size() - split), whole) << split;
    }
    const Bytes zeros(data.size(), 0);
    for (size_t power = 1; power < zeros.size(); power *= 2)
        for (size_t size : {power - 1, power, power + 1})
            EXPECT_EQ(LameCrc16Combine(carried, 0, size), LameCrc16(carried, zeros.data(), size))
                << size;
}

TEST(SideInfo, MainDataBeginAfterTheCrc)
{
    struct Case {
        uint8_t byte1;  // protection bit and version
        uint8_t byte3;  // channel mode
        int32_t sideOffset;
        int32_t sideSize;
        int32_t expected;
    };
    // 0xAB 0x80 at the side information: 9 bits give 343, 8 bits 171.
    const Case cases[] = {
        {0xFB, 0x44, 4, 32, 343},   // MPEG-1 stereo
        {0xFA, 0x44, 6, 32, 343},   // MPEG-1 with CRC
        {0xFB, 0xC4, 4, 17, 343},   // MPEG-1 mono
        {0xF3, 0x44, 4, 17, 0xAB},  // MPEG-2 stereo
        {0xE2, 0xC4, 6, 9, 0xAB},   // MPEG 2.5 mono with CRC
    };
    for (const Case& c : cases) {
        Bytes frame = synthetic::Zeros(400);
        synthetic::PutHeader(frame, 0, c.byte1, 0x80, c.byte3);
        frame[static_cast<size_t>(c.sideOffset)] = 0xAB;
        frame[static_cast<size_t>(c.sideOffset) + 1] = 0x80;
        const HeaderProbe h = ProbeHeader(frame.data(), static_cast<uint32_t>(frame.size()));
        ASSERT_TRUE(h.ok());
        EXPECT_EQ(MainDataOffset(h), c.sideOffset + c.sideSize);
        EXPECT_EQ(ReadMainDataBegin(frame.data(), 400, h), c.expected);
        EXPECT_EQ(ReadMainDataBegin(frame.data(), c.sideOffset + c.sideSize - 1, h), -1);
    }
}

TEST(MadeFrames, SilentFrameCarriesTheReservoirAtItsEnd)
{
    Bytes stream = synthetic::Zeros(4);
    synthetic::PutHeader(stream, 0, 0xFA, 0x90, 0x6C);  // with CRC, original bit set
    const HeaderProbe model = ProbeHeader(stream.data(), 4);
    Bytes reservoir(450);
    for (size_t i = 0; i < reservoir.size(); ++i)
        reservoir[i] = static_cast<uint8_t>(i * 7 + 1);
    uint8_t out[MADE_FRAME_CAPACITY];
    const int32_t length = BuildSilentFrame(model, reservoir.data(), 450, out, MADE_FRAME_CAPACITY);
    const HeaderProbe made = ProbeHeader(out, static_cast<uint32_t>(length));
    ASSERT_TRUE(made.ok());
    EXPECT_EQ(made.totalLength(), length);
    // The smallest bitrate that holds header, side information and reservoir: 160 kbit/s.
    EXPECT_EQ(made.bitrateKbps, 160);
    EXPECT_FALSE(made.crc);
    EXPECT_EQ(made.fields.original, 1);
    EXPECT_EQ(made.fields.mode, model.fields.mode);
    EXPECT_EQ(ReadMainDataBegin(out, length, made), 0);
    for (int32_t i = 4; i < 36; ++i)
        EXPECT_EQ(out[i], 0) << "side information byte " << i;
    EXPECT_EQ(0, std::memcmp(out + length - 450, reservoir.data(), 450));
}

TEST(MadeFrames, XingFrameReadsBackWithItsCrcs)
{
    struct Case {
        uint8_t byte1;
        uint8_t byte2;
        uint8_t byte3;
        int32_t xingOffset;
    };
    const Case cases[] = {
        {0xFB, 0x90, 0x44, 36},  // MPEG-1 stereo
        {0xFB, 0x90, 0xC4, 21},  // MPEG-1 mono
        {0xF3, 0x80, 0xC4, 13},  // MPEG-2 mono
        {0xE3, 0x80, 0x44, 21},  // MPEG 2.5 stereo
    };
    for (const Case& c : cases) {
        Bytes stream = synthetic::Zeros(4);
        synthetic::PutHeader(stream, 0, c.byte1, c.byte2, c.byte3);
        const HeaderProbe model = ProbeHeader(stream.data(), 4);
        ASSERT_TRUE(model.ok());
        XingFields fields;
        fields.vbr = c.xingOffset != 21;
        fields.frames = 1234;
        fields.bytes = 567890;
        for (int i = 0; i < XING_TOC_SIZE; ++i)
            fields.toc[i] = static_cast<uint8_t>(i * 2);
        std::memcpy(fields.lame, "LAME3.100", 9);
        fields.lame[10] = 0x5A;  // kept as it is
        fields.delay = 2345;
        fields.padding = 1001;
        fields.musicLength = 567890;
        fields.musicCrc = 0xBEEF;
        uint8_t out[MADE_FRAME_CAPACITY];
        const int32_t length = BuildXingFrame(model, fields, out, MADE_FRAME_CAPACITY);
        ASSERT_GE(length, XingFrameMinimumLength(model));
        EXPECT_EQ(XingFrameMinimumLength(model), c.xingOffset + 156);
        const HeaderProbe made = ProbeHeader(out, static_cast<uint32_t>(length));
        ASSERT_TRUE(made.ok());
        EXPECT_EQ(0, std::memcmp(out + c.xingOffset, fields.vbr ? "Xing" : "Info", 4));
        const XingFrameInfo info = ReadXingFrame(out, length, made);
        EXPECT_EQ(info.kind, fields.vbr ? XingFrameKind::Xing : XingFrameKind::Info);
        EXPECT_EQ(info.frames, 1234u);
        EXPECT_EQ(info.bytes, 567890u);
        EXPECT_EQ(0, std::memcmp(info.toc, fields.toc, XING_TOC_SIZE));
        ASSERT_TRUE(info.lame.present);
        EXPECT_STREQ(info.lame.encoder, "LAME3.100");
        EXPECT_EQ(info.lame.raw[10], 0x5A);
        EXPECT_EQ(info.lame.delay, 2345);
        EXPECT_EQ(info.lame.padding, 1001);
        EXPECT_EQ(info.lame.musicLength, 567890u);
        EXPECT_EQ(info.lame.musicCrc, 0xBEEF);
        // The tag CRC covers the frame up to the CRC itself.
        const int32_t covered = c.xingOffset + 120 + 34;
        EXPECT_EQ(info.lame.tagCrc, LameCrc16(0, out, static_cast<size_t>(covered)));
        EXPECT_TRUE(info.lame.tagCrcMatches);
    }
}

// A Xing frame whose counts or seek table put "VBRI" where a VBRI frame has
// it (36 bytes in) is still read as the Xing frame it is.
TEST(MadeFrames, XingFrameWithVbriTextInsideReadsAsXing)
{
    struct Case {
        const char* name;
        uint8_t byte1;
        uint8_t byte2;
        uint8_t byte3;
        uint32_t bytes;
        int32_t tocAt;  // where "BRI" or "VBRI" goes in the seek table
        const char* tocText;
    };
    const Case cases[] = {
        // Xing at 21: its byte count's last byte and the table's first three.
        {"Mpeg1MonoByteCount", 0xFB, 0x90, 0xC4, 0x00000056u, 0, "BRI"},
        // Xing at 13: the table's eighth to eleventh entries.
        {"Mpeg2MonoSeekTable", 0xF3, 0x80, 0xC4, 567890u, 7, "VBRI"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes stream = synthetic::Zeros(4);
        synthetic::PutHeader(stream, 0, c.byte1, c.byte2, c.byte3);
        const HeaderProbe model = ProbeHeader(stream.data(), 4);
        ASSERT_TRUE(model.ok());
        XingFields fields;
        fields.vbr = true;
        fields.frames = 1234;
        fields.bytes = c.bytes;
        std::memcpy(fields.toc + c.tocAt, c.tocText, std::strlen(c.tocText));
        std::memcpy(fields.lame, "LAME3.100", 9);
        uint8_t out[MADE_FRAME_CAPACITY];
        const int32_t length = BuildXingFrame(model, fields, out, MADE_FRAME_CAPACITY);
        ASSERT_GT(length, 0);
        ASSERT_EQ(0, std::memcmp(out + 36, "VBRI", 4));
        const XingFrameInfo info = ReadXingFrame(out, length, ProbeHeader(out, 4));
        EXPECT_EQ(info.kind, XingFrameKind::Xing);
        EXPECT_EQ(info.frames, 1234u);
        EXPECT_EQ(info.bytes, c.bytes);
        EXPECT_TRUE(info.lame.present && info.lame.tagCrcMatches);
    }
}

// The walk over a file of hand-made bytes.
struct WalkCase {
    const char* name;
    Bytes file;
    bool found;
    int64_t frames;
    int64_t firstOffset;
    int32_t leadingTags;
    int64_t skipped;
    int64_t audioEnd;
};

std::vector<WalkCase> WalkCases()
{
    const Bytes ten = Frames(10);
    const Bytes tag1 = Id3v2(3000);
    const Bytes tag2 = Id3v2(500, 0x10);
    // A lone valid header, then filler: no frame follows it.
    Bytes junk = synthetic::Filler(300);
    synthetic::PutHeader(junk, 40, 0xFB, 0x90, 0x64);
    Bytes ape(32, 0);
    std::memcpy(ape.data(), "APETAGEX", 8);
    ape[12] = 32;
    Bytes id3v1(128, 0);
    std::memcpy(id3v1.data(), "TAG", 3);
    Bytes truncated = Frames(1);
    truncated.resize(200);
    // Frame bytes that read as tags from the file's end, where a cut puts
    // frames that were mid-stream in the source.
    Bytes tagInFrames = Frames(10);
    std::memcpy(tagInFrames.data() + 10 * FRAME - 128, "TAG", 3);
    Bytes apeInFrames = Frames(10);
    std::memcpy(apeInFrames.data() + 10 * FRAME - 32, ape.data(), ape.size());
    // Frames that hold "TAG" 128 bytes before their end and the tag itself,
    // and a cut-short frame whose bytes do not reach the tag's end.
    const Bytes tagInFramesThenTag = Concat({tagInFrames, id3v1});
    // An APEv2 footer in the last frame whose size reaches back into the
    // first: the first frame's own confirmation runs into the false tag.
    Bytes apeIntoFirstFrame = Frames(3);
    std::memcpy(apeIntoFirstFrame.data() + 3 * FRAME - 32, ape.data(), ape.size());
    apeIntoFirstFrame[3 * FRAME - 32 + 12] = static_cast<uint8_t>((3 * FRAME - 100) & 0xFF);
    apeIntoFirstFrame[3 * FRAME - 32 + 13] = static_cast<uint8_t>((3 * FRAME - 100) >> 8);
    Bytes truncatedIntoTag = Frames(1);
    truncatedIntoTag.resize(FRAME - 100);
    const int64_t tags = static_cast<int64_t>(tag1.size() + tag2.size());
    return {
        {"TwoLeadingTagsWithFalseHeaders", Concat({tag1, tag2, ten}), true, 10, tags, 2, 0,
         tags + 10 * FRAME},
        {"JunkWithALoneHeader", Concat({ten, junk, ten}), true, 20, 0, 0, 300, 20 * FRAME + 300},
        {"ApeAndId3v1AtTheEnd", Concat({ten, ape, id3v1}), true, 10, 0, 0, 0, 10 * FRAME},
        {"AppendedId3v2", Concat({ten, Id3v2(800), ten}), true, 10, 0, 0, 0, 10 * FRAME},
        {"TruncatedLastFrame", Concat({ten, truncated}), true, 10, 0, 0, 0, 10 * FRAME + 200},
        {"OnlyATag", Id3v2(20000), false, 0, -1, 1, 0, 0},
        {"JunkBeforeTheFirstFrame", Concat({junk, ten}), true, 10, 300, 0, 0, 300 + 10 * FRAME},
        {"TagTextInTheLastFrames", tagInFrames, true, 10, 0, 0, 0, 10 * FRAME},
        {"ApeFooterInTheLastFrame", apeInFrames, true, 10, 0, 0, 0, 10 * FRAME},
        {"TagTextInFramesThenATag", tagInFramesThenTag, true, 10, 0, 0, 0, 10 * FRAME},
        {"ApeFooterReachingIntoTheFirstFrame", apeIntoFirstFrame, true, 3, 0, 0, 0, 3 * FRAME},
        {"TruncatedFrameBeforeATag", Concat({ten, truncatedIntoTag, id3v1}), true, 10, 0, 0, 0,
         10 * FRAME + FRAME - 100},
    };
}

TEST(FrameWalk, FindsTheFramesAndOnlyThem)
{
    fixtures::TempDir dir;
    for (const WalkCase& c : WalkCases()) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(std::string(c.name) + ".mp3");
        fixtures::WriteBytes(path, c.file);
        std::FILE* file = std::fopen(path.c_str(), "rb");
        ASSERT_NE(file, nullptr);
        const StreamSurvey survey = SurveyStream(file);
        std::fclose(file);
        ASSERT_TRUE(survey.readable || !c.found);
        EXPECT_EQ(survey.found, c.found);
        EXPECT_EQ(survey.layout.leadingTagCount, c.leadingTags);
        if (!c.found)
            continue;
        EXPECT_EQ(survey.frames, c.frames);
        EXPECT_EQ(survey.firstFrameOffset, c.firstOffset);
        EXPECT_EQ(survey.layout.skippedBytes, c.skipped);
        EXPECT_EQ(survey.layout.audioEnd, c.audioEnd);
        EXPECT_EQ(survey.kind.first.sampleRateHz, 44100);
    }
}

bool OftenWide(int32_t i) { return i % 5 == 1 || i % 7 == 3; }
// Wide only where the walk's opening looks ahead to confirm the first frame.
bool SecondWide(int32_t i) { return i == 1; }

// A joint stereo, variable-rate stream: every frame's header differs from
// the one before in its bitrate (128 or 160 kbit/s where `wide`), padding
// bit or mode extension, as lame's do.
Bytes JointStereoVbr(int32_t count, bool (*isWide)(int32_t) = OftenWide)
{
    Bytes out;
    for (int32_t i = 0; i < count; ++i) {
        const bool wide = isWide(i);
        const int padding = i % 3 == 0 ? 1 : 0;
        const int32_t length = (wide ? 522 : 417) + padding;
        Bytes frame = synthetic::Filler(length);
        synthetic::PutHeader(frame, 0, 0xFB,
                             static_cast<uint8_t>((wide ? 0xA0 : 0x90) | padding << 1),
                             static_cast<uint8_t>(0x44 | (i % 4) << 4));
        frame[4] = 0;  // main_data_begin: no frame reaches into another
        frame[5] = 0;
        out.insert(out.end(), frame.begin(), frame.end());
    }
    return out;
}

struct WalkedFrame {
    int64_t offset;
    int32_t length;
    uint32_t header;
    bool operator==(const WalkedFrame& o) const
    {
        return offset == o.offset && length == o.length && header == o.header;
    }
};

// Every frame a walk of `path` gives, taking runs of at most `mosts` frames
// in turn (none: frame by frame); `inRuns` counts those that came in runs.
std::vector<WalkedFrame> WalkAll(const std::string& path, const std::vector<int32_t>& mosts,
                                 StreamLayout& layout, bool& variable, int64_t& inRuns)
{
    std::vector<WalkedFrame> frames;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    EXPECT_NE(file, nullptr);
    if (!file)
        return frames;
    FrameWalker walker(file);
    EXPECT_TRUE(walker.Open());
    WalkRun run;
    WalkFrame frame;
    inRuns = 0;
    for (size_t turn = 0;; ++turn) {
        if (!mosts.empty() &&
            walker.NextRun(run, mosts[turn % mosts.size()], std::numeric_limits<int64_t>::max())) {
            int64_t at = 0;
            for (int32_t k = 0; k < run.count; at += run.lengths[k++]) {
                const WalkFrame taken = run.Frame(k, at);
                EXPECT_EQ(ProbeHeader(taken.bytes, 4).totalLength(), taken.length);
                EXPECT_EQ(taken.header.totalLength(), taken.length);
                frames.push_back({taken.offset, taken.length,
                                  uint32_t(taken.bytes[0]) << 24 | taken.bytes[1] << 16 |
                                      taken.bytes[2] << 8 | taken.bytes[3]});
            }
            EXPECT_EQ(at, run.size);
            inRuns += run.count;
            continue;
        }
        if (walker.Next(frame) != WalkStep::Frame)
            break;
        frames.push_back({frame.offset, frame.length,
                          uint32_t(frame.bytes[0]) << 24 | frame.bytes[1] << 16 |
                              frame.bytes[2] << 8 | frame.bytes[3]});
    }
    layout = walker.layout();
    variable = walker.variableBitrate();
    std::fclose(file);
    return frames;
}

// Runs are a shortcut, never a different walk: the same frames, layout and
// bitrate verdict as frame by frame, whatever their length.
TEST(FrameWalk, RunsGiveTheFramesThatStepsGive)
{
    fixtures::TempDir dir;
    std::vector<WalkCase> cases = WalkCases();
    cases.push_back({"JointStereoVbr", JointStereoVbr(3000), true, 3000, 0, 0, 0, 0});
    // Its one other bitrate in a frame a run may take before a step sees it.
    cases.push_back({"OneWideFrame", JointStereoVbr(50, SecondWide), true, 50, 0, 0, 0, 0});
    cases.push_back(
        {"JointStereoVbrWithJunk",
         Concat({JointStereoVbr(40), synthetic::Filler(300), Frames(30), Id3v2(900), Frames(5)}),
         true, 70, 0, 0, 300, 0});
    for (const WalkCase& c : cases) {
        if (!c.found)
            continue;
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(std::string(c.name) + ".mp3");
        fixtures::WriteBytes(path, c.file);
        StreamLayout stepLayout, runLayout;
        bool stepVariable = false, runVariable = false;
        int64_t none = 0, inRuns = 0;
        const std::vector<WalkedFrame> steps = WalkAll(path, {}, stepLayout, stepVariable, none);
        const std::vector<WalkedFrame> runs =
            WalkAll(path, {1, 2, 3, 7, 512}, runLayout, runVariable, inRuns);
        EXPECT_EQ(static_cast<int64_t>(steps.size()), c.frames);
        EXPECT_TRUE(steps == runs);
        EXPECT_EQ(runVariable, stepVariable);
        EXPECT_EQ(runLayout.audioEnd, stepLayout.audioEnd);
        EXPECT_EQ(runLayout.skippedBytes, stepLayout.skippedBytes);
        EXPECT_EQ(runLayout.resyncCount, stepLayout.resyncCount);
        EXPECT_EQ(runLayout.truncatedBytes, stepLayout.truncatedBytes);
    }
    // Headers that change from frame to frame are known too: nearly every
    // frame of the joint stereo stream comes in a run.
    const std::string path = dir.file("JointStereoVbr.mp3");
    StreamLayout layout;
    bool variable = false;
    int64_t inRuns = 0;
    WalkAll(path, {512}, layout, variable, inRuns);
    EXPECT_TRUE(variable);
    EXPECT_GT(inRuns, 2900);
}

TEST(FrameWalk, SaysWhatItFoundWithoutAudio)
{
    EXPECT_EQ(DescribeMissingAudio(2300000 + 5000, 2300000, 1),
              "ID3v2 tag of 2.3 MB, then no MPEG audio frames");
    EXPECT_EQ(DescribeMissingAudio(40000, 40000, 2), "2 ID3v2 tags of 40 KB, and nothing after it");
    EXPECT_EQ(DescribeMissingAudio(5000, 0, 0), "no MPEG audio frames in 5 KB");
    EXPECT_EQ(DescribeMissingAudio(0, 0, 0), "the file is empty");
}

}  // namespace
