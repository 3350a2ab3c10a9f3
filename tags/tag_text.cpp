#include "tags/tag_text_internal.h"

#include <cstring>

#include "tags/gbk_codec.h"

namespace corvane {

namespace {

constexpr char BLANKS[] = " \t\n\v\f\r";
// Bytes of text a tag slot holds.
constexpr size_t SLOT_TEXT_BYTES = 30;
// The comment's place in the block, and what ID3v1.1 leaves of it: its last
// two bytes become a zero and the track number.
constexpr size_t COMMENT_AT = 97;
constexpr size_t TRACK_COMMENT_BYTES = 28;
constexpr size_t TRACK_AT = COMMENT_AT + SLOT_TEXT_BYTES - 1;

// Bytes of the GBK character that starts with `lead`: a lead byte 0x81-0xFE
// takes a trail byte after it; everything else stands alone.
size_t GbkCharacterBytes(unsigned char lead) { return lead >= 0x81 && lead <= 0xFE ? 2 : 1; }

// The whole characters of `text` that fit 30 bytes, stopping at a zero byte,
// into a slot that is zero already: a double-byte character that would
// straddle the end stays out rather than leave half of itself behind.
void CopyToSlot(char (&slot)[31], const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && text[i] != '\0') {
        const size_t width = GbkCharacterBytes(static_cast<unsigned char>(text[i]));
        if (i + width > SLOT_TEXT_BYTES || i + width > text.size())
            break;
        for (size_t k = 0; k < width; ++k)
            slot[i + k] = text[i + k];
        i += width;
    }
}

}  // namespace

std::string TrimTagText(const std::string& text)
{
    const size_t first = text.find_first_not_of(BLANKS);
    if (first == std::string::npos)
        return std::string();
    const size_t last = text.find_last_not_of(BLANKS);
    return text.substr(first, last - first + 1);
}

std::string TagTextForDisplay(const char* slot) { return GbkToUtf8(TrimTagText(slot)); }

TagRecord MakeCutTag(const std::string& title, const std::string& artist, const std::string& album,
                     const std::string& comment)
{
    TagRecord record;
    CopyToSlot(record.title, title);
    CopyToSlot(record.artist, artist);
    CopyToSlot(record.album, album);
    CopyToSlot(record.comment, comment);
    return record;
}

void PutId3v1Track(Id3v1Block& block, int32_t track)
{
    if (track < 1 || track > ID3V1_MAX_TRACK)
        return;
    size_t kept = 0;
    while (kept < TRACK_COMMENT_BYTES && block[COMMENT_AT + kept] != 0) {
        const size_t width = GbkCharacterBytes(block[COMMENT_AT + kept]);
        if (kept + width > TRACK_COMMENT_BYTES)
            break;
        kept += width;
    }
    for (size_t i = COMMENT_AT + kept; i < TRACK_AT; ++i)
        block[i] = 0;
    block[TRACK_AT] = static_cast<uint8_t>(track);
}

}  // namespace corvane
