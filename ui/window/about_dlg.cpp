/*
 * Ties the About box to its template, leaving everything else to CTemplateDialog.
 */
#include "ui/window/about_dlg.h"

namespace corvane {

CAboutDlg::CAboutDlg(wxWindow* parent) : CTemplateDialog(ABOUT_DIALOG, parent) {}

}  // namespace corvane
