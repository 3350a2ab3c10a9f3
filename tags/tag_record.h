// The ID3v1 tag: its in-memory record, its 128-byte block, and reading it
// from the end of a file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "files/id3v1_block.h"

namespace corvane {

// Text slots are one byte wider than their field in the block, so every text
// stays zero-terminated within its slot.
struct TagRecord {
    uint8_t present;  // 1 when built from a block that begins with "TAG"
    char title[31];
    char artist[31];
    char album[31];
    char year[5];
    char comment[31];
    uint8_t genre;

    // From a raw 128-byte block, or all zeros from none.
    explicit TagRecord(const uint8_t* block = nullptr);

    // Writes exactly 128 bytes into `out` and returns true, or returns false
    // and writes nothing when size is below 128.
    bool Render(uint8_t* out, int32_t size) const;
    // The block Render writes, as the cutters take it.
    Id3v1Block Block() const;
};

// The tag at the end of the file at `path`, or null when the file cannot be
// read, is shorter than 128 bytes or does not end with a "TAG" block.
std::unique_ptr<TagRecord> ReadFileTag(std::string path);

}  // namespace corvane
