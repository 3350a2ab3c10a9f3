/*
 * Reads a compiled gettext catalog into a map from original text to translation. Load takes the
 * bytes from a file and hands them to Parse, which checks the magic number, learns the byte order
 * from it and follows the two string tables in step. A failure at any point leaves the catalog
 * empty.
 */
#include "lang/mo_catalog.h"

#include <cstdint>
#include <fstream>
#include <iterator>

namespace corvane {

namespace {

constexpr std::uint32_t MO_MAGIC = 0x950412de;
// A little-endian file starts with the bytes DE 12 04 95. A big-endian one starts 95 04 12 DE,
// which read as little-endian gives this value.
constexpr std::uint32_t MO_MAGIC_SWAPPED = 0xde120495;

// The file's words in the byte order its magic number shows.
class Words {
public:
    // Keeps a reference, so the bytes must outlive this object.
    explicit Words(const std::string& bytes) : m_bytes(bytes) {}

    bool At(std::size_t offset, std::uint32_t& value) const
    {
        // The offset is compared first because the subtraction is unsigned and would wrap for an
        // offset past the end.
        if (offset > m_bytes.size() || m_bytes.size() - offset < 4)
            return false;
        const auto* p = reinterpret_cast<const unsigned char*>(m_bytes.data() + offset);
        value = m_swapped ? std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 |
                                std::uint32_t(p[2]) << 8 | p[3]
                          : std::uint32_t(p[3]) << 24 | std::uint32_t(p[2]) << 16 |
                                std::uint32_t(p[1]) << 8 | p[0];
        return true;
    }

    void SetSwapped(bool swapped) { m_swapped = swapped; }

    // The string the table entry at `entry` (length, offset) points to.
    bool StringAt(std::size_t entry, std::string& text) const
    {
        std::uint32_t length = 0;
        std::uint32_t offset = 0;
        // Each string ends in a NUL its length leaves out.
        if (!At(entry, length) || !At(entry + 4, offset) || offset > m_bytes.size() ||
            m_bytes.size() - offset <= length || m_bytes[offset + length] != '\0')
            return false;
        // The test above leaves room for the NUL: in a file of 100 bytes, a string at offset 90
        // may have length 9 but not 10.
        text.assign(m_bytes, offset, length);
        return true;
    }

private:
    const std::string& m_bytes;
    bool m_swapped = false;
};

}  // namespace

bool MoCatalog::Load(const std::filesystem::path& path)
{
    m_texts.clear();
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    const std::string bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    return !file.bad() && Parse(bytes);
}

bool MoCatalog::Parse(const std::string& bytes)
{
    m_texts.clear();
    Words words(bytes);
    std::uint32_t magic = 0;
    if (!words.At(0, magic) || (magic != MO_MAGIC && magic != MO_MAGIC_SWAPPED))
        return false;
    words.SetSwapped(magic == MO_MAGIC_SWAPPED);
    std::uint32_t count = 0;
    std::uint32_t originals = 0;
    std::uint32_t translations = 0;
    if (!words.At(8, count) || !words.At(12, originals) || !words.At(16, translations))
        return false;
    // Collected apart, so a bad entry halfway leaves no partial catalog behind.
    std::unordered_map<std::string, std::string> texts;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string original;
        std::string translation;
        // An entry is two 32-bit words, so entry 3 lies 24 bytes into its table.
        if (!words.StringAt(originals + std::size_t{i} * 8, original) ||
            !words.StringAt(translations + std::size_t{i} * 8, translation))
            return false;
        // The header (the empty text) is no translation; plural forms keep
        // the singular's.
        if (original.empty())
            continue;
        // Plural forms are parted by NULs, so both sides are cut at the first one. If an original
        // comes twice, the first stays.
        texts.emplace(original.substr(0, original.find('\0')),
                      translation.substr(0, translation.find('\0')));
    }
    m_texts = std::move(texts);
    return true;
}

// The pointer belongs to the map and must not be used after the next Load or Parse.
const char* MoCatalog::Find(const char* text) const
{
    const auto found = m_texts.find(text);
    return found == m_texts.end() ? nullptr : found->second.c_str();
}

}  // namespace corvane
