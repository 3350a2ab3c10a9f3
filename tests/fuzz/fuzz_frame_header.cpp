// The header decoder, the free-format search and the sync search on arbitrary
// bytes: never a read past the count (ASan sees it: libFuzzer's buffer is
// exactly the input's size), and the typed probe agrees with the decoder.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/mpeg/frame_header.h"
#include "core/mpeg/frame_probe.h"
#include "core/fixed_rate/segment_cutter.h"
#include "core/fixed_rate/segment_cutter_internal.h"
#include "tests/fuzz/fuzz_support.h"

using namespace corvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto available = static_cast<uint32_t>(size);
    FrameHeader header{};
    const int32_t length = DecodeFrameHeader(data, available, header);
    const HeaderProbe probe = ProbeHeader(data, available);
    FUZZ_CHECK(probe.decoderResult == length, "probe and decoder give one answer");
    if (probe.ok()) {
        FUZZ_CHECK(length > 0 && probe.frameLength == length, "a valid header has a length");
        FUZZ_CHECK(probe.sampleRateHz >= 8000 && probe.sampleRateHz <= 48000, "a real sample rate");
        FUZZ_CHECK(probe.samplesPerFrame == 384 || probe.samplesPerFrame == 576 ||
                       probe.samplesPerFrame == 1152,
                   "samples per frame from the table");
        FUZZ_CHECK(probe.paddingBytes == 0 || probe.paddingBytes == 1 || probe.paddingBytes == 4,
                   "a padding slot of 0, 1 or 4 bytes");
    } else {
        FUZZ_CHECK(probe.frameLength == 0, "no length without a valid header");
    }
    if (probe.status != HeaderStatus::TooShort && probe.status != HeaderStatus::NoSync)
        FUZZ_CHECK(header.versionKind != 0, "a header with a sync has its fields");

    // The search over a span no larger than the input.
    if (size >= 4) {
        const auto span = static_cast<int32_t>(size < 10000 ? size : 10000);
        const int32_t free = FindFreeFormatLength(data, span);
        FUZZ_CHECK(free >= 0 && free < span, "a free-format length inside the span");
    }

    const auto count = static_cast<int32_t>(size < 100000 ? size : 100000);
    const std::optional<int32_t> pair = FindSyncPair(data, count);
    FUZZ_CHECK(FindFrameSync(data, count) == pair.value_or(0), "the wrapper keeps its answer");
    if (pair) {
        FUZZ_CHECK(*pair >= 0 && *pair + 1 < count, "a pair inside the count");
        FUZZ_CHECK(data[*pair] == 0xFF && (data[*pair + 1] & 1) != 0, "a pair is 0xFF, odd byte");
    }
    return 0;
}
