// Tag texts as the window and the command-line cutter hand them over: bytes in
// the GBK code page (936), trimmed for display and cut to their slot for a tag.
#pragma once

#include <string>

#include "tags/tag_record.h"

// A tag slot (GBK bytes up to the first zero) as shown to a user: trimmed of
// blanks, then decoded to UTF-8.
std::string TagTextForDisplay(const char* slot);

// The record for a new cut: every byte zero, each text cut to the whole GBK
// characters that fit its 30 bytes (never half a double-byte character),
// year empty, genre 0.
TagRecord MakeCutTag(const std::string& title, const std::string& artist, const std::string& album,
                     const std::string& comment);
