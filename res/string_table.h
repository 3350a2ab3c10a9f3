// The string table: the few texts that are loaded by number, UTF-8. The
// Windows resources (corvane.rc.in) hold the same table.
#pragma once

#include "res/resource.h"
#include "res/ui_texts.h"

struct StringResource {
    unsigned id;
    const char* text;
};

inline constexpr StringResource STRING_TABLE[] = {
    {IDS_ABOUTBOX, CORVANE_ABOUT_MENU_ITEM},
};

// The text of string `id`, or nullptr when the table has none.
inline const char* FindStringResource(unsigned id)
{
    for (const StringResource& s : STRING_TABLE)
        if (s.id == id)
            return s.text;
    return nullptr;
}
