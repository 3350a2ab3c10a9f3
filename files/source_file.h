// Opening a file to read from it: the one place that refuses what is not a
// regular file and keeps the system's reason when an open fails.
#pragma once

#include <string>

#include "files/owned_stream.h"

namespace corvane {

enum class OpenStatus {
    Opened,
    NotRegularFile,  // a folder, FIFO, device or socket: never opened
    Failed,          // the system refused; systemError says why
};

struct SourceOpenResult {
    OpenStatus status = OpenStatus::Failed;
    int systemError = 0;  // errno of a failed open

    bool ok() const { return status == OpenStatus::Opened; }
};

// Opens `path` for reading into `stream`, with the stdio buffer `buffer` says.
SourceOpenResult OpenSourceFile(const std::string& path, OwnedStream& stream, StreamBuffer buffer);

// Why an open failed, in a few English words: "not a regular file" or the
// system's own text ("Permission denied").
std::string DescribeOpenFailure(const SourceOpenResult& result);

}  // namespace corvane
