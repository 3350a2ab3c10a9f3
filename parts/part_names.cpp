/*
 * Fills a name template in one pass from left to right. Each field's value goes through
 * SafeFileName before it is joined on, while the template's own characters are copied as written.
 * A value is not scanned again, so a title that contains "{n}" keeps it as plain text.
 */
#include "parts/part_names.h"

#include <cctype>

namespace corvane {

namespace {

constexpr const char* RESERVED_NAMES[] = {"CON", "PRN", "AUX", "NUL"};
constexpr const char* NUMBERED_RESERVED[] = {"COM", "LPT"};
constexpr char MP3_EXTENSION[] = ".mp3";

std::string Upper(std::string text)
{
    // The cast matters where char is signed: toupper is undefined for the negative values that
    // UTF-8 bytes would give.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Whether the name before its first dot is one Windows keeps for devices.
bool ReservedOnWindows(const std::string& name)
{
    const std::string stem = Upper(name.substr(0, name.find('.')));
    for (const char* reserved : RESERVED_NAMES) {
        if (stem == reserved)
            return true;
    }
    for (const char* prefix : NUMBERED_RESERVED) {
        // The exact length keeps "COM10" out, and the digit range "COM0".
        if (stem.size() == 4 && stem.compare(0, 3, prefix) == 0 && stem[3] >= '1' && stem[3] <= '9')
            return true;
    }
    return false;
}

std::string Padded(int32_t number, int32_t count)
{
    // Number 7 of 120 becomes "007", and of 9 "07".
    const size_t width = std::to_string(count).size() < 2 ? 2 : std::to_string(count).size();
    std::string text = std::to_string(number);
    return std::string(text.size() < width ? width - text.size() : 0, '0') + text;
}

bool EndsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() &&
           Upper(text.substr(text.size() - tail.size())) == Upper(tail);
}

}  // namespace

std::string SafeFileName(const std::string& text)
{
    std::string name;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes of a multi-byte UTF-8 character are all 0x80 or above, so none matches here and
        // such characters stay whole.
        const bool forbidden =
            byte < 0x20 || byte == 0x7F || std::string("/\\:*?\"<>|").find(c) != std::string::npos;
        name += forbidden ? '_' : c;
    }
    // Trimming comes before the two tests below: "..." ends up empty and becomes "_", and "CON "
    // is recognised as reserved.
    while (!name.empty() && (name.back() == '.' || name.back() == ' '))
        name.pop_back();
    if (name.empty())
        return "_";
    // The '_' has to go before the first dot, giving "con_.txt"; at the very end the stem would
    // still be reserved.
    if (ReservedOnWindows(name))
        name.insert(name.find('.') == std::string::npos ? name.size() : name.find('.'), "_");
    return name;
}

std::string PartFileName(const std::string& nameTemplate, const PartNameFields& fields)
{
    std::string name;
    for (size_t i = 0; i < nameTemplate.size();) {
        // An ordinary character and a '{' that is never closed both give npos here and are copied
        // singly.
        const size_t close = nameTemplate[i] == '{' ? nameTemplate.find('}', i) : std::string::npos;
        if (close == std::string::npos) {
            name += nameTemplate[i++];
            continue;
        }
        const std::string field = nameTemplate.substr(i + 1, close - i - 1);
        std::string value;
        bool known = true;
        if (field == "n")
            value = Padded(fields.number, fields.count);
        else if (field == "title")
            value = fields.title;
        else if (field == "artist")
            value = fields.artist;
        else if (field == "album")
            value = fields.album;
        else if (field == "source")
            value = fields.source;
        else
            known = false;
        // A known field with an empty value still yields "_", so "{n} {title}" without a title
        // gives "01 _.mp3".
        name += known ? SafeFileName(value) : nameTemplate.substr(i, close - i + 1);
        i = close + 1;
    }
    if (!EndsWith(name, MP3_EXTENSION))
        name += MP3_EXTENSION;
    return name;
}

}  // namespace corvane
