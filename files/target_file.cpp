#include "files/target_file.h"

#include <cerrno>
#include <random>
#include <system_error>

#include "files/platform_files.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

// Links followed when resolving a symlinked target, as the kernel allows.
constexpr int MAX_LINK_HOPS = 40;
// Attempts at a fresh temporary name before giving up.
constexpr int TEMP_NAME_ATTEMPTS = 16;

// Whether the user may write an existing file: opened for update, which
// neither truncates nor creates it, and closed at once.
bool MayWrite(const fs::path& path)
{
    std::FILE* file = OpenFileAt(path, "r+b");
    if (!file)
        return false;
    std::fclose(file);
    return true;
}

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

bool TargetFile::Open()
{
    // "" or "folder/" names no file to write.
    if (m_final.filename().empty())
        return false;
    std::error_code error;
    const fs::file_status status = fs::status(m_final, error);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        m_inPlace = true;
        return m_stream.Open(PathToUtf8(m_final), "wb", StreamBuffer::Large);
    }
    // Replacing by rename needs only the folder's permission; a file the
    // user may not write must stay as it is.
    if (fs::exists(status) && !MayWrite(m_final))
        return false;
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
    const bool closed = m_stream.Close();
    if (m_inPlace)
        return closed;
    if (!closed)
        return false;
    std::error_code error;
    GiveOwnerToTemporary();
    if (m_keepPermissions)
        fs::permissions(m_temporary, m_permissions, fs::perm_options::replace, error);
    if (!ReplaceFileWith(m_temporary, m_final))
        return false;
    m_temporary.clear();
    return true;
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

// Best effort: only root may give a file away, and a failure here leaves
// the cut's user as the owner, which is no reason to fail the cut.
void TargetFile::GiveOwnerToTemporary() const
{
#ifndef _WIN32
    if (m_keepOwner && chown(m_temporary.string().c_str(), m_owner, m_group) != 0) {
    }
#endif
}

bool TargetFile::OpenTemporary()
{
    std::random_device entropy;
    std::mt19937 random(entropy());
    const fs::path folder = m_final.parent_path();
    // A name of fixed length: one built from the target's own name would
    // pass the file system's 255-byte limit for long target names.
    for (int attempt = 0; attempt < TEMP_NAME_ATTEMPTS; ++attempt) {
        char name[32];
        std::snprintf(name, sizeof name, ".corvane-%08x.part", static_cast<unsigned>(random()));
        const fs::path candidate = folder / name;
        // "x": created here and now, never an existing file of someone else.
        if (m_stream.Open(PathToUtf8(candidate), "wbx", StreamBuffer::Large)) {
            m_temporary = candidate;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

void TargetFile::Discard()
{
    m_writeback.Stop();
    m_stream.Close();
    if (!m_temporary.empty()) {
        std::error_code error;
        fs::remove(m_temporary, error);
    }
}
