// A file about to be renamed over another is written out beside the copy,
// not all at once inside the rename.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fiemap.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "files/early_writeback.h"
#include "files/filesystem_type.h"

using namespace corvane;

namespace {

constexpr size_t FILE_BYTES = 8 << 20;
constexpr int EXTENTS = 64;

// Whether any of the file's written pages still wait for their place on
// disk: the delayed allocation the system writes out only when it must.
bool AnyAwaitsAllocation(int fd)
{
    std::vector<uint8_t> storage(sizeof(fiemap) + EXTENTS * sizeof(fiemap_extent));
    auto* map = reinterpret_cast<fiemap*>(storage.data());
    map->fm_start = 0;
    map->fm_length = FIEMAP_MAX_OFFSET;
    map->fm_extent_count = EXTENTS;
    EXPECT_EQ(ioctl(fd, FS_IOC_FIEMAP, map), 0);
    for (uint32_t i = 0; i < map->fm_mapped_extents; ++i) {
        if (map->fm_extents[i].fe_flags & FIEMAP_EXTENT_DELALLOC)
            return true;
    }
    return false;
}

class EarlyWritebackTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_path = testing::TempDir() + "early_writeback_test.bin";
        m_fd = open(m_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(m_fd, 0);
        const uint32_t type = FilesystemTypeOf(m_fd);
        if (type != EXT4_MAGIC && type != BTRFS_MAGIC)
            GTEST_SKIP() << "only ext4 and btrfs write out a file at a rename over another";
    }
    void TearDown() override
    {
        if (m_fd >= 0)
            close(m_fd);
        std::filesystem::remove(m_path);
    }
    void Write()
    {
        const std::vector<char> chunk(1 << 20, 'x');
        for (size_t done = 0; done < FILE_BYTES; done += chunk.size())
            ASSERT_EQ(write(m_fd, chunk.data(), chunk.size()), static_cast<ssize_t>(chunk.size()));
    }
    // Polls for up to three seconds for the pages to be given their place.
    bool AllocatedSoon()
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (AnyAwaitsAllocation(m_fd)) {
            if (std::chrono::steady_clock::now() > until)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

    std::string m_path;
    int m_fd = -1;
};

TEST_F(EarlyWritebackTest, WritesOutWhatIsWrittenWhileTheFileIsOpen)
{
    // Without it, the pages wait: the system writes out a file's pages some
    // thirty seconds after they were written.
    Write();
    if (!AnyAwaitsAllocation(m_fd))
        GTEST_SKIP() << "this file system gives written pages their place at once";

    EarlyWriteback writeback;
    writeback.Start(m_fd);
    EXPECT_TRUE(AllocatedSoon());
    Write();  // more, after it started
    EXPECT_TRUE(AllocatedSoon());
    writeback.Stop();
    writeback.Stop();  // a second stop is harmless
}

}  // namespace
