// The source decoder's bit reservoir as the exact cut reckons it, and a
// frame silenced as decoders silence one that reaches back too far.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/mpeg/frame_crc.h"
#include "core/mpeg/main_data_reservoir.h"
#include "core/mpeg/side_info.h"
#include "tests/support/fixtures.h"

using namespace corvane;

namespace {

using Bytes = std::vector<uint8_t>;

// An MPEG-1 Layer III stereo frame of 417 bytes (128 kbit/s, 44.1 kHz): 36
// bytes of header and side information, then 381 bytes of main data.
constexpr int32_t FRAME = 417;
constexpr int32_t AREA = 381;

Bytes Frame(int32_t mainDataBegin, uint8_t fill)
{
    Bytes frame(FRAME, fill);
    frame[0] = 0xFF;
    frame[1] = 0xFB;
    frame[2] = 0x90;
    frame[3] = 0x64;
    for (int32_t i = 4; i < 36; ++i)
        frame[i] = 0;
    frame[4] = static_cast<uint8_t>(mainDataBegin >> 1);
    frame[5] = static_cast<uint8_t>((mainDataBegin & 1) << 7);
    return frame;
}

TEST(MainDataReservoir, HoldsTheMainDataOfEarlierFramesUpToTheFieldsReach)
{
    struct Step {
        int32_t mainDataBegin;
        bool starved;
        int32_t availableAfter;
    };
    // A stream cut out of a longer one: its first frames reach back to main
    // data that is not there; the reservoir then fills to 511 and stays.
    const Step steps[] = {
        {300, true, AREA}, {400, true, 511}, {511, false, 511}, {0, false, 511}, {200, false, 511},
    };
    MainDataReservoir reservoir;
    int64_t offset = 1000;
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        const Bytes frame = Frame(steps[i].mainDataBegin, static_cast<uint8_t>(i + 1));
        uint8_t probed[4] = {frame[0], frame[1], frame[2], frame[3]};
        const HeaderProbe header = ProbeHeader(probed, 4);
        ASSERT_TRUE(header.ok());
        EXPECT_EQ(reservoir.Feed(offset, frame.data(), FRAME, header), steps[i].starved);
        EXPECT_EQ(reservoir.available(), steps[i].availableAfter);
        // The newest bytes are the last frame's main data.
        ASSERT_GE(reservoir.bytes().size(), size_t(AREA));
        EXPECT_EQ(reservoir.bytes().back(), static_cast<uint8_t>(i + 1));
        // Frames are kept whole only while the reservoir is filling.
        EXPECT_EQ(reservoir.young().size(), i == 0 ? 1u : 0u);
        offset += FRAME + 100;  // junk between frames does not empty it
    }
}

TEST(SilenceSideInfo, KeepsTheMainDataAndWritesAValidCrc)
{
    fixtures::TempDir dir;
    const std::string mp3 = fixtures::MakeMp3(dir, "crc.mp3", 1.0, {"-p", "-b", "128", "-t"});
    ASSERT_FALSE(mp3.empty());
    const Bytes file = fixtures::ReadBytes(mp3);
    // The second frame: lame's own CRC there is what ours computes.
    uint8_t first[4] = {file[0], file[1], file[2], file[3]};
    const HeaderProbe header = ProbeHeader(first, 4);
    ASSERT_TRUE(header.ok());
    ASSERT_TRUE(header.crc);
    const size_t at = static_cast<size_t>(header.totalLength());
    Bytes frame(file.begin() + static_cast<ptrdiff_t>(at),
                file.begin() + static_cast<ptrdiff_t>(at) + header.frameLength);
    const HeaderProbe second = ProbeHeader(frame.data(), 4);
    EXPECT_EQ(Layer3FrameCrc(frame.data(), second), (frame[4] << 8) | frame[5]);

    const Bytes before = frame;
    SilenceSideInfo(frame.data(), second, 300);
    EXPECT_EQ(ReadMainDataBegin(frame.data(), static_cast<int32_t>(frame.size()), second), 300);
    EXPECT_EQ(Layer3FrameCrc(frame.data(), second), (frame[4] << 8) | frame[5]);
    const int32_t side = SideInfoOffset(true);
    for (int32_t i = side + 2; i < MainDataOffset(second); ++i)
        EXPECT_EQ(frame[static_cast<size_t>(i)], 0) << "side information byte " << i;
    EXPECT_TRUE(std::equal(frame.begin() + MainDataOffset(second), frame.end(),
                           before.begin() + MainDataOffset(second)))
        << "main data untouched";
}

}  // namespace
