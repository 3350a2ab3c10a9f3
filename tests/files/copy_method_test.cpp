// copy_file_range only where a file server can copy between two of its own
// files; everywhere else splice, which copies each byte once.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "files/copy_method.h"
#include "files/filesystem_type.h"

using namespace corvane;

namespace {

TEST(CopyMethodFor, KernelOnlyWithinOneServersFilesystem)
{
    struct Case {
        uint32_t source;
        uint32_t target;
        CopyMethod method;
    };
    const Case cases[] = {
        {EXT4_MAGIC, EXT4_MAGIC, CopyMethod::Splice},  // a cut's stretch shares no extent
        {BTRFS_MAGIC, BTRFS_MAGIC, CopyMethod::Splice},
        {TMPFS_MAGIC, EXT4_MAGIC, CopyMethod::Splice},
        {NFS_MAGIC, NFS_MAGIC, CopyMethod::Kernel},
        {SMB2_MAGIC, SMB2_MAGIC, CopyMethod::Kernel},
        {CIFS_MAGIC, CIFS_MAGIC, CopyMethod::Kernel},
        {NFS_MAGIC, EXT4_MAGIC, CopyMethod::Splice},  // the bytes cross the network anyway
        {EXT4_MAGIC, SMB2_MAGIC, CopyMethod::Splice},
        {NFS_MAGIC, SMB2_MAGIC, CopyMethod::Splice},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CopyMethodFor(c.source, c.target), c.method)
            << std::hex << c.source << " to " << c.target;
}

TEST(ChooseCopyMethod, SplicesBetweenLocalFilesAndReadsAndWritesWhenItCannotTell)
{
    std::string name = testing::TempDir() + "copy_method_XXXXXX";
    const int local = mkstemp(name.data());
    ASSERT_GE(local, 0);
    EXPECT_EQ(ChooseCopyMethod(local, local), CopyMethod::Splice);
    EXPECT_EQ(ChooseCopyMethod(local, -1), CopyMethod::ReadWrite);
    close(local);
    unlink(name.c_str());
}

}  // namespace
