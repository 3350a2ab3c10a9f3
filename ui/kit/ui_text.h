// The window's fixed texts are UTF-8 literals (res/ui_texts.h and the dialog
// templates); this makes them wxStrings.
#pragma once

#include <wx/string.h>

inline wxString UiText(const char* utf8) { return wxString::FromUTF8(utf8); }
