// The temporary files a cut has named and not yet put in place, listed where
// a signal handler may read them: a program ended by SIGINT, SIGTERM or
// SIGHUP (or by exit() with a cut under way) removes them before it goes, so
// that no half-written file outlives it. Only kill -9 gets past this, and
// only where a cut's file has a name before it is complete (see
// platform_files.h: OpenUnnamedFile).
#pragma once

#include <filesystem>
#include <string>

#ifndef _WIN32
#include <csignal>
#endif

namespace corvane {

// Names listed at once; a name beyond them (or beyond LIVE_NAME_CAPACITY
// characters) is not listed and is removed by its owner alone.
constexpr int LIVE_TEMPORARY_SLOTS = 32;
constexpr size_t LIVE_NAME_CAPACITY = 4096;

// Lists `path`; the returned slot goes to UnlistTemporary. -1: not listed.
int ListTemporary(const std::filesystem::path& path);
// Takes the name in `slot` off the list (nothing for -1); its owner has
// removed it or put it in place.
void UnlistTemporary(int slot);

// Makes the program, from now on, remove the listed files when SIGINT,
// SIGTERM or SIGHUP ends it (each unless it is ignored, as under nohup),
// then write the interruption note to stderr and exit with 128 + the
// signal; and remove them at exit() too. Once is enough; later calls do
// nothing. On Windows a console's Ctrl+C, Ctrl+Break or close does the
// removing, and the system ends the program as ever.
void RemoveTemporariesOnSignals();

// The line (without its newline) written to stderr when a signal ends the
// program, e.g. "corvane-cut: interrupted while writing part 3 (D/x-03.mp3)";
// empty: nothing is written. Cut to fit 1 KiB. A target put in place
// (TargetFile::Commit) clears it: what it named is then written whole.
void SetInterruptionNote(const std::string& line);

// The ending signals held back on the calling thread while it lives, and let
// through (a pending one then acts) when it goes: for a step that must be
// done whole, such as putting a file in place and saying what is written
// next. A thread started meanwhile never takes them, and so must not live
// past the cut: the signals then wait for the thread that cuts. Nothing on
// Windows.
class EndingSignalsHeld {
public:
    EndingSignalsHeld();
    ~EndingSignalsHeld();
    EndingSignalsHeld(const EndingSignalsHeld&) = delete;
    EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

private:
#ifndef _WIN32
    sigset_t m_before;  // the thread's mask before
#endif
};

}  // namespace corvane
