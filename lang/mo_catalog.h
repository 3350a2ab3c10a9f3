// A compiled gettext catalog (.mo file) read into memory, for the command
// line, which has no wxWidgets to read one.
#pragma once

#include <filesystem>
#include <string>
#include <unordered_map>

namespace corvane {

class MoCatalog {
public:
    // Reads the catalog at `path` (UTF-8); false, with nothing kept, when the
    // file is missing or is not a well-formed .mo file.
    bool Load(const std::filesystem::path& path);
    // Reads a catalog held in memory, as Load does.
    bool Parse(const std::string& bytes);

    // The translation of `text`, or nullptr when the catalog has none.
    const char* Find(const char* text) const;
    std::size_t Size() const { return m_texts.size(); }

private:
    std::unordered_map<std::string, std::string> m_texts;
};

}  // namespace corvane
