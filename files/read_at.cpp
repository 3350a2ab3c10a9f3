/*
 * Positioned reads, seeks and size queries on a stdio stream, sharing its one position: ReadUpTo
 * goes on from wherever the last call left it.
 */
#include "files/read_at.h"

#include <cerrno>

#include "files/file_seek.h"

namespace corvane {

namespace {

// What the call that just failed left in errno, set to 0 before it.
int FailedCallError() { return errno != 0 ? errno : EIO; }

}  // namespace

int ReadAt(std::FILE* stream, int64_t offset, void* out, size_t count)
{
    errno = 0;
    // A failed seek skips the read, leaving `out` untouched.
    if (SeekFile(stream, offset, SEEK_SET) != 0 || std::fread(out, 1, count, stream) != count)
        return FailedCallError();
    return 0;
}

ReadResult ReadUpTo(std::FILE* stream, void* out, size_t count)
{
    ReadResult result;
    errno = 0;
    result.count = std::fread(out, 1, count, stream);
    // The error flag is sticky: one left by an earlier call turns a short read here into a
    // failure, EIO if errno stayed 0.
    if (result.count < count && std::ferror(stream))
        result.systemError = FailedCallError();
    return result;
}

int SeekTo(std::FILE* stream, int64_t offset)
{
    errno = 0;
    return SeekFile(stream, offset, SEEK_SET) != 0 ? FailedCallError() : 0;
}

int StreamSize(std::FILE* stream, int64_t& size)
{
    errno = 0;
    // Leaves the stream at its end, so seek before reading; a failed seek leaves `size` unchanged.
    if (SeekFile(stream, 0, SEEK_END) != 0 || (size = TellFile(stream)) < 0)
        return FailedCallError();
    return 0;
}

}  // namespace corvane
