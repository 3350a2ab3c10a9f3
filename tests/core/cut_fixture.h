// Shared pieces of the cutter tests: hand-made sources and the expected target.
#pragma once

#include <sys/resource.h>

#include <csignal>
#include <cstdint>
#include <string>
#include <vector>

#include "tags/tag_record.h"

using namespace corvane;

namespace cutfixture {

// A source of `size` filler bytes with the header FF FB 90 64 (MPEG-1 Layer III,
// 128 kbit/s, 44.1 kHz: frames of 417 bytes) at `firstSync`.
std::vector<uint8_t> Source417(int32_t size, int32_t firstSync = 0);

// The tag block every cut of these tests appends.
Id3v1Block SampleTag();

// source[from, from + length) followed by the `tag` block (when given).
std::vector<uint8_t> Expected(const std::vector<uint8_t>& source, int64_t from, int64_t length,
                              const Id3v1Block* tag);

// Names in `folder`, sorted; shows stray temporary files.
std::vector<std::string> Listing(const std::string& folder);

// Caps the size of files this process writes, for as long as it lives; a
// write beyond the cap fails with EFBIG instead of raising SIGXFSZ.
class FileSizeCap {
public:
    explicit FileSizeCap(rlim_t bytes);
    ~FileSizeCap();
    FileSizeCap(const FileSizeCap&) = delete;
    FileSizeCap& operator=(const FileSizeCap&) = delete;

private:
    rlimit m_saved{};
    void (*m_savedHandler)(int) = SIG_DFL;
};

}  // namespace cutfixture
