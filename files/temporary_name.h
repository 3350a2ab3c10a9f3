// A named temporary file beside a target, where a file cannot be made
// without a name: a fresh name of fixed length in the target's folder,
// created here and now, and listed for removal should the program be ended
// (files/live_temporaries.h) until its owner removes it or renames it.
#pragma once

#include <filesystem>

#include "files/owned_stream.h"

namespace corvane {

class NamedTemporary {
public:
    NamedTemporary() = default;
    // Removes a file still named here.
    ~NamedTemporary() { Remove(); }
    NamedTemporary(const NamedTemporary&) = delete;
    NamedTemporary& operator=(const NamedTemporary&) = delete;

    // Creates a new, empty file in `folder` and opens it as `stream` ("wb",
    // with `buffer`); false with errno when none could be made.
    bool Create(const std::filesystem::path& folder, OwnedStream& stream, StreamBuffer buffer);
    // Picks a fresh name in `folder` and lists it, creating nothing: for a
    // file the caller links there itself.
    void Reserve(const std::filesystem::path& folder);
    // Removes the file (best effort) and forgets it.
    void Remove();
    // Forgets the file, which now has another name or none.
    void Release();
    const std::filesystem::path& path() const { return m_path; }
    bool empty() const { return m_path.empty(); }

private:
    void Take(const std::filesystem::path& path);

    std::filesystem::path m_path;
    int m_slot = -1;
};

}  // namespace corvane
