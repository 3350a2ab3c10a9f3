// Positioning a buffered stream by a 64-bit offset and telling where it
// stands: the standard fseek and ftell use a long, which is 32 bits on
// Windows and on 32-bit POSIX systems.
#pragma once

#include <cstdint>
#include <cstdio>

namespace corvane {

// 0 on success, like fseek; `origin` is SEEK_SET, SEEK_CUR or SEEK_END.
int SeekFile(std::FILE* stream, int64_t offset, int origin);

// The stream's position, 64 bits wide; -1 on failure, like ftell.
int64_t TellFile(std::FILE* stream);

}  // namespace corvane
