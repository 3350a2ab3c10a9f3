// The About box IDD_ABOUTBOX: the icon, what the program is for, who made it,
// and "确定". Everything it shows comes from its template.
#pragma once

#include "ui/kit/template_dialog.h"

namespace corvane {

class CAboutDlg : public CTemplateDialog {
public:
    explicit CAboutDlg(wxWindow* parent = nullptr);
};

}  // namespace corvane
