// The application: shows the main dialog once, modally, and ends.
#pragma once

#include <wx/app.h>
#include <wx/arrstr.h>

namespace corvane {

class CCutterApp : public wxApp {
public:
    CCutterApp();
    // wxWidgets' start-up hook; runs InitInstance.
    bool OnInit() override;

    // Builds the main dialog, with the file the command line names as its
    // source, runs it and destroys it. Returns false: the program has no loop
    // of its own and ends when the dialog closes.
    virtual bool InitInstance();

protected:
    // Help (F1): no help content exists, so the About box answers it.
    void OnHelp(wxCommandEvent& event);
};

}  // namespace corvane
