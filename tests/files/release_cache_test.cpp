// A target about to be replaced gives its cached pages back first; its
// content on disk stays as it was, since a failed cut keeps it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "files/filesystem_type.h"
#include "files/platform_files.h"

using namespace corvane;

namespace {

constexpr size_t FILE_BYTES = 4 << 20;

// How many of the file's pages are in memory now.
size_t ResidentPages(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDONLY);
    EXPECT_GE(fd, 0);
    void* map = mmap(nullptr, FILE_BYTES, PROT_READ, MAP_SHARED, fd, 0);
    EXPECT_NE(map, MAP_FAILED);
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> resident((FILE_BYTES + page - 1) / page);
    EXPECT_EQ(mincore(map, FILE_BYTES, resident.data()), 0);
    munmap(map, FILE_BYTES);
    close(fd);
    size_t count = 0;
    for (unsigned char flags : resident)
        count += flags & 1;
    return count;
}

TEST(ReleaseCachedContent, DropsTheCleanPagesAndKeepsTheContent)
{
    const std::string path = testing::TempDir() + "release_cache_test.bin";
    std::string content(FILE_BYTES, '\0');
    for (size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>(i * 7 + (i >> 12));
    std::ofstream(path, std::ios::binary) << content;
    {
        const int fd = open(path.c_str(), O_RDONLY);
        ASSERT_GE(fd, 0);
        const uint32_t type = FilesystemTypeOf(fd);
        if (type == TMPFS_MAGIC || type == RAMFS_MAGIC) {
            close(fd);
            std::filesystem::remove(path);
            GTEST_SKIP() << "a file kept only in memory has no pages to give back";
        }
        ASSERT_EQ(fsync(fd), 0);  // clean pages only can go
        close(fd);
    }
    ASSERT_GT(ResidentPages(path), 0u);

    ReleaseCachedContent(path);
    EXPECT_EQ(ResidentPages(path), 0u);

    std::ifstream in(path, std::ios::binary);
    const std::string read((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(read == content) << "the content changed";
    std::filesystem::remove(path);

    ReleaseCachedContent(path);  // gone: nothing to do, and no harm
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
