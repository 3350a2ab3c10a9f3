// Positioning a buffered stream by a 64-bit offset: the standard fseek takes a
// long, which is 32 bits on Windows and on 32-bit POSIX systems.
#pragma once

#include <cstdint>
#include <cstdio>

// 0 on success, like fseek; `origin` is SEEK_SET, SEEK_CUR or SEEK_END.
int SeekFile(std::FILE* stream, int64_t offset, int origin);
