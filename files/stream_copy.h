// The one routine that moves a stretch of bytes from a source to a target,
// in large chunks, for both cutting engines: from stream to stream, or by
// position between the files beneath them.
#pragma once

#include <cstdint>
#include <cstdio>

namespace corvane {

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
// Stops early, without failing, at the source's end.
CopyOutcome CopyBytes(std::FILE* source, std::FILE* target, int64_t count);

#ifndef _WIN32
#define CORVANE_COPY_AT 1
// Copies up to `count` bytes from `sourceOffset` of the file under `source`
// to `targetOffset` of the file under `target`, leaving both streams and
// their files' positions alone, so that another thread may go on using the
// streams meanwhile. Stops early, without failing, at the source's end.
CopyOutcome CopyAt(std::FILE* source, int64_t sourceOffset, std::FILE* target, int64_t targetOffset,
                   int64_t count);
#endif

}  // namespace corvane
