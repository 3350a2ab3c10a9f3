// The Xing/Info frame and its LAME extension: what the writer makes, the
// reader gives back field for field, with both CRCs valid; and the reader on
// arbitrary bytes never reads past the frame.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/mpeg/frame_probe.h"
#include "core/mpeg/lame_crc.h"
#include "core/mpeg/xing_frame.h"
#include "tests/fuzz/fuzz_support.h"

using namespace corvane;

namespace {

// A Layer III header of any version, rate, mode and bitrate the input picks.
HeaderProbe StreamHeader(const uint8_t* steer)
{
    static constexpr uint8_t VERSIONS[3] = {0xFB, 0xF3, 0xE3};  // MPEG-1, 2, 2.5; no CRC
    // Bitrate index stays within 1 to 14 and the sample rate index within 0 to 2, which keeps out
    // the free, forbidden and reserved values. A steer[1] of 20 gives 1 + 20 % 14 = 7, so 0x70 in
    // the high half. Only the top two bits of steer[3] count: they pick the channel mode.
    const uint8_t bytes[4] = {
        0xFF, VERSIONS[steer[0] % 3],
        static_cast<uint8_t>(((1 + steer[1] % 14) << 4) | ((steer[2] % 3) << 2)),
        static_cast<uint8_t>((steer[3] & 0xC0) | 0x04)};
    return ProbeHeader(bytes, 4);
}

// The steering bytes are laid out as 4 for the header, 15 for the plain fields, then the LAME
// extension and the seek table. An input too short to fill them all is skipped.
void CheckRoundTrip(const uint8_t* data, size_t size)
{
    const fuzz::Steered in = fuzz::Split(data, size, 4 + 15 + LAME_EXTENSION_SIZE + XING_TOC_SIZE);
    if (in.steerSize < 4 + 15 + LAME_EXTENSION_SIZE + XING_TOC_SIZE)
        return;
    const HeaderProbe stream = StreamHeader(in.steer);
    FUZZ_CHECK(stream.ok(), "the chosen header is valid");
    const uint8_t* s = in.steer + 4;
    XingFields fields;
    fields.vbr = (s[0] & 1) != 0;
    std::memcpy(&fields.frames, s + 1, 4);
    std::memcpy(&fields.bytes, s + 5, 4);
    // Delay and padding have 12 bits each in the LAME extension, so wider values could not read
    // back equal: bytes 0x40, 0x12 make 0x1240, masked to 0x240.
    fields.delay = (s[9] | s[10] << 8) & 0xFFF;
    fields.padding = (s[11] | s[12] << 8) & 0xFFF;
    fields.musicCrc = static_cast<uint16_t>(s[13] | s[14] << 8);
    // Taken from the same four bytes as the frame count, so these two fields start out with the
    // same bits.
    std::memcpy(&fields.musicLength, s + 1, 4);
    std::memcpy(fields.lame, s + 15, LAME_EXTENSION_SIZE);
    // The engine writes the source's encoder string or its own, always one of these.
    static constexpr const char* ENCODERS[3] = {"LAME", "Lavf", "Lavc"};
    // Must follow the copy of the whole extension, which would otherwise overwrite the name. For
    // s[0] = 5 the name is Lavc and the frame is VBR.
    std::memcpy(fields.lame, ENCODERS[s[0] % 3], 4);
    std::memcpy(fields.toc, s + 15 + LAME_EXTENSION_SIZE, XING_TOC_SIZE);

    // Ample room: a Layer III frame at a listed bitrate takes at most 1441 bytes.
    std::vector<uint8_t> frame(4096);
    const int32_t length =
        BuildXingFrame(stream, fields, frame.data(), static_cast<int32_t>(frame.size()));
    FUZZ_CHECK(length > 0, "every Layer III kind has a bitrate that holds the frame");
    frame.resize(static_cast<size_t>(length));  // reads past it show under ASan

    const HeaderProbe written = ProbeHeader(frame.data(), static_cast<uint32_t>(frame.size()));
    FUZZ_CHECK(written.ok() && written.totalLength() == length, "the frame is one whole frame");
    // Bitrate is left out of the comparison; version, sample rate and mode must match.
    FUZZ_CHECK(written.version == stream.version && written.sampleRateHz == stream.sampleRateHz &&
                   written.fields.mode == stream.fields.mode,
               "the frame is of the stream's own kind");
    const XingFrameInfo info = ReadXingFrame(frame.data(), length, written);
    FUZZ_CHECK(info.kind == (fields.vbr ? XingFrameKind::Xing : XingFrameKind::Info),
               "Xing or Info as asked");
    FUZZ_CHECK(info.hasFrames && info.frames == fields.frames, "frame count reads back");
    FUZZ_CHECK(info.hasBytes && info.bytes == fields.bytes, "byte count reads back");
    FUZZ_CHECK(info.hasToc && std::memcmp(info.toc, fields.toc, XING_TOC_SIZE) == 0,
               "seek table reads back");
    FUZZ_CHECK(info.lame.present, "the LAME extension is there");
    FUZZ_CHECK(info.lame.delay == fields.delay && info.lame.padding == fields.padding,
               "delay and padding read back");
    FUZZ_CHECK(info.lame.musicLength == fields.musicLength && info.lame.musicCrc == fields.musicCrc,
               "music length and CRC read back");
    FUZZ_CHECK(info.lame.tagCrcMatches, "the tag CRC is valid");
}

void CheckReader(const uint8_t* data, size_t size)
{
    const HeaderProbe header = ProbeHeader(data, static_cast<uint32_t>(size));
    if (!header.ok() || header.layer != MpegLayer::LayerIII)
        return;
    // The cap keeps the length well inside int32_t. It comes from the input's size, not the
    // header, so the reader may be given less than one whole frame.
    const int32_t length = static_cast<int32_t>(size < 100000 ? size : 100000);
    const XingFrameInfo info = ReadXingFrame(data, length, header);
    if (info.kind == XingFrameKind::None)
        FUZZ_CHECK(!info.lame.present, "no LAME extension without a tag frame");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CheckRoundTrip(data, size);
    CheckReader(data, size);
    return 0;
}
