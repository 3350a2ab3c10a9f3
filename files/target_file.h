// Where a cut writes: a fresh temporary file beside a regular (or missing)
// target, put in its place only when the cut succeeded; or, for a device or
// a FIFO, the target itself, which must never be replaced. On Linux the
// temporary file has no name (O_TMPFILE) until it is complete, so that
// nothing of a cut cut short stays on disk, whatever ended it; elsewhere it
// is named and listed for removal should a signal end the program
// (files/live_temporaries.h).
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#ifndef _WIN32
#include <sys/types.h>
#endif

#include "files/early_writeback.h"
#include "files/owned_stream.h"
#include "files/temporary_name.h"

namespace corvane {

// Whether two names stand for one file: the same path in another spelling,
// a symlink to it or a hard link. False when either does not exist.
bool SameFile(const std::string& a, const std::string& b);

// The file a target name stands for: a symlink (also a dangling one) is
// followed to where it points, so that the link itself survives the cut.
std::filesystem::path ResolveTarget(const std::string& targetPath);

class TargetFile {
public:
    explicit TargetFile(const std::string& targetPath);
    // A target never committed leaves no temporary file behind.
    ~TargetFile();
    TargetFile(const TargetFile&) = delete;
    TargetFile& operator=(const TargetFile&) = delete;

    // False when the target cannot be written: no file name, a folder, a
    // regular file the user may not write, or no temporary file can be made.
    bool Open();
    std::FILE* get() const { return m_stream.get(); }
    // Closes the stream and puts the result in place; false when any of it
    // failed. A replaced file keeps its permissions (less set-ID and sticky
    // bits) and, where the user may give it, its owner and group. The
    // ending signals wait meanwhile (files/live_temporaries.h), and for the
    // action WhenInPlace gave: a file in place is never reported cut short.
    bool Commit();
    // What to do the moment the file is in place, before a signal may end
    // the program: e.g. say what is written next.
    void WhenInPlace(std::function<void()> action) { m_whenInPlace = std::move(action); }
    // A name the file being written can be read by before Commit, for a
    // check that must not put it in place first: what the stream holds is
    // written out. Empty when there is none (Linux without /proc).
    std::string ReadablePath();
    // The system's error number of the step of Open or Commit that failed
    // (left in errno too); 0 while none did.
    int error() const { return m_error; }
    // Whether the file being written has no name yet.
    bool unnamed() const { return m_unnamed; }

private:
    bool Fail(int error);
    void KeepOwner();
    void KeepAttributes(const std::filesystem::path& named) const;
    bool OpenTemporary();
    bool PutInPlace();
    bool CommitNamed();
    bool CommitUnnamed();
    bool PutTemporaryInPlace();
    void Discard();

    std::filesystem::path m_final;
    NamedTemporary m_temporary;
    OwnedStream m_stream;
    EarlyWriteback m_writeback;
    std::function<void()> m_whenInPlace;
    int m_error = 0;
    bool m_unnamed = false;
    bool m_inPlace = false;
    bool m_keepPermissions = false;
#ifndef _WIN32
    bool m_keepOwner = false;
    uid_t m_owner = 0;
    gid_t m_group = 0;
#endif
    std::filesystem::perms m_permissions = std::filesystem::perms::none;
};

}  // namespace corvane
