/*
 * Reads an open descriptor's file system type through fstatfs on Linux.
 */
#include "files/filesystem_type.h"

#if defined(__linux__)
#include <sys/vfs.h>
#endif

namespace corvane {

uint32_t FilesystemTypeOf([[maybe_unused]] int fd)
{
#if defined(__linux__)
    struct statfs info {};
    if (fstatfs(fd, &info) != 0)
        return 0;
    // Keeps the low 32 bits: a sign-extended 0xFFFFFFFF9123683E still equals BTRFS_MAGIC.
    return static_cast<uint32_t>(info.f_type);
#else
    return 0;
#endif
}

}  // namespace corvane
