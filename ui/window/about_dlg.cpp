#include "ui/window/about_dlg.h"

CAboutDlg::CAboutDlg(wxWindow* parent) : CTemplateDialog(ABOUT_DIALOG, parent) {}
