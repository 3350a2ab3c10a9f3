// The file dialogs of the main window: choosing the MP3 file to cut (or the
// files to join) and the file to create. Both belong to the window that asks and list MP3 files
// whatever the letter case of their extension.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

class wxWindow;

namespace corvane {

// The filter of both dialogs: one entry, described as "MP3 文件 (*.MP3)".
wxString Mp3Filter();

// Asks for an existing file to open, starting in `folder` (the current
// folder when empty); the chosen full path, or empty when the user cancels.
wxString AskSourceFile(wxWindow* owner, const wxString& folder);

// Asks for several existing files to open, as AskSourceFile does; their
// full paths in the order the dialog gives, or none when the user cancels.
wxArrayString AskSourceFiles(wxWindow* owner, const wxString& folder);

// Asks whether the existing file at `path` may be replaced; true for yes.
bool ConfirmReplace(wxWindow* owner, const wxString& path);

// Asks for the file to create, starting in `folder` with an empty name; the
// chosen full path, given ".MP3" when typed without an extension, or empty
// when the user cancels. Replacing an existing file needs the user's yes.
wxString AskTargetFile(wxWindow* owner, const wxString& folder);

}  // namespace corvane
