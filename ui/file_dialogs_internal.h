// What only the tests reach of ui/file_dialogs.h: the extension a chosen target gets.
// The program's own code includes ui/file_dialogs.h alone.
#pragma once

#include "ui/file_dialogs.h"

// `path` with ".MP3" added when its file name has no extension.
wxString WithMp3Extension(const wxString& path);
