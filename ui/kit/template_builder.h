// Builds a dialog window from its template (res/dialog_templates.h): the font,
// the caption, every control in template order at its place converted from
// dialog units, and the client size.
#pragma once

#include <functional>

#include <wx/dialog.h>
#include <wx/font.h>

#include "res/dialog_templates.h"

namespace corvane {

// Creates the window of a control the builder does not make itself (the
// player, the waveform strip) at `pixels`; returns it, or nullptr when it cannot be created.
using CustomControlFactory = std::function<wxWindow*(const ControlTemplate&, const wxRect& pixels)>;

// Fills `dlg` (created, no children yet) from `tmpl`. A control whose
// rectangle lies inside a custom control's becomes that control's child at the
// same place, so that it stays visible above it. Returns false when a control
// cannot be created.
bool BuildFromTemplate(wxDialog& dlg, const DialogTemplate& tmpl,
                       const CustomControlFactory& custom = {});

}  // namespace corvane
