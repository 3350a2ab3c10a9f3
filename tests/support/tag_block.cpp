/*
 * Builds tag bytes by hand: a 128-byte block filled slot by slot at fixed offsets, and a tag of
 * variable length whose header carries the body's size in seven-bit pieces.
 */
#include "tests/support/tag_block.h"

#include <algorithm>

namespace tagblock {

namespace {

// Copies at most `width` bytes and leaves the rest of the slot alone, so the padding comes from
// Make's zero-filled block.
void Put(std::vector<uint8_t>& block, size_t at, size_t width, const std::string& text)
{
    std::copy_n(text.begin(), std::min(width, text.size()), block.begin() + static_cast<long>(at));
}

}  // namespace

std::vector<uint8_t> Make(const std::string& title, const std::string& artist,
                          const std::string& album, const std::string& year,
                          const std::string& comment, uint8_t genre, const std::string& identifier)
{
    std::vector<uint8_t> block(128, 0);
    Put(block, 0, 3, identifier);
    Put(block, 3, 30, title);
    Put(block, 33, 30, artist);
    Put(block, 63, 30, album);
    Put(block, 93, 4, year);
    Put(block, 97, 30, comment);
    block[127] = genre;
    return block;
}

std::vector<uint8_t> Id3v2(const std::vector<uint8_t>& body, uint8_t version, uint8_t flags)
{
    const uint32_t size = static_cast<uint32_t>(body.size());
    uint8_t header[10] = {'I', 'D', '3', version, 0, flags};
    // Seven bits to a byte, highest first: a body of 300 bytes gives 0, 0, 2, 44.
    for (int i = 0; i < 4; ++i)
        header[6 + i] = static_cast<uint8_t>((size >> (21 - 7 * i)) & 0x7F);
    const bool footer = (flags & 0x10) != 0;
    std::vector<uint8_t> tag(sizeof header + body.size() + (footer ? sizeof header : 0));
    std::copy(header, header + sizeof header, tag.begin());
    std::copy(body.begin(), body.end(), tag.begin() + sizeof header);
    // The footer repeats the header with its letters reversed; the size field still counts the
    // body alone.
    if (footer) {
        header[0] = '3';
        header[1] = 'D';
        header[2] = 'I';
        std::copy(header, header + sizeof header, tag.end() - sizeof header);
    }
    return tag;
}

}  // namespace tagblock
