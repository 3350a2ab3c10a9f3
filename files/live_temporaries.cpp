#include "files/live_temporaries.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>

#ifdef _WIN32
#include <windows.h>

#include <cstdio>
#else
#include <pthread.h>

#include <csignal>

#include <unistd.h>
#endif

namespace corvane {

namespace {

using NativeChar = std::filesystem::path::value_type;

// A slot's life: taken and filled by one thread, then listed; a handler that
// removes it holds it for good, so that no one refills the name it reads.
enum SlotState : int { FREE, FILLING, LISTED, REMOVING };

struct Slot {
    std::atomic<int> state{FREE};
    NativeChar name[LIVE_NAME_CAPACITY + 1];
};

// Async-signal-safe only when no lock hides inside.
static_assert(std::atomic<int>::is_always_lock_free);

Slot g_slots[LIVE_TEMPORARY_SLOTS];

constexpr size_t NOTE_CAPACITY = 1024;

struct Note {
    char text[NOTE_CAPACITY];
    size_t length = 0;
};

// Two notes, so that a new one is written beside the one a handler may be
// reading; `g_note` says which counts (-1: none).
Note g_notes[2];
std::atomic<int> g_note{-1};
std::atomic<bool> g_ending{false};
std::mutex g_noteWriter;

void RemoveName(const NativeChar* name)
{
#ifdef _WIN32
    _wremove(name);
#else
    unlink(name);
#endif
}

// Safe in a signal handler: lock-free atomics and unlink alone.
void RemoveListed()
{
    for (Slot& slot : g_slots) {
        int listed = LISTED;
        if (slot.state.compare_exchange_strong(listed, REMOVING))
            RemoveName(slot.name);
    }
}

void RemoveListedAtExit() { RemoveListed(); }

#ifdef _WIN32

BOOL WINAPI OnConsoleEnding(DWORD)
{
    RemoveListed();
    return FALSE;  // the system's own handling ends the program
}

#else

constexpr int ENDING_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};

void WriteNote()
{
    const int index = g_note.load();
    if (index < 0)
        return;
    const char* text = g_notes[index].text;
    size_t left = g_notes[index].length;
    while (left > 0) {
        const ssize_t n = write(STDERR_FILENO, text, left);
        if (n <= 0)
            return;
        text += n;
        left -= static_cast<size_t>(n);
    }
}

extern "C" void OnEndingSignal(int signal)
{
    // A second signal, on another thread, waits for the first to finish
    // removing: exiting now would cut that short.
    if (g_ending.exchange(true)) {
        for (;;)
            pause();
    }
    RemoveListed();
    WriteNote();
    _exit(128 + signal);
}

#endif

}  // namespace

int ListTemporary(const std::filesystem::path& path)
{
    const auto& name = path.native();
    if (name.size() > LIVE_NAME_CAPACITY)
        return -1;
    for (int i = 0; i < LIVE_TEMPORARY_SLOTS; ++i) {
        Slot& slot = g_slots[i];
        int free = FREE;
        if (!slot.state.compare_exchange_strong(free, FILLING))
            continue;
        std::copy(name.begin(), name.end(), slot.name);
        slot.name[name.size()] = 0;
        slot.state.store(LISTED);
        return i;
    }
    return -1;
}

void UnlistTemporary(int slot)
{
    if (slot < 0 || slot >= LIVE_TEMPORARY_SLOTS)
        return;
    int listed = LISTED;
    g_slots[slot].state.compare_exchange_strong(listed, FREE);
}

void RemoveTemporariesOnSignals()
{
    static std::once_flag once;
    std::call_once(once, [] {
        std::atexit(RemoveListedAtExit);
#ifdef _WIN32
        SetConsoleCtrlHandler(OnConsoleEnding, TRUE);
#else
        struct sigaction ending {};
        ending.sa_handler = OnEndingSignal;
        sigemptyset(&ending.sa_mask);
        for (const int signal : ENDING_SIGNALS)
            sigaddset(&ending.sa_mask, signal);
        for (const int signal : ENDING_SIGNALS) {
            struct sigaction before {};
            if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler != SIG_IGN)
                sigaction(signal, &ending, nullptr);
        }
#endif
    });
}

#ifdef _WIN32

EndingSignalsHeld::EndingSignalsHeld() {}
EndingSignalsHeld::~EndingSignalsHeld() {}

#else

namespace {

sigset_t EndingSignalSet()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : ENDING_SIGNALS)
        sigaddset(&set, signal);
    return set;
}

}  // namespace

EndingSignalsHeld::EndingSignalsHeld()
{
    const sigset_t ending = EndingSignalSet();
    pthread_sigmask(SIG_BLOCK, &ending, &m_before);
}

EndingSignalsHeld::~EndingSignalsHeld() { pthread_sigmask(SIG_SETMASK, &m_before, nullptr); }

#endif

void SetInterruptionNote(const std::string& line)
{
    std::lock_guard<std::mutex> lock(g_noteWriter);
    // A handler under way reads the note that counts; the other is free,
    // and none is written once the program is ending.
    if (g_ending.load())
        return;
    if (line.empty()) {
        g_note.store(-1);
        return;
    }
    const int next = g_note.load() == 0 ? 1 : 0;
    Note& note = g_notes[next];
    const size_t length = std::min(line.size(), NOTE_CAPACITY - 1);
    std::memcpy(note.text, line.data(), length);
    note.text[length] = '\n';
    note.length = length + 1;
    g_note.store(next);
}

}  // namespace corvane
