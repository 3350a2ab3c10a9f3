/*
 * Answers the same two questions through the Windows API: the gettext variables are tried before
 * the display language, and the program's folder is cut from its module path.
 */
#include "lang/platform_lang.h"

#include "lang/language_choice.h"

#include <windows.h>

#include <cstdlib>

namespace corvane {

namespace {

std::string Narrow(const wchar_t* wide)
{
    // Given -1, the call counts the closing NUL too: "zh-TW" gives 6, of which 5 are kept. A size
    // of 0 is a failure and 1 an empty text.
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1)
        return "";
    std::string text(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), size, nullptr, nullptr);
    text.resize(static_cast<std::size_t>(size) - 1);
    return text;
}

}  // namespace

std::vector<std::string> SystemLocales()
{
    // gettext's variables first, as a POSIX shell on Windows (MSYS, Cygwin)
    // sets them; then the language the user reads Windows in.
    std::vector<std::string> wanted =
        WantedLocales(std::getenv("LANGUAGE"), std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                      std::getenv("LANG"));
    if (!wanted.empty())
        return wanted;
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    if (LCIDToLocaleName(MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT), name,
                         LOCALE_NAME_MAX_LENGTH, 0) > 0)
        wanted.push_back(Narrow(name));
    return wanted;
}

std::filesystem::path ProgramFolder()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (length == 0)
            return {};
        // A path that does not fit is cut and the full buffer size returned, so only a smaller
        // length proves it whole. Otherwise the buffer doubles, from 260 to 520 and on.
        if (length < path.size()) {
            path.resize(length);
            return std::filesystem::path(path).parent_path();
        }
        path.resize(path.size() * 2);
    }
}

}  // namespace corvane
