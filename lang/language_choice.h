// Which of the program's catalogs (po/) fits the languages a user asks for:
// the rules both programs choose by, apart from where the names come from.
#pragma once

#include <string>
#include <vector>

namespace corvane {

// The catalogs there are, by the locale each is named after.
inline constexpr const char* CATALOG_LANGUAGES[] = {"zh_CN", "zh_TW", "en"};

// The locales asked for, most wanted first, as gettext reads them from its
// variables (each argument the variable's value, nullptr when unset):
// LANGUAGE's list when it is set, else the first set of LC_ALL, LC_MESSAGES
// and LANG. None
// when that locale is C or POSIX (C.UTF-8 included) or nothing is set: those
// ask for the program's own texts, and LANGUAGE is not read for them.
std::vector<std::string> WantedLocales(const char* language, const char* lcAll,
                                       const char* lcMessages, const char* lang);

// The catalog of the first wanted locale that one fits ("zh_CN", "zh_TW" or
// "en"), or "" when none does. "en_GB.UTF-8", "zh-Hans", "zh_SG" and "zh_HK"
// all find theirs; the names may come from POSIX or from Windows.
std::string CatalogFor(const std::vector<std::string>& wanted);

}  // namespace corvane
