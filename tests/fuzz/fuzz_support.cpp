/*
 * Aborts the process on a broken property and handles the files of the targets that cut.
 * PrepareCutInput empties the scratch folder, splits the input and writes the source; the target
 * then runs its cut, and CheckCutLeftovers compares that source and counts the folder's files. The
 * count means something only if the folder was emptied for this same input, so the order matters.
 */
#include "tests/fuzz/fuzz_support.h"

#include <algorithm>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace fuzz {

void Check(bool condition, const char* what, const char* file, int line)
{
    if (condition)
        return;
    std::fprintf(stderr, "property failed: %s (%s:%d)\n", what, file, line);
    std::abort();
}

bool IsValidUtf8(const std::string& text)
{
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t length = 0;
        uint32_t point = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // C0 and C1 are refused because they could only encode points below 0x80, which is why
        // two-byte forms need no overlong test further down.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            point = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            point = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            point = lead & 0x07;
        } else {
            return false;
        }
        if (i + length > text.size())
            return false;
        for (size_t k = 1; k < length; ++k) {
            const auto c = static_cast<unsigned char>(text[i + k]);
            if ((c & 0xC0) != 0x80)
                return false;
            point = (point << 6) | (c & 0x3F);
        }
        // E0 80 80 decodes to point 0, below 0x800, so it is refused although its bytes have the
        // right shape.
        const bool overlong = (length == 3 && point < 0x800) || (length == 4 && point < 0x10000);
        if (overlong || (point >= 0xD800 && point <= 0xDFFF) || point > 0x10FFFF)
            return false;
        i += length;
    }
    return true;
}

Scratch::Scratch()
{
    // mkdtemp replaces the X's in place, so this must be a writable array, not a pointer to a
    // literal.
    char pattern[] = "/tmp/corvane-fuzz-XXXXXX";
    const char* made = mkdtemp(pattern);
    Check(made != nullptr, "scratch folder created", __FILE__, __LINE__);
    m_path = made;
}

void Scratch::Clear() const
{
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(m_path, error))
        fs::remove_all(entry.path(), error);
}

std::string Scratch::file(const char* name) const { return m_path + "/" + name; }

std::vector<std::string> Scratch::Listing() const
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(m_path, error))
        names.push_back(entry.path().filename().string());
    return names;
}

std::vector<uint8_t> ReadAll(const std::string& path)
{
    // A file that can't be opened reads as empty, just like one of zero bytes.
    std::vector<uint8_t> bytes;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return bytes;
    uint8_t chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + n);
    std::fclose(file);
    return bytes;
}

void WriteAll(const std::string& path, const uint8_t* data, size_t size)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    Check(file != nullptr, "scratch file created", __FILE__, __LINE__);
    const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    // fclose comes first so the file is closed even after a short write; its result counts because
    // buffered bytes may fail only then.
    Check(std::fclose(file) == 0 && written, "scratch file written", __FILE__, __LINE__);
}

Steered Split(const uint8_t* data, size_t size, size_t count)
{
    // Capped at size, so a short input gives a steerSize below count and no data, not a pointer
    // past the end.
    const size_t steer = size < count ? size : count;
    return {data, steer, data + steer, size - steer};
}

bool PrepareCutInput(const Scratch& scratch, const uint8_t* data, size_t size, size_t count,
                     Steered& in)
{
    scratch.Clear();
    in = Split(data, size, count);
    if (in.steerSize < count)
        return false;
    WriteAll(scratch.file("in.mp3"), in.data, in.size);
    return true;
}

void CheckCutLeftovers(const Scratch& scratch, const std::vector<uint8_t>& original, bool succeeded)
{
    FUZZ_CHECK(ReadAll(scratch.file("in.mp3")) == original, "the source never changes");
    const size_t files = scratch.Listing().size();
    if (succeeded)
        FUZZ_CHECK(files == 2, "a cut leaves the target and no temporary file");
    else
        FUZZ_CHECK(files == 1, "a failed cut creates nothing");
}

bool IsSourceRun(const uint8_t* bytes, size_t count, const std::vector<uint8_t>& source)
{
    // An empty run is answered first: in an empty source std::search returns begin, which equals
    // end and would read as not found.
    return count == 0 ||
           std::search(source.begin(), source.end(), bytes, bytes + count) != source.end();
}

}  // namespace fuzz
