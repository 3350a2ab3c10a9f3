/*
 * Wraps a dialog template in a wxDialog that is created late: the constructor stores only the
 * template and parent and binds the handlers, and the window and controls come from
 * CreateFromTemplate, called directly or by ShowModal. m_built makes repeated calls harmless. The
 * text methods find controls by id, so they have an effect only once the controls exist.
 */
#include "ui/kit/template_dialog.h"

#include <wx/textctrl.h>

#include "ui/kit/ui_text.h"

namespace corvane {

CTemplateDialog::CTemplateDialog(const DialogTemplate& tmpl, wxWindow* parent)
    : m_template(tmpl), m_parent(parent)
{
    Bind(wxEVT_BUTTON, &CTemplateDialog::OnOK, this, IDOK);
    Bind(wxEVT_CHAR_HOOK, &CTemplateDialog::OnCharHook, this);
}

bool CTemplateDialog::CreateFromTemplate()
{
    if (m_built)
        return true;
    if (GetHandle())
        return false;  // an earlier try failed half-way
    // Fixed size with a caption and a close box, no minimise or maximise box.
    if (!wxDialog::Create(m_parent, m_template.id, UiText(m_template.caption), wxDefaultPosition,
                          wxDefaultSize, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX))
        return false;
    // The lambda calls the virtual CreateCustomControl, which reaches a derived class's override
    // only because this runs after construction.
    m_built = BuildFromTemplate(
        *this, m_template,
        [this](const ControlTemplate& c, const wxRect& r) { return CreateCustomControl(c, r); });
    return m_built;
}

int CTemplateDialog::ShowModal()
{
    if (!CreateFromTemplate())
        return -1;
    return wxDialog::ShowModal();
}

void CTemplateDialog::OnOK(wxCommandEvent&) { EndDialog(wxID_OK); }

void CTemplateDialog::OnCharHook(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_ESCAPE && !event.HasAnyModifiers())
        EndDialog(wxID_CANCEL);
    else
        event.Skip();
}

wxString CTemplateDialog::GetDlgItemText(int id) const
{
    // FindWindow searches all descendants, so a control placed inside a custom control is found
    // too.
    const wxWindow* control = FindWindow(id);
    if (!control)
        return wxString();
    if (auto* edit = wxDynamicCast(control, wxTextCtrl))
        return edit->GetValue();
    return control->GetLabel();
}

void CTemplateDialog::SetDlgItemText(int id, const wxString& text)
{
    wxWindow* control = FindWindow(id);
    if (!control)
        return;
    // SetValue also sends a text event, as typing does.
    if (auto* edit = wxDynamicCast(control, wxTextCtrl))
        edit->SetValue(text);
    else
        control->SetLabel(text);
}

}  // namespace corvane
