#include "files/early_writeback.h"

#include <chrono>

#include "files/filesystem_type.h"
#include "files/live_temporaries.h"

#ifdef __linux__
#include <fcntl.h>
#endif

namespace corvane {

namespace {

#ifdef __linux__
// Often enough that little is left for the rename, seldom enough that each
// round finds a good stretch of new pages to write together.
constexpr std::chrono::milliseconds ROUND{10};

bool FlushesAtRenameOver(int fd)
{
    const uint32_t type = FilesystemTypeOf(fd);
    return type == EXT4_MAGIC || type == BTRFS_MAGIC;
}
#endif

}  // namespace

void EarlyWriteback::Start(int fd)
{
#ifdef __linux__
    if (m_thread.joinable() || fd < 0 || !FlushesAtRenameOver(fd))
        return;
    m_stopping = false;
    // Started with the ending signals held, which it keeps: they go to the
    // thread that cuts, and wait while it puts a file in place.
    const EndingSignalsHeld held;
    m_thread = std::thread(&EarlyWriteback::Run, this, fd);
#else
    (void)fd;
#endif
}

void EarlyWriteback::Stop()
{
    if (!m_thread.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void EarlyWriteback::Run(int fd)
{
#ifdef __linux__
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_wake.wait_for(lock, ROUND, [this] { return m_stopping; })) {
        lock.unlock();
        // Starts writing what is dirty and not yet being written; waits for
        // nothing. A failure here is the rename's to find, or no one's.
        sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
        lock.lock();
    }
#else
    (void)fd;
#endif
}

}  // namespace corvane
