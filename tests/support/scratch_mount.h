// A small tmpfs mounted over a test's folder, for faults only a file system
// gives: one that fills up (ENOSPC) or one mounted read-only (EROFS, which
// binds root as well, whom permission bits do not). Mounting needs root and
// a system that lets it; a test skips when it cannot.
#pragma once

#include <cstddef>
#include <string>

namespace fixtures {

class ScratchMount {
public:
    // Mounts a tmpfs of `bytes` (rounded up to whole pages) on the existing
    // folder `folder`, read-only when asked.
    ScratchMount(const std::string& folder, size_t bytes, bool readOnly);
    // Unmounts; the folder stays, empty, as it was.
    ~ScratchMount();
    ScratchMount(const ScratchMount&) = delete;
    ScratchMount& operator=(const ScratchMount&) = delete;

    bool mounted() const { return m_mounted; }
    // Why mounting failed, for GTEST_SKIP.
    const std::string& why() const { return m_why; }

private:
    std::string m_folder;
    bool m_mounted = false;
    std::string m_why;
};

}  // namespace fixtures
