// The string table: the few texts that are loaded by number, UTF-8.
#pragma once

#include "res/resource.h"

struct StringResource {
    unsigned id;
    const char* text;
};

inline constexpr StringResource kStringTable[] = {
    {IDS_ABOUTBOX, "关于Corvane(&A)..."},
};

// The text of string `id`, or nullptr when the table has none.
inline const char* FindStringResource(unsigned id)
{
    for (const StringResource& s : kStringTable)
        if (s.id == id)
            return s.text;
    return nullptr;
}
