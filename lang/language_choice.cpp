/*
 * Turns the user's language settings into the name of one of the program's catalogs. WantedLocales
 * makes an ordered list from the gettext variables, and CatalogFor walks it until one name maps to
 * a catalog. Names are normalised before they are compared, so POSIX and Windows spellings meet
 * the same rules.
 */
#include "lang/language_choice.h"

#include <cctype>

namespace corvane {

namespace {

bool IsSet(const char* value) { return value != nullptr && *value != '\0'; }

// "zh-Hant_HK.UTF-8@euro" -> "zh_hant_hk": the codeset and modifier say
// nothing of the language, and Windows writes '-' where POSIX writes '_'.
std::string Normalised(const std::string& locale)
{
    std::string name;
    for (const char c : locale) {
        if (c == '.' || c == '@')
            break;
        name += c == '-' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return name;
}

bool IsPlainC(const std::string& locale)
{
    const std::string name = Normalised(locale);
    return name == "c" || name == "posix";
}

bool StartsWith(const std::string& text, const char* prefix)
{
    return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

std::string CatalogOf(const std::string& locale)
{
    const std::string name = Normalised(locale);
    // The underscore is part of the test, so a longer code that merely begins with "en" is not
    // taken for English.
    if (name == "en" || StartsWith(name, "en_"))
        return "en";
    if (name != "zh" && !StartsWith(name, "zh_"))
        return "";
    // Traditional characters: the script named, or the regions that write them.
    if (StartsWith(name, "zh_hant") || name == "zh_tw" || name == "zh_hk" || name == "zh_mo")
        return "zh_TW";
    // "zh-Hans-HK" ends here: it normalises to "zh_hans_hk", which is not exactly "zh_hk", so the
    // script named outweighs the region.
    return "zh_CN";
}

}  // namespace

std::vector<std::string> WantedLocales(const char* language, const char* lcAll,
                                       const char* lcMessages, const char* lang)
{
    // An empty variable counts as unset and passes the choice on to the next.
    const char* locale = IsSet(lcAll) ? lcAll : IsSet(lcMessages) ? lcMessages : lang;
    if (!IsSet(locale) || IsPlainC(locale))
        return {};
    // LANGUAGE, when set, replaces the locale's own name.
    if (!IsSet(language))
        return {locale};
    std::vector<std::string> wanted;
    std::string item;
    // The loop also handles the closing NUL, which stores the last item; "zh_TW::en" gives "zh_TW"
    // and "en".
    for (const char* c = language;; ++c) {
        if (*c != ':' && *c != '\0') {
            item += *c;
            continue;
        }
        if (!item.empty())
            wanted.push_back(item);
        item.clear();
        if (*c == '\0')
            break;
    }
    return wanted;
}

std::string CatalogFor(const std::vector<std::string>& wanted)
{
    for (const std::string& locale : wanted) {
        const std::string catalog = CatalogOf(locale);
        if (!catalog.empty())
            return catalog;
    }
    return "";
}

}  // namespace corvane
