// One stdio stream owned for the length of a cut and closed on every path.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

// Bytes of the stdio buffer a cut's stream gets: larger buffers let the
// 1000-byte reads and writes move in big system calls.
constexpr size_t STREAM_BUFFER_SIZE = 256 * 1024;

class OwnedStream {
public:
    OwnedStream() = default;
    ~OwnedStream();
    OwnedStream(const OwnedStream&) = delete;
    OwnedStream& operator=(const OwnedStream&) = delete;

    // Opens `path` with the fopen `mode`; `buffer` (STREAM_BUFFER_SIZE bytes,
    // or null for stdio's own) becomes the stream's buffer.
    bool Open(const std::string& path, const char* mode, char* buffer);
    // True when everything buffered reached the file and it closed cleanly;
    // true also when nothing is open.
    bool Close();
    std::FILE* get() const { return m_file; }

private:
    std::FILE* m_file = nullptr;
};
