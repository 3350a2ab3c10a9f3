/*
 * Recognises one tag by the bytes just before a given end position. FindTrailingTag looks for the
 * marks of ID3v1, APEv2, Lyrics3v2 and an ID3v2 footer in that order, works out the whole tag's
 * size from the first that matches, and passes it through Checked. One call reports at most one
 * tag, so stacked tags need further calls with an earlier end.
 */
#include "core/mpeg/trailing_tags.h"

#include <cstring>

#include "core/mpeg/id3v2_skip.h"

namespace corvane {

namespace {

constexpr int32_t APE_FOOTER_SIZE = 32;
constexpr uint32_t APE_HAS_HEADER = 0x80000000u;
// "LYRICS200" after a six-digit size of everything from "LYRICSBEGIN" on.
constexpr int32_t LYRICS_END_SIZE = 9;
constexpr int32_t LYRICS_SIZE_DIGITS = 6;

// Compares without the terminator and without a length check, so callers first make sure that
// `count` covers the text.
bool Matches(const uint8_t* data, const char* text)
{
    return std::memcmp(data, text, std::strlen(text)) == 0;
}

uint32_t LittleEndian32(const uint8_t* p)
{
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// Turns a size that is zero or reaches before the file's start into kind None: 200 bytes ending at
// 150 is no tag.
TrailingTag Checked(TrailingTagKind kind, int64_t size, int64_t end)
{
    if (size <= 0 || size > end)
        return {};
    return {kind, size};
}

}  // namespace

TrailingTag FindTrailingTag(const uint8_t* tail, int32_t count, int64_t end)
{
    const uint8_t* stop = tail + count;
    if (count >= ID3V1_SIZE && Matches(stop - ID3V1_SIZE, "TAG"))
        return Checked(TrailingTagKind::Id3v1, ID3V1_SIZE, end);
    if (count >= APE_FOOTER_SIZE && Matches(stop - APE_FOOTER_SIZE, "APETAGEX")) {
        const uint8_t* footer = stop - APE_FOOTER_SIZE;
        // The size counts the items and the footer; the flags say whether a
        // 32-byte header comes first.
        int64_t size = LittleEndian32(footer + 12);
        // A stated size of 200 becomes 232 with the header; 64 bits keep the sum from wrapping.
        if (LittleEndian32(footer + 20) & APE_HAS_HEADER)
            size += APE_FOOTER_SIZE;
        return Checked(TrailingTagKind::Apev2, size, end);
    }
    if (count >= LYRICS_END_SIZE + LYRICS_SIZE_DIGITS &&
        Matches(stop - LYRICS_END_SIZE, "LYRICS200")) {
        const uint8_t* digits = stop - LYRICS_END_SIZE - LYRICS_SIZE_DIGITS;
        int64_t size = 0;
        for (int32_t i = 0; i < LYRICS_SIZE_DIGITS; ++i) {
            if (digits[i] < '0' || digits[i] > '9')
                return {};
            size = size * 10 + (digits[i] - '0');
        }
        // The digits leave out themselves and the end mark, so "000123" gives 123 + 9 + 6 = 138
        // bytes.
        return Checked(TrailingTagKind::Lyrics3v2, size + LYRICS_END_SIZE + LYRICS_SIZE_DIGITS,
                       end);
    }
    if (count >= ID3V2_HEADER_SIZE) {
        const int64_t size = Id3v2SizeFromFooter(stop - ID3V2_HEADER_SIZE, ID3V2_HEADER_SIZE);
        if (size > 0)
            return Checked(TrailingTagKind::Id3v2, size, end);
    }
    return {};
}

const char* DescribeTrailingTagKind(TrailingTagKind kind)
{
    switch (kind) {
    case TrailingTagKind::None:
        return "none";
    case TrailingTagKind::Id3v1:
        return "ID3v1";
    case TrailingTagKind::Apev2:
        return "APEv2";
    case TrailingTagKind::Lyrics3v2:
        return "Lyrics3v2";
    case TrailingTagKind::Id3v2:
        return "ID3v2";
    }
    return "unknown";
}

}  // namespace corvane
