#include "files/target_file.h"

#include <cerrno>
#include <system_error>

#include "files/file_kind.h"
#include "files/live_temporaries.h"
#include "files/platform_files.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace corvane {

namespace fs = std::filesystem;

namespace {

// Links followed when resolving a symlinked target, as the kernel allows.
constexpr int MAX_LINK_HOPS = 40;

}  // namespace

bool SameFile(const std::string& a, const std::string& b)
{
    return SameFileOnDisk(PathFromUtf8(a), PathFromUtf8(b));
}

fs::path ResolveTarget(const std::string& targetPath)
{
    fs::path path = PathFromUtf8(targetPath);
    std::error_code error;
    for (int hop = 0; hop < MAX_LINK_HOPS && fs::is_symlink(fs::symlink_status(path, error));
         ++hop) {
        const fs::path link = fs::read_symlink(path, error);
        if (error)
            break;
        path = link.is_absolute() ? link : path.parent_path() / link;
    }
    return path;
}

TargetFile::TargetFile(const std::string& targetPath) : m_final(ResolveTarget(targetPath)) {}

TargetFile::~TargetFile() { Discard(); }

bool TargetFile::Fail(int error)
{
    m_error = error != 0 ? error : EIO;
    errno = m_error;
    return false;
}

bool TargetFile::Open()
{
    // "" or "folder/" names no file to write.
    if (m_final.filename().empty())
        return Fail(EISDIR);
    std::error_code error;
    const fs::file_status status = fs::status(m_final, error);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        m_inPlace = true;
        return m_stream.Open(PathToUtf8(m_final), "wb", StreamBuffer::Large) || Fail(errno);
    }
    // Replacing by rename needs only the folder's permission; a file the
    // user may not write must stay as it is.
    if (fs::exists(status) && !MayWriteFile(m_final))
        return Fail(errno);
    m_keepPermissions = fs::exists(status);
    // Set-user-ID, set-group-ID and sticky bits never pass to a new file.
    m_permissions =
        status.permissions() & ~(fs::perms::set_uid | fs::perms::set_gid | fs::perms::sticky_bit);
    KeepOwner();
    // The old content goes at the rename; its cached pages, freed now, are
    // the memory the new content is written into. Held on till then, the
    // new content takes memory the system has to find elsewhere: on a
    // virtual machine that doubled the time of a 512 MiB cut over its
    // previous output.
    if (!fs::exists(status))
        return OpenTemporary();
    ReleaseCachedContent(m_final);
    if (!OpenTemporary())
        return false;
    m_writeback.Start(fileno(m_stream.get()));
    return true;
}

bool TargetFile::Commit()
{
    m_writeback.Stop();
    const EndingSignalsHeld held;
    if (!PutInPlace())
        return false;
    // What the note said was being written is whole now; a signal from here
    // on must not call it cut short. A split's next part sets its own.
    SetInterruptionNote("");
    if (m_whenInPlace)
        m_whenInPlace();
    return true;
}

std::string TargetFile::ReadablePath()
{
    if (!m_stream.get())
        return std::string();
    if (m_unnamed)
        return UnnamedFileReadPath(m_stream.get());
    if (std::fflush(m_stream.get()) != 0)
        return std::string();
    return PathToUtf8(m_inPlace ? m_final : m_temporary.path());
}

bool TargetFile::PutInPlace()
{
    // A write that failed may leave nothing for the flush to fail on: the
    // stream's error must fail the commit by itself.
    if (m_stream.get() && std::ferror(m_stream.get()))
        return Fail(errno);
    if (m_inPlace)
        return m_stream.Close() || Fail(errno);
    return m_unnamed ? CommitUnnamed() : CommitNamed();
}

bool TargetFile::CommitNamed()
{
    errno = 0;
    if (!m_stream.Close())
        return Fail(errno);
    KeepAttributes(m_temporary.path());
    return PutTemporaryInPlace();
}

bool TargetFile::PutTemporaryInPlace()
{
    errno = 0;
    if (!ReplaceFileWith(m_temporary.path(), m_final))
        return Fail(errno);
    m_temporary.Release();
    return true;
}

// A new target gets the file's first name at once; an existing one (or one
// made meanwhile) is replaced in one step by rename, which a link cannot do,
// from a fresh name that is listed while it lasts.
bool TargetFile::CommitUnnamed()
{
    KeepAttributes(fs::path());
    std::FILE* file = m_stream.get();
    errno = 0;
    if (!m_keepPermissions) {
        if (NameUnnamedFile(file, m_final)) {
            if (m_stream.Close())
                return true;
            // Named, yet not written whole: the name goes again.
            const int closeError = errno;
            std::error_code ignored;
            fs::remove(m_final, ignored);
            return Fail(closeError);
        }
        if (errno != EEXIST)
            return Fail(errno);
    }
    m_temporary.Reserve(m_final.parent_path());
    errno = 0;
    if (!NameUnnamedFile(file, m_temporary.path())) {
        // Never named: whatever has that name is not this file's.
        const int linkError = errno;
        m_temporary.Release();
        return Fail(linkError);
    }
    m_unnamed = false;
    errno = 0;
    if (!m_stream.Close())
        return Fail(errno);
    return PutTemporaryInPlace();
}

// Notes the owner and group of a regular target about to be replaced.
void TargetFile::KeepOwner()
{
#ifndef _WIN32
    struct stat info {};
    m_keepOwner = stat(m_final.string().c_str(), &info) == 0;
    m_owner = info.st_uid;
    m_group = info.st_gid;
#endif
}

// The replaced target's owner, group and permissions for the new file:
// `named`, or the open stream when empty. The owner is given best effort:
// only root may give a file away, and a failure leaves the cut's user as the
// owner, which is no reason to fail the cut.
void TargetFile::KeepAttributes(const fs::path& named) const
{
    if (!m_keepPermissions)
        return;
#ifndef _WIN32
    const int fd = named.empty() ? fileno(m_stream.get()) : -1;
    if (m_keepOwner) {
        const int given =
            fd >= 0 ? fchown(fd, m_owner, m_group) : chown(named.c_str(), m_owner, m_group);
        (void)given;
    }
    if (fd >= 0) {
        const int kept = fchmod(fd, static_cast<mode_t>(m_permissions));
        (void)kept;
        return;
    }
#endif
    std::error_code error;
    fs::permissions(named, m_permissions, fs::perm_options::replace, error);
}

bool TargetFile::OpenTemporary()
{
    const fs::path folder = m_final.parent_path();
    bool supported = false;
    errno = 0;
    if (m_stream.Adopt(OpenUnnamedFile(folder, supported), StreamBuffer::Large)) {
        m_unnamed = true;
        return true;
    }
    if (supported)
        return Fail(errno);
    return m_temporary.Create(folder, m_stream, StreamBuffer::Large) || Fail(errno);
}

void TargetFile::Discard()
{
    m_writeback.Stop();
    m_stream.Close();
    m_temporary.Remove();
}

}  // namespace corvane
