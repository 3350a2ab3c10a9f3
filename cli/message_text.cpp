/*
 * Keeps a message on one line by walking the text byte by byte and spelling out control
 * characters, so UTF-8 names come through unchanged.
 */
#include "cli/message_text.h"

#include <cstdio>

namespace corvane {

std::string OneLineText(const std::string& text)
{
    std::string line;
    line.reserve(text.size());
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up are negative and would all count as control
        // characters.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7F) {
            line += c;
            continue;
        }
        switch (c) {
        case '\n':
            line += "\\n";
            break;
        case '\r':
            line += "\\r";
            break;
        case '\t':
            line += "\\t";
            break;
        case '\x1B':
            line += "\\e";
            break;
        default:
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02X", byte);
            line += escape;
        }
    }
    return line;
}

}  // namespace corvane
