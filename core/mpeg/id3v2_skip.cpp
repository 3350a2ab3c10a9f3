#include "core/mpeg/id3v2_skip.h"

namespace corvane {

namespace {

constexpr uint8_t FOOTER_FLAG = 0x10;

// The 28-bit size after the identifier, version and flags: four bytes of
// seven bits each. 0 for a header whose fields break the rules.
int64_t SizeAfter(const uint8_t* data, int64_t available, const char* identifier)
{
    if (available < ID3V2_HEADER_SIZE)
        return -1;
    for (int i = 0; i < 3; ++i) {
        if (data[i] != static_cast<uint8_t>(identifier[i]))
            return -1;
    }
    // Major version 2 to 4 (a later one still has the same frame), revision never 0xFF.
    if (data[3] == 0xFF || data[4] == 0xFF)
        return -1;
    int64_t size = 0;
    for (int i = 6; i < 10; ++i) {
        if (data[i] & 0x80)
            return -1;
        size = (size << 7) | data[i];
    }
    return size;
}

}  // namespace

int64_t Id3v2SizeFromHeader(const uint8_t* data, int64_t available)
{
    const int64_t size = SizeAfter(data, available, "ID3");
    if (size < 0)
        return 0;
    const bool footer = (data[5] & FOOTER_FLAG) != 0;
    return ID3V2_HEADER_SIZE + size + (footer ? ID3V2_HEADER_SIZE : 0);
}

int64_t Id3v2SizeFromFooter(const uint8_t* data, int64_t available)
{
    const int64_t size = SizeAfter(data, available, "3DI");
    if (size < 0)
        return 0;
    return 2 * ID3V2_HEADER_SIZE + size;
}

}  // namespace corvane
