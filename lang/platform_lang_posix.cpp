/*
 * Answers the language and program folder questions from the environment variables and from the
 * /proc/self/exe link, giving an empty path if that link cannot be read.
 */
#include "lang/platform_lang.h"

#include "lang/language_choice.h"

#include <cstdlib>
#include <system_error>

namespace corvane {

std::vector<std::string> SystemLocales()
{
    return WantedLocales(std::getenv("LANGUAGE"), std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                         std::getenv("LANG"));
}

std::filesystem::path ProgramFolder()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : program.parent_path();
}

}  // namespace corvane
