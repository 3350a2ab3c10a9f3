#include "files/temporary_name.h"

#include <cerrno>
#include <cstdio>
#include <random>
#include <system_error>

#include "files/live_temporaries.h"
#include "files/platform_files.h"

namespace corvane {

namespace fs = std::filesystem;

namespace {

// Attempts at a fresh temporary name before giving up.
constexpr int TEMP_NAME_ATTEMPTS = 16;

// A name of fixed length: one built from the target's own name would pass
// the file system's 255-byte limit for long target names.
fs::path FreshName(const fs::path& folder, std::mt19937& random)
{
    char name[32];
    std::snprintf(name, sizeof name, ".corvane-%08x.part", static_cast<unsigned>(random()));
    return folder / name;
}

std::mt19937 Seeded()
{
    std::random_device entropy;
    return std::mt19937(entropy());
}

}  // namespace

bool NamedTemporary::Create(const fs::path& folder, OwnedStream& stream, StreamBuffer buffer)
{
    Remove();
    std::mt19937 random = Seeded();
    for (int attempt = 0; attempt < TEMP_NAME_ATTEMPTS; ++attempt) {
        const fs::path candidate = FreshName(folder, random);
        // Listed before it exists: a signal between the creation and the
        // listing would leave it. (Only a name taken by another program in
        // the same microsecond could be removed in its place.)
        Take(candidate);
        // "x": created here and now, never an existing file of someone else.
        if (stream.Open(PathToUtf8(candidate), "wbx", buffer))
            return true;
        const int error = errno;
        Release();
        errno = error;
        if (error != EEXIST)
            return false;
    }
    return false;
}

void NamedTemporary::Reserve(const fs::path& folder)
{
    Remove();
    std::mt19937 random = Seeded();
    std::error_code error;
    fs::path candidate = FreshName(folder, random);
    for (int attempt = 1; attempt < TEMP_NAME_ATTEMPTS && fs::exists(candidate, error); ++attempt)
        candidate = FreshName(folder, random);
    Take(candidate);
}

void NamedTemporary::Remove()
{
    if (m_path.empty())
        return;
    std::error_code error;
    fs::remove(m_path, error);
    Release();
}

void NamedTemporary::Release()
{
    UnlistTemporary(m_slot);
    m_slot = -1;
    m_path.clear();
}

void NamedTemporary::Take(const fs::path& path)
{
    m_path = path;
    m_slot = ListTemporary(path);
}

}  // namespace corvane
