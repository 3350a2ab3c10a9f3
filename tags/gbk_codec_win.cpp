// The GBK codec on Windows: code page 936 through the system's own tables,
// one character at a time, so that each unit that cannot be converted gets
// its replacement exactly where glibc's iconv (the POSIX build) puts it.
#include "tags/gbk_codec.h"

#include <windows.h>

#include <cstdint>

namespace corvane {

namespace {

constexpr UINT GBK_CODE_PAGE = 936;
constexpr const char* REPLACEMENT_CHARACTER = "\xEF\xBF\xBD";

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Bytes an undecodable UTF-8 unit spans: its lead byte and the continuation
// bytes after it, four at most.
size_t Utf8UnitLength(const std::string& text, size_t at)
{
    size_t length = 1;
    while (at + length < text.size() && length < 4 &&
           IsContinuation(static_cast<unsigned char>(text[at + length])))
        ++length;
    return length;
}

// Decodes the UTF-8 character at `at` into `codePoint` and returns its length,
// or 0 when it is not a valid, shortest-form, non-surrogate character.
size_t DecodeUtf8(const std::string& text, size_t at, uint32_t& codePoint)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    size_t length;
    uint32_t minimum;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, minimum = 0x80, codePoint = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, minimum = 0x800, codePoint = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, minimum = 0x10000, codePoint = lead & 0x07;
    } else {
        return 0;
    }
    if (at + length > text.size())
        return 0;
    for (size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[at + i]);
        if (!IsContinuation(byte))
            return 0;
        codePoint = (codePoint << 6) | (byte & 0x3F);
    }
    if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return length;
}

void AppendUtf8(std::string& out, uint32_t codePoint)
{
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

// Code page 936 also maps the user-defined areas to the private use area,
// and single bytes 0x80 and 0xFF to characters of their own as best fits;
// glibc's GBK holds none of these, so neither does this codec.
bool IsPrivateUse(uint32_t codePoint) { return codePoint >= 0xE000 && codePoint <= 0xF8FF; }

// The GBK bytes of one character, or "" when code page 936 has none for it.
std::string EncodeCharacter(uint32_t codePoint)
{
    if (codePoint > 0xFFFF || IsPrivateUse(codePoint))
        return std::string();
    const wchar_t wide = static_cast<wchar_t>(codePoint);
    char bytes[4];
    BOOL usedDefault = FALSE;
    const int length = WideCharToMultiByte(GBK_CODE_PAGE, WC_NO_BEST_FIT_CHARS, &wide, 1, bytes,
                                           sizeof bytes, nullptr, &usedDefault);
    if (length <= 0 || usedDefault)
        return std::string();
    const std::string encoded(bytes, static_cast<size_t>(length));
    // Best-fit single bytes for characters outside GBK.
    if (length == 1 && static_cast<unsigned char>(bytes[0]) >= 0x80 && codePoint != 0x20AC)
        return std::string();
    return encoded;
}

// The character that `length` GBK bytes at `bytes` stand for; false when
// they are no character of GBK.
bool DecodeCharacter(const char* bytes, int length, uint32_t& codePoint)
{
    wchar_t wide[2];
    const int count =
        MultiByteToWideChar(GBK_CODE_PAGE, MB_ERR_INVALID_CHARS, bytes, length, wide, 2);
    if (count != 1 || IsPrivateUse(static_cast<uint32_t>(wide[0])))
        return false;
    codePoint = static_cast<uint32_t>(wide[0]);
    return true;
}

bool IsLeadByte(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }

}  // namespace

std::string Utf8ToGbk(const std::string& utf8)
{
    std::string gbk;
    size_t at = 0;
    while (at < utf8.size()) {
        uint32_t codePoint = 0;
        const size_t length = DecodeUtf8(utf8, at, codePoint);
        if (length == 0) {
            gbk += '?';
            at += Utf8UnitLength(utf8, at);
            continue;
        }
        const std::string encoded = codePoint < 0x80 ? std::string(1, static_cast<char>(codePoint))
                                                     : EncodeCharacter(codePoint);
        gbk += encoded.empty() ? std::string("?") : encoded;
        at += length;
    }
    return gbk;
}

std::string GbkToUtf8(const std::string& gbk)
{
    std::string utf8;
    size_t at = 0;
    while (at < gbk.size()) {
        const auto byte = static_cast<unsigned char>(gbk[at]);
        uint32_t codePoint = 0;
        if (byte < 0x80) {
            utf8 += static_cast<char>(byte);
            ++at;
        } else if (byte == 0x80) {
            // The one single byte above ASCII: the euro sign.
            AppendUtf8(utf8, 0x20AC);
            ++at;
        } else if (IsLeadByte(byte) && at + 1 < gbk.size() &&
                   DecodeCharacter(gbk.data() + at, 2, codePoint)) {
            AppendUtf8(utf8, codePoint);
            at += 2;
        } else {
            // Not GBK, or a lead byte without its second byte: replaced, and
            // decoding goes on at the next byte.
            utf8 += REPLACEMENT_CHARACTER;
            ++at;
        }
    }
    return utf8;
}

}  // namespace corvane
