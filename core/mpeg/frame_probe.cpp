/*
 * Turns four header bytes into a checked description: the sync test picks the version kind, the
 * bit fields are split out, the version and layer are named, and then a frame length is reckoned
 * and a status chosen. Each step reads what the earlier ones stored in the one HeaderProbe, so
 * their order matters. A bad sync or reserved layer ends the work early, leaving later members at
 * their defaults. The sync-pair search stands apart and applies a looser test of two bytes.
 */
#include "core/mpeg/frame_probe.h"

#include "core/mpeg/mpeg_tables.h"

namespace corvane {

namespace {

// Every bit field of the four header bytes, right-aligned, read in one place.
void ReadFields(const uint8_t* b, int32_t versionKind, FrameHeader& h)
{
    h.versionKind = versionKind;
    // For bytes FF FB 90 00, 0xFB gives id 1, layer 1 (Layer III) and protection 1; 0x90 gives
    // bitrate index 9 and sample-rate index 0.
    h.id = (b[1] >> 3) & 0x1;
    h.layer = (b[1] >> 1) & 0x3;
    h.protection = b[1] & 0x1;
    h.bitrateIndex = (b[2] >> 4) & 0xF;
    h.sampleRateIndex = (b[2] >> 2) & 0x3;
    h.padding = (b[2] >> 1) & 0x1;
    h.privateBit = b[2] & 0x1;
    h.mode = (b[3] >> 6) & 0x3;
    h.modeExtension = (b[3] >> 4) & 0x3;
    h.copyright = (b[3] >> 3) & 0x1;
    h.original = (b[3] >> 2) & 0x1;
    h.emphasis = b[3] & 0x3;
}

// 1 for the 0xF sync nibble, VERSION_MPEG25 for 0xE, 0 for anything else.
int32_t SyncKind(const uint8_t* data, uint32_t available)
{
    // The length is tested first, so a short block is never read, not even its first byte.
    if (available < 4 || data[0] != 0xFF)
        return 0;
    const int32_t nibble = data[1] >> 4;
    if (nibble == 0xF)
        return 1;
    return nibble == 0xE ? VERSION_MPEG25 : 0;
}

// The frame length without padding, by the decoder's own formulas: a free
// format length measured from the following headers, 0 for the forbidden
// index, negative for the reserved sample rate.
int32_t DecoderLength(const uint8_t* data, uint32_t available, const FrameHeader& h)
{
    if (h.bitrateIndex == 0) {
        // Capped while still unsigned: a size above the int32_t range would otherwise turn
        // negative in the cast below.
        const uint32_t span = available < static_cast<uint32_t>(FREE_FORMAT_MAX_SPAN)
                                  ? available
                                  : static_cast<uint32_t>(FREE_FORMAT_MAX_SPAN);
        return FindFreeFormatLength(data, static_cast<int32_t>(span));
    }
    const int32_t b = BITRATES[LAYER_I - h.layer][h.id][h.bitrateIndex];
    const int32_t r = SAMPLE_RATES[h.id][h.sampleRateIndex];
    if (h.layer == LAYER_I)
        return (b * 240 / r) * 4;
    // MPEG 2.5 shares the id 0 rates with MPEG-2, twice its true rate, so it needs the doubled
    // constant below despite its 576 samples.
    if (h.layer == LAYER_III && h.id == 0 && h.versionKind != VERSION_MPEG25)
        return b * 1440 / r;
    return b * 2880 / r;
}

MpegVersion VersionOf(const FrameHeader& h)
{
    if (h.versionKind == VERSION_MPEG25)
        return h.id == 0 ? MpegVersion::Mpeg25 : MpegVersion::Reserved;
    return h.id == 1 ? MpegVersion::Mpeg1 : MpegVersion::Mpeg2;
}

MpegLayer LayerOf(const FrameHeader& h)
{
    switch (h.layer) {
    case LAYER_I:
        return MpegLayer::LayerI;
    case LAYER_II:
        return MpegLayer::LayerII;
    case LAYER_III:
        return MpegLayer::LayerIII;
    default:
        return MpegLayer::Reserved;
    }
}

int32_t SamplesPerFrame(MpegVersion version, MpegLayer layer)
{
    if (layer == MpegLayer::LayerI)
        return 384;
    if (layer == MpegLayer::LayerIII && version != MpegVersion::Mpeg1)
        return 576;
    return 1152;
}

// Checked in this order, so that a header has one status however many of
// its fields are wrong.
HeaderStatus StatusOf(const HeaderProbe& p)
{
    if (p.layer == MpegLayer::Reserved)
        return HeaderStatus::ReservedLayer;
    if (p.fields.bitrateIndex == FORBIDDEN_BITRATE_INDEX)
        return HeaderStatus::ForbiddenBitrate;
    // A confirmed free-format length passes here, so a reserved sample rate is still reported by
    // the next test.
    if (p.fields.bitrateIndex == 0 && p.decoderResult <= 0)
        return HeaderStatus::FreeFormatUnconfirmed;
    if (p.fields.sampleRateIndex == RESERVED_RATE_INDEX)
        return HeaderStatus::ReservedSampleRate;
    // Last: the decoder still gives such a header a length, as MPEG 1.
    if (p.version == MpegVersion::Reserved)
        return HeaderStatus::ReservedVersion;
    return HeaderStatus::Ok;
}

}  // namespace

HeaderProbe ProbeHeader(const uint8_t* data, uint32_t available)
{
    HeaderProbe p;
    const int32_t kind = SyncKind(data, available);
    if (kind == 0) {
        // SyncKind answers 0 for both causes; the size tells them apart.
        p.status = available < 4 ? HeaderStatus::TooShort : HeaderStatus::NoSync;
        return p;
    }
    ReadFields(data, kind, p.fields);
    p.version = VersionOf(p.fields);
    p.layer = LayerOf(p.fields);
    // Must precede DecoderLength, whose table row depends on a real layer.
    if (p.layer == MpegLayer::Reserved) {
        p.status = HeaderStatus::ReservedLayer;
        return p;
    }
    p.decoderResult = DecoderLength(data, available, p.fields);
    // Needs the version, layer, fields and decoderResult already set.
    p.status = StatusOf(p);
    p.crc = p.fields.protection == 0;
    p.bitrateKbps = HeaderBitrateKbps(p.fields);
    p.sampleRateHz = HeaderSampleRateHz(p.fields);
    p.samplesPerFrame = SamplesPerFrame(p.version, p.layer);
    // A rejected header keeps frameLength 0, even where decoderResult holds a length.
    if (p.ok()) {
        p.frameLength = p.decoderResult;
        if (p.fields.padding != 0)
            p.paddingBytes = PaddingSlot(p.layer);
    }
    return p;
}

int32_t PaddingSlot(MpegLayer layer) { return layer == MpegLayer::LayerI ? 4 : 1; }

const char* DescribeHeaderStatus(HeaderStatus status)
{
    switch (status) {
    case HeaderStatus::Ok:
        return "valid header";
    case HeaderStatus::TooShort:
        return "fewer than 4 bytes";
    case HeaderStatus::NoSync:
        return "no MPEG frame header";
    case HeaderStatus::ReservedLayer:
        return "reserved layer";
    case HeaderStatus::ReservedVersion:
        return "reserved version (MPEG 2.5 sync with ID bit 1)";
    case HeaderStatus::ForbiddenBitrate:
        return "forbidden bitrate index";
    case HeaderStatus::FreeFormatUnconfirmed:
        return "free format, and no frame length confirmed";
    case HeaderStatus::ReservedSampleRate:
        return "reserved sample rate";
    }
    // Reached only by a value outside the enumeration.
    return "unknown header status";
}

std::optional<int32_t> FindSyncPair(const uint8_t* block, int32_t count)
{
    // Stopping one short keeps the second byte in range; a count of 1 or less gives none.
    for (int32_t a = 0; a + 1 < count; ++a) {
        if (block[a] == 0xFF && (block[a + 1] & 0x01) != 0)
            return a;
    }
    return std::nullopt;
}

}  // namespace corvane
