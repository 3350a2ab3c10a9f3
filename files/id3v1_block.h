// The ID3v1 block as bytes: the fixed-size block that closes an MP3 file.
// The cutting engines append it and look for it, the tag layer fills and
// reads it; its size is a fact about the file's last bytes, so it lives
// here, under both.
#pragma once

#include <array>
#include <cstdint>

namespace corvane {

// Bytes of an ID3v1 block.
constexpr int32_t ID3V1_SIZE = 128;

using Id3v1Block = std::array<uint8_t, ID3V1_SIZE>;

}  // namespace corvane
