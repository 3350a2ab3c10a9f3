#include "tests/support/tag_block.h"

#include <algorithm>

namespace tagblock {

namespace {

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

}  // namespace tagblock
