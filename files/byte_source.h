// A source's bytes by position, read from a file or from memory: what the
// frame walk reads, so that tests and fuzz targets walk bytes they hold in
// memory the way the program walks a file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "files/read_at.h"

namespace corvane {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Sets `size` to the source's size in bytes: 0, or the system's error number.
    virtual int Size(int64_t& size) = 0;
    // Up to `count` bytes at `offset` into `out`; fewer only where the source ends.
    virtual ReadResult Read(int64_t offset, uint8_t* out, size_t count) = 0;
};

// An open stream; it is positioned only where a read does not go on from
// the last one.
class FileByteSource : public ByteSource {
public:
    explicit FileByteSource(std::FILE* stream) : m_stream(stream) {}
    int Size(int64_t& size) override;
    ReadResult Read(int64_t offset, uint8_t* out, size_t count) override;

private:
    std::FILE* m_stream;
    int64_t m_position = -1;  // where the stream stands; -1: not known
};

// Bytes in memory, which must outlive it.
class MemoryByteSource : public ByteSource {
public:
    MemoryByteSource(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    int Size(int64_t& size) override;
    ReadResult Read(int64_t offset, uint8_t* out, size_t count) override;

private:
    const uint8_t* m_data;
    size_t m_size;
};

}  // namespace corvane
