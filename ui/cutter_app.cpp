#include "ui/cutter_app.h"

#include "res/resource.h"
#include "ui/about_dlg.h"
#include "ui/cutter_dlg.h"

wxBEGIN_EVENT_TABLE(CCutterApp, wxApp)
    EVT_MENU(ID_HELP, CCutterApp::OnHelp)
wxEND_EVENT_TABLE()

bool CCutterApp::OnInit() { return InitInstance(); }

bool CCutterApp::InitInstance()
{
    // wxWidgets initialises its controls itself and hosts no ActiveX, and the
    // base OnInit would parse the command line, which this program ignores.
    CCutterDlg dlg;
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
