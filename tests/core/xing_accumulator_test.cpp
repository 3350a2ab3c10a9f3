// The Xing/Info bookkeeping of a cut: the frame Finish builds from what
// Begin, Add and Sum kept, read back as a decoder reads it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "core/mpeg/frame_probe.h"
#include "core/mpeg/lame_crc.h"
#include "core/mpeg/silent_frame.h"
#include "core/exact/xing_accumulator.h"
#include "core/mpeg/xing_frame.h"
#include "tests/core/synthetic_stream.h"

using namespace corvane;

namespace {

using Bytes = std::vector<uint8_t>;

// MPEG-1 Layer III, 128 kbit/s, 44.1 kHz: frames of 417 bytes.
const uint8_t HEADER[4] = {0xFF, 0xFB, 0x90, 0x64};

struct Kept {
    XingAccumulator xing;
    Bytes summed;  // the bytes the music CRC covers, in order
};

HeaderProbe Model() { return ProbeHeader(HEADER, 4); }

// Adds `count` frames of 417 bytes, each different.
void AddFrames(Kept& kept, int count)
{
    const Bytes frames = synthetic::NumberedFrames(count, synthetic::LAYER3, 0x90, 0x64);
    for (int i = 0; i < count; ++i) {
        const uint8_t* frame = frames.data() + size_t(i) * 417;
        kept.xing.Add(417);
        kept.xing.Sum(frame, 417);
        kept.summed.insert(kept.summed.end(), frame, frame + 417);
    }
}

XingFrameInfo Finished(const XingAccumulator& xing, int32_t delay, int32_t padding)
{
    XingFields fields;
    fields.vbr = true;
    fields.delay = delay;
    fields.padding = padding;
    std::memcpy(fields.lame, "LAME3.100", 9);
    uint8_t frame[MADE_FRAME_CAPACITY];
    const int32_t length = xing.Finish(fields, frame, MADE_FRAME_CAPACITY);
    EXPECT_EQ(length, xing.length());
    if (length == 0)
        return {};
    return ReadXingFrame(frame, length, Model());
}

TEST(XingAccumulator, CountsTheSilentFrameAndEveryCopiedOne)
{
    Kept kept;
    const Bytes silent(417, 0x11);
    kept.xing.Begin(Model(), silent.data(), 417);
    ASSERT_GT(kept.xing.length(), 0);
    kept.summed = silent;
    AddFrames(kept, 150);

    const XingFrameInfo info = Finished(kept.xing, 1000, 700);
    EXPECT_EQ(info.kind, XingFrameKind::Xing);
    EXPECT_EQ(info.frames, 151u);
    EXPECT_EQ(info.bytes, uint32_t(kept.xing.length() + 151 * 417));
    EXPECT_EQ(info.lame.delay, 1000);
    EXPECT_EQ(info.lame.padding, 700);
    EXPECT_EQ(info.lame.musicLength, info.bytes);
    EXPECT_EQ(info.lame.musicCrc, LameCrc16(0, kept.summed.data(), kept.summed.size()));
    // Equal frames: the table climbs evenly from the first frame after this one.
    ASSERT_TRUE(info.hasToc);
    EXPECT_EQ(info.toc[0], kept.xing.length() * 256 / info.bytes);
    for (int i = 1; i < XING_TOC_SIZE; ++i)
        EXPECT_GE(info.toc[i], info.toc[i - 1]) << i;
    EXPECT_NEAR(info.toc[50], 128, 2);
}

TEST(XingAccumulator, EndMovedBackKeepsTheFirstFramesAndSumsThemAnew)
{
    Kept kept;
    const Bytes silent(417, 0x22);
    kept.xing.Begin(Model(), silent.data(), 417);
    AddFrames(kept, 10);
    kept.xing.Keep(4);
    kept.xing.RestartCrc();
    const Bytes firstFour(kept.summed.begin(), kept.summed.begin() + 4 * 417);
    kept.xing.Sum(firstFour.data(), firstFour.size());

    const XingFrameInfo info = Finished(kept.xing, 576, 900);
    EXPECT_EQ(info.frames, 5u);
    EXPECT_EQ(info.bytes, uint32_t(kept.xing.length() + 5 * 417));
    Bytes covered = silent;
    covered.insert(covered.end(), firstFour.begin(), firstFour.end());
    EXPECT_EQ(info.lame.musicCrc, LameCrc16(0, covered.data(), covered.size()));
}

TEST(XingAccumulator, EndMovedBackTakesTheCrcNotedAfterTheLastKeptFrame)
{
    Kept kept;
    const Bytes silent(417, 0x33);
    kept.xing.Begin(Model(), silent.data(), 417);
    const Bytes frames = synthetic::NumberedFrames(10, synthetic::LAYER3, 0x90, 0x64);
    for (size_t i = 0; i < 10; ++i) {
        kept.xing.Add(417);
        kept.xing.Sum(frames.data() + i * 417, 417);
        // The first two as if summed in bulk, far from the audio's end.
        if (i < 2)
            kept.xing.ForgetCrcAfter(i);
        else
            kept.xing.NoteCrcAfter(i);
    }
    EXPECT_FALSE(kept.xing.RestoreCrcAfter(1));
    kept.xing.Keep(4);
    ASSERT_TRUE(kept.xing.RestoreCrcAfter(3));

    const XingFrameInfo info = Finished(kept.xing, 576, 900);
    EXPECT_EQ(info.frames, 5u);
    Bytes covered = silent;
    covered.insert(covered.end(), frames.begin(), frames.begin() + 4 * 417);
    EXPECT_EQ(info.lame.musicCrc, LameCrc16(0, covered.data(), covered.size()));
}

TEST(XingAccumulator, CrcHistoryHoldsTheLastFramesOnly)
{
    XingAccumulator xing;
    xing.Begin(Model(), nullptr, 0);
    const uint8_t byte = 0x5A;
    for (size_t i = 0; i <= CRC_HISTORY; ++i) {
        xing.Sum(&byte, 1);
        xing.NoteCrcAfter(i);
    }
    // Frame 0's slot now holds frame CRC_HISTORY's.
    EXPECT_FALSE(xing.RestoreCrcAfter(0));
    EXPECT_TRUE(xing.RestoreCrcAfter(1));
}

TEST(XingAccumulator, WithoutASilentFrameTheSourcesFramesComeFirst)
{
    Kept kept;
    kept.xing.Begin(Model(), nullptr, 0);
    AddFrames(kept, 20);
    kept.xing.RestartCrc();
    kept.xing.Sum(kept.summed.data(), kept.summed.size());

    const XingFrameInfo info = Finished(kept.xing, 576, 600);
    EXPECT_EQ(info.frames, 20u);
    EXPECT_EQ(info.bytes, uint32_t(kept.xing.length() + 20 * 417));
    EXPECT_EQ(info.lame.musicCrc, LameCrc16(0, kept.summed.data(), kept.summed.size()));
}

// Copied frames of the given lengths, read again as a cut's ledger would;
// counts the frames it is asked for.
class LengthSpans : public CopiedFrameSpans {
public:
    explicit LengthSpans(const std::vector<int32_t>& lengths) : m_lengths(lengths) {}
    int64_t BytesBetween(int64_t first, int64_t last, int64_t start) override
    {
        int64_t at = 0;
        for (int64_t i = 0; i < first; ++i)
            at += m_lengths[size_t(i)];
        EXPECT_EQ(at, start) << "frame " << first << " starts elsewhere";
        int64_t bytes = 0;
        for (int64_t i = first; i < last; ++i)
            bytes += m_lengths[size_t(i)];
        asked += last - first;
        return failing ? -1 : bytes;
    }
    int64_t asked = 0;
    bool failing = false;

private:
    const std::vector<int32_t>& m_lengths;
};

// The table by its definition: entry i points to frame i * frames / 100 (the
// silent frame first), as its offset in the file in 256ths of its bytes.
std::vector<uint8_t> TableOf(int32_t xingLength, int32_t silentLength,
                             const std::vector<int32_t>& lengths)
{
    std::vector<int64_t> starts = {xingLength};
    if (silentLength > 0)
        starts.push_back(xingLength + silentLength);
    for (const int32_t length : lengths)
        starts.push_back(starts.back() + length);
    const int64_t total = starts.back();
    const int64_t frames = int64_t(starts.size()) - 1;
    std::vector<uint8_t> table;
    for (int64_t i = 0; i < XING_TOC_SIZE; ++i) {
        const int64_t entry = starts[size_t(i * frames / XING_TOC_SIZE)] * 256 / total;
        table.push_back(uint8_t(entry > 255 ? 255 : entry));
    }
    return table;
}

// Lengths that differ from frame to frame, as a VBR stream's do, so that a
// frame's start found in the wrong place moves the table.
std::vector<int32_t> VariedLengths(size_t count)
{
    std::vector<int32_t> lengths;
    uint32_t x = 7;
    for (size_t i = 0; i < count; ++i) {
        x = x * 1103515245u + 12345u;
        lengths.push_back(int32_t(104 + (x >> 8) % 1300));
    }
    return lengths;
}

// A long cut keeps the table in bounded memory: TOC_PLACES places, halved
// as they fill, and the frames between read again; the table is still the
// one every frame's start gives, before and after an END moved back.
TEST(XingAccumulator, LongCutsTableIsEveryFramesTable)
{
    const Bytes silent(417, 0x44);
    // Over twice the places: one frame in four keeps its place.
    const std::vector<int32_t> lengths = VariedLengths(2 * TOC_PLACES + 1000);
    const struct {
        const char* name;
        size_t kept;
    } cases[] = {{"as walked", lengths.size()}, {"END moved back", lengths.size() - 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        XingAccumulator xing;
        xing.Begin(Model(), silent.data(), 417);
        for (const int32_t length : lengths)
            xing.Add(length);
        xing.Keep(c.kept);
        const std::vector<int32_t> kept(lengths.begin(), lengths.begin() + long(c.kept));
        LengthSpans spans(kept);
        XingFields fields;
        fields.vbr = true;
        uint8_t frame[MADE_FRAME_CAPACITY];
        const int32_t length = xing.Finish(fields, frame, MADE_FRAME_CAPACITY, &spans);
        ASSERT_EQ(length, xing.length());
        const XingFrameInfo info = ReadXingFrame(frame, length, Model());
        ASSERT_TRUE(info.hasToc);
        EXPECT_EQ(info.frames, uint32_t(c.kept + 1));
        EXPECT_EQ(std::vector<uint8_t>(info.toc, info.toc + XING_TOC_SIZE),
                  TableOf(length, 417, kept));
        // At most the frames from a place to the next, for each entry.
        EXPECT_LE(spans.asked, 4 * XING_TOC_SIZE);

        spans.failing = true;
        EXPECT_EQ(xing.Finish(fields, frame, MADE_FRAME_CAPACITY, &spans), -1);
    }
}

// A cut that holds the frames its plan expected keeps its table's entries
// as the frames go by, and reads nothing again.
TEST(XingAccumulator, ExpectedFramesNeedNothingReadAgain)
{
    const std::vector<int32_t> lengths = VariedLengths(2 * TOC_PLACES + 1000);
    for (const bool silentFrame : {true, false}) {
        SCOPED_TRACE(silentFrame);
        const Bytes silent(417, 0x55);
        XingAccumulator xing;
        xing.Begin(Model(), silentFrame ? silent.data() : nullptr, silentFrame ? 417 : 0,
                   int64_t(lengths.size()));
        for (const int32_t length : lengths)
            xing.Add(length);
        XingFields fields;
        fields.vbr = true;
        uint8_t frame[MADE_FRAME_CAPACITY];
        const int32_t length = xing.Finish(fields, frame, MADE_FRAME_CAPACITY);
        ASSERT_EQ(length, xing.length());
        const XingFrameInfo info = ReadXingFrame(frame, length, Model());
        EXPECT_EQ(std::vector<uint8_t>(info.toc, info.toc + XING_TOC_SIZE),
                  TableOf(length, silentFrame ? 417 : 0, lengths));
    }
}

TEST(XingAccumulator, NothingToFinishBeforeBegin)
{
    XingAccumulator xing;
    xing.Add(417);
    uint8_t frame[MADE_FRAME_CAPACITY];
    EXPECT_EQ(xing.Finish(XingFields{}, frame, MADE_FRAME_CAPACITY), 0);
}

}  // namespace
