// A modal dialog made from a dialog template: the exit button IDOK ends it
// with OK; Esc and the close box end it with cancel.
//
// The window's names. The dialog classes and the members a user's actions
// reach keep the MFC-style names of the Windows dialogs they mirror; each is
// a plain wxWidgets thing:
//   CCutterApp                 the wxApp; InitInstance runs from OnInit
//   CTemplateDialog            a wxDialog whose controls come from a template
//                              in res/dialog_templates.h, placed in dialog units
//   CCutterDlg, CAboutDlg      such dialogs: IDD_CUTTER_DIALOG, IDD_ABOUTBOX
//   CMediaplayer               a wxPanel around a wxMediaCtrl and its transport
//   CUpDown                    a small wxControl drawn here: a time field's arrows
//   IDC_/IDD_/IDM_/IDS_ names  window ids, templates, menu ids and string
//                              table entries from res/resource.h
//   GetDlgItemText/SetDlgItemText  the text of the child window with that id
//   OnInitDialog               the wxEVT_INIT_DIALOG handler
//   OnSysCommand(nID, lParam)  a window-menu command: the "window menu" is a
//                              wxMenu popped up on the background, whose items
//                              arrive as wxEVT_MENU (OnSysMenuCommand)
//   OnPaint                    wxEVT_PAINT; draws the icon while minimised
//   m_hIcon                    a wxIconBundle, not a handle
// Classes of the window's own (SourceExaminer, SourceFacts, ...) take the
// house style, and every handler is hooked up with Bind in its constructor.
#pragma once

#include <wx/dialog.h>
#ifdef __WXMSW__
// windows.h makes GetDlgItemText and SetDlgItemText macros for its own
// functions, which would rename these members in whichever source includes it
// first (wx/evtloop.h does). Taken in here, before them, and the two macros
// dropped: a later include of it changes nothing.
#include <wx/msw/wrapwin.h>
#undef GetDlgItemText
#undef SetDlgItemText
#endif

#include "ui/kit/template_builder.h"

namespace corvane {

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
    // Makes the controls the builder leaves to the dialog (the player, the strip).
    virtual wxWindow* CreateCustomControl(const ControlTemplate&, const wxRect&) { return nullptr; }

    void OnOK(wxCommandEvent& event);
    void OnCharHook(wxKeyEvent& event);

private:
    const DialogTemplate& m_template;
    wxWindow* m_parent;
    bool m_built = false;
};

}  // namespace corvane
