// The file system reached through UTF-8 names, the program's inner text. On
// Windows the names go to the UTF-16 ("wide") calls: a narrow name, and a
// std::filesystem::path made from one, would pass through the ANSI code page
// and lose every character it cannot hold. Elsewhere a name's bytes are used
// as they are.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

namespace corvane {

// The path a UTF-8 name stands for, and back.
std::filesystem::path PathFromUtf8(const std::string& utf8);
std::string PathToUtf8(const std::filesystem::path& path);

// fopen by path. `mode` is fopen's; "x" (create, never open an existing file;
// errno EEXIST when it exists) works everywhere.
std::FILE* OpenFileAt(const std::filesystem::path& path, const char* mode);

// Whether two paths name one existing file, whatever the spelling or link:
// device and inode on POSIX, volume serial number and file index on Windows.
bool SameFileOnDisk(const std::filesystem::path& a, const std::filesystem::path& b);

// Puts `from` in the place of `to` in one step, replacing an existing `to`;
// false when that failed and both are as they were.
bool ReplaceFileWith(const std::filesystem::path& from, const std::filesystem::path& to);

// A new, empty file in `folder` that has no name, opened for writing ("wb"),
// so that nothing of it stays on disk should the program die before
// NameUnnamedFile names it: Linux's O_TMPFILE. nullptr with errno when the
// system refused (the folder is missing, not writable, full, ...), or with
// `supported` false when the system or the folder's file system has no such
// files. Setting the environment variable CORVANE_NO_TMPFILE to 1 (read
// once) makes it answer "not supported" everywhere, for tests of the named
// temporary files used then.
std::FILE* OpenUnnamedFile(const std::filesystem::path& folder, bool& supported);

// Writes out what `file`, a stream OpenUnnamedFile made, holds in its buffer
// and gives the file the name `path`, which must not exist (errno EEXIST when
// it does); false with errno when either failed. The stream stays open.
bool NameUnnamedFile(std::FILE* file, const std::filesystem::path& path);

// A name by which `file`, a stream OpenUnnamedFile made, can be opened for
// reading while it has no name of its own, what its buffer holds written out
// first; empty where the system gives none (no /proc mounted).
std::string UnnamedFileReadPath(std::FILE* file);

// Asks the system to drop what it holds in memory of an existing file's
// content, the file itself untouched; best effort, nothing where there is no
// such request.
void ReleaseCachedContent(const std::filesystem::path& path);

}  // namespace corvane
