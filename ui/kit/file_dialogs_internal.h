// What only the tests reach of ui/kit/file_dialogs.h: the extension a chosen target gets.
// The program's own code includes ui/kit/file_dialogs.h alone.
#pragma once

#include "ui/kit/file_dialogs.h"

namespace corvane {

// `path` with ".MP3" added when its file name has no extension.
wxString WithMp3Extension(const wxString& path);

}  // namespace corvane
