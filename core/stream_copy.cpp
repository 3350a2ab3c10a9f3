#include "core/stream_copy.h"

#include <cerrno>

namespace {

// Static, so a copy allocates nothing and its memory stays fixed.
uint8_t ChunkBuffer[COPY_CHUNK_SIZE];

}  // namespace

CopyOutcome CopyBytes(std::FILE* source, std::FILE* target, int64_t count,
                      void (*observe)(void* context, const uint8_t* data, size_t size),
                      void* context)
{
    CopyOutcome outcome;
    while (outcome.copied < count) {
        const int64_t left = count - outcome.copied;
        const size_t want = left < COPY_CHUNK_SIZE ? static_cast<size_t>(left)
                                                   : static_cast<size_t>(COPY_CHUNK_SIZE);
        errno = 0;
        const size_t got = std::fread(ChunkBuffer, 1, want, source);
        const int readError = errno;
        if (got == 0) {
            if (std::ferror(source)) {
                outcome.status = CopyStatus::ReadFailed;
                outcome.systemError = readError;
            }
            return outcome;
        }
        if (observe)
            observe(context, ChunkBuffer, got);
        errno = 0;
        if (std::fwrite(ChunkBuffer, 1, got, target) != got) {
            outcome.status = CopyStatus::WriteFailed;
            outcome.systemError = errno;
            return outcome;
        }
        outcome.copied += static_cast<int64_t>(got);
        if (got < want) {
            if (std::ferror(source)) {
                outcome.status = CopyStatus::ReadFailed;
                outcome.systemError = readError;
            }
            return outcome;
        }
    }
    return outcome;
}
