/*
 * Builds the language submenu from one table of commands, codes and texts, and turns a chosen
 * command back into its code through the same table, so a language added there works both ways.
 */
#include "ui/window/language_menu.h"

#include "res/resource.h"
#include "res/ui_texts.h"
#include "ui/kit/ui_text.h"
#include "ui/window/settings.h"

namespace corvane {

namespace {

struct LanguageItem {
    unsigned id;
    const char* language;
    const char* text;
};

constexpr LanguageItem LANGUAGE_ITEMS[] = {
    {IDM_LANGUAGE_SYSTEM, "", LANGUAGE_SYSTEM},
    {IDM_LANGUAGE_ZH_CN, "zh_CN", LANGUAGE_ZH_CN},
    {IDM_LANGUAGE_ZH_TW, "zh_TW", LANGUAGE_ZH_TW},
    {IDM_LANGUAGE_EN, "en", LANGUAGE_EN},
};

}  // namespace

void AppendLanguageMenu(wxMenu& menu)
{
    // Appending hands the submenu to `menu`, which deletes it.
    auto* languages = new wxMenu;
    const std::string chosen = ReadUiLanguage();
    for (const LanguageItem& item : LANGUAGE_ITEMS) {
        languages->AppendRadioItem(int(item.id), UiText(item.text));
        languages->Check(int(item.id), chosen == item.language);
    }
    menu.AppendSubMenu(languages, UiText(LANGUAGE_MENU));
}

// `language` is written only on a match; on false the caller's string stays as it was.
bool LanguageOfCommand(unsigned id, std::string& language)
{
    for (const LanguageItem& item : LANGUAGE_ITEMS) {
        if (item.id == id) {
            language = item.language;
            return true;
        }
    }
    return false;
}

}  // namespace corvane
