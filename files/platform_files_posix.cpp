#include "files/platform_files.h"

#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

fs::path PathFromUtf8(const std::string& utf8) { return fs::path(utf8); }

std::string PathToUtf8(const fs::path& path) { return path.string(); }

std::FILE* OpenFileAt(const fs::path& path, const char* mode)
{
    return std::fopen(path.c_str(), mode);
}

bool SameFileOnDisk(const fs::path& a, const fs::path& b)
{
    std::error_code error;
    return fs::equivalent(a, b, error) && !error;
}

bool ReplaceFileWith(const fs::path& from, const fs::path& to)
{
    std::error_code error;
    fs::rename(from, to, error);
    return !error;
}

void ReleaseCachedContent(const fs::path& path)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return;
    // Pages not yet written are written first and stay; only clean ones go.
    posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    close(fd);
}
