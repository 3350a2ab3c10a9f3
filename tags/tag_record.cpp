#include "tags/tag_record.h"

#include <cstdio>
#include <cstring>

#include "files/owned_stream.h"
#include "files/source_file.h"
#include "files/file_seek.h"

namespace corvane {

namespace {

// The block's field offsets and widths.
constexpr int32_t TITLE_AT = 3;
constexpr int32_t ARTIST_AT = 33;
constexpr int32_t ALBUM_AT = 63;
constexpr int32_t YEAR_AT = 93;
constexpr int32_t COMMENT_AT = 97;
constexpr int32_t GENRE_AT = 127;
constexpr int32_t TEXT_WIDTH = 30;
constexpr int32_t YEAR_WIDTH = 4;
constexpr char IDENTIFIER[3] = {'T', 'A', 'G'};

// Copies at most `count` bytes, stopping at the first zero byte; the slot is
// zero already, so what is left over stays zero.
void CopyField(char* slot, const uint8_t* field, int32_t count)
{
    for (int32_t i = 0; i < count && field[i] != 0; ++i)
        slot[i] = static_cast<char>(field[i]);
}

}  // namespace

TagRecord::TagRecord(const uint8_t* block)
{
    // Every byte zero, whatever the block: an empty record renders a zero tag.
    std::memset(static_cast<void*>(this), 0, sizeof *this);
    if (!block || std::memcmp(block, IDENTIFIER, sizeof IDENTIFIER) != 0)
        return;
    present = 1;
    CopyField(title, block + TITLE_AT, TEXT_WIDTH);
    CopyField(artist, block + ARTIST_AT, TEXT_WIDTH);
    CopyField(album, block + ALBUM_AT, TEXT_WIDTH);
    CopyField(year, block + YEAR_AT, YEAR_WIDTH);
    CopyField(comment, block + COMMENT_AT, TEXT_WIDTH);
    genre = block[GENRE_AT];
}

bool TagRecord::Render(uint8_t* out, int32_t size) const
{
    if (size < ID3V1_SIZE)
        return false;
    // Whole slots go out as they stand, terminators and what follows them.
    std::memcpy(out, IDENTIFIER, sizeof IDENTIFIER);
    std::memcpy(out + TITLE_AT, title, TEXT_WIDTH);
    std::memcpy(out + ARTIST_AT, artist, TEXT_WIDTH);
    std::memcpy(out + ALBUM_AT, album, TEXT_WIDTH);
    std::memcpy(out + YEAR_AT, year, YEAR_WIDTH);
    std::memcpy(out + COMMENT_AT, comment, TEXT_WIDTH);
    out[GENRE_AT] = genre;
    return true;
}

Id3v1Block TagRecord::Block() const
{
    Id3v1Block block{};
    Render(block.data(), ID3V1_SIZE);
    return block;
}

std::unique_ptr<TagRecord> ReadFileTag(std::string path)
{
    OwnedStream file;
    if (!OpenSourceFile(path, file, StreamBuffer::Stdio).ok())
        return nullptr;
    std::unique_ptr<TagRecord> record;
    Id3v1Block block{};
    // Positioning fails for a file shorter than the tag.
    if (SeekFile(file.get(), -ID3V1_SIZE, SEEK_END) == 0 &&
        std::fread(block.data(), 1, ID3V1_SIZE, file.get()) == static_cast<size_t>(ID3V1_SIZE)) {
        record = std::make_unique<TagRecord>(block.data());
        if (!record->present)
            record.reset();
    }
    return record;
}

}  // namespace corvane
