// Telling regular files from the rest before opening: a FIFO without a writer
// blocks its reader on open, and a device or a folder has no end to cut to.
#pragma once

#include <filesystem>
#include <string>

namespace corvane {

// True when `path` names something that exists and is not a regular file
// (after following symlinks): a FIFO, a device, a socket or a folder.
bool IsNonRegularFile(const std::string& path);

// Whether the user may write the existing file `path`: opened for update,
// which neither truncates nor creates it, and closed at once. False with
// errno when not.
bool MayWriteFile(const std::filesystem::path& path);

}  // namespace corvane
