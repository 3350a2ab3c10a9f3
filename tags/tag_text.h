// Tag texts as the window and the command-line cutter hand them over: bytes in
// the GBK code page (936), trimmed for display and cut to their slot for a tag.
#pragma once

#include <string>

#include "files/id3v1_block.h"
#include "tags/tag_record.h"

namespace corvane {

// A tag slot (GBK bytes up to the first zero) as shown to a user: trimmed of
// blanks, then decoded to UTF-8.
std::string TagTextForDisplay(const char* slot);

// The record for a new cut: every byte zero, each text cut to the whole GBK
// characters that fit its 30 bytes (never half a double-byte character),
// year empty, genre 0.
TagRecord MakeCutTag(const std::string& title, const std::string& artist, const std::string& album,
                     const std::string& comment);

// The highest track number an ID3v1.1 tag holds.
constexpr int32_t ID3V1_MAX_TRACK = 255;

// Makes `block` an ID3v1.1 tag of track `track` (1 to ID3V1_MAX_TRACK): the
// comment cut to the whole GBK characters that fit 28 bytes, then a zero
// byte and the track number. Any other `track` leaves the block as it is.
void PutId3v1Track(Id3v1Block& block, int32_t track);

}  // namespace corvane
