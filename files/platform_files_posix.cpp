#include "files/platform_files.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace corvane {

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

namespace {

bool UnnamedFilesRefused()
{
    static const bool refused = [] {
        const char* value = std::getenv("CORVANE_NO_TMPFILE");
        return value && std::strcmp(value, "1") == 0;
    }();
    return refused;
}

}  // namespace

std::FILE* OpenUnnamedFile(const fs::path& folder, bool& supported)
{
    supported = false;
#ifdef O_TMPFILE
    if (UnnamedFilesRefused())
        return nullptr;
    const fs::path at = folder.empty() ? fs::path(".") : folder;
    // The mode a named file "wb" creates would get: 0666 less the umask.
    const int fd = open(at.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0) {
        // EISDIR or ENOENT: a kernel older than O_TMPFILE; EOPNOTSUPP: a
        // file system without it. A folder that is missing indeed fails the
        // named file tried next just the same.
        supported = errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOENT;
        return nullptr;
    }
    supported = true;
    std::FILE* file = fdopen(fd, "wb");
    if (!file) {
        const int error = errno;
        close(fd);
        errno = error;
    }
    return file;
#else
    (void)folder;
    return nullptr;
#endif
}

bool NameUnnamedFile(std::FILE* file, const fs::path& path)
{
    if (std::fflush(file) != 0)
        return false;
    const int fd = fileno(file);
    // The file's entry under /proc, followed, is the file itself; linking
    // the descriptor directly (AT_EMPTY_PATH) needs a privilege on older
    // kernels, and serves where /proc is not mounted.
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    if (linkat(AT_FDCWD, link, AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return true;
#ifdef AT_EMPTY_PATH
    const int error = errno;
    if (error == ENOENT && access("/proc/self/fd", F_OK) != 0)
        return linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0;
    errno = error;
#endif
    return false;
}

std::string UnnamedFileReadPath(std::FILE* file)
{
    if (std::fflush(file) != 0)
        return std::string();
    // The same entry NameUnnamedFile links: opened, it is the file itself.
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fileno(file));
    return access(link, R_OK) == 0 ? std::string(link) : std::string();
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

}  // namespace corvane
