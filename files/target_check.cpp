#include "files/target_check.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "files/file_kind.h"
#include "files/owned_stream.h"
#include "files/platform_files.h"
#include "files/target_file.h"
#include "files/temporary_name.h"

namespace corvane {

namespace fs = std::filesystem;

namespace {

TargetCheck Fault(TargetCheck check, TargetFault fault, int error)
{
    check.fault = fault;
    check.systemError = error != 0 ? error : EIO;
    return check;
}

// The errno an error code stands for (Windows' own codes are mapped to
// one); EIO when none does.
int ErrnoOf(const std::error_code& error)
{
    const std::error_condition condition = error.default_error_condition();
    return condition.category() == std::generic_category() ? condition.value() : EIO;
}

// Makes an empty file in `folder` the way a cut's first would be made, and
// removes it; 0, or the errno that refused it.
int TryMakingAFile(const fs::path& folder)
{
    bool supported = false;
    errno = 0;
    if (std::FILE* unnamed = OpenUnnamedFile(folder, supported)) {
        std::fclose(unnamed);
        return 0;
    }
    if (supported)
        return errno;
    // Declared in this order so that the stream is closed before the file
    // is removed: Windows removes no file that is still open.
    NamedTemporary named;
    OwnedStream stream;
    errno = 0;
    if (!named.Create(folder, stream, StreamBuffer::Stdio))
        return errno;
    return 0;
}

TargetCheck CheckFolder(TargetCheck check, const fs::path& folder)
{
    std::error_code error;
    const fs::file_status status = fs::status(folder, error);
    if (!fs::exists(status)) {
        if (error && error != std::errc::no_such_file_or_directory &&
            error != std::errc::not_a_directory)
            return Fault(check, TargetFault::FolderUnwritable, ErrnoOf(error));
        return error == std::errc::not_a_directory
                   ? Fault(check, TargetFault::NotAFolder, ENOTDIR)
                   : Fault(check, TargetFault::FolderMissing, ENOENT);
    }
    if (!fs::is_directory(status))
        return Fault(check, TargetFault::NotAFolder, ENOTDIR);
    if (const int refused = TryMakingAFile(folder))
        return Fault(check, TargetFault::FolderUnwritable, refused);
    return check;
}

}  // namespace

TargetCheck CheckTarget(const std::string& targetPath)
{
    const fs::path target = ResolveTarget(targetPath);
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    TargetCheck check;
    check.folder = PathToUtf8(folder);
    if (target.filename().empty())
        return Fault(check, TargetFault::NoName, EISDIR);
    std::error_code error;
    const fs::file_status status = fs::status(target, error);
    if (fs::is_directory(status))
        return Fault(check, TargetFault::IsFolder, EISDIR);
    if (fs::exists(status) && !fs::is_regular_file(status))
        return check;
    errno = 0;
    if (fs::exists(status) && !MayWriteFile(target))
        return Fault(check, TargetFault::FileUnwritable, errno);
    return CheckFolder(check, folder);
}

}  // namespace corvane
