/*
 * Holds a stdio stream, opened here or adopted, until Close or the destructor ends it.
 */
#include "files/owned_stream.h"

#include "files/platform_files.h"

namespace corvane {

// Closes before m_buffer is freed, since stdio may still flush from it; the result is lost here.
OwnedStream::~OwnedStream() { Close(); }

bool OwnedStream::Open(const std::string& path, const char* mode, StreamBuffer buffer)
{
    return Adopt(OpenFileAt(PathFromUtf8(path), mode), buffer);
}

bool OwnedStream::Adopt(std::FILE* file, StreamBuffer buffer)
{
    m_file = file;
    if (m_file && buffer == StreamBuffer::Large) {
        if (!m_buffer)
            m_buffer.reset(new char[STREAM_BUFFER_SIZE]);  // stdio fills it; no zeroing
        // setvbuf must precede any other operation on the stream.
        std::setvbuf(m_file, m_buffer.get(), _IOFBF, STREAM_BUFFER_SIZE);
    }
    return m_file != nullptr;
}

bool OwnedStream::Close()
{
    if (!m_file)
        return true;
    const bool flushed = std::fflush(m_file) == 0;
    // Closed even after a failed flush, so the stream is released either way.
    const bool closed = std::fclose(m_file) == 0;
    m_file = nullptr;
    return flushed && closed;
}

}  // namespace corvane
