// One stdio stream owned for the length of a cut and closed on every path.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>

namespace corvane {

// Bytes of the stdio buffer a cut's stream gets: larger buffers let the
// 1000-byte reads and writes move in big system calls.
constexpr size_t STREAM_BUFFER_SIZE = 256 * 1024;

// A stream's stdio buffer: stdio's own, or STREAM_BUFFER_SIZE bytes of the
// stream's own, so that streams on different threads share nothing.
enum class StreamBuffer { Stdio, Large };

class OwnedStream {
public:
    OwnedStream() = default;
    ~OwnedStream();
    OwnedStream(const OwnedStream&) = delete;
    OwnedStream& operator=(const OwnedStream&) = delete;

    // Opens `path` with the fopen `mode`, with the stdio buffer `buffer` says.
    bool Open(const std::string& path, const char* mode, StreamBuffer buffer);
    // Takes `file`, opened elsewhere, with the stdio buffer `buffer` says;
    // false (owning nothing) for nullptr.
    bool Adopt(std::FILE* file, StreamBuffer buffer);
    // True when everything buffered reached the file and it closed cleanly;
    // true also when nothing is open.
    bool Close();
    std::FILE* get() const { return m_file; }

private:
    std::FILE* m_file = nullptr;
    // The Large buffer, kept until the stream is closed.
    std::unique_ptr<char[]> m_buffer;
};

}  // namespace corvane
