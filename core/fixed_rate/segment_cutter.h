// Cuts a stretch of an MP3 file, given in whole seconds, into a new file,
// byte for byte, and closes it with a 128-byte ID3v1 tag.
#pragma once

#include <cstdint>
#include <string>

#include "core/cut_result.h"
#include "core/walk/stream_time.h"
#include "files/id3v1_block.h"

namespace corvane {

// Cuts and tells why a cut failed. `id3v1` may be null: then no tag is appended.
// `systemError`, when given, receives the system's error number behind a
// failure to open, read or write (0 when there is none, or it is unknown).
CutResult CutSegmentWithReason(const std::string& sourcePath, const std::string& targetPath,
                               int32_t startSeconds, int32_t endSeconds, const Id3v1Block* id3v1,
                               int* systemError = nullptr);

}  // namespace corvane
