#include "files/stream_copy.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <vector>

#include "files/copy_method.h"
#include "files/file_seek.h"

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace corvane {

namespace {

#if defined(__linux__)
// copy_file_range, which lets a file server copy between two of its files
// without the bytes crossing the network (ChooseCopyMethod says when;
// bench/cut_vs_dd times it beside read/write on the machine at hand).
// Returns the bytes moved; it stops at the source's end or at any error
// (EXDEV, EINVAL, ENOSYS among them), and the caller's chunked copy does the
// rest, which tells a read failure from a write failure.
int64_t KernelCopy(int source, int64_t sourceOffset, int target, int64_t targetOffset,
                   int64_t count)
{
    off64_t in = sourceOffset;
    off64_t out = targetOffset;
    int64_t moved = 0;
    while (moved < count) {
        const int64_t left = count - moved;
        const size_t want = left < (int64_t{1} << 30) ? static_cast<size_t>(left) : size_t{1} << 30;
        const ssize_t n = copy_file_range(source, &in, target, &out, want, 0);
        if (n <= 0)
            break;
        moved += n;
    }
    return moved;
}

// Bytes moved through the pipe at a time (its size, as Linux allows an
// unprivileged process at most).
constexpr int SPLICE_PIPE_SIZE = 1024 * 1024;
// Below this a pipe and its megabyte of buffers cost more than the copy
// they save: short stretches (a cut's edges, a made frame's neighbours) are
// read and written.
constexpr int64_t SPLICE_LEAST = 256 * 1024;

// splice through a pipe: the source's cached pages go into the pipe by
// reference and are copied once, into the target's, where read/write copies
// every byte twice. Same contract as copy_file_range's loop above: the bytes
// written to the target; any error stops it (bytes taken into the pipe but
// not written are left to the caller's chunked copy, which reads them again).
int64_t SpliceCopy(int source, int64_t sourceOffset, int target, int64_t targetOffset,
                   int64_t count)
{
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        return 0;
    fcntl(pipeEnds[1], F_SETPIPE_SZ, SPLICE_PIPE_SIZE);
    off64_t in = sourceOffset;
    off64_t out = targetOffset;
    int64_t moved = 0;
    while (moved < count) {
        const int64_t left = count - moved;
        const size_t want = left < SPLICE_PIPE_SIZE ? static_cast<size_t>(left) : SPLICE_PIPE_SIZE;
        const ssize_t taken = splice(source, &in, pipeEnds[1], nullptr, want, SPLICE_F_MOVE);
        if (taken <= 0)
            break;
        ssize_t given = 0;
        while (given < taken) {
            const ssize_t n = splice(pipeEnds[0], nullptr, target, &out,
                                     static_cast<size_t>(taken - given), SPLICE_F_MOVE);
            if (n <= 0)
                break;
            given += n;
        }
        moved += given;
        if (given < taken)
            break;
    }
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    return moved;
}

// The copy in the kernel by the method chosen for these files; 0 for
// read/write, which the caller does.
int64_t CopyInKernel(int source, int64_t sourceOffset, int target, int64_t targetOffset,
                     int64_t count)
{
    switch (ChooseCopyMethod(source, target)) {
    case CopyMethod::Kernel:
        return KernelCopy(source, sourceOffset, target, targetOffset, count);
    case CopyMethod::Splice:
        if (count < SPLICE_LEAST)
            break;
        return SpliceCopy(source, sourceOffset, target, targetOffset, count);
    case CopyMethod::ReadWrite:
        break;
    }
    return 0;
}

// The kernel copy between streams, which are placed after the bytes moved;
// -1 when they could not be.
int64_t CopyInKernel(std::FILE* source, std::FILE* target, int64_t count)
{
    if (std::fflush(target) != 0)
        return 0;
    const int64_t in = TellFile(source);
    const int64_t out = TellFile(target);
    if (in < 0 || out < 0)
        return 0;
    const int64_t moved = CopyInKernel(fileno(source), in, fileno(target), out, count);
    if (moved > 0 && (SeekFile(source, in + moved, SEEK_SET) != 0 ||
                      SeekFile(target, out + moved, SEEK_SET) != 0))
        return -1;
    return moved;
}
#endif

}  // namespace

CopyOutcome CopyBytes(std::FILE* source, std::FILE* target, int64_t count)
{
    CopyOutcome outcome;
    // What the target's stream holds goes first; a write that fails here
    // is the copy's to report, with the system's reason.
    errno = 0;
    if (count > 0 && std::fflush(target) != 0) {
        outcome.status = CopyStatus::WriteFailed;
        outcome.systemError = errno != 0 ? errno : EIO;
        return outcome;
    }
#if defined(__linux__)
    if (count > 0) {
        errno = 0;
        const int64_t moved = CopyInKernel(source, target, count);
        if (moved < 0) {
            // The bytes moved, but the streams could not be placed after them.
            outcome.status = CopyStatus::ReadFailed;
            outcome.systemError = errno != 0 ? errno : EIO;
            return outcome;
        }
        outcome.copied = moved;
    }
#endif
#ifndef _WIN32
    // The reads run ahead of the copy.
    const int64_t at = TellFile(source);
    if (at >= 0 && count > outcome.copied)
        posix_fadvise(fileno(source), at, count - outcome.copied, POSIX_FADV_SEQUENTIAL);
#endif
    // Each copy its own, so that copies on different threads share nothing.
    // Not zeroed: pages that no read reaches take no memory.
    std::unique_ptr<uint8_t[]> buffer;
    while (outcome.copied < count) {
        if (!buffer)
            buffer.reset(new uint8_t[COPY_CHUNK_SIZE]);
        const int64_t left = count - outcome.copied;
        const size_t want = left < COPY_CHUNK_SIZE ? static_cast<size_t>(left)
                                                   : static_cast<size_t>(COPY_CHUNK_SIZE);
        errno = 0;
        const size_t got = std::fread(buffer.get(), 1, want, source);
        const int readError = errno;
        if (got == 0) {
            if (std::ferror(source)) {
                outcome.status = CopyStatus::ReadFailed;
                outcome.systemError = readError;
            }
            return outcome;
        }
        errno = 0;
        // A stream whose earlier write failed may take the bytes into its
        // buffer and say so: its error flag tells.
        if (std::fwrite(buffer.get(), 1, got, target) != got || std::ferror(target)) {
            outcome.status = CopyStatus::WriteFailed;
            outcome.systemError = errno != 0 ? errno : EIO;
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

#if CORVANE_COPY_AT
CopyOutcome CopyAt(std::FILE* source, int64_t sourceOffset, std::FILE* target, int64_t targetOffset,
                   int64_t count)
{
    CopyOutcome outcome;
    const int in = fileno(source);
    const int out = fileno(target);
#if defined(__linux__)
    if (count > 0)
        outcome.copied = CopyInKernel(in, sourceOffset, out, targetOffset, count);
#endif
    // The reads run ahead of the copy.
    posix_fadvise(in, sourceOffset, count, POSIX_FADV_SEQUENTIAL);
    // Not zeroed, and no larger than the copy: short stretches are common.
    std::unique_ptr<uint8_t[]> buffer;
    while (outcome.copied < count) {
        if (!buffer)
            buffer.reset(new uint8_t[static_cast<size_t>(
                std::min<int64_t>(count - outcome.copied, COPY_CHUNK_SIZE))]);
        const int64_t left = count - outcome.copied;
        const size_t want = left < COPY_CHUNK_SIZE ? static_cast<size_t>(left)
                                                   : static_cast<size_t>(COPY_CHUNK_SIZE);
        const ssize_t got = pread(in, buffer.get(), want, sourceOffset + outcome.copied);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            outcome.status = CopyStatus::ReadFailed;
            outcome.systemError = errno;
            return outcome;
        }
        if (got == 0)
            return outcome;
        for (ssize_t written = 0; written < got;) {
            const ssize_t n =
                pwrite(out, buffer.get() + written, static_cast<size_t>(got - written),
                       targetOffset + outcome.copied + written);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                outcome.status = CopyStatus::WriteFailed;
                outcome.systemError = n < 0 ? errno : EIO;
                return outcome;
            }
            written += n;
        }
        outcome.copied += got;
    }
    return outcome;
}
#endif

}  // namespace corvane
