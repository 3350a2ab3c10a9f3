// A main dialog built from its template and shown (not modally) on the test
// display, and the ways the window tests drive it: real keys and clicks
// through the X test extension.
#pragma once

#include <memory>
#include <string>

#include <wx/image.h>
#include <wx/uiaction.h>

#include "tests/ui/ui_test_support.h"
#include "ui/window/cutter_dlg.h"

using namespace corvane;

namespace uitest {

// Makes `window`'s top-level window the one that takes the keys.
void FocusOn(wxWindow* window);

// Moves the pointer into `window`, which gives its top-level window the keys
// (there is no window manager), and leaves the focus where it is.
void PointerOn(wxWindow* window);

// Clicks the left (or other) button at `point` in `window`'s client area.
void ClickAt(wxWindow* window, const wxPoint& point, int button = wxMOUSE_BTN_LEFT);

// Presses and releases one key in the focused window, then lets it arrive.
void PressKey(int keyCode, int modifiers = wxMOD_NONE);

// Types `text` (ASCII) into the focused window.
void TypeText(const char* text);

// What the display shows in `screenRect`, as X holds it (xwd of the whole
// screen); an image that is not IsOk() after a reported failure.
wxImage ScreenImage(const wxRect& screenRect);

// Runs xdotool with `commands` (its own command chain, e.g. "mousemove 10 20
// click 1") on the test display, then lets what it did arrive; false when it
// failed to run.
bool Xdotool(const std::string& commands);

}  // namespace uitest

class CutterDlgTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    template <class T = wxWindow>
    T* Control(int id) const
    {
        return wxDynamicCast(dlg->FindWindow(id), T);
    }

    std::unique_ptr<CCutterDlg> dlg;
};
