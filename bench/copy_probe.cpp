// One raw way of copying a stretch of a file, for bench/cut_vs_dd to time
// beside dd and the cutters: read/write in chunks of a chosen size,
// copy_file_range, or splice through a pipe.
//
//   copy_probe rw SIZE | copy_file_range | splice   SOURCE OFFSET COUNT TARGET
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Takes its reason from errno, so call it straight after the failed call, before another can
// overwrite the value. It returns 1, which main passes on as the exit status.
int Fail(const char* what)
{
    std::fprintf(stderr, "copy_probe: %s: %s\n", what, std::strerror(errno));
    return 1;
}

// write may take fewer bytes than offered, so the loop moves on by what was taken: if 6 of 10
// bytes go out, the next call offers the last 4. An interrupted call is repeated.
bool WriteAll(int out, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = write(out, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

int ReadWrite(int in, off_t offset, long long count, int out, size_t chunk)
{
    std::vector<char> buffer(chunk);
    if (lseek(in, offset, SEEK_SET) < 0)
        return Fail("lseek");
    posix_fadvise(in, offset, count, POSIX_FADV_SEQUENTIAL);
    while (count > 0) {
        // The last read is cut to what remains, so nothing past the stretch is copied: a count of
        // 10 with a chunk of 4 asks for 4, 4 and 2.
        const size_t want =
            count < static_cast<long long>(chunk) ? static_cast<size_t>(count) : chunk;
        const ssize_t got = read(in, buffer.data(), want);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return Fail("read");
        if (!WriteAll(out, buffer.data(), static_cast<size_t>(got)))
            return Fail("write");
        count -= got;
    }
    return 0;
}

int CopyFileRange(int in, off_t offset, long long count, int out)
{
    while (count > 0) {
        // The kernel advances offset through the pointer, and the null makes it use and move the
        // target's own file position, so the loop has only count to keep.
        const ssize_t n = copy_file_range(in, &offset, out, nullptr, static_cast<size_t>(count), 0);
        if (n <= 0)
            return Fail("copy_file_range");
        count -= n;
    }
    return 0;
}

int Splice(int in, off_t offset, long long count, int out)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return Fail("pipe");
    // Makes room for the 1 MiB asked of a splice below. A refusal is ignored: the pipe keeps its
    // size and the loop goes by what splice returns.
    fcntl(pipeEnds[1], F_SETPIPE_SZ, 1024 * 1024);
    loff_t from = offset;
    while (count > 0) {
        const ssize_t in_pipe =
            splice(in, &from, pipeEnds[1], nullptr,
                   static_cast<size_t>(count < (1 << 20) ? count : (1 << 20)), SPLICE_F_MOVE);
        if (in_pipe <= 0)
            return Fail("splice in");
        // The pipe is emptied before it is filled again, because one thread serves both ends and
        // would block on a full pipe.
        for (ssize_t left = in_pipe; left > 0;) {
            const ssize_t n = splice(pipeEnds[0], nullptr, out, nullptr, static_cast<size_t>(left),
                                     SPLICE_F_MOVE);
            if (n <= 0)
                return Fail("splice out");
            left -= n;
        }
        count -= in_pipe;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string method = argc > 1 ? argv[1] : "";
    // rw has SIZE as an extra argument, so the rest sit one place later: SOURCE is argv[3] with rw
    // and argv[2] otherwise.
    const int shift = method == "rw" ? 1 : 0;
    if (argc != 6 + shift ||
        (method != "rw" && method != "copy_file_range" && method != "splice")) {
        std::fprintf(
            stderr,
            "usage: copy_probe rw SIZE | copy_file_range | splice  SOURCE OFFSET COUNT TARGET\n");
        return 2;
    }
    const int in = open(argv[2 + shift], O_RDONLY);
    const off_t offset = std::strtoll(argv[3 + shift], nullptr, 10);
    const long long count = std::strtoll(argv[4 + shift], nullptr, 10);
    const int out = open(argv[5 + shift], O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0)
        return Fail("open");
    int status = 0;
    if (method == "rw")
        status = ReadWrite(in, offset, count, out, std::strtoul(argv[2], nullptr, 10));
    else if (method == "copy_file_range")
        status = CopyFileRange(in, offset, count, out);
    else
        status = Splice(in, offset, count, out);
    // Some file systems report a failed write only at close, so the copy counts as done only once
    // this succeeds.
    if (close(out) != 0)
        return Fail("close");
    close(in);
    return status;
}
