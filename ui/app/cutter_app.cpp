#include "ui/app/cutter_app_internal.h"

#include <wx/filename.h>

#include "res/resource.h"
#include "ui/kit/ui_language.h"
#include "ui/window/about_dlg.h"
#include "ui/window/cutter_dlg.h"
#include "ui/window/settings.h"

wxString StartupSourceArgument(const wxArrayString& args)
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
        file.MakeAbsolute();
        return file.GetFullPath();
    }
    return wxString();
}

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
