// A modal dialog made from a dialog template: the exit button IDOK ends it
// with OK; Esc and the close box end it with cancel.
#pragma once

#include <wx/dialog.h>

#include "ui/template_builder.h"

class CTemplateDialog : public wxDialog {
public:
    CTemplateDialog(const DialogTemplate& tmpl, wxWindow* parent);

    // Creates the window and its controls (the modal run does it when needed).
    bool CreateFromTemplate();

    // Creates the window if needed, then runs it; -1, silently, when the
    // window cannot be created.
    int ShowModal() override;

    // The whole text of control `id` (an edit's contents, else its label);
    // empty when there is no such control.
    wxString GetDlgItemText(int id) const;
    // Sets the text of control `id`; no effect when there is no such control.
    void SetDlgItemText(int id, const wxString& text);

protected:
    // Makes the controls the builder leaves to the dialog (the player).
    virtual wxWindow* CreateCustomControl(const ControlTemplate&, const wxRect&) { return nullptr; }

    void OnOK(wxCommandEvent& event);
    void OnCharHook(wxKeyEvent& event);

private:
    const DialogTemplate& m_template;
    wxWindow* m_parent;
    bool m_built = false;

    wxDECLARE_EVENT_TABLE();
};
