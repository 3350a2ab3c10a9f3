#include "files/source_file.h"

#include <cerrno>
#include <cstring>

#include "files/file_kind.h"

namespace corvane {

SourceOpenResult OpenSourceFile(const std::string& path, OwnedStream& stream, StreamBuffer buffer)
{
    SourceOpenResult result;
    // Opening a FIFO for reading waits for a writer; devices and folders
    // hold no file to cut or tag.
    if (IsNonRegularFile(path)) {
        result.status = OpenStatus::NotRegularFile;
        return result;
    }
    errno = 0;
    if (!stream.Open(path, "rb", buffer)) {
        result.systemError = errno;
        return result;
    }
    result.status = OpenStatus::Opened;
    return result;
}

std::string DescribeOpenFailure(const SourceOpenResult& result)
{
    switch (result.status) {
    case OpenStatus::Opened:
        return "opened";
    case OpenStatus::NotRegularFile:
        return "not a regular file";
    case OpenStatus::Failed:
        break;
    }
    return result.systemError != 0 ? std::strerror(result.systemError) : "cannot be opened";
}

}  // namespace corvane
