/*
 * Builds the paths of compiled catalogs and finds the folder that holds them by trying each known
 * language in two places relative to the program.
 */
#include "lang/catalog_file.h"

#include "lang/language_choice.h"
#include "lang/platform_lang.h"

#include <system_error>

namespace corvane {

std::filesystem::path CatalogFile(const std::filesystem::path& folder, const std::string& language)
{
    return folder / language / "LC_MESSAGES" / (std::string(CATALOG_DOMAIN) + ".mo");
}

std::filesystem::path CatalogFolder()
{
    // For a program in /usr/bin the second place tried is /usr/share/locale.
    const std::filesystem::path program = ProgramFolder();
    if (program.empty())
        return {};
    for (const std::filesystem::path& folder :
         {program / "locale", program.parent_path() / "share" / "locale"}) {
        for (const char* language : CATALOG_LANGUAGES) {
            // With an error code, a missing folder counts as no catalog instead of throwing.
            std::error_code error;
            if (std::filesystem::is_regular_file(CatalogFile(folder, language), error))
                return folder;
        }
    }
    return {};
}

}  // namespace corvane
