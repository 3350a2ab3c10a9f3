// The application: shows the main dialog once, modally, and ends.
#pragma once

#include <wx/app.h>
#include <wx/arrstr.h>

// The file `corvane FILE` names (the program's arguments without its own
// name): the first argument that is not an option, or the first after "--",
// as an absolute path; empty when there is none.
wxString StartupSourceArgument(const wxArrayString& args);

class CCutterApp : public wxApp {
public:
    // wxWidgets' start-up hook; runs InitInstance.
    bool OnInit() override;

    // Builds the main dialog, with the file the command line names as its
    // source, runs it and destroys it. Returns false: the program has no loop
    // of its own and ends when the dialog closes.
    virtual bool InitInstance();

protected:
    // Help (F1): no help content exists, so the About box answers it.
    void OnHelp(wxCommandEvent& event);

    wxDECLARE_EVENT_TABLE();
};
