// What the exact engine writes must read back as written: every frame it
// copies is one a walk of the cut accepts at the same length. Free format is
// where that can fail, since a walk measures a free-format length from the
// bytes that follow a frame, and those differ between source and cut. The
// sources here are hand-made MPEG 2.5 Layer III streams at 8 kHz (576
// samples, 72 ms a frame), the kind the fuzz target broke the engine with.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/exact/shared_walk.h"
#include "core/walk/frame_walk.h"
#include "tags/tag_record.h"
#include "tags/tag_text.h"
#include "tests/core/synthetic_stream.h"
#include "tests/support/fixtures.h"

using namespace corvane;

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint8_t MPEG25_LAYER3 = 0xE3;  // no CRC
constexpr uint8_t FREE_8K = 0x08;        // free format, 8 kHz
constexpr uint8_t FREE_8K_PADDED = 0x0A;
constexpr uint8_t KBPS8_8K = 0x18;  // 8 kbit/s: 72-byte frames
constexpr uint8_t MONO = 0xC4;
constexpr int32_t FREE_LENGTH = 200;
constexpr int32_t FIXED_LENGTH = 72;
constexpr int64_t FRAME_MS = 72;

// One frame: the header, zero side information (no reservoir), then filler
// that tells the frames apart.
Bytes Frame(int32_t length, uint8_t byte2, int32_t index)
{
    Bytes frame = synthetic::Filler(length);
    for (int32_t i = 4; i < 13 && i < length; ++i)
        frame[static_cast<size_t>(i)] = 0;
    frame[13] = static_cast<uint8_t>(index & 0x7F);
    synthetic::PutHeader(frame, 0, MPEG25_LAYER3, byte2, MONO);
    return frame;
}

// A free-format header of the stream's kind written into a frame's content.
void Plant(Bytes& frame, int32_t at) { synthetic::PutHeader(frame, at, MPEG25_LAYER3, FREE_8K, 0); }

struct Source {
    Bytes bytes;
    std::vector<Bytes> frames;  // in order, as the source's walk sees them
};

void Append(Source& source, Bytes frame)
{
    source.bytes.insert(source.bytes.end(), frame.begin(), frame.end());
    source.frames.push_back(std::move(frame));
}

// `count` free-format frames; `plants` puts headers into frame contents.
Source FreeStream(int32_t count, const std::vector<std::pair<int32_t, int32_t>>& plants = {})
{
    Source source;
    for (int32_t i = 0; i < count; ++i) {
        Bytes frame = Frame(FREE_LENGTH, FREE_8K, i);
        for (const auto& plant : plants) {
            if (plant.first == i)
                Plant(frame, plant.second);
        }
        Append(source, frame);
    }
    return source;
}

TEST(FreeFormatMeasure, TwoFollowersOrTheAudiosEnd)
{
    const Bytes three = FreeStream(3).bytes;
    Bytes padded = Frame(FREE_LENGTH + 1, FREE_8K_PADDED, 0);
    for (int32_t i = 1; i < 3; ++i) {
        const Bytes next = Frame(FREE_LENGTH, FREE_8K, i);
        padded.insert(padded.end(), next.begin(), next.end());
    }
    Bytes freeThenFixed = Frame(FREE_LENGTH, FREE_8K, 0);
    for (int32_t i = 1; i < 3; ++i) {
        const Bytes next = Frame(FIXED_LENGTH, KBPS8_8K, i);
        freeThenFixed.insert(freeThenFixed.end(), next.begin(), next.end());
    }
    Bytes lonePlant = FreeStream(3).bytes;
    Plant(lonePlant, 120);
    // A planted header whose followers are planted too passes for frames.
    Bytes plantedChain = FreeStream(3).bytes;
    for (int32_t at : {60, 120, 180})
        Plant(plantedChain, at);
    const Bytes single = FreeStream(1).bytes;
    const Bytes fixed = Frame(FIXED_LENGTH, KBPS8_8K, 0);

    struct Case {
        const char* name;
        const Bytes& bytes;
        int32_t count;
        bool reachesEnd;
        int32_t expected;
    };
    const int32_t all = static_cast<int32_t>(three.size());
    const Case cases[] = {
        {"ThreeFrames", three, all, true, FREE_LENGTH},
        {"TwoFramesToTheEnd", three, 2 * FREE_LENGTH, true, FREE_LENGTH},
        {"TwoFramesAndMoreUnseen", three, 2 * FREE_LENGTH, false, 0},
        {"PaddingSlotSkipped", padded, static_cast<int32_t>(padded.size()), true, FREE_LENGTH},
        {"FixedRateFollowersDoNotCount", freeThenFixed, static_cast<int32_t>(freeThenFixed.size()),
         false, 0},
        {"ALonePlantedHeaderIsContent", lonePlant, all, true, FREE_LENGTH},
        {"APlantedChainIsTaken", plantedChain, all, true, 60},
        // Decoders size free format by the next header: a lone one sizes nothing.
        {"OneFrameToTheEndIsNone", single, FREE_LENGTH, true, 0},
        {"OneFrameNotAtTheEnd", single, FREE_LENGTH, false, 0},
        {"NotFreeFormat", fixed, FIXED_LENGTH, true, 0},
        {"TooShort", three, 3, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MeasureFreeLength(c.bytes.data(), c.count, c.reachesEnd), c.expected);
    }
}

struct ReadBack {
    bool walked = false;
    std::vector<Bytes> frames;  // audio frames, the made silent one first
    int64_t skipped = -1;
    int64_t truncated = -1;
    bool xingFrame = false;
    size_t trailingTags = 0;
};

ReadBack Walk(const std::string& path)
{
    ReadBack out;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return out;
    FrameWalker walker(file);
    if (walker.Open() && walker.found()) {
        out.walked = true;
        out.xingFrame = walker.xingFrame().kind != XingFrameKind::None;
        WalkFrame frame;
        while (walker.Next(frame) == WalkStep::Frame)
            out.frames.emplace_back(frame.bytes, frame.bytes + frame.length);
        out.skipped = walker.layout().skippedBytes;
        out.truncated = walker.layout().truncatedBytes;
        out.trailingTags = walker.layout().trailingTags.size();
    }
    std::fclose(file);
    return out;
}

// Cuts of hand-made free-format sources: a cut that is written reads back
// frame for frame as the source's frames it copied; one that a walk could
// not read back is refused and writes nothing.
TEST(ExactReadBack, FreeFormatCutsReadBackAsWrittenOrAreRefused)
{
    // The fuzz finding's shape: free-format frames, then frames of a stated
    // bitrate of the same kind. A cut that starts on the last free frame
    // has nothing left to measure that frame by.
    Source freeThenFixed = FreeStream(6);
    for (int32_t i = 6; i < 12; ++i)
        Append(freeThenFixed, Frame(FIXED_LENGTH, KBPS8_8K, i));
    // A header planted in frame 5 at 120 bytes; the next one lies where
    // frame 6 holds filler, so the planted one is content wherever the cut ends.
    const Source lonePlant = FreeStream(12, {{5, 120}});
    // Planted headers at 60, 120 and 180 bytes into frame 5 pass for three
    // frames of 60 when frame 5 opens the cut.
    const Source plantedChain = FreeStream(12, {{5, 60}, {5, 120}, {5, 180}});
    const Source plain = FreeStream(12);
    // "TAG" 128 bytes before frame 9's end: a cut that ends with frame 9
    // ends with what reads as an ID3v1 tag, and a walk would measure the
    // free-format length up to it.
    Source tagText;
    for (int32_t i = 0; i < 12; ++i) {
        Bytes frame = Frame(FREE_LENGTH, FREE_8K, i);
        if (i == 9)
            std::memcpy(frame.data() + FREE_LENGTH - 128, "TAG", 3);
        Append(tagText, frame);
    }

    struct Case {
        const char* name;
        const Source& source;
        int32_t firstWanted;  // two priming frames are copied before it
        int32_t lastWanted;
        bool written;
    };
    const Case cases[] = {
        {"PlainFromTheStart", plain, 0, 11, true},
        {"PlainInside", plain, 4, 7, true},
        {"PlainToTheEnd", plain, 7, 11, true},
        {"FreeThenFixedAcrossTheChange", freeThenFixed, 4, 9, true},
        {"FreeThenFixedFromTheLastFreeFrame", freeThenFixed, 7, 9, false},
        {"LonePlantOpensTheCut", lonePlant, 7, 9, true},
        {"LonePlantOpensAndEndsTheCut", lonePlant, 7, 7, true},
        {"LonePlantInside", lonePlant, 4, 8, true},
        {"PlantedChainOpensTheCut", plantedChain, 7, 9, false},
        {"PlantedChainInside", plantedChain, 4, 9, true},
        {"TagTextEndsTheCut", tagText, 4, 9, false},
        {"TagTextInsideTheCut", tagText, 4, 10, true},
    };
    fixtures::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string source = dir.file(std::string(c.name) + ".mp3");
        const std::string target = dir.file(std::string(c.name) + "-cut.mp3");
        fixtures::WriteBytes(source, c.source.bytes);
        const int64_t startMs = c.firstWanted * FRAME_MS + 10;
        const int64_t endMs = c.lastWanted * FRAME_MS + 60;
        const CutReport report = CutExact(source, target, startMs, endMs, nullptr);
        std::FILE* written = std::fopen(target.c_str(), "rb");
        EXPECT_EQ(written != nullptr, c.written);
        if (written)
            std::fclose(written);
        if (!c.written) {
            EXPECT_EQ(report.result, CutResult::FreeFormatMismatch);
            EXPECT_FALSE(report.resultReason.empty());
            continue;
        }
        ASSERT_TRUE(report.ok());
        const int32_t firstCopied = c.firstWanted < 2 ? 0 : c.firstWanted - 2;
        ASSERT_EQ(report.audioFramesCopied, c.lastWanted - firstCopied + 1);

        const ReadBack back = Walk(target);
        ASSERT_TRUE(back.walked);
        EXPECT_TRUE(back.xingFrame);
        EXPECT_EQ(back.skipped, 0);
        EXPECT_EQ(back.truncated, 0);
        ASSERT_EQ(static_cast<int64_t>(back.frames.size()) + 1, report.framesWritten);
        for (size_t i = 1; i < back.frames.size(); ++i)
            EXPECT_EQ(back.frames[i], c.source.frames[static_cast<size_t>(firstCopied) + i - 1])
                << "frame " << i;
    }
}

// Cuts whose last bytes read as a tag from the file's end: frames that were
// mid-stream in the source hold "TAG" 128 bytes, or an APEv2 footer 32
// bytes, before the cut's end (or before the ID3v1 tag the cut appends). The
// fuzz target found the first with 8 kbit/s frames; those are used here.
TEST(ExactReadBack, LastFramesThatLookLikeATagReadBack)
{
    Bytes apeFooter(32, 0);
    std::memcpy(apeFooter.data(), "APETAGEX", 8);
    apeFooter[12] = 32;  // the footer alone
    struct Case {
        const char* name;
        int32_t plantFrame;  // the frame that holds the text
        int32_t plantAt;
        Bytes text;
        int32_t lastWanted;
        bool withTag;
    };
    // The cut's last frame is `lastWanted`; 128 bytes before its end lie 56
    // bytes into the frame before it.
    const Case cases[] = {
        {"TagTextWithoutATag", 10, 16, {'T', 'A', 'G'}, 11, false},
        {"TagTextBeforeTheCutsTag", 10, 16, {'T', 'A', 'G'}, 11, true},
        {"ApeFooterWithoutATag", 11, 40, apeFooter, 11, false},
        {"ApeFooterBeforeTheCutsTag", 11, 40, apeFooter, 11, true},
    };
    fixtures::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Source source;
        for (int32_t i = 0; i < 16; ++i) {
            Bytes frame = Frame(FIXED_LENGTH, KBPS8_8K, i);
            if (i == c.plantFrame)
                std::memcpy(frame.data() + c.plantAt, c.text.data(), c.text.size());
            Append(source, frame);
        }
        const std::string path = dir.file(std::string(c.name) + ".mp3");
        const std::string target = dir.file(std::string(c.name) + "-cut.mp3");
        fixtures::WriteBytes(path, source.bytes);
        const Id3v1Block tag = MakeCutTag("Title", "", "", "").Block();
        const CutReport report = CutExact(path, target, 4 * FRAME_MS + 10,
                                          c.lastWanted * FRAME_MS + 60, c.withTag ? &tag : nullptr);
        ASSERT_TRUE(report.ok());
        const ReadBack back = Walk(target);
        ASSERT_TRUE(back.walked);
        EXPECT_EQ(back.truncated, 0);
        EXPECT_EQ(back.skipped, 0);
        ASSERT_EQ(static_cast<int64_t>(back.frames.size()) + 1, report.framesWritten);
        EXPECT_EQ(back.frames.back(), source.frames[static_cast<size_t>(c.lastWanted)]);
        EXPECT_EQ(back.trailingTags, c.withTag ? 1u : 0u);
    }
}

}  // namespace
