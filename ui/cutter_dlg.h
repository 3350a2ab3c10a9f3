// The main window: the dialog IDD_CUTTER_DIALOG with its four steps, the
// preview player, the About entry of its window menu and its icon.
#pragma once

#include <memory>

#include <wx/iconbndl.h>
#include <wx/menu.h>

#include "ui/media_player.h"
#include "ui/template_dialog.h"

class CCutterDlg : public CTemplateDialog {
public:
    explicit CCutterDlg(wxWindow* parent = nullptr);
    ~CCutterDlg() override;

    // Clears the fields of a previous job: the target path, the six times
    // (to "0") and the four tag fields. The source path and the player stay.
    void ResetFields();

    // A command of the window menu. The low four bits of `nID` are free, so
    // every id whose bits 4 to 15 read 0x001 opens the About box.
    void OnSysCommand(unsigned nID, long lParam);

    // The window menu (a separator and the About item once the dialog has
    // been initialised); it opens on a right click on the background.
    wxMenu* GetSystemMenu() const { return m_sysMenu.get(); }

protected:
    wxWindow* CreateCustomControl(const ControlTemplate& c, const wxRect& pixels) override;

    void OnInitDialog(wxInitDialogEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnSysMenuCommand(wxCommandEvent& event);

    wxIconBundle m_hIcon;
    CMediaplayer m_player;

private:
    std::unique_ptr<wxMenu> m_sysMenu;

    wxDECLARE_EVENT_TABLE();
};
