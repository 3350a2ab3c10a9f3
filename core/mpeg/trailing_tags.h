// The tags that may close an MP3 file after its audio: ID3v1, APEv2,
// Lyrics3v2 and an ID3v2 tag with a footer, found from the file's end.
#pragma once

#include <cstdint>

#include "files/id3v1_block.h"

namespace corvane {

enum class TrailingTagKind { None, Id3v1, Apev2, Lyrics3v2, Id3v2 };

struct TrailingTag {
    TrailingTagKind kind = TrailingTagKind::None;
    int64_t size = 0;  // bytes, headers and footers included
};

// Bytes of the end of a file a check needs: the ID3v1 block is the longest.
constexpr int32_t TRAILING_TAG_PROBE_SIZE = ID3V1_SIZE;

// The tag that ends at `end`, judged from `tail`, the `count` bytes just
// before `end` (count <= TRAILING_TAG_PROBE_SIZE, fewer near the file's
// start). A tag that would reach before the file's start is no tag.
TrailingTag FindTrailingTag(const uint8_t* tail, int32_t count, int64_t end);

// "ID3v1", "APEv2", ... for reports.
const char* DescribeTrailingTagKind(TrailingTagKind kind);

}  // namespace corvane
