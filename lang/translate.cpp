/*
 * Translates the command line's texts through one catalog shared by the whole process.
 * UseSystemLanguage picks a language, finds its file and loads it through UseCatalog; Tr then
 * looks texts up, and Fill puts values into the result. Until a catalog is loaded, Tr hands back
 * the text it was given.
 */
#include "lang/translate.h"

#include "lang/catalog_file.h"
#include "lang/language_choice.h"
#include "lang/mo_catalog.h"
#include "lang/platform_lang.h"

#include <cctype>
#include <vector>

namespace corvane {

namespace {

MoCatalog& Catalog()
{
    static MoCatalog catalog;
    return catalog;
}

}  // namespace

void UseSystemLanguage()
{
    const std::string language = CatalogFor(SystemLocales());
    const std::filesystem::path folder = language.empty() ? "" : CatalogFolder();
    // The folder may hold other languages but not this one; the load then fails and texts stay
    // untranslated.
    UseCatalog(folder.empty() ? folder : CatalogFile(folder, language));
}

bool UseCatalog(const std::filesystem::path& file)
{
    if (file.empty()) {
        Catalog() = MoCatalog();
        return true;
    }
    return Catalog().Load(file);
}

const char* Tr(const char* text)
{
    const char* translation = *text != '\0' ? Catalog().Find(text) : nullptr;
    // An entry whose translation is empty counts as untranslated.
    return translation != nullptr && *translation != '\0' ? translation : text;
}

std::string Fill(const char* pattern, const std::vector<std::string>& values)
{
    std::string text;
    std::size_t next = 0;
    for (const char* c = pattern; *c != '\0'; ++c) {
        if (*c != '%') {
            text += *c;
            continue;
        }
        if (c[1] == '%') {
            text += '%';
            ++c;
            continue;
        }
        std::size_t index = next;
        const char* s = c + 1;
        if (std::isdigit(static_cast<unsigned char>(*s))) {
            std::size_t number = 0;
            while (std::isdigit(static_cast<unsigned char>(*s)))
                number = number * 10 + std::size_t(*s++ - '0');
            if (*s == '$' && number > 0) {
                index = number - 1;
                ++s;
            } else {
                // Digits without a following "$" are no position, so the scan goes back to just
                // after the "%".
                s = c + 1;
            }
        }
        if (*s != 's') {  // not a directive of ours: kept as it stands
            text += *c;
            continue;
        }
        if (index < values.size())
            text += values[index];
        // A plain "%s" goes on from the last value used: after "%2$s" it takes the third. A
        // position beyond the values adds nothing.
        next = index + 1;
        c = s;
    }
    return text;
}

}  // namespace corvane
