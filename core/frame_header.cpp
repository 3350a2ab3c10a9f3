#include "core/frame_header.h"

namespace {

// kbit/s by [layer table][ID bit][bitrate index]; index 0 (free format) and 15
// (forbidden) hold 0. Tables: 0 Layer I, 1 Layer II, 2 Layer III; rows: ID 0, ID 1.
constexpr int32_t BITRATES[3][2][16] = {
    {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},
     {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0}},
    {{0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
     {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0}},
    {{0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
     {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0}},
};

// Sample rates in units of 50 Hz by [ID bit][index]. The reserved index holds
// -999 rather than 0 so that no division by zero can happen. MPEG 2.5 reads the
// ID-0 row (twice its real rates); the Layer III factor makes up for that.
constexpr int32_t SAMPLE_RATES[2][4] = {
    {441, 480, 320, -999},
    {882, 960, 640, -999},
};

constexpr int32_t LAYER_I = 3;
constexpr int32_t LAYER_II = 2;
constexpr int32_t LAYER_III = 1;
constexpr int32_t VERSION_MPEG25 = 2;

// Every bit field of the four header bytes, right-aligned, read in one place.
void ReadFields(const uint8_t* b, int32_t versionKind, FrameHeader& h)
{
    h.versionKind = versionKind;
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

// Padding slot of the frame that `data` begins: 4 bytes in Layer I, else 1.
int32_t PaddingSlot(const uint8_t* data) { return (data[1] & 0x06) == 0x06 ? 4 : 1; }

int32_t PaddingBit(const uint8_t* frameStart) { return (frameStart[2] >> 1) & 0x1; }

}  // namespace

int32_t DecodeFrameHeader(const uint8_t* data, uint32_t available, FrameHeader& header)
{
    header.versionKind = 0;
    if (available < 4 || data[0] != 0xFF)
        return 0;

    const int32_t syncNibble = data[1] >> 4;
    int32_t versionKind = 0;
    if (syncNibble == 0xF)
        versionKind = 1;
    else if (syncNibble == 0xE)
        versionKind = VERSION_MPEG25;
    else
        return 0;

    ReadFields(data, versionKind, header);
    if (header.layer == 0)
        return 0;
    if (header.bitrateIndex == 0) {
        const uint32_t span = available < static_cast<uint32_t>(FREE_FORMAT_MAX_SPAN)
                                  ? available
                                  : static_cast<uint32_t>(FREE_FORMAT_MAX_SPAN);
        return FindFreeFormatLength(data, static_cast<int32_t>(span));
    }

    const int32_t b = BITRATES[LAYER_I - header.layer][header.id][header.bitrateIndex];
    const int32_t r = SAMPLE_RATES[header.id][header.sampleRateIndex];
    if (header.layer == LAYER_I)
        return (b * 240 / r) * 4;
    if (header.layer == LAYER_III && header.id == 0 && versionKind != VERSION_MPEG25)
        return b * 1440 / r;
    return b * 2880 / r;
}

int32_t HeaderBitrateKbps(const FrameHeader& header)
{
    if (header.layer < LAYER_III || header.layer > LAYER_I)
        return 0;
    return BITRATES[LAYER_I - header.layer][header.id & 1][header.bitrateIndex & 0xF];
}

int32_t HeaderSampleRateHz(const FrameHeader& header)
{
    const int32_t units = SAMPLE_RATES[header.id & 1][header.sampleRateIndex & 0x3];
    if (units < 0)
        return 0;
    const bool mpeg25 = header.versionKind == VERSION_MPEG25 && header.id == 0;
    return mpeg25 ? units * 50 / 2 : units * 50;
}

int32_t FindFreeFormatLength(const uint8_t* data, int32_t span)
{
    const int32_t slot = PaddingSlot(data);
    const int32_t firstPadding = PaddingBit(data);
    const int32_t limit = span - 3;

    int32_t start = FREE_FORMAT_MIN_GAP;
    for (;;) {
        const int32_t match = FindHeaderMatch(start, limit, data);
        const int32_t trialLength = match - firstPadding * slot;
        if (trialLength <= 0)
            return 0;
        if (CountMatchingFrames(data, limit, trialLength, slot) > 0)
            return trialLength;
        // Resumption looks at the next start, not at the failed match.
        start = match + 1;
        if (start >= FREE_FORMAT_RESUME_LIMIT)
            return 0;
    }
}

int32_t FindHeaderMatch(int32_t start, int32_t limit, const uint8_t* data)
{
    for (int32_t p = start; p < limit; ++p) {
        if (HeaderPrefixEquals(data + p, data))
            return p;
    }
    return 0;
}

int32_t CountMatchingFrames(const uint8_t* data, int32_t limit, int32_t trialLength, int32_t slot)
{
    int32_t count = 0;
    int32_t p = trialLength + PaddingBit(data) * slot;
    while (p <= limit) {
        if (!HeaderPrefixEquals(data + p, data))
            return -count;
        ++count;
        p += trialLength + PaddingBit(data + p) * slot;
    }
    return count;
}

int32_t HeaderPrefixEquals(const uint8_t* a, const uint8_t* b)
{
    if (a[0] != b[0])
        return 0;
    return a[1] == b[1] ? 1 : 0;
}
