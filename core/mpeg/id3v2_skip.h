// The size of an ID3v2 tag from its 10-byte header or footer, so that a walk
// can step over it. The tag's content is not read here.
#pragma once

#include <cstdint>

namespace corvane {

// Bytes of the ID3v2 header or footer.
constexpr int32_t ID3V2_HEADER_SIZE = 10;

// Total bytes of the tag whose header ("ID3") starts at `data`, footer
// included when its flag is set; 0 when `data` holds no valid header.
int64_t Id3v2SizeFromHeader(const uint8_t* data, int64_t available);

// Total bytes of the tag whose footer ("3DI") starts at `data`, header and
// footer included (the tag ends 10 bytes after `data`); 0 when none.
int64_t Id3v2SizeFromFooter(const uint8_t* data, int64_t available);

}  // namespace corvane
