#include "files/copy_method.h"

#if defined(__linux__)
#include <sys/vfs.h>
#endif

namespace {

// Filesystems whose servers copy a range themselves when asked by
// copy_file_range (NFS 4.2 COPY, SMB's server-side copy), so that no byte
// crosses the network twice.
constexpr uint32_t NFS_MAGIC = 0x6969;
constexpr uint32_t SMB2_MAGIC = 0xFE534D42;
constexpr uint32_t CIFS_MAGIC = 0xFF534D42;

constexpr bool CopiesOnTheServer(uint32_t filesystem)
{
    return filesystem == NFS_MAGIC || filesystem == SMB2_MAGIC || filesystem == CIFS_MAGIC;
}

// Where no server copies: splice where Linux has it, else read/write.
#if defined(__linux__)
constexpr CopyMethod LOCAL_METHOD = CopyMethod::Splice;
#else
constexpr CopyMethod LOCAL_METHOD = CopyMethod::Splice;
#endif

}  // namespace

CopyMethod CopyMethodFor(uint32_t sourceFilesystem, uint32_t targetFilesystem)
{
    // Only a server holding both files can copy between them. Everywhere
    // else copy_file_range of a stretch that starts inside a block (a cut's
    // always does, so no extent can be shared) is a page copy in the kernel,
    // a third slower than read/write on ext4 (bench/cut_vs_dd).
    if (CopiesOnTheServer(sourceFilesystem) && sourceFilesystem == targetFilesystem)
        return CopyMethod::Kernel;
    return LOCAL_METHOD;
}

CopyMethod ChooseCopyMethod([[maybe_unused]] int source, [[maybe_unused]] int target)
{
#if defined(__linux__)
    struct statfs in {
    }, out{};
    if (fstatfs(source, &in) != 0 || fstatfs(target, &out) != 0)
        return CopyMethod::ReadWrite;
    return CopyMethodFor(static_cast<uint32_t>(in.f_type), static_cast<uint32_t>(out.f_type));
#else
    return CopyMethod::ReadWrite;
#endif
}
