// What the system says of the user's language, and where the running program
// lies, as POSIX and Windows each tell it: platform_lang_posix.cpp and
// platform_lang_win.cpp, chosen by the build.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace corvane {

// The locales the user asks for, most wanted first: gettext's variables on
// POSIX (see WantedLocales), the user's display languages on Windows. None
// for the C locale.
std::vector<std::string> SystemLocales();

// The folder of the running program's file; empty when the system cannot say.
std::filesystem::path ProgramFolder();

}  // namespace corvane
