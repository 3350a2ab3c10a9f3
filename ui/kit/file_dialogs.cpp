#include "ui/kit/file_dialogs_internal.h"

#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>

#include "res/ui_texts.h"
#include "ui/kit/ui_text.h"

namespace corvane {

namespace {

// GTK compares names case by case: the two plain patterns cover the usual
// spellings on any toolkit, the bracket form covers mixed case ("Song.Mp3").
constexpr const char* FILTER_PATTERNS = "*.MP3;*.mp3;*.[Mm][Pp]3";
constexpr const char* EXTENSION = "MP3";

}  // namespace

bool ConfirmReplace(wxWindow* owner, const wxString& path)
{
    const wxString question =
        wxString::Format(UiText(REPLACE_QUESTION), wxFileName(path).GetFullName());
    return wxMessageBox(question, UiText(CORVANE_CAPTION),
                        wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, owner) == wxYES;
}

wxString Mp3Filter() { return UiText(MP3_FILTER_NAME) + "|" + UiText(FILTER_PATTERNS); }

wxString AskSourceFile(wxWindow* owner, const wxString& folder)
{
    // A source that does not exist would only wipe the fields of the job at
    // hand, so the dialog takes existing files alone.
    wxFileDialog dialog(owner, UiText(OPEN_DIALOG_TITLE), folder, wxEmptyString, Mp3Filter(),
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK)
        return wxEmptyString;
    return dialog.GetPath();
}

wxArrayString AskSourceFiles(wxWindow* owner, const wxString& folder)
{
    wxFileDialog dialog(owner, UiText(OPEN_DIALOG_TITLE), folder, wxEmptyString, Mp3Filter(),
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_MULTIPLE);
    wxArrayString paths;
    if (dialog.ShowModal() == wxID_OK)
        dialog.GetPaths(paths);
    return paths;
}

wxString AskTargetFile(wxWindow* owner, const wxString& folder)
{
    wxFileDialog dialog(owner, UiText(SAVE_DIALOG_TITLE), folder, wxEmptyString, Mp3Filter(),
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    while (dialog.ShowModal() == wxID_OK) {
        const wxString chosen = dialog.GetPath();
        if (chosen.empty())
            break;
        // The dialog asked about the name it returned; a name that gets its
        // extension here may be another file, and is asked about again. A no
        // goes back to the dialog.
        const wxString path = WithMp3Extension(chosen);
        if (path == chosen || !wxFileExists(path) || ConfirmReplace(owner, path))
            return path;
    }
    return wxEmptyString;
}

wxString WithMp3Extension(const wxString& path)
{
    if (wxFileName(path).HasExt())
        return path;
    return path + "." + EXTENSION;
}

}  // namespace corvane
