/*
 * Installs one message catalog as the program-wide wxTranslations and remembers its language.
 * UseUiLanguage drops the earlier catalog, settles language and folder, loads through a
 * FolderLoader and installs the result only once the catalog is loaded. g_inUse is empty whenever
 * that fails, and UiTranslated relies on this.
 */
#include "ui/kit/ui_language.h"

#include <wx/arrstr.h>
#include <wx/translation.h>

#include <system_error>

#include "lang/catalog_file.h"
#include "lang/language_choice.h"
#include "lang/platform_lang.h"

namespace corvane {

namespace {

// The texts' own language: its catalog gives them back unchanged.
constexpr char TEMPLATE_LANGUAGE[] = "zh_CN";

std::string g_inUse;

// Windows paths are wide natively; elsewhere the bytes are read as UTF-8, and invalid ones give an
// empty string.
wxString WxPath(const std::filesystem::path& path)
{
#ifdef _WIN32
    return wxString(path.wstring());
#else
    return wxString::FromUTF8(path.string());
#endif
}

// Catalogs from one folder, by the layout CatalogFile names.
class FolderLoader : public wxTranslationsLoader {
public:
    explicit FolderLoader(std::filesystem::path folder) : m_folder(std::move(folder)) {}

    wxMsgCatalog* LoadCatalog(const wxString& domain, const wxString& lang) override
    {
        const std::filesystem::path file = CatalogFile(m_folder, lang.ToStdString());
        // With an error code, a folder that cannot be examined counts as having no catalog instead
        // of throwing.
        std::error_code error;
        if (!std::filesystem::is_regular_file(file, error))
            return nullptr;
        return wxMsgCatalog::CreateFromFile(WxPath(file), domain);
    }

    wxArrayString GetAvailableTranslations(const wxString&) const override
    {
        wxArrayString languages;
        for (const char* language : CATALOG_LANGUAGES) {
            std::error_code error;
            if (std::filesystem::is_regular_file(CatalogFile(m_folder, language), error))
                languages.Add(language);
        }
        return languages;
    }

private:
    std::filesystem::path m_folder;
};

}  // namespace

std::string UseUiLanguage(const std::string& language, const std::filesystem::path& folder)
{
    // Cleared first, so that each early return reports no catalog.
    g_inUse.clear();
    // Set deletes the previous object; with none installed, wxGetTranslation returns its argument.
    wxTranslations::Set(nullptr);
    const std::string chosen = language.empty() ? CatalogFor(SystemLocales()) : language;
    const std::filesystem::path from = folder.empty() ? CatalogFolder() : folder;
    if (chosen.empty() || from.empty())
        return g_inUse;
    auto* translations = new wxTranslations;
    // The translations object owns the loader and deletes it.
    translations->SetLoader(new FolderLoader(from));
    translations->SetLanguage(wxString::FromUTF8(chosen));
    // With the texts' own language named, wxWidgets would skip zh_CN's
    // catalog rather than fail on its absence.
    if (!translations->AddCatalog(CATALOG_DOMAIN, wxLANGUAGE_UNKNOWN) ||
        !translations->IsLoaded(CATALOG_DOMAIN)) {
        // Not installed yet, so it is still ours to delete; after Set below, wxWidgets owns it.
        delete translations;
        return g_inUse;
    }
    wxTranslations::Set(translations);
    g_inUse = chosen;
    return g_inUse;
}

// True for "en" or "zh_TW", false for "zh_CN" and when no catalog is in use.
bool UiTranslated() { return !g_inUse.empty() && g_inUse != TEMPLATE_LANGUAGE; }

}  // namespace corvane
