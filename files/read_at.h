// Reading a stream's bytes by position, with the system's reason when that
// fails: errno as the failed call left it, or EIO when it left none (a file
// that ends early sets no errno, and a failure must still say something).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace corvane {

// What a read of up to a count gave.
struct ReadResult {
    size_t count = 0;     // bytes read
    int systemError = 0;  // 0, or why reading failed
    bool ok() const { return systemError == 0; }
};

// Reads `count` bytes at `offset` of `stream` into `out`: 0, or the error
// number; fewer bytes than asked (the file ended first) is a failure too.
int ReadAt(std::FILE* stream, int64_t offset, void* out, size_t count);

// Reads up to `count` bytes from where `stream` stands into `out`; fewer
// means the file ended there, a failure only when the stream says it failed.
ReadResult ReadUpTo(std::FILE* stream, void* out, size_t count);

// Moves `stream` to `offset` from its start: 0, or the error number.
int SeekTo(std::FILE* stream, int64_t offset);

// Sets `size` to the stream's size in bytes (-1 when its end was reached
// but not told): 0, or the error number.
int StreamSize(std::FILE* stream, int64_t& size);

}  // namespace corvane
