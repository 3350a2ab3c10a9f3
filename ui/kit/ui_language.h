// The window's language: the catalog that translates its texts (UiText),
// chosen by the user's setting or the system's language, read through
// wxTranslations.
#pragma once

#include <filesystem>
#include <string>

namespace corvane {

// Makes `language` ("zh_CN", "zh_TW" or "en"; "" for the system's, see
// SystemLocales) the window's from now on, its catalog read from `folder`
// (empty: the program's catalog folder). Returns the catalog in use, ""
// when none fits or it cannot be read: the texts are then the templates' own.
std::string UseUiLanguage(const std::string& language, const std::filesystem::path& folder = {});

// Whether texts in use may differ from the templates' own: a catalog other
// than the simplified Chinese one is in use, and the layout makes room for
// its texts.
bool UiTranslated();

}  // namespace corvane
