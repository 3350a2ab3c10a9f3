#include "files/platform_files.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace corvane {

namespace fs = std::filesystem;

namespace {

std::wstring Widen(const std::string& utf8)
{
    if (utf8.empty())
        return std::wstring();
    const int size = static_cast<int>(utf8.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
    return wide;
}

std::string Narrow(const std::wstring& wide)
{
    if (wide.empty())
        return std::string();
    const int size = static_cast<int>(wide.size());
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

// The file's identity, from a handle that reads nothing: folders need
// FILE_FLAG_BACKUP_SEMANTICS, and full sharing disturbs no other user.
bool Identify(const fs::path& path, BY_HANDLE_FILE_INFORMATION& info)
{
    const HANDLE handle =
        CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    const bool ok = GetFileInformationByHandle(handle, &info) != 0;
    CloseHandle(handle);
    return ok;
}

}  // namespace

fs::path PathFromUtf8(const std::string& utf8) { return fs::path(Widen(utf8)); }

std::string PathToUtf8(const fs::path& path) { return Narrow(path.wstring()); }

std::FILE* OpenFileAt(const fs::path& path, const char* mode)
{
    // The C runtime mingw links (msvcrt) knows no "x"; _O_EXCL does the same.
    if (std::strchr(mode, 'x')) {
        const int fd =
            _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
        if (fd < 0)
            return nullptr;
        std::FILE* file = _fdopen(fd, "wb");
        if (!file) {
            const int error = errno;
            _close(fd);
            errno = error;
        }
        return file;
    }
    const std::wstring wideMode(mode, mode + std::strlen(mode));
    return _wfopen(path.c_str(), wideMode.c_str());
}

bool SameFileOnDisk(const fs::path& a, const fs::path& b)
{
    BY_HANDLE_FILE_INFORMATION first{};
    BY_HANDLE_FILE_INFORMATION second{};
    return Identify(a, first) && Identify(b, second) &&
           first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
           first.nFileIndexHigh == second.nFileIndexHigh &&
           first.nFileIndexLow == second.nFileIndexLow;
}

bool ReplaceFileWith(const fs::path& from, const fs::path& to)
{
    // WRITE_THROUGH: the call returns only when the new name is on the disk.
    return MoveFileExW(from.c_str(), to.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

// Windows files have a name from the start.
std::FILE* OpenUnnamedFile(const fs::path&, bool& supported)
{
    supported = false;
    return nullptr;
}

bool NameUnnamedFile(std::FILE*, const fs::path&)
{
    errno = ENOSYS;
    return false;
}

std::string UnnamedFileReadPath(std::FILE*) { return std::string(); }

// Windows has no such request for a file's cached pages.
void ReleaseCachedContent(const fs::path&) {}

}  // namespace corvane
