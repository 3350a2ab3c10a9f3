/*
 * Mounts a tmpfs over a folder on construction and detaches it on destruction, with the outcome
 * and the reason for a failure held in the object.
 */
#include "tests/support/scratch_mount.h"

#include <sys/mount.h>

#include <cerrno>
#include <cstring>

namespace fixtures {

ScratchMount::ScratchMount(const std::string& folder, size_t bytes, bool readOnly)
    : m_folder(folder)
{
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0777";
    m_mounted =
        mount("tmpfs", folder.c_str(), "tmpfs", readOnly ? MS_RDONLY : 0, options.c_str()) == 0;
    if (!m_mounted)
        m_why = "cannot mount a tmpfs here (" + std::string(std::strerror(errno)) +
                "); mounting needs root and a system that allows it";
}

ScratchMount::~ScratchMount()
{
    // After a failed mount there is nothing of ours to detach.
    if (m_mounted)
        umount2(m_folder.c_str(), MNT_DETACH);
}

}  // namespace fixtures
