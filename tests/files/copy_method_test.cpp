// copy_file_range only where a file server can copy between two of its own
// files; everywhere else splice, which copies each byte once.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "files/copy_method.h"

namespace {

constexpr uint32_t EXT4 = 0xEF53;
constexpr uint32_t TMPFS = 0x01021994;
constexpr uint32_t BTRFS = 0x9123683E;
constexpr uint32_t NFS = 0x6969;
constexpr uint32_t SMB2 = 0xFE534D42;
constexpr uint32_t CIFS = 0xFF534D42;

TEST(CopyMethodFor, KernelOnlyWithinOneServersFilesystem)
{
    struct Case {
        uint32_t source;
        uint32_t target;
        CopyMethod method;
    };
    const Case cases[] = {
        {EXT4, EXT4, CopyMethod::Splice},  // a cut's stretch shares no extent
        {BTRFS, BTRFS, CopyMethod::Splice},
        {TMPFS, EXT4, CopyMethod::Splice},
        {NFS, NFS, CopyMethod::Kernel},
        {SMB2, SMB2, CopyMethod::Kernel},
        {CIFS, CIFS, CopyMethod::Kernel},
        {NFS, EXT4, CopyMethod::Splice},  // the bytes cross the network anyway
        {EXT4, SMB2, CopyMethod::Splice},
        {NFS, SMB2, CopyMethod::Splice},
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
