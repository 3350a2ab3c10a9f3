#include "tags/gbk_codec.h"

#include <iconv.h>

#include <cerrno>

namespace corvane {

namespace {

// glibc's GBK is code page 936 (CP936 is an alias of it), 0x80 = euro sign included.
constexpr const char* GBK_NAME = "GBK";
constexpr const char* UTF8_NAME = "UTF-8";
constexpr const char* REPLACEMENT_CHARACTER = "\xEF\xBF\xBD";

// Bytes that one undecodable input unit spans, from its first byte on.
using SkipRule = size_t (*)(const char* at, size_t left);

size_t SkipOneByte(const char*, size_t) { return 1; }

// A UTF-8 character: its lead byte and the continuation bytes after it.
size_t SkipUtf8Character(const char* at, size_t left)
{
    size_t length = 1;
    while (length < left && length < 4 && (static_cast<unsigned char>(at[length]) & 0xC0) == 0x80)
        ++length;
    return length;
}

bool IsAscii(char c) { return (static_cast<unsigned char>(c) & 0x80) == 0; }

// Converts all of `input`, putting `replacement` for every unit that cannot be
// converted and going on after it. Without the converter only ASCII survives.
std::string Convert(const std::string& input, const char* to, const char* from,
                    const char* replacement, SkipRule skip)
{
    std::string output;
    iconv_t converter = iconv_open(to, from);
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        for (char c : input)
            output += IsAscii(c) ? std::string(1, c) : std::string(replacement);
        return output;
    }

    char* in = const_cast<char*>(input.data());
    size_t inLeft = input.size();
    char chunk[256];
    while (inLeft > 0) {
        char* out = chunk;
        size_t outLeft = sizeof chunk;
        const size_t result = iconv(converter, &in, &inLeft, &out, &outLeft);
        output.append(chunk, sizeof chunk - outLeft);
        if (result != static_cast<size_t>(-1))
            continue;
        if (errno == E2BIG)
            continue;
        // EILSEQ (cannot be converted) or EINVAL (cut off at the end).
        const size_t skipped = skip(in, inLeft);
        in += skipped;
        inLeft -= skipped;
        output += replacement;
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(converter);
    return output;
}

}  // namespace

std::string Utf8ToGbk(const std::string& utf8)
{
    return Convert(utf8, GBK_NAME, UTF8_NAME, "?", SkipUtf8Character);
}

std::string GbkToUtf8(const std::string& gbk)
{
    return Convert(gbk, UTF8_NAME, GBK_NAME, REPLACEMENT_CHARACTER, SkipOneByte);
}

}  // namespace corvane
