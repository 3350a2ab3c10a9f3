// Prints what the GBK codec makes of every GBK byte pair, every single byte
// above ASCII, every UTF-8 character of the Basic Multilingual Plane and a
// set of broken UTF-8 and GBK texts, one line each. Built for Linux (iconv)
// and for Windows (code page 936) and run on both, the two tables must be
// equal: a tag written on one system reads the same on the other.
#include "tags/gbk_codec.h"

#include <cstdint>
#include <cstdio>
#include <string>

using namespace corvane;

namespace {

std::string Hex(const std::string& bytes)
{
    std::string text;
    char pair[4];
    for (unsigned char byte : bytes) {
        std::snprintf(pair, sizeof pair, "%02X", byte);
        text += pair;
    }
    return text.empty() ? "-" : text;
}

std::string Utf8(uint32_t codePoint)
{
    std::string out;
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    return out;
}

void Line(const char* kind, const std::string& input, const std::string& output)
{
    std::printf("%s %s %s\n", kind, Hex(input).c_str(), Hex(output).c_str());
}

}  // namespace

int main()
{
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        const std::string single(1, static_cast<char>(byte));
        Line("decode", single, GbkToUtf8(single));
    }
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x30; trail <= 0xFF; ++trail) {
            const std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
            Line("decode", pair, GbkToUtf8(pair));
        }
    }
    for (uint32_t codePoint = 0x80; codePoint <= 0xFFFF; ++codePoint) {
        if (codePoint >= 0xD800 && codePoint <= 0xDFFF)
            continue;
        Line("encode", Utf8(codePoint), Utf8ToGbk(Utf8(codePoint)));
    }
    // Outside the BMP, and texts broken in the ways a command line or a
    // 30-byte field breaks them.
    const std::string broken[] = {
        Utf8(0x1F600),
        Utf8(0x10FFFF),
        "\xF4\x90\x80\x80",
        "\xC0\x80",
        "\xED\xA0\x80",
        "\xE4\xB8",
        "\xE4\xB8"
        "A",
        "\x80\x80\x80\x80\x80",
        "\xF8\x88\x80\x80",
        "A\xFF"
        "B",
        "\xC3\xA9\x80",
        "\xE9\x93\x83\xE5\xA3",
    };
    for (const std::string& text : broken)
        Line("encode", text, Utf8ToGbk(text));
    const std::string brokenGbk[] = {"\xC1", "\xC1\xE5\xC9", "A\xFF", "\x81\x7F",
                                     "\xA1\x20\xA1\xA1"};
    for (const std::string& text : brokenGbk)
        Line("decode", text, GbkToUtf8(text));
    return std::fflush(stdout) == 0 ? 0 : 1;
}
