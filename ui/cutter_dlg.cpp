#include "ui/cutter_dlg.h"

#include <wx/accel.h>
#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "res/string_table.h"
#include "ui/about_dlg.h"
#include "ui/app_icon.h"

namespace {

// Window-menu commands handled here besides the About item.
constexpr unsigned kScClose = 0xF060;
constexpr unsigned kSysCommandMask = 0xFFF0;

// The time fields in the order ResetFields writes them.
constexpr int kTimeFields[] = {IDC_START_HOUR, IDC_START_MIN, IDC_START_SEC,
                               IDC_END_HOUR,   IDC_END_MIN,   IDC_END_SEC};
constexpr int kTagFields[] = {IDC_TAG_TITLE, IDC_TAG_ARTIST, IDC_TAG_ALBUM, IDC_TAG_COMMENT};

}  // namespace

wxBEGIN_EVENT_TABLE(CCutterDlg, CTemplateDialog)
    EVT_PAINT(CCutterDlg::OnPaint)
    EVT_INIT_DIALOG(CCutterDlg::OnInitDialog)
    EVT_CONTEXT_MENU(CCutterDlg::OnContextMenu)
    EVT_MENU(IDM_ABOUTBOX, CCutterDlg::OnSysMenuCommand)
wxEND_EVENT_TABLE()

CCutterDlg::CCutterDlg(wxWindow* parent)
    : CTemplateDialog(kCutterDialog, parent), m_hIcon(LoadMainIcon()) {}

// The player goes with its member, before the dialog's window and the rest
// of its controls.
CCutterDlg::~CCutterDlg() = default;

wxWindow* CCutterDlg::CreateCustomControl(const ControlTemplate& c, const wxRect& pixels) {
    if (c.id != IDC_PLAYER) return nullptr;
    return m_player.Create(this, IDC_PLAYER, pixels) ? &m_player : nullptr;
}

void CCutterDlg::ResetFields() {
    SetDlgItemText(IDC_TARGET_PATH, wxEmptyString);
    for (int id : kTimeFields) SetDlgItemText(id, "0");
    for (int id : kTagFields) SetDlgItemText(id, wxEmptyString);
}

void CCutterDlg::OnInitDialog(wxInitDialogEvent& event) {
    wxDialog::OnInitDialog(event);

    // A fresh window menu for each initialisation, so a dialog shown again
    // does not collect a second About item.
    m_sysMenu = std::make_unique<wxMenu>();
    const char* about = FindStringResource(IDS_ABOUTBOX);
    if (about && *about) {
        m_sysMenu->AppendSeparator();
        m_sysMenu->Append(IDM_ABOUTBOX, wxString::FromUTF8(about));
    }

    SetIcons(m_hIcon);

    // F1 asks for help; the application answers it.
    wxAcceleratorEntry help(wxACCEL_NORMAL, WXK_F1, ID_HELP);
    SetAcceleratorTable(wxAcceleratorTable(1, &help));

    // The first control of the template, the exit button, takes the focus.
    for (wxWindow* child : GetChildren()) {
        if (child->AcceptsFocusFromKeyboard()) {
            child->SetFocus();
            break;
        }
    }
}

void CCutterDlg::OnSysCommand(unsigned nID, long) {
    if ((nID & kSysCommandMask) == IDM_ABOUTBOX) {
        CAboutDlg about;
        about.ShowModal();
    } else if ((nID & kSysCommandMask) == kScClose) {
        Close();
    }
    // Other window commands (move, size, ...) belong to the window manager.
}

void CCutterDlg::OnSysMenuCommand(wxCommandEvent& event) { OnSysCommand(event.GetId(), 0); }

void CCutterDlg::OnContextMenu(wxContextMenuEvent& event) {
    // Only the background opens the window menu: the dialog itself, its
    // labels and its group boxes. Edits keep their own menus.
    const wxObject* on = event.GetEventObject();
    const bool background = on == this || wxDynamicCast(on, wxStaticText) || wxDynamicCast(on, wxStaticBox);
    if (!background || !m_sysMenu || m_sysMenu->GetMenuItemCount() == 0) {
        event.Skip();
        return;
    }
    PopupMenu(m_sysMenu.get());
}

void CCutterDlg::OnPaint(wxPaintEvent& event) {
    if (!IsIconized()) {
        event.Skip();
        return;
    }
    wxPaintDC dc(this);
    dc.SetBackground(GetBackgroundColour());
    dc.Clear();
    wxSize icon(wxSystemSettings::GetMetric(wxSYS_ICON_X, this),
                wxSystemSettings::GetMetric(wxSYS_ICON_Y, this));
    if (icon.x <= 0 || icon.y <= 0) icon = wxSize(32, 32);
    dc.DrawIcon(m_hIcon.GetIcon(icon, wxIconBundle::FALLBACK_NEAREST_LARGER),
                MinimisedIconOrigin(GetClientSize(), icon));
}
