#include "tags/tag_text.h"

#include <cstring>

#include "tags/gbk_codec.h"

namespace {

constexpr char BLANKS[] = " \t\n\v\f\r";
// Bytes of text a tag slot holds.
constexpr size_t SLOT_TEXT_BYTES = 30;

// At most 30 bytes, stopping at a zero byte, into a slot that is zero already.
void CopyToSlot(char (&slot)[31], const std::string& text)
{
    for (size_t i = 0; i < SLOT_TEXT_BYTES && i < text.size() && text[i] != '\0'; ++i)
        slot[i] = text[i];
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
