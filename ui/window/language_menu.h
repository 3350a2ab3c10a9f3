// The language items of the window menu: follow the system's language, or
// one the catalogs hold, remembered with the other settings and used from
// the next start on.
#pragma once

#include <wx/menu.h>

#include <string>

namespace corvane {

// Appends the languages as a submenu of `menu`, the remembered one checked.
void AppendLanguageMenu(wxMenu& menu);

// The language command `id` chooses ("" for the system's); false when `id`
// is none of those commands.
bool LanguageOfCommand(unsigned id, std::string& language);

}  // namespace corvane
