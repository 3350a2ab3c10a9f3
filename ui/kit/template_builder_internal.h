// What only the tests reach of ui/kit/template_builder.h: the font, the
// dialog-unit conversion and the width a control's text needs.
// The program's own code includes ui/kit/template_builder.h alone.
#pragma once

#include "ui/kit/template_builder.h"

namespace corvane {

// The dialogs' font: a Song-style Chinese face at 9 points when one is
// installed, else the default GUI font.
wxFont DialogFont();

// The rectangle of `control` in pixels of `dlg`, whose font must be set.
wxRect TemplateRectToPixels(const wxWindow& dlg, const ControlTemplate& control);

// The width `control`'s label needs to show whole: its widest line for a
// label, its best width for a button (its text and frame, not the least
// width a toolkit gives every button) or a check box, the caption and the
// frame's corners for a group box.
int TextWidthNeeded(wxWindow& control);

}  // namespace corvane
