/*
 * Reads bytes by position from a stream or from memory. The stream version remembers where its
 * last good read ended and seeks only when the next one starts elsewhere.
 */
#include "files/byte_source.h"

#include <cerrno>
#include <cstring>

namespace corvane {

int FileByteSource::Size(int64_t& size)
{
    // Finding the size may move the stream, so the next read must seek.
    m_position = -1;
    return StreamSize(m_stream, size);
}

ReadResult FileByteSource::Read(int64_t offset, uint8_t* out, size_t count)
{
    if (offset != m_position) {
        m_position = -1;
        if (const int error = SeekTo(m_stream, offset)) {
            ReadResult failed;
            failed.systemError = error;
            return failed;
        }
    }
    const ReadResult read = ReadUpTo(m_stream, out, count);
    // After 4096 bytes read at 0, a read at 4096 needs no seek; after a failure the position is
    // unknown.
    m_position = read.ok() ? offset + static_cast<int64_t>(read.count) : -1;
    return read;
}

int MemoryByteSource::Size(int64_t& size)
{
    size = static_cast<int64_t>(m_size);
    return 0;
}

ReadResult MemoryByteSource::Read(int64_t offset, uint8_t* out, size_t count)
{
    ReadResult read;
    // As a file's seek to before its start fails.
    if (offset < 0) {
        read.systemError = EINVAL;
        return read;
    }
    // At or past the end is no error: the count stays 0. It also keeps the subtraction below from
    // wrapping.
    if (static_cast<uint64_t>(offset) >= m_size)
        return read;
    const size_t left = m_size - static_cast<size_t>(offset);
    // Of 100 bytes, 64 asked for at 80 give 20.
    read.count = count < left ? count : left;
    std::memcpy(out, m_data + offset, read.count);
    return read;
}

}  // namespace corvane
