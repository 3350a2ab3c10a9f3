// The frames a seam is made of: frames lame encoded without a reservoir,
// moved into frames of the stream they join with the bytes the next copied
// frame reaches back to at their end (mpg123 decodes them as it decoded
// lame's own); a copied frame made larger to carry those bytes, its sound
// untouched; how far copied frames reach back; and which windows may meet.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/join/seam_frames.h"
#include "core/mpeg/frame_crc.h"
#include "core/mpeg/main_data_reservoir.h"
#include "core/mpeg/side_info.h"
#include "core/mpeg/silent_frame.h"
#include "tests/core/pcm_decode.h"
#include "tests/support/case_name.h"
#include "tests/support/fixtures.h"

using namespace corvane;

namespace {

using Bytes = std::vector<uint8_t>;
using Frames = std::vector<Bytes>;

// The frames of a file without tags or a Xing frame (lame -t), by their headers.
Frames SplitFrames(const Bytes& file)
{
    Frames frames;
    size_t at = 0;
    while (at + 4 <= file.size()) {
        const HeaderProbe header =
            ProbeHeader(file.data() + at, static_cast<uint32_t>(file.size() - at));
        if (!header.ok() || at + static_cast<size_t>(header.totalLength()) > file.size())
            break;
        frames.emplace_back(file.begin() + static_cast<std::ptrdiff_t>(at),
                            file.begin() + static_cast<std::ptrdiff_t>(at) + header.totalLength());
        at += static_cast<size_t>(header.totalLength());
    }
    return frames;
}

Bytes Joined(const Frames& frames)
{
    Bytes bytes;
    for (const Bytes& frame : frames)
        bytes.insert(bytes.end(), frame.begin(), frame.end());
    return bytes;
}

HeaderProbe HeaderOf(const Bytes& frame)
{
    return ProbeHeader(frame.data(), static_cast<uint32_t>(frame.size()));
}

// The main-data stream as a decoder reads it: each frame's area after its
// side information, back to back.
Bytes Areas(const Frames& frames)
{
    Bytes areas;
    for (const Bytes& frame : frames)
        areas.insert(areas.end(), frame.begin() + MainDataOffset(HeaderOf(frame)), frame.end());
    return areas;
}

// Each frame's own main data, found as a decoder finds it: main_data_begin
// bytes back from its area, as long as its part2_3_length fields say.
Frames MainData(const Frames& frames)
{
    Frames data;
    const Bytes areas = Areas(frames);
    size_t areaStart = 0;
    for (const Bytes& frame : frames) {
        const HeaderProbe header = HeaderOf(frame);
        const int32_t size = static_cast<int32_t>(frame.size());
        const size_t begin =
            areaStart - static_cast<size_t>(ReadMainDataBegin(frame.data(), size, header));
        const size_t length =
            static_cast<size_t>((MainDataBits(frame.data(), size, header) + 7) / 8);
        data.emplace_back(areas.begin() + static_cast<std::ptrdiff_t>(begin),
                          areas.begin() + static_cast<std::ptrdiff_t>(begin + length));
        areaStart += frame.size() - static_cast<size_t>(MainDataOffset(header));
    }
    return data;
}

struct PackCase {
    const char* name;
    std::vector<std::string> lameArgs;
    int sampleRate;
    int32_t leastBitrate;
    int32_t reservoir;
};

void PrintTo(const PackCase& c, std::ostream* os) { *os << c.name; }

const PackCase PACK_CASES[] = {
    // Frames with room to spare, a few bytes or the most MPEG-1 can reach.
    {"Mpeg1Roomy", {"-b", "128"}, 44100, 9, 200},
    {"Mpeg1MostReservoir", {"-b", "256"}, 44100, 13, 511},
    // Full 320 kbit/s frames: the room must come from frames grown no more.
    {"Mpeg1NoReservoirNeeded", {"-b", "320"}, 44100, 14, 0},
    {"Mpeg2MostReservoir", {"-b", "64"}, 22050, 10, 255},
};

class PackSeamFramesTest : public testing::TestWithParam<PackCase> {};

TEST_P(PackSeamFramesTest, KeepsEachFramesDataAndEndsWithTheReservoir)
{
    const PackCase& c = GetParam();
    fixtures::TempDir dir;
    std::vector<std::string> args = c.lameArgs;
    args.insert(args.end(), {"--nores", "-t", "-m", "j"});
    const std::string source = fixtures::MakeMp3(dir, "in.mp3", 0.5, args, c.sampleRate, 2);
    ASSERT_FALSE(source.empty());
    const Frames encoded = SplitFrames(fixtures::ReadBytes(source));
    ASSERT_GT(encoded.size(), 8u);
    Bytes reservoir(static_cast<size_t>(c.reservoir));
    for (size_t i = 0; i < reservoir.size(); ++i)
        reservoir[i] = static_cast<uint8_t>(i * 7 + 3);

    const HeaderProbe model = HeaderOf(encoded.front());
    Frames packed;
    ASSERT_TRUE(
        PackSeamFrames(model, encoded, c.leastBitrate, reservoir.data(), c.reservoir, packed));
    ASSERT_EQ(packed.size(), encoded.size());
    for (size_t i = 0; i < packed.size(); ++i) {
        const HeaderProbe header = HeaderOf(packed[i]);
        ASSERT_TRUE(header.ok()) << "frame " << i;
        EXPECT_EQ(header.sampleRateHz, model.sampleRateHz);
        EXPECT_EQ(header.fields.mode, model.fields.mode);
        EXPECT_EQ(header.fields.modeExtension, HeaderOf(encoded[i]).fields.modeExtension);
        EXPECT_GE(header.fields.bitrateIndex, c.leastBitrate) << "frame " << i;
        EXPECT_EQ(packed[i].size(), static_cast<size_t>(header.frameLength));
    }
    EXPECT_EQ(ReadMainDataBegin(packed[0].data(), static_cast<int32_t>(packed[0].size()),
                                HeaderOf(packed[0])),
              0)
        << "the first frame's data is its own";
    EXPECT_EQ(MainData(packed), MainData(encoded));
    const Bytes areas = Areas(packed);
    EXPECT_TRUE(std::equal(reservoir.begin(), reservoir.end(), areas.end() - c.reservoir));

    // A decoder plays them as it played lame's own.
    const std::string moved = dir.file("packed.mp3");
    fixtures::WriteBytes(moved, Joined(packed));
    EXPECT_EQ(DecodePcm(moved, Judge::Mpg123), DecodePcm(source, Judge::Mpg123));
}

INSTANTIATE_TEST_SUITE_P(Seams, PackSeamFramesTest, testing::ValuesIn(PACK_CASES),
                         fixtures::CaseName());

TEST(PackSeamFrames, RefusesFramesThatReachBack)
{
    fixtures::TempDir dir;
    const std::string source = fixtures::MakeMp3(dir, "in.mp3", 0.5, {"-b", "128", "-t"}, 44100, 2);
    const Frames frames = SplitFrames(fixtures::ReadBytes(source));
    ASSERT_GT(frames.size(), 4u);
    const auto reaching = std::find_if(frames.begin() + 1, frames.end(), [](const Bytes& f) {
        return ReadMainDataBegin(f.data(), static_cast<int32_t>(f.size()), HeaderOf(f)) > 0;
    });
    ASSERT_NE(reaching, frames.end()) << "lame used no reservoir";
    Frames packed;
    EXPECT_FALSE(
        PackSeamFrames(HeaderOf(frames.front()), Frames{*reaching}, 9, nullptr, 0, packed));
}

// A copied frame made larger to carry, at its end, the bytes the frames
// after it reach back to (here the stream's own, as a seam's next source
// would bring its own): the stream decodes as before, and the frames after
// find their data in the carried bytes.
TEST(CarryReservoir, GrowsTheFrameAndKeepsItsSound)
{
    fixtures::TempDir dir;
    // CRC-protected, so that the grown frame's CRC is checked too.
    const std::string source =
        fixtures::MakeMp3(dir, "in.mp3", 0.5, {"-b", "96", "-t", "-p"}, 44100, 2);
    Frames frames = SplitFrames(fixtures::ReadBytes(source));
    ASSERT_GT(frames.size(), 10u);
    const size_t at = 6;
    const int32_t reach = ReachBefore(Frames(frames.begin() + at + 1, frames.end()));
    ASSERT_GT(reach, 0) << "lame used no reservoir";
    const Bytes areas = Areas(Frames(frames.begin(), frames.begin() + at + 1));
    const Bytes reservoir(areas.end() - reach, areas.end());
    Bytes grown;
    ASSERT_TRUE(CarryReservoir(frames[at], reservoir.data(), reach, grown));
    const HeaderProbe header = HeaderOf(grown);
    EXPECT_GE(header.fields.bitrateIndex, HeaderOf(frames[at]).fields.bitrateIndex);
    EXPECT_TRUE(std::equal(reservoir.begin(), reservoir.end(), grown.end() - reach));
    EXPECT_EQ(Layer3FrameCrc(grown.data(), header), grown[4] << 8 | grown[5]);
    const Frames before = MainData(frames);
    frames[at] = grown;
    EXPECT_EQ(MainData(frames), before);
    const std::string carried = dir.file("carried.mp3");
    fixtures::WriteBytes(carried, Joined(frames));
    EXPECT_EQ(DecodePcm(carried, Judge::Mpg123), DecodePcm(source, Judge::Mpg123));
}

// Frames of 128 kbit/s (417 bytes, a 381-byte area) whose main_data_begin is set.
Bytes FrameReaching(int32_t mainDataBegin)
{
    HeaderProbe model = ProbeHeader(Bytes{0xFF, 0xFB, 0x90, 0x44}.data(), 4);
    Bytes frame(417, 0);
    MakeFrameHeader(model, 9, frame.data());
    WriteMainDataBegin(frame.data(), HeaderOf(frame), mainDataBegin);
    return frame;
}

struct ReachCase {
    const char* name;
    std::vector<int32_t> beginnings;
    int32_t reach;
};

void PrintTo(const ReachCase& c, std::ostream* os) { *os << c.name; }

const ReachCase REACH_CASES[] = {
    {"None", {0, 0}, 0},
    {"FirstOnly", {100, 0}, 100},
    // 500 bytes back from the second frame is 119 before the first's area.
    {"SecondFurther", {10, 500}, 119},
    // The third frame is 762 area bytes on: it cannot reach before the first.
    {"ThirdCannot", {0, 0, 511}, 0},
};

class ReachBeforeTest : public testing::TestWithParam<ReachCase> {};

TEST_P(ReachBeforeTest, IsTheFurthestAnyFrameReaches)
{
    Frames frames;
    for (const int32_t begin : GetParam().beginnings)
        frames.push_back(FrameReaching(begin));
    EXPECT_EQ(ReachBefore(frames), GetParam().reach);
}

INSTANTIATE_TEST_SUITE_P(Frames, ReachBeforeTest, testing::ValuesIn(REACH_CASES),
                         fixtures::CaseName());

// A stereo MPEG-1 frame whose granule `granule` has these windows.
Bytes FrameWithWindows(int32_t granule, int32_t left, int32_t right)
{
    Bytes frame = FrameReaching(0);
    const HeaderProbe header = HeaderOf(frame);
    uint8_t* side = frame.data() + SideInfoOffset(false);
    const int32_t types[2] = {left, right};
    for (int32_t channel = 0; channel < 2; ++channel) {
        if (types[channel] == 0)
            continue;
        // window_switching_flag 33 bits into the entry, then block_type.
        const int32_t at = SideInfoEntryBit(header, granule, channel) + 33;
        const int32_t bits = 4 | types[channel];
        for (int32_t k = 0; k < 3; ++k)
            if (bits >> (2 - k) & 1)
                side[(at + k) / 8] |= static_cast<uint8_t>(0x80 >> ((at + k) % 8));
    }
    return frame;
}

struct WindowCase {
    const char* name;
    int32_t before[2];  // the last granule's windows, per channel
    int32_t after[2];   // the first granule's
    bool meet;
};

void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

const WindowCase WINDOW_CASES[] = {
    {"LongLong", {0, 0}, {0, 0}, true},         {"LongStart", {0, 0}, {1, 1}, true},
    {"StartShort", {1, 1}, {2, 2}, true},       {"ShortStop", {2, 2}, {3, 3}, true},
    {"StopLong", {3, 3}, {0, 0}, true},         {"LongShort", {0, 0}, {2, 2}, false},
    {"StartLong", {1, 1}, {0, 0}, false},       {"ShortLong", {2, 2}, {0, 0}, false},
    {"OneChannelWrong", {0, 1}, {0, 0}, false},
};

class WindowsMeetTest : public testing::TestWithParam<WindowCase> {};

TEST_P(WindowsMeetTest, AsTheOverlapNeeds)
{
    const WindowCase& c = GetParam();
    EXPECT_EQ(WindowsMeet(FrameWithWindows(1, c.before[0], c.before[1]),
                          FrameWithWindows(0, c.after[0], c.after[1])),
              c.meet);
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowsMeetTest, testing::ValuesIn(WINDOW_CASES),
                         fixtures::CaseName());

}  // namespace
