#include "core/stream_copy.h"

#include <cerrno>

#include "core/file_seek.h"

#if defined(__linux__)
#include <unistd.h>
#endif

namespace {

// Static, so a copy allocates nothing and its memory stays fixed.
uint8_t ChunkBuffer[COPY_CHUNK_SIZE];

#if defined(__linux__)
// Linux moves the bytes inside the kernel, from the source's cached pages to
// the target's, with no trip through this process (dd's read and write copy
// every byte twice). Returns the bytes moved, the streams placed after them;
// it stops at the source's end or at any error, and the chunked copy does
// the rest, which tells a read failure from a write failure.
int64_t KernelCopy(std::FILE* source, std::FILE* target, int64_t count)
{
    if (std::fflush(target) != 0)
        return 0;
    const int64_t in = TellFile(source);
    const int64_t out = TellFile(target);
    if (in < 0 || out < 0)
        return 0;
    off64_t inOffset = in;
    off64_t outOffset = out;
    int64_t moved = 0;
    while (moved < count) {
        const int64_t left = count - moved;
        const size_t want = left < (int64_t{1} << 30) ? static_cast<size_t>(left) : size_t{1} << 30;
        const ssize_t n =
            copy_file_range(fileno(source), &inOffset, fileno(target), &outOffset, want, 0);
        if (n <= 0)
            break;
        moved += n;
    }
    if (moved > 0 && (SeekFile(source, in + moved, SEEK_SET) != 0 ||
                      SeekFile(target, out + moved, SEEK_SET) != 0))
        return -1;
    return moved;
}
#endif

}  // namespace

CopyOutcome CopyBytes(std::FILE* source, std::FILE* target, int64_t count,
                      void (*observe)(void* context, const uint8_t* data, size_t size),
                      void* context)
{
    CopyOutcome outcome;
#if defined(__linux__)
    if (!observe && count > 0) {
        errno = 0;
        const int64_t moved = KernelCopy(source, target, count);
        if (moved < 0) {
            // The bytes moved, but the streams could not be placed after them.
            outcome.status = CopyStatus::ReadFailed;
            outcome.systemError = errno != 0 ? errno : EIO;
            return outcome;
        }
        outcome.copied = moved;
    }
#endif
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
