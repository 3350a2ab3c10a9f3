// The global_gain rewriter on frames of every Layer III kind with arbitrary
// side information and main data, moved by arbitrary steps, some cut short:
// never a read past the bytes handed over (the frame is exactly that long),
// never a changed header or main-data byte, each field where its steps put
// it, a valid CRC, and nothing else of the side information touched.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/mpeg/frame_crc.h"
#include "core/mpeg/frame_probe.h"
#include "core/shape/global_gain.h"
#include "core/mpeg/side_info.h"
#include "tests/fuzz/fuzz_support.h"

using namespace corvane;

namespace {

// Steering bytes: kind, mode, rate and bitrate, two 32-bit steps, and how
// many of the frame's bytes are handed over.
constexpr size_t STEER = 3 + 8 + 2;

// A header the input picks: Layer III of any version (now and then Layer II,
// which must be refused), with or without CRC, any mode, rate and bitrate.
HeaderProbe PickHeader(const uint8_t* steer, uint8_t* bytes)
{
    static constexpr uint8_t KINDS[4] = {0xFB, 0xF3, 0xE3, 0xFD};  // MPEG-1, 2, 2.5 III; II
    bytes[0] = 0xFF;
    bytes[1] = KINDS[steer[0] % 4];
    if ((steer[0] & 0x80) != 0)
        bytes[1] &= 0xFE;  // protection bit 0: a CRC follows the header
    bytes[2] = static_cast<uint8_t>(((1 + steer[1] % 14) << 4) | ((steer[1] >> 4) % 3) << 2 |
                                    (steer[2] & 2));
    bytes[3] = static_cast<uint8_t>(steer[2] & 0xF0);  // mode and mode extension
    return ProbeHeader(bytes, 4);
}

int32_t ReadSteps(const uint8_t* at)
{
    int32_t steps;
    std::memcpy(&steps, at, sizeof steps);
    return steps;
}

std::vector<int32_t> Gains(const std::vector<uint8_t>& frame, const HeaderProbe& header)
{
    std::vector<int32_t> gains;
    for (int32_t granule = 0; granule < GranulesPerFrame(header.version); ++granule)
        for (int32_t channel = 0; channel < ChannelCount(header); ++channel)
            gains.push_back(ReadGlobalGain(frame.data(), header, granule, channel));
    return gains;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzz::Steered in = fuzz::Split(data, size, STEER);
    if (in.steerSize < STEER)
        return 0;
    uint8_t headerBytes[4];
    const HeaderProbe header = PickHeader(in.steer, headerBytes);
    FUZZ_CHECK(header.ok(), "the picked header is valid");
    const GranuleSteps steps = {ReadSteps(in.steer + 3), ReadSteps(in.steer + 7)};

    // The whole frame, or only its first bytes when the input says so.
    const auto length = static_cast<size_t>(header.totalLength());
    const uint16_t cut = static_cast<uint16_t>(in.steer[11] | in.steer[12] << 8);
    const size_t available = (cut & 1) != 0 ? (cut >> 1) % length : length;
    std::vector<uint8_t> frame(available);
    std::copy_n(headerBytes, std::min<size_t>(4, available), frame.begin());
    if (available > 4)
        std::copy_n(in.data, std::min(available - 4, in.size), frame.begin() + 4);
    const std::vector<uint8_t> before = frame;

    const bool layer3 = header.layer == MpegLayer::LayerIII;
    const bool whole = layer3 && available >= static_cast<size_t>(MainDataOffset(header));
    const bool rewritten =
        ShiftGlobalGains(frame.data(), static_cast<int32_t>(available), header, steps);
    FUZZ_CHECK(rewritten == whole,
               "rewrites exactly the Layer III frames whose side information is there");
    if (!rewritten) {
        FUZZ_CHECK(frame == before, "a refused frame stays as it was");
        return 0;
    }

    const auto sideInfo = static_cast<size_t>(SideInfoOffset(header.crc));
    const auto mainData = static_cast<size_t>(MainDataOffset(header));
    FUZZ_CHECK(std::equal(frame.begin(), frame.begin() + 4, before.begin()), "the header stays");
    FUZZ_CHECK(
        std::equal(frame.begin() + long(mainData), frame.end(), before.begin() + long(mainData)),
        "the main data stays");
    if (header.crc) {
        FUZZ_CHECK(Layer3FrameCrc(frame.data(), header) == (frame[4] << 8 | frame[5]),
                   "the CRC word is the frame's");
    }

    const std::vector<int32_t> old = Gains(before, header);
    const std::vector<int32_t> now = Gains(frame, header);
    const size_t channels = static_cast<size_t>(ChannelCount(header));
    bool clamped = false;
    for (size_t i = 0; i < old.size(); ++i) {
        const int64_t wanted = int64_t(old[i]) + steps[i / channels];
        const int64_t field = std::clamp<int64_t>(wanted, 0, GLOBAL_GAIN_MAX);
        clamped = clamped || field != wanted;
        FUZZ_CHECK(now[i] == field, "each field moves by its granule's steps, clamped to 0...255");
    }

    // Steps that clamped nothing move back by their negatives: then every
    // other bit of the side information must be as it was.
    if (!clamped) {
        // The second granule's steps count only where there is one.
        const GranuleSteps back = {-steps[0],
                                   GranulesPerFrame(header.version) == 2 ? -steps[1] : 0};
        FUZZ_CHECK(ShiftGlobalGains(frame.data(), static_cast<int32_t>(available), header, back),
                   "the frame rewrites again");
        FUZZ_CHECK(std::equal(frame.begin() + long(sideInfo), frame.begin() + long(mainData),
                              before.begin() + long(sideInfo)),
                   "no side-information bit but the gains changed");
    }
    return 0;
}
