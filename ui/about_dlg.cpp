/*
 * Builds the About box by handing its template to the base dialog.
 */
#include "ui/about_dlg.h"

CAboutDlg::CAboutDlg(wxWindow* parent) : CTemplateDialog(kAboutDialog, parent) {}
