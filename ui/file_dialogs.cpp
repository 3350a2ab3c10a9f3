#include "ui/file_dialogs.h"

#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>

#include "res/resource.h"
#include "ui/ui_text.h"

namespace {

// Our own titles for the open and save dialogs: GTK gives a file dialog no
// title of its own when none is passed, so these name the two commands.
constexpr const char* kOpenTitle = "打开";
constexpr const char* kSaveTitle = "另存为";
constexpr const char* kFilterName = "MP3 文件 (*.MP3)";
// GTK compares names case by case: the two plain patterns cover the usual
// spellings on any toolkit, the bracket form covers mixed case ("Song.Mp3").
constexpr const char* kFilterPatterns = "*.MP3;*.mp3;*.[Mm][Pp]3";
constexpr const char* kExtension = "MP3";
constexpr const char* kReplaceQuestion = "“%s”已经存在。\n要替换它吗？";

bool ConfirmReplace(wxWindow* owner, const wxString& path)
{
    const wxString question =
        wxString::Format(UiText(kReplaceQuestion), wxFileName(path).GetFullName());
    return wxMessageBox(question, UiText(CORVANE_CAPTION),
                        wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, owner) == wxYES;
}

}  // namespace

wxString Mp3Filter() { return UiText(kFilterName) + "|" + UiText(kFilterPatterns); }

wxString AskSourceFile(wxWindow* owner, const wxString& folder)
{
    // A source that does not exist would only wipe the fields of the job at
    // hand, so the dialog takes existing files alone.
    wxFileDialog dialog(owner, UiText(kOpenTitle), folder, wxEmptyString, Mp3Filter(),
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK)
        return wxEmptyString;
    return dialog.GetPath();
}

wxString AskTargetFile(wxWindow* owner, const wxString& folder)
{
    wxFileDialog dialog(owner, UiText(kSaveTitle), folder, wxEmptyString, Mp3Filter(),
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
    return path + "." + kExtension;
}
