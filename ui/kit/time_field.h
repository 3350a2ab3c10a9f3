// Time fields and their up-downs: a right-aligned edit that refuses typed
// characters other than digits, and a small pair of arrows (or the Up and Down
// keys in the field) that step the field's number within 0 to 100.
#pragma once

#include <wx/control.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

namespace corvane {

wxTextCtrl* CreateTimeField(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                            const wxSize& size);

// The arrows, drawn here: GTK's own spin button cannot shrink to the narrow
// place the template gives them.
class CUpDown : public wxControl {
public:
    static constexpr int MIN_POSITION = 0;
    static constexpr int MAX_POSITION = 100;

    // `buddy` is the time field this up-down steps.
    CUpDown(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
            wxTextCtrl* buddy);

    // One step up (+1) or down (-1); writes the field only when its text changes.
    void Step(int delta);

    wxTextCtrl* GetBuddy() const { return m_buddy; }
    int GetPosition() const { return m_pos; }

    // Clicking the arrows leaves the focus in place, and Tab passes them by.
    bool AcceptsFocus() const override { return false; }
    bool AcceptsFocusFromKeyboard() const override { return false; }

private:
    // +1 for the upper arrow, -1 for the lower one, 0 outside.
    int ArrowAt(const wxPoint& point) const;

    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnRepeat(wxTimerEvent& event);
    void OnBuddyKey(wxKeyEvent& event);
    void Release();

    wxTextCtrl* m_buddy;
    int m_pos = MIN_POSITION;
    int m_pressed = 0;  // the arrow held down, as in ArrowAt
    wxTimer m_repeat;
};

}  // namespace corvane
