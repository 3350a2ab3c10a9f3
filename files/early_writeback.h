// Starts the system writing a file's new pages to disk while they are still
// being written, on a thread of its own: for a file about to be renamed over
// another, which ext4 and btrfs write out inside the rename itself.
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

namespace corvane {

class EarlyWriteback {
public:
    EarlyWriteback() = default;
    ~EarlyWriteback() { Stop(); }
    EarlyWriteback(const EarlyWriteback&) = delete;
    EarlyWriteback& operator=(const EarlyWriteback&) = delete;

    // Begins for the open file `fd`, when its file system is one that writes
    // out a file renamed over another at the rename; nothing elsewhere.
    void Start(int fd);
    // Ends the thread; the file may be closed after this.
    void Stop();

private:
    void Run(int fd);

    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
};

}  // namespace corvane
