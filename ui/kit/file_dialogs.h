// The two file dialogs of the main window: choosing the MP3 file to cut and
// the file to create. Both belong to the window that asks and list MP3 files
// whatever the letter case of their extension.
#pragma once

#include <wx/string.h>

class wxWindow;

namespace corvane {

// The filter of both dialogs: one entry, described as "MP3 文件 (*.MP3)".
wxString Mp3Filter();

// Asks for an existing file to open, starting in `folder` (the current
// folder when empty); the chosen full path, or empty when the user cancels.
wxString AskSourceFile(wxWindow* owner, const wxString& folder);

// Asks for the file to create, starting in `folder` with an empty name; the
// chosen full path, given ".MP3" when typed without an extension, or empty
// when the user cancels. Replacing an existing file needs the user's yes.
wxString AskTargetFile(wxWindow* owner, const wxString& folder);

}  // namespace corvane
