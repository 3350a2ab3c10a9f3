// Tag records and texts: parse and render round trip, GBK and UTF-8
// conversions, trimming, and the cut tag's slots.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "tags/gbk_codec.h"
#include "tags/tag_record.h"
#include "tags/tag_text.h"
#include "tags/tag_text_internal.h"
#include "tests/fuzz/fuzz_support.h"

using namespace corvane;

namespace {

constexpr size_t TAG_BYTES = 128;
constexpr size_t SLOT_BYTES = 30;
// Offset and width of the five text fields of a 128-byte block.
constexpr std::pair<size_t, size_t> FIELDS[] = {{3, 30}, {33, 30}, {63, 30}, {93, 4}, {97, 30}};

// Slot text up to its terminator; never more than the slot holds.
std::string SlotText(const char (&slot)[31])
{
    const size_t length = strnlen(slot, sizeof slot);
    FUZZ_CHECK(length <= SLOT_BYTES, "a slot stays zero-terminated within 30 bytes");
    return std::string(slot, length);
}

// The blanks TrimTagText removes; a zero byte is none of them.
bool IsBlank(char c) { return std::string(" \t\n\v\f\r").find(c) != std::string::npos; }

void CheckRecordRoundTrip(const uint8_t* data, size_t size)
{
    if (size < TAG_BYTES)
        return;
    const TagRecord record(data);
    uint8_t rendered[TAG_BYTES];
    FUZZ_CHECK(record.Render(rendered, TAG_BYTES), "a record renders into 128 bytes");
    FUZZ_CHECK(!record.Render(rendered, TAG_BYTES - 1), "a short buffer is refused");
    if (record.present) {
        // Each field is read up to its first zero byte; the rest of it is zero.
        uint8_t expected[TAG_BYTES];
        std::memcpy(expected, data, TAG_BYTES);
        for (const auto& [at, width] : FIELDS) {
            const auto* zero = static_cast<uint8_t*>(std::memchr(expected + at, 0, width));
            if (zero)
                std::memset(expected + (zero - expected), 0, at + width - (zero - expected));
        }
        FUZZ_CHECK(std::memcmp(rendered, expected, TAG_BYTES) == 0,
                   "a tag block renders as it was read, up to each field's first zero");
        const TagRecord again(rendered);
        FUZZ_CHECK(std::memcmp(&again, &record, sizeof record) == 0,
                   "parse after render is stable");
    }
}

void CheckTexts(const std::string& text)
{
    const std::string utf8 = GbkToUtf8(text);
    FUZZ_CHECK(fuzz::IsValidUtf8(utf8), "GBK decodes to valid UTF-8");
    const std::string trimmed = TrimTagText(text);
    FUZZ_CHECK(text.find(trimmed) != std::string::npos, "trimming keeps a piece of the text");
    if (!trimmed.empty()) {
        FUZZ_CHECK(!IsBlank(trimmed.front()), "no leading blank");
        FUZZ_CHECK(!IsBlank(trimmed.back()), "no trailing blank");
    }
    if (!fuzz::IsValidUtf8(text))
        return;
    // Text the window or the command line would hand over: whole characters only.
    const std::string gbk = Utf8ToGbk(text);
    const TagRecord tag = MakeCutTag(gbk, gbk, gbk, gbk);
    const std::string slot = SlotText(tag.title);
    FUZZ_CHECK(gbk.compare(0, slot.size(), slot) == 0, "a slot is the start of the text");
    FUZZ_CHECK(GbkToUtf8(slot).find("\xEF\xBF\xBD") == std::string::npos,
               "a slot never ends in half a character");
    FUZZ_CHECK(SlotText(tag.comment) == slot, "every text slot is cut alike");
    FUZZ_CHECK(tag.genre == 0 && tag.year[0] == 0, "a cut tag has an empty year and genre 0");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CheckRecordRoundTrip(data, size);
    CheckTexts(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
