/*
 * Builds sources and expected targets in memory, so that a cut can be compared byte for byte, and
 * makes writes fail on demand. The size cap acts on the whole process, so nested caps must end in
 * reverse order.
 */
#include "tests/core/cut_fixture.h"

#include <algorithm>
#include <filesystem>

#include "tags/tag_text.h"
#include "tests/core/synthetic_stream.h"

using namespace corvane;

namespace cutfixture {

std::vector<uint8_t> Source417(int32_t size, int32_t firstSync)
{
    std::vector<uint8_t> source = synthetic::Filler(size);
    synthetic::PutHeader(source, firstSync, 0xFB, 0x90, 0x64);
    return source;
}

Id3v1Block SampleTag() { return MakeCutTag("Title", "Artist", "Album", "Comment").Block(); }

std::vector<uint8_t> Expected(const std::vector<uint8_t>& source, int64_t from, int64_t length,
                              const Id3v1Block* tag)
{
    // Nothing is clamped: from + length must not pass the source's end.
    std::vector<uint8_t> expected(source.begin() + from, source.begin() + from + length);
    if (tag)
        expected.insert(expected.end(), tag->begin(), tag->end());
    return expected;
}

std::vector<std::string> Listing(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no specified order.
    std::sort(names.begin(), names.end());
    return names;
}

FileSizeCap::FileSizeCap(rlim_t bytes)
{
    getrlimit(RLIMIT_FSIZE, &m_saved);
    m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit changes; the kept hard limit lets the destructor raise it again without
    // privileges.
    rlimit cap = m_saved;
    cap.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &cap);
}

FileSizeCap::~FileSizeCap()
{
    // The limit goes back first, so SIGXFSZ stays ignored while the cap holds.
    setrlimit(RLIMIT_FSIZE, &m_saved);
    std::signal(SIGXFSZ, m_savedHandler);
}

}  // namespace cutfixture
