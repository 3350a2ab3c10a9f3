// The command line's texts in the user's language. Its texts are English in
// the code, each marked by Tr() where it is used; po/ holds their
// translations, in the catalog both programs share.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace corvane {

// Reads the catalog the system's language asks for (SystemLocales) from the
// program's catalog folder. Nothing is translated when none fits, under the
// C locale, or when the catalog cannot be read.
void UseSystemLanguage();

// Reads the catalog `file` (empty: none); false when it cannot be read, and
// nothing is translated then.
bool UseCatalog(const std::filesystem::path& file);

// `text` in the language of the catalog in use; `text` itself when there is
// none or it has no translation.
const char* Tr(const char* text);

// `pattern` with its "%s" filled by `values` in turn; "%2$s" takes the second
// value wherever a translation needs it, and "%%" is one "%".
std::string Fill(const char* pattern, const std::vector<std::string>& values);

}  // namespace corvane
