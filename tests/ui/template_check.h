// Checks a dialog built from a template against the template's table.
#pragma once

#include <vector>

#include <wx/dialog.h>

#include "res/dialog_templates.h"

// The windows of `dlg` in template order: the dialog's own children in
// creation order, with the controls that live inside another control (the
// set-point buttons inside the player) found by number. Fails the test and
// returns fewer windows when the counts disagree.
std::vector<wxWindow*> WindowsInTemplateOrder(const wxDialog& dlg, const DialogTemplate& tmpl);

// Every control present with its kind, text and place (±1 dialog unit),
// and the client area of the template's size.
void ExpectMatchesTemplate(const wxDialog& dlg, const DialogTemplate& tmpl);
