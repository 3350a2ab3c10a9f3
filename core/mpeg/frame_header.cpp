/*
 * Turns header fields into bitrates and sample rates, and finds the length of free-format frames,
 * whose header does not state it. That search takes the distance to the next similar header as a
 * trial length, then accepts it only if stepping by it lands on such a header every time to the
 * end of the span.
 */
#include "core/mpeg/frame_header_internal.h"

#include "core/mpeg/frame_probe.h"
#include "core/mpeg/mpeg_tables.h"

namespace corvane {

namespace {

// Padding slot of the frame that `data` begins: 4 bytes in Layer I, else 1.
int32_t PaddingSlot(const uint8_t* data) { return (data[1] & 0x06) == 0x06 ? 4 : 1; }

int32_t PaddingBit(const uint8_t* frameStart) { return (frameStart[2] >> 1) & 0x1; }

}  // namespace

int32_t DecodeFrameHeader(const uint8_t* data, uint32_t available, FrameHeader& header)
{
    const HeaderProbe probe = ProbeHeader(data, available);
    // Bytes that are no header at all leave every other field as it was.
    if (probe.fields.versionKind == 0)
        header.versionKind = 0;
    else
        header = probe.fields;
    return probe.decoderResult;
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
    // The table counts in units of 50 Hz, and MPEG-2.5 runs at half the listed rate.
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
        // Leaves the unpadded length: a padded first frame with a match at 418 and a slot of 1
        // gives 417. With no match, `match` is 0 and the search ends.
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
        // One mismatch turns the count negative or zero, so the caller's test for a positive count
        // rejects the length.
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
    // The third byte is left out because its padding bit may change between frames.
    return a[1] == b[1] ? 1 : 0;
}

}  // namespace corvane
