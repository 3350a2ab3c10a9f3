/*
 * True for an existing directory, device or pipe; a missing path or failed status query gives
 * false.
 */
#include "core/file_kind.h"

#include <filesystem>
#include <system_error>

bool IsNonRegularFile(const std::string& path)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    return std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
}
