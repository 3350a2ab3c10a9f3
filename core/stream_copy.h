// The one routine that moves a stretch of bytes from a source stream to a
// target stream, in large chunks, for both cutting engines.
#pragma once

#include <cstdint>
#include <cstdio>

enum class CopyStatus {
    Ok,           // every byte asked for, or all up to the source's end
    ReadFailed,   // reading the source failed
    WriteFailed,  // writing the target failed
};

struct CopyOutcome {
    CopyStatus status = CopyStatus::Ok;
    int64_t copied = 0;   // bytes written to the target
    int systemError = 0;  // errno behind a failure
};

// Bytes moved per read and write.
constexpr int32_t COPY_CHUNK_SIZE = 1024 * 1024;

// Copies up to `count` bytes from the source's position to the target's.
// Stops early, without failing, at the source's end. `observe`, when given,
// sees every chunk before it is written (for a checksum).
CopyOutcome CopyBytes(std::FILE* source, std::FILE* target, int64_t count,
                      void (*observe)(void* context, const uint8_t* data, size_t size) = nullptr,
                      void* context = nullptr);
