// The window's fixed texts stand in the sources as UTF-8 literals.
#pragma once

#include <wx/string.h>

inline wxString UiText(const char* utf8) { return wxString::FromUTF8(utf8); }
