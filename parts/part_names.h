// The file names of a source's parts: a template with fields, and names made
// safe on every system from whatever text a tag or cue sheet holds.
#pragma once

#include <cstdint>
#include <string>

namespace corvane {

// The template's fields: {n} the part's number, zero-padded to the width of
// the count (two digits at least); {title}, {artist}, {album}; {source} the
// source's name without folder or extension.
constexpr char DEFAULT_PART_TEMPLATE[] = "{source}-{n}";

struct PartNameFields {
    int32_t number = 0;
    int32_t count = 0;
    std::string title;
    std::string artist;
    std::string album;
    std::string source;
};

// The file name for one part: the template with its fields filled in (each
// field's text made safe), ".mp3" added when the name does not end so. An
// unknown field is left as written.
std::string PartFileName(const std::string& nameTemplate, const PartNameFields& fields);

// `text` as one file name on Linux and Windows alike: path separators,
// characters Windows forbids (: * ? " < > |) and control characters become
// '_', trailing dots and blanks go, a name Windows reserves (CON, NUL, COM1,
// LPT9, ... with any extension) gets '_' after it; nothing at all becomes "_".
std::string SafeFileName(const std::string& text);

}  // namespace corvane
