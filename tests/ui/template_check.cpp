/*
 * Checks a built dialog against its template table by pairing each table entry with a live window
 * and comparing the two. The pairing walks the dialog's direct children in creation order, and
 * looks up by id those controls whose rectangle lies inside the player's. The resulting list runs
 * parallel to the table, so one index serves both, and the entry before an up-down gives its
 * expected buddy. Differences are reported as test failures, and most let the comparison go on to
 * the next property or control.
 */
#include "tests/ui/template_check.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstdlib>

#include "ui/player/media_player.h"
#include "ui/kit/time_field.h"
#include "ui/strip/wave_strip.h"

using namespace corvane;

namespace {

// Containment is judged from the template's rectangles alone, shared edges included. The player
// would contain itself, so it is skipped by address: `c` must refer to an element of `tmpl`, not
// to a copy.
const ControlTemplate* HostOf(const DialogTemplate& tmpl, const ControlTemplate& c)
{
    for (const ControlTemplate& host : tmpl) {
        if (host.kind != ControlKind::Player || &host == &c)
            continue;
        if (c.x >= host.x && c.y >= host.y && c.x + c.w <= host.x + host.w &&
            c.y + c.h <= host.y + host.h)
            return &host;
    }
    return nullptr;
}

// Allows for rounding between pixels and dialog units: for 50, the values 49 to 51 pass and 52
// fails.
bool Near(int a, int b) { return std::abs(a - b) <= 1; }

// A failed ASSERT here returns from this function only, so the caller still checks the control's
// place and size.
void ExpectKind(const wxDialog& dlg, const ControlTemplate& c, wxWindow* w, wxWindow* previous)
{
    switch (c.kind) {
    case ControlKind::PushButton:
    case ControlKind::DefPushButton: {
        auto* button = wxDynamicCast(w, wxButton);
        ASSERT_TRUE(button) << "not a button";
        EXPECT_EQ(button->GetLabel().utf8_string(), c.text);
        // Checked both ways: a plain button that has become the default fails too.
        EXPECT_EQ(dlg.GetDefaultItem() == button, c.kind == ControlKind::DefPushButton);
        break;
    }
    case ControlKind::PathField:
    case ControlKind::TimeField:
    case ControlKind::TagField:
    case ControlKind::NumberField: {
        auto* edit = wxDynamicCast(w, wxTextCtrl);
        ASSERT_TRUE(edit) << "not an edit";
        // Only a number field starts with text: its default.
        EXPECT_EQ(edit->GetValue().utf8_string(), c.text) << "a field holds other text at start";
        EXPECT_EQ(edit->IsEditable(), c.kind != ControlKind::PathField);
        EXPECT_EQ(edit->HasFlag(wxTE_RIGHT),
                  c.kind == ControlKind::TimeField || c.kind == ControlKind::NumberField);
        EXPECT_FALSE(edit->IsMultiLine());
        break;
    }
    case ControlKind::UpDown: {
        auto* upDown = dynamic_cast<CUpDown*>(w);
        ASSERT_TRUE(upDown) << "not an up-down";
        EXPECT_EQ(upDown->GetBuddy(), previous) << "buddy is not the control before it";
        break;
    }
    case ControlKind::LabelLeft:
    case ControlKind::LabelRight: {
        auto* label = wxDynamicCast(w, wxStaticText);
        ASSERT_TRUE(label) << "not a label";
        // Long labels are shown wrapped; the text is the same.
        wxString shown = label->GetLabel();
        // Breaks are removed, not turned into blanks, so wrapping has to keep the blank it breaks
        // after.
        shown.Replace("\n", "");
        EXPECT_EQ(shown.utf8_string(), c.text);
        EXPECT_EQ(label->HasFlag(wxALIGN_RIGHT), c.kind == ControlKind::LabelRight);
        break;
    }
    case ControlKind::GroupBox: {
        auto* box = wxDynamicCast(w, wxStaticBox);
        ASSERT_TRUE(box) << "not a group box";
        EXPECT_EQ(box->GetLabel().utf8_string(), c.text);
        // A control parented to the box would be absent from the dialog's own children and shift
        // the pairing of those after it.
        EXPECT_TRUE(box->GetChildren().empty()) << "a group box must not parent controls";
        break;
    }
    case ControlKind::CheckBox: {
        auto* box = wxDynamicCast(w, wxCheckBox);
        ASSERT_TRUE(box) << "not a check box";
        EXPECT_EQ(box->GetLabel().utf8_string(), c.text);
        break;
    }
    case ControlKind::Player:
        EXPECT_TRUE(dynamic_cast<CMediaplayer*>(w)) << "not the player";
        break;
    case ControlKind::WaveStrip:
        EXPECT_TRUE(dynamic_cast<WaveStrip*>(w)) << "not the waveform strip";
        break;
    case ControlKind::Icon: {
        auto* icon = wxDynamicCast(w, wxStaticBitmap);
        ASSERT_TRUE(icon) << "not a picture";
        EXPECT_TRUE(icon->GetBitmap().IsOk());
        break;
    }
    }
}

}  // namespace

std::vector<wxWindow*> WindowsInTemplateOrder(const wxDialog& dlg, const DialogTemplate& tmpl)
{
    std::vector<wxWindow*> windows;
    const wxWindowList& children = dlg.GetChildren();
    auto next = children.begin();
    for (const ControlTemplate& c : tmpl) {
        // A hosted control leaves `next` where it is. If the lookup finds nothing, the null is
        // still stored, which keeps later indexes aligned.
        if (HostOf(tmpl, c)) {
            windows.push_back(dlg.FindWindow(c.id));
        } else if (next != children.end()) {
            windows.push_back(*next++);
        } else {
            ADD_FAILURE() << "the dialog has fewer controls than its template";
            return windows;
        }
    }
    // Surplus children fail the test here, yet the list returned is full length, so the caller
    // goes on comparing.
    EXPECT_EQ(next, children.end()) << "the dialog has more controls than its template";
    return windows;
}

void ExpectMatchesTemplate(const wxDialog& dlg, const DialogTemplate& tmpl)
{
    const std::vector<wxWindow*> windows = WindowsInTemplateOrder(dlg, tmpl);
    // A failure recorded in the call above does not stop this function; this check keeps
    // `windows[i]` in range.
    ASSERT_EQ(windows.size(), tmpl.count);
    for (std::size_t i = 0; i < tmpl.count; ++i) {
        const ControlTemplate& c = tmpl.controls[i];
        wxWindow* w = windows[i];
        SCOPED_TRACE(testing::Message()
                     << "control #" << i + 1 << " " << c.name << " \"" << c.text << "\"");
        ASSERT_TRUE(w) << "missing";
        // With -1 the toolkit picks an id of its own, so there is nothing to compare.
        if (c.id != -1) {
            EXPECT_EQ(w->GetId(), c.id);
        }
        EXPECT_TRUE(w->IsShown());
        EXPECT_EQ(w->IsEnabled(), !c.disabled);
        ExpectKind(dlg, c, w, i > 0 ? windows[i - 1] : nullptr);

        // Place and size, measured in the dialog's own units.
        const wxPoint at = dlg.ConvertPixelsToDialog(dlg.ScreenToClient(w->GetScreenPosition()));
        const wxSize size = dlg.ConvertPixelsToDialog(w->GetSize());
        // The position was taken through screen coordinates because a hosted control's own
        // position is relative to the player, while the table counts from the dialog.
        EXPECT_TRUE(Near(at.x, c.x) && Near(at.y, c.y))
            << "at " << at.x << "," << at.y << " instead of " << c.x << "," << c.y;
        EXPECT_TRUE(Near(size.x, c.w) && Near(size.y, c.h))
            << "size " << size.x << "x" << size.y << " instead of " << c.w << "x" << c.h;
    }
    const wxSize client = dlg.ConvertPixelsToDialog(dlg.GetClientSize());
    EXPECT_TRUE(Near(client.x, tmpl.w) && Near(client.y, tmpl.h))
        << "client " << client.x << "x" << client.y << " instead of " << tmpl.w << "x" << tmpl.h;
}
