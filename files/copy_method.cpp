#include "files/copy_method.h"

#include "files/filesystem_type.h"

namespace corvane {

namespace {

// Filesystems whose servers copy a range themselves when asked by
// copy_file_range (NFS 4.2 COPY, SMB's server-side copy), so that no byte
// crosses the network twice.
constexpr bool CopiesOnTheServer(uint32_t filesystem)
{
    return filesystem == NFS_MAGIC || filesystem == SMB2_MAGIC || filesystem == CIFS_MAGIC;
}

}  // namespace

CopyMethod CopyMethodFor(uint32_t sourceFilesystem, uint32_t targetFilesystem)
{
    // Only a server holding both files can copy between them. Everywhere
    // else copy_file_range of a stretch that starts inside a block (a cut's
    // always does, so no extent can be shared) is a page copy in the kernel,
    // a third slower than read/write on ext4 (bench/cut_vs_dd).
    if (CopiesOnTheServer(sourceFilesystem) && sourceFilesystem == targetFilesystem)
        return CopyMethod::Kernel;
    return CopyMethod::Splice;
}

CopyMethod ChooseCopyMethod(int source, int target)
{
    const uint32_t in = FilesystemTypeOf(source);
    const uint32_t out = FilesystemTypeOf(target);
    if (in == 0 || out == 0)
        return CopyMethod::ReadWrite;
    return CopyMethodFor(in, out);
}

}  // namespace corvane
