// The frame-header decoder: lengths by version, layer, bitrate and sample
// rate, the fields it stores, and what it leaves alone when it gives up.
#include <gtest/gtest.h>

#include <vector>

#include "core/mpeg/frame_header.h"
#include "core/mpeg/frame_probe.h"
#include "tests/support/case_name.h"
#include "tests/core/synthetic_stream.h"

using namespace corvane;

namespace {

// Feeds short byte sequences and built streams to the header decoder and compares its raw return,
// the stored fields and the rates derived from them with figures worked by hand. The length table
// runs each input through both DecodeFrameHeader and ProbeHeader, so the probe's status has to
// agree with the decoder's bare number. Other tests prefill a header with impossible values to
// tell fields that were written from fields left alone. The free-format tests check how many of
// the offered bytes take part when the header states no bitrate.
struct DecodeCase {
    const char* name;
    std::vector<uint8_t> bytes;
    // The raw return alone does not show success: the reserved-version case expects a plausible
    // 417, and reserved sample rates expect negative numbers.
    int32_t expectedLength;
    // Follows the high nibble of byte 1: 0xF gives 1, 0xE gives 2, and short input or a failed
    // sync gives 0.
    int32_t expectedVersionKind;
    HeaderStatus expectedStatus;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DecodeCase; failures then show the case name instead of a dump of the struct.
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

class DecodeLength : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeLength, GivesTheFrameLengthWithoutPadding)
{
    const DecodeCase& c = GetParam();
    // Exactly as many bytes as the case holds, so a read past them shows under ASan.
    std::vector<uint8_t> bytes = c.bytes;
    FrameHeader header{};
    // No case expects 99, so the 0 of the NoSync and TooShort cases proves that the decoder wrote
    // it.
    header.versionKind = 99;
    // For NoBytes the size is 0 and data() may be null, so the decoder has to check the length
    // before it reads.
    EXPECT_EQ(DecodeFrameHeader(bytes.data(), static_cast<uint32_t>(bytes.size()), header),
              c.expectedLength);
    EXPECT_EQ(header.versionKind, c.expectedVersionKind);
    // The typed probe names what the bare number encodes.
    const HeaderProbe probe = ProbeHeader(bytes.data(), static_cast<uint32_t>(bytes.size()));
    EXPECT_EQ(probe.status, c.expectedStatus);
    EXPECT_EQ(probe.decoderResult, c.expectedLength);
    // Only an Ok status lets the raw number through: both the -369 of a reserved sample rate and
    // the 417 of a reserved version become 0 here.
    EXPECT_EQ(probe.frameLength, probe.ok() ? c.expectedLength : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Headers, DecodeLength,
    testing::Values(
        DecodeCase{"Mpeg1Layer3_128k_44100", {0xFF, 0xFB, 0x90, 0x64}, 417, 1, HeaderStatus::Ok},
        DecodeCase{"PaddingIsNeverAdded", {0xFF, 0xFB, 0x92, 0x64}, 417, 1, HeaderStatus::Ok},
        DecodeCase{"Mpeg2Layer3_64k_22050", {0xFF, 0xF3, 0x80, 0x00}, 208, 1, HeaderStatus::Ok},
        DecodeCase{"Mpeg25Layer3_32k_8000", {0xFF, 0xE3, 0x48, 0x00}, 288, 2, HeaderStatus::Ok},
        DecodeCase{
            "Mpeg25Layer3UsesTheDoubleFactor", {0xFF, 0xE3, 0x80, 0x00}, 417, 2, HeaderStatus::Ok},
        DecodeCase{"Mpeg1Layer1_384k_44100", {0xFF, 0xFF, 0xC0, 0x00}, 416, 1, HeaderStatus::Ok},
        DecodeCase{"Mpeg1Layer1_32k_32000", {0xFF, 0xFF, 0x18, 0x00}, 48, 1, HeaderStatus::Ok},
        DecodeCase{"Mpeg1Layer2_192k_48000", {0xFF, 0xFD, 0xA4, 0x00}, 576, 1, HeaderStatus::Ok},
        DecodeCase{"Mpeg2Layer2_64k_22050", {0xFF, 0xF5, 0x80, 0x00}, 417, 1, HeaderStatus::Ok},
        DecodeCase{
            "Mpeg25Layer2ComputedAsMpeg2", {0xFF, 0xE5, 0x80, 0x00}, 417, 2, HeaderStatus::Ok},
        DecodeCase{"Kind2WithId1ReadsTheId1Rows",
                   {0xFF, 0xEB, 0x90, 0x64},
                   417,
                   2,
                   HeaderStatus::ReservedVersion},
        DecodeCase{"ForbiddenBitrateIndex",
                   {0xFF, 0xFB, 0xF0, 0x00},
                   0,
                   1,
                   HeaderStatus::ForbiddenBitrate},
        DecodeCase{"ReservedSampleRateLayer3",
                   {0xFF, 0xFB, 0x9C, 0x00},
                   -369,
                   1,
                   HeaderStatus::ReservedSampleRate},
        DecodeCase{"ReservedSampleRateLayer1",
                   {0xFF, 0xFF, 0xCC, 0x00},
                   -368,
                   1,
                   HeaderStatus::ReservedSampleRate},
        DecodeCase{"ReservedLayer", {0xFF, 0xF9, 0x00, 0x00}, 0, 1, HeaderStatus::ReservedLayer},
        DecodeCase{"SyncNibbleD", {0xFF, 0xD3, 0x00, 0x00}, 0, 0, HeaderStatus::NoSync},
        DecodeCase{"FirstByteNotFF", {0xFE, 0xFB, 0x90, 0x64}, 0, 0, HeaderStatus::NoSync},
        DecodeCase{"ThreeBytesOnly", {0xFF, 0xFB, 0x90}, 0, 0, HeaderStatus::TooShort},
        DecodeCase{"NoBytes", {}, 0, 0, HeaderStatus::TooShort}),
    fixtures::CaseName());

TEST(DecodeFields, StoresEveryFieldRightAligned)
{
    // 1111 1011 | 1001 1011 | 0110 1101
    const uint8_t bytes[4] = {0xFF, 0xFB, 0x9B, 0x6D};
    FrameHeader h{};
    DecodeFrameHeader(bytes, 4, h);
    EXPECT_EQ(h.versionKind, 1);
    EXPECT_EQ(h.id, 1);
    // The raw two-bit code is stored, in which 01 stands for Layer III.
    EXPECT_EQ(h.layer, 1);
    EXPECT_EQ(h.protection, 1);
    // 0x9B splits into 1001, 10, 1 and 1, giving 9, 2, 1 and 1; 0x6D splits into 01, 10, 1, 1 and
    // 01, giving 1, 2, 1, 1 and 1.
    EXPECT_EQ(h.bitrateIndex, 9);
    EXPECT_EQ(h.sampleRateIndex, 2);
    EXPECT_EQ(h.padding, 1);
    EXPECT_EQ(h.privateBit, 1);
    EXPECT_EQ(h.mode, 1);
    EXPECT_EQ(h.modeExtension, 2);
    EXPECT_EQ(h.copyright, 1);
    EXPECT_EQ(h.original, 1);
    EXPECT_EQ(h.emphasis, 1);
}

// A return of 0 does not by itself mean stale fields: a reserved layer is turned down with the
// fields stored, unlike the early rejections in the next test.
TEST(DecodeFields, ReservedLayerStillStoresTheFields)
{
    const uint8_t bytes[4] = {0xFF, 0xF9, 0x00, 0x00};
    FrameHeader h{};
    // 7 does not fit in two bits, so reading back 0 shows that the layer was overwritten.
    h.layer = 7;
    EXPECT_EQ(DecodeFrameHeader(bytes, 4, h), 0);
    EXPECT_EQ(h.id, 1);
    EXPECT_EQ(h.layer, 0);
    EXPECT_EQ(h.protection, 1);
}

TEST(DecodeFields, EarlyRejectionLeavesAllButTheVersionKindUntouched)
{
    const std::vector<std::vector<uint8_t>> rejected = {
        {0xFF, 0xFB, 0x90},        // too short
        {0x00, 0xFB, 0x90, 0x64},  // no 0xFF
        {0xFF, 0xD3, 0x90, 0x64},  // wrong sync nibble
    };
    for (const auto& bytes : rejected) {
        FrameHeader h;
        h.versionKind = 5;
        // The widest of these fields has four bits and holds at most 15, so 77 cannot be mistaken
        // for a decoded value.
        h.id = h.layer = h.protection = h.bitrateIndex = h.sampleRateIndex = 77;
        h.padding = h.privateBit = h.mode = h.modeExtension = 77;
        h.copyright = h.original = h.emphasis = 77;
        EXPECT_EQ(DecodeFrameHeader(bytes.data(), static_cast<uint32_t>(bytes.size()), h), 0);
        EXPECT_EQ(h.versionKind, 0);
        for (int32_t field :
             {h.id, h.layer, h.protection, h.bitrateIndex, h.sampleRateIndex, h.padding,
              h.privateBit, h.mode, h.modeExtension, h.copyright, h.original, h.emphasis})
            EXPECT_EQ(field, 77);
    }
}

// Free format: the decoder hands at most 10000 bytes to the search.
TEST(DecodeFreeFormat, SearchSeesAtMostTenThousandBytes)
{
    // Frames of 400 over 20000 bytes, with the header at 10000 missing: only a
    // search that reads past 10000 bytes trips over the gap.
    std::vector<uint8_t> stream = synthetic::FreeFormatFrames(20000, synthetic::LAYER3, 400, {0});
    // Breaks the header at 25 * 400. An uncapped trial of 400 misses there, while one of 800 steps
    // from 9600 to 10400 and passes, hence the 800 at the end of this test.
    stream[10000] = 0x00;
    FrameHeader h{};
    EXPECT_EQ(DecodeFrameHeader(stream.data(), 20000, h), 400);
    // The broken byte is now the last one offered and the first one past the cap.
    EXPECT_EQ(DecodeFrameHeader(stream.data(), 10001, h), 400);
    EXPECT_EQ(h.bitrateIndex, 0);
    // The same bytes searched uncapped give another answer.
    EXPECT_EQ(FindFreeFormatLength(stream.data(), 20000), 800);
}

TEST(DecodeFreeFormat, SearchSeesOnlyTheAvailableBytes)
{
    // Three frames of 400 and nothing after: a search over 999 bytes never
    // reaches the missing header at 1200, one over 10000 bytes does.
    std::vector<uint8_t> stream = synthetic::Zeros(10000);
    for (int32_t at : {0, 400, 800})
        synthetic::PutHeader(stream, at, synthetic::LAYER3, 0x00);
    FrameHeader h{};
    EXPECT_EQ(DecodeFrameHeader(stream.data(), 999, h), 400);
    // A trial of 400 misses at 1200 and one of 800 misses at 1600, which leaves no length to
    // report.
    EXPECT_EQ(DecodeFrameHeader(stream.data(), 10000, h), 0);
}

}  // namespace

struct RateCase {
    const char* name;
    uint8_t bytes[4];
    // 0 where no bitrate can be told: free format, the forbidden index or a reserved layer.
    int32_t kbps;
    int32_t hz;
};

class HeaderRates : public ::testing::TestWithParam<RateCase> {};

TEST_P(HeaderRates, TellTheStatedBitrateAndTheTrueSampleRate)
{
    const RateCase& c = GetParam();
    FrameHeader header{};
    // The return is not needed, as the rates come from the stored fields. The reserved-layer case
    // relies on those being stored although the decoder returns 0.
    DecodeFrameHeader(c.bytes, 4, header);
    EXPECT_EQ(HeaderBitrateKbps(header), c.kbps);
    EXPECT_EQ(HeaderSampleRateHz(header), c.hz);
}

// One unusable field does not spoil the other rate: the forbidden bitrate still reports 44100 Hz
// and the reserved sample rate still reports 128 kbit/s. For MPEG 2.5, byte 0x48 holds rate index
// 2, which is 16000 Hz in MPEG-2 and half of that here.
INSTANTIATE_TEST_SUITE_P(
    Headers, HeaderRates,
    ::testing::Values(RateCase{"Mpeg1Layer3", {0xFF, 0xFB, 0x90, 0x64}, 128, 44100},
                      RateCase{"Mpeg1Layer2At48k", {0xFF, 0xFD, 0xA4, 0x00}, 192, 48000},
                      RateCase{"Mpeg1Layer1At32k", {0xFF, 0xFF, 0x18, 0x00}, 32, 32000},
                      RateCase{"Mpeg2Layer3", {0xFF, 0xF3, 0x80, 0x00}, 64, 22050},
                      RateCase{"Mpeg25HalvesTheRate", {0xFF, 0xE3, 0x48, 0x00}, 32, 8000},
                      RateCase{"FreeFormat", {0xFF, 0xFB, 0x00, 0x00}, 0, 44100},
                      RateCase{"ForbiddenIndex", {0xFF, 0xFB, 0xF0, 0x00}, 0, 44100},
                      RateCase{"ReservedLayer", {0xFF, 0xF9, 0x90, 0x00}, 0, 44100},
                      RateCase{"ReservedSampleRate", {0xFF, 0xFB, 0x9C, 0x00}, 128, 0}),
    fixtures::CaseName());
