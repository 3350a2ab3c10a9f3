/*
 * Classifies a path by its status, and tests write access by a trial open.
 */
#include "files/file_kind.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "files/platform_files.h"

namespace corvane {

bool IsNonRegularFile(const std::string& path)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(PathFromUtf8(path), error);
    // A missing path gives false, without a throw: its status is not_found, which exists()
    // rejects.
    return std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
}

bool MayWriteFile(const std::filesystem::path& path)
{
    std::FILE* file = OpenFileAt(path, "r+b");
    if (!file)
        return false;
    std::fclose(file);
    return true;
}

}  // namespace corvane
