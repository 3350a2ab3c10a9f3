// The window's fixed texts are UTF-8 literals in simplified Chinese
// (res/ui_texts.h and the dialog templates); this makes them wxStrings in the
// window's language. Every text of res/ reaches the window through UiText, so
// that po/'s catalogs translate it; none is translated in code.
#pragma once

#include <wx/string.h>
#include <wx/translation.h>

namespace corvane {

// `utf8` as the catalog in use (UseUiLanguage) gives it; `utf8` itself when
// none is in use or it has no translation there.
inline wxString UiText(const char* utf8)
{
    // gettext keeps its header under the empty text.
    if (*utf8 == '\0')
        return wxString();
    return wxGetTranslation(wxString::FromUTF8(utf8));
}

}  // namespace corvane
