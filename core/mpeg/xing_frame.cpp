/*
 * Reads the descriptive frame at the head of a Layer III stream and builds a new one.
 * ReadXingFrame identifies the kind, walks the optional fields the flags announce and hands what
 * follows to ReadLameTag; a VBRI frame goes to ReadVbri instead. For writing, ChooseLameBytes
 * supplies the extension's base bytes, which a caller places in XingFields, and BuildXingFrame
 * lays out the frame and overwrites the fields that belong to the cut. Reading and writing share
 * XingOffset and the LAME offsets, so a change to either must suit both.
 */
#include "core/mpeg/xing_frame.h"

#include <cstring>

#include "core/mpeg/byte_order.h"
#include "core/mpeg/lame_crc.h"
#include "core/mpeg/side_info.h"
#include "core/mpeg/silent_frame.h"

namespace corvane {

namespace {

// Encoder strings after which ffmpeg and mpg123 honour the delay and padding.
constexpr const char* GAPLESS_ENCODERS[] = {"LAME", "Lavf", "Lavc"};
// The string a cut writes when its source names no such encoder.
constexpr char DEFAULT_ENCODER[LAME_ENCODER_SIZE + 1] = "LAME3.100";

// Only the first four raw bytes count, so any version after the prefix is accepted.
bool GaplessEncoder(const LameExtension& lame)
{
    if (!lame.present)
        return false;
    for (const char* prefix : GAPLESS_ENCODERS) {
        if (std::memcmp(lame.raw, prefix, 4) == 0)
            return true;
    }
    return false;
}

// Bits of the word after "Xing"/"Info"; the fields they announce follow in this same order,
// without gaps for absent ones.
constexpr uint32_t FLAG_FRAMES = 0x1;
constexpr uint32_t FLAG_BYTES = 0x2;
constexpr uint32_t FLAG_TOC = 0x4;
constexpr uint32_t FLAG_QUALITY = 0x8;
// The LAME extension starts this far after "Xing"/"Info" when every field is there.
constexpr int32_t LAME_AFTER_XING = 120;
// VBRI sits 32 bytes after the header whatever the stream's kind.
constexpr int32_t VBRI_OFFSET = 36;
constexpr int32_t VBRI_SIZE = 26;

// The LAME extension's fields, read from its 36 bytes; `before` is the frame
// from its start up to the extension, for the tag CRC.
LameExtension ReadLameTag(const uint8_t* frame, int32_t lameOffset)
{
    LameExtension tag;
    const uint8_t* raw = frame + lameOffset;
    tag.present = true;
    std::memcpy(tag.raw, raw, LAME_EXTENSION_SIZE);
    // Stops at the first unprintable byte. The array is one longer than the string and starts
    // zeroed, so the text stays terminated even when all nine characters are used.
    for (int32_t i = 0; i < LAME_ENCODER_SIZE; ++i) {
        const uint8_t c = raw[i];
        tag.encoder[i] = c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '\0';
        if (tag.encoder[i] == '\0')
            break;
    }
    const uint8_t* d = raw + LAME_DELAY_OFFSET;
    // Delay takes the first byte and the high half of the second; padding takes the low half and
    // the third.
    tag.delay = d[0] << 4 | d[1] >> 4;
    tag.padding = (d[1] & 0x0F) << 8 | d[2];
    tag.musicLength = BigEndian32(raw + LAME_MUSIC_LENGTH_OFFSET);
    tag.musicCrc =
        static_cast<uint16_t>(raw[LAME_MUSIC_CRC_OFFSET] << 8 | raw[LAME_MUSIC_CRC_OFFSET + 1]);
    tag.tagCrc =
        static_cast<uint16_t>(raw[LAME_TAG_CRC_OFFSET] << 8 | raw[LAME_TAG_CRC_OFFSET + 1]);
    // The CRC runs from the frame's first byte to just before its own field: with the extension at
    // 156, it covers 190 bytes.
    const int32_t covered = lameOffset + LAME_TAG_CRC_OFFSET;
    tag.tagCrcMatches = LameCrc16(0, frame, static_cast<size_t>(covered)) == tag.tagCrc;
    return tag;
}

// Reads up to 18 bytes past VBRI_OFFSET without checking; the caller's test against VBRI_SIZE
// covers them.
XingFrameInfo ReadVbri(const uint8_t* frame)
{
    XingFrameInfo info;
    const uint8_t* v = frame + VBRI_OFFSET;
    info.kind = XingFrameKind::Vbri;
    info.hasBytes = true;
    info.bytes = BigEndian32(v + 10);
    info.hasFrames = true;
    info.frames = BigEndian32(v + 14);
    return info;
}

}  // namespace

// Leaves out the CRC word even when the header announces one. MPEG-1 gives 4 + 32 = 36 for two
// channels and 4 + 17 = 21 for mono.
int32_t XingOffset(MpegVersion version, bool mono) { return MainDataOffset(version, mono, false); }

XingFrameInfo ReadXingFrame(const uint8_t* frame, int32_t length, const HeaderProbe& header)
{
    XingFrameInfo info;
    if (header.layer != MpegLayer::LayerIII)
        return info;
    // "Xing"/"Info" first: VBRI's place lies inside a Xing frame's counts or
    // seek table where the stream has fewer than 32 bytes of side information.
    const int32_t offset = XingOffset(header.version, IsMono(header));
    const uint8_t* x = frame + offset;
    if (length >= offset + 8 && std::memcmp(x, "Xing", 4) == 0)
        info.kind = XingFrameKind::Xing;
    else if (length >= offset + 8 && std::memcmp(x, "Info", 4) == 0)
        info.kind = XingFrameKind::Info;
    else if (length >= VBRI_OFFSET + VBRI_SIZE && std::memcmp(frame + VBRI_OFFSET, "VBRI", 4) == 0)
        return ReadVbri(frame);
    else
        return info;

    const uint32_t flags = BigEndian32(x + 4);
    // Moves on only past fields that are read. With offset 36 and flags 0x3 it goes from 44 to 52,
    // where the extension is then sought. A flagged field that does not fit in `length` leaves its
    // has-flag false.
    int32_t at = offset + 8;
    // Each field is there only when its flag says so.
    if ((flags & FLAG_FRAMES) && at + 4 <= length) {
        info.hasFrames = true;
        info.frames = BigEndian32(frame + at);
        at += 4;
    }
    if ((flags & FLAG_BYTES) && at + 4 <= length) {
        info.hasBytes = true;
        info.bytes = BigEndian32(frame + at);
        at += 4;
    }
    if ((flags & FLAG_TOC) && at + XING_TOC_SIZE <= length) {
        info.hasToc = true;
        std::memcpy(info.toc, frame + at, XING_TOC_SIZE);
        at += XING_TOC_SIZE;
    }
    if ((flags & FLAG_QUALITY) && at + 4 <= length) {
        info.hasQuality = true;
        info.quality = BigEndian32(frame + at);
        at += 4;
    }
    // The extension follows the last field; an encoder string of letters marks it.
    if (at + LAME_EXTENSION_SIZE <= length) {
        const uint8_t* s = frame + at;
        // Zero filler after the last field fails this test, so `lame.present` stays false for a
        // plain Xing frame.
        const bool letters = ((s[0] >= 'A' && s[0] <= 'Z') || (s[0] >= 'a' && s[0] <= 'z')) &&
                             ((s[1] >= 'A' && s[1] <= 'Z') || (s[1] >= 'a' && s[1] <= 'z'));
        if (letters)
            info.lame = ReadLameTag(frame, at);
    }
    return info;
}

// For MPEG-1 with two channels this is 36 + 120 + 36 = 192 bytes.
int32_t XingFrameMinimumLength(const HeaderProbe& stream)
{
    return XingOffset(stream.version, IsMono(stream)) + LAME_AFTER_XING + LAME_EXTENSION_SIZE;
}

int32_t BuildXingFrame(const HeaderProbe& stream, const XingFields& fields, uint8_t* out,
                       int32_t capacity, int32_t preferredBitrate)
{
    // The frame comes back zeroed behind its header, so the side information and whatever follows
    // the extension need no clearing here.
    const int32_t length =
        StartMadeFrame(stream, XingFrameMinimumLength(stream), preferredBitrate, out, capacity);
    if (length == 0)
        return 0;

    uint8_t* x = out + XingOffset(stream.version, IsMono(stream));
    std::memcpy(x, fields.vbr ? "Xing" : "Info", 4);
    // All four flags are set whatever the values, because the fixed LAME_AFTER_XING holds only
    // with every field there: 4 + 4 + 4 + 4 + 100 + 4 = 120.
    PutBigEndian32(x + 4, FLAG_FRAMES | FLAG_BYTES | FLAG_TOC | FLAG_QUALITY);
    PutBigEndian32(x + 8, fields.frames);
    PutBigEndian32(x + 12, fields.bytes);
    std::memcpy(x + 16, fields.toc, XING_TOC_SIZE);
    PutBigEndian32(x + 16 + XING_TOC_SIZE, fields.quality);

    uint8_t* lame = x + LAME_AFTER_XING;
    // Must come before the writes below, which replace the source's delay, padding, music length
    // and CRCs; encoder, peak and gain bytes survive from this copy.
    std::memcpy(lame, fields.lame, LAME_EXTENSION_SIZE);
    const int32_t delay = fields.delay < 0 ? 0 : fields.delay;
    const int32_t padding = fields.padding < 0 ? 0 : fields.padding;
    // The reverse of ReadLameTag: delay 576 (0x240) and padding 1104 (0x450) become 0x24, 0x04,
    // 0x50.
    lame[LAME_DELAY_OFFSET] = static_cast<uint8_t>(delay >> 4);
    lame[LAME_DELAY_OFFSET + 1] = static_cast<uint8_t>((delay & 0x0F) << 4 | padding >> 8);
    lame[LAME_DELAY_OFFSET + 2] = static_cast<uint8_t>(padding);
    PutBigEndian32(lame + LAME_MUSIC_LENGTH_OFFSET, fields.musicLength);
    PutBigEndian16(lame + LAME_MUSIC_CRC_OFFSET, fields.musicCrc);
    // Comes last because the CRC covers the header and all fields before it; a later change to any
    // of them would make tagCrcMatches false on reading.
    const int32_t covered = static_cast<int32_t>(lame - out) + LAME_TAG_CRC_OFFSET;
    PutBigEndian16(lame + LAME_TAG_CRC_OFFSET, LameCrc16(0, out, static_cast<size_t>(covered)));
    return length;
}

void ChooseLameBytes(const LameExtension& source, uint8_t out[LAME_EXTENSION_SIZE])
{
    if (GaplessEncoder(source)) {
        std::memcpy(out, source.raw, LAME_EXTENSION_SIZE);
        return;
    }
    std::memset(out, 0, LAME_EXTENSION_SIZE);
    // Copies the nine characters without the terminator, since the byte after them already belongs
    // to the next field.
    std::memcpy(out, DEFAULT_ENCODER, LAME_ENCODER_SIZE);
}

}  // namespace corvane
