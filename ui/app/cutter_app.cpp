#include "ui/app/cutter_app_internal.h"

#include <wx/filename.h>

#include "res/resource.h"
#include "ui/kit/ui_language.h"
#include "ui/window/about_dlg.h"
#include "ui/window/cutter_dlg.h"
#include "ui/window/settings.h"

namespace corvane {

namespace {

// The first file argument that is (or is not) a cue sheet, as an absolute path.
wxString FileArgument(const wxArrayString& args, bool cueSheet)
{
    bool optionsEnded = false;
    for (const wxString& arg : args) {
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg.empty() || (!optionsEnded && arg.StartsWith("-")))
            continue;
        wxFileName file(arg);
        if ((file.GetExt().Lower() == "cue") != cueSheet)
            continue;
        file.MakeAbsolute();
        return file.GetFullPath();
    }
    return wxString();
}

}  // namespace

wxString StartupSourceArgument(const wxArrayString& args) { return FileArgument(args, false); }

wxString StartupCueArgument(const wxArrayString& args) { return FileArgument(args, true); }

CCutterApp::CCutterApp() { Bind(wxEVT_MENU, &CCutterApp::OnHelp, this, ID_HELP); }

bool CCutterApp::OnInit() { return InitInstance(); }

bool CCutterApp::InitInstance()
{
    // wxWidgets initialises its controls itself and hosts no ActiveX, and the
    // base OnInit would parse the command line, which holds a file at most.
    UseUserSettings();
    // Before the first text is made: every one goes through the catalog.
    UseUiLanguage(ReadUiLanguage());
    CCutterDlg dlg;
    wxArrayString args = argv.GetArguments();
    if (!args.empty())
        args.RemoveAt(0);
    dlg.SetStartupSource(StartupSourceArgument(args));
    dlg.SetStartupCue(StartupCueArgument(args));
    SetTopWindow(&dlg);
    dlg.ShowModal();  // the result does not matter, a failure included
    SetTopWindow(nullptr);
    return false;
}

void CCutterApp::OnHelp(wxCommandEvent&)
{
    CAboutDlg about;
    about.ShowModal();
}

}  // namespace corvane
