/*
 * Steps the number in a text field by mouse and keyboard. Arrow presses, timer repeats and the
 * field's Up and Down keys all end in Step, which reads the field, asks NextUpDownPosition for the
 * new value and writes it back. m_pressed links the mouse handlers, the timer and the painting,
 * and Release ends a press by clearing it along with the timer and the mouse capture. The field
 * has to exist before its CUpDown, whose constructor hooks into its keys.
 */
#include "ui/kit/time_field_internal.h"

#include <algorithm>

#include <wx/dcbuffer.h>
#include <wx/renderer.h>
#include <wx/settings.h>

namespace corvane {

namespace {

// Holding an arrow down repeats the step, as a keyboard repeats a key.
constexpr int FIRST_REPEAT_MS = 400;
// With these delays a held arrow steps at about 0, 400, 480 and 560 ms.
constexpr int REPEAT_MS = 80;

// Skipping passes the key on to the edit; otherwise it is swallowed with a beep. Pasted text does
// not come through here character by character, so NextUpDownPosition must cope with any text.
void RefuseNonDigits(wxKeyEvent& event)
{
    if (TimeFieldAccepts(event.GetUnicodeKey()))
        event.Skip();
    else
        wxBell();
}

// y grows downwards, so the upper arrow's tip has the negative offset. A 16 by 10 box gives half =
// min(10, 6) / 2 = 3, tip -2 and base +2. The minimum of 2 keeps a triangle visible in a tiny box.
void DrawArrow(wxDC& dc, const wxRect& box, int direction)
{
    const int half = std::max(2, std::min(box.width - 6, box.height - 4) / 2);
    const wxPoint c = box.GetPosition() + wxPoint(box.width / 2, box.height / 2);
    const int tip = direction > 0 ? -half / 2 - 1 : half / 2 + 1;
    const int base = direction > 0 ? half / 2 + 1 : -half / 2 - 1;
    const wxPoint points[] = {{c.x - half, c.y + base}, {c.x + half, c.y + base}, {c.x, c.y + tip}};
    dc.DrawPolygon(3, points);
}

}  // namespace

wxTextCtrl* CreateTimeField(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
{
    auto* field = new wxTextCtrl(parent, id, wxEmptyString, pos, size, wxTE_RIGHT);
    field->Bind(wxEVT_CHAR, &RefuseNonDigits);
    return field;
}

// Control characters lie below the space; Delete, at 127, lies above the printable ASCII
// characters and needs its own test.
bool TimeFieldAccepts(int typed)
{
    if (typed >= '0' && typed <= '9')
        return true;
    // Keys that type no character (arrows, Home, ...) and the control
    // characters (Backspace, Tab, Ctrl+V, ...) edit or move.
    return typed == WXK_NONE || typed < WXK_SPACE || typed == WXK_DELETE;
}

// For example, "7" stepped up gives 8 whatever `current` is, "250" with `current` 12 gives 13, and
// "100" stepped up stays 100.
int NextUpDownPosition(const wxString& fieldText, int current, int delta)
{
    long number = 0;
    // ToLong alone would also take a sign or leading blanks, so the digits are checked first. It
    // fails on a number too large for a long, and `current` then stands.
    const bool digitsOnly =
        !fieldText.empty() && fieldText.find_first_not_of("0123456789") == wxString::npos;
    if (digitsOnly && fieldText.ToLong(&number) && number >= CUpDown::MIN_POSITION &&
        number <= CUpDown::MAX_POSITION)
        current = static_cast<int>(number);
    const int next = current + delta;
    return next < CUpDown::MIN_POSITION   ? CUpDown::MIN_POSITION
           : next > CUpDown::MAX_POSITION ? CUpDown::MAX_POSITION
                                          : next;
}

CUpDown::CUpDown(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                 wxTextCtrl* buddy)
    : wxControl(parent, id, pos, size, wxBORDER_NONE), m_buddy(buddy), m_repeat(this)
{
    SetCanFocus(false);
    // wxAutoBufferedPaintDC in OnPaint requires this style.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CUpDown::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CUpDown::OnLeftDown, this);
    // The second of two quick clicks arrives as a double click; without this binding it would not
    // step.
    Bind(wxEVT_LEFT_DCLICK, &CUpDown::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &CUpDown::OnLeftUp, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CUpDown::OnCaptureLost, this);
    Bind(wxEVT_TIMER, &CUpDown::OnRepeat, this);
    if (m_buddy)
        m_buddy->Bind(wxEVT_KEY_DOWN, &CUpDown::OnBuddyKey, this);
}

void CUpDown::Step(int delta)
{
    if (!m_buddy)
        return;
    const wxString text = m_buddy->GetValue();
    m_pos = NextUpDownPosition(text, m_pos, delta);
    // At "100" a step up leaves the text alone and sends no event, while "0100" is rewritten as
    // "100".
    const wxString shown = wxString::Format("%d", m_pos);
    // SetValue, not ChangeValue: the window hears of the change as of typing.
    if (text != shown)
        m_buddy->SetValue(shown);
}

int CUpDown::ArrowAt(const wxPoint& point) const
{
    const wxSize size = GetClientSize();
    if (point.x < 0 || point.y < 0 || point.x >= size.x || point.y >= size.y)
        return 0;
    // The split matches the rectangles in OnPaint: at height 15, rows 0 to 6 are the upper arrow
    // and 7 to 14 the lower.
    return point.y < size.y / 2 ? +1 : -1;
}

void CUpDown::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(GetParent()->GetBackgroundColour());
    dc.Clear();
    const wxSize size = GetClientSize();
    const wxRect upper(0, 0, size.x, size.y / 2);
    const wxRect lower(0, size.y / 2, size.x, size.y - size.y / 2);
    wxRendererNative& renderer = wxRendererNative::Get();
    renderer.DrawPushButton(this, dc, upper, m_pressed > 0 ? int(wxCONTROL_PRESSED) : 0);
    renderer.DrawPushButton(this, dc, lower, m_pressed < 0 ? int(wxCONTROL_PRESSED) : 0);
    const wxColour ink =
        wxSystemSettings::GetColour(IsEnabled() ? wxSYS_COLOUR_BTNTEXT : wxSYS_COLOUR_GRAYTEXT);
    dc.SetPen(ink);
    dc.SetBrush(ink);
    DrawArrow(dc, upper, +1);
    DrawArrow(dc, lower, -1);
}

void CUpDown::OnLeftDown(wxMouseEvent& event)
{
    m_pressed = ArrowAt(event.GetPosition());
    if (!m_pressed)
        return;
    // With the capture held, the button's release is reported here even when the pointer has left
    // the control.
    if (!HasCapture())
        CaptureMouse();
    Step(m_pressed);
    m_repeat.StartOnce(FIRST_REPEAT_MS);
    Refresh();
}

void CUpDown::OnLeftUp(wxMouseEvent&) { Release(); }

void CUpDown::OnCaptureLost(wxMouseCaptureLostEvent&) { Release(); }

// Serves both the button's release and a lost capture. In the second case the capture is already
// gone, and ReleaseMouse may be called only while it is held.
void CUpDown::Release()
{
    m_repeat.Stop();
    if (HasCapture())
        ReleaseMouse();
    if (m_pressed) {
        m_pressed = 0;
        Refresh();
    }
}

// Each timer run is a single shot, so a tick that finds the pointer off the arrow ends the
// repetition until the next press, even if the pointer comes back.
void CUpDown::OnRepeat(wxTimerEvent&)
{
    // Only while the pointer stays on the arrow that was pressed.
    if (!m_pressed || ArrowAt(ScreenToClient(wxGetMousePosition())) != m_pressed)
        return;
    Step(m_pressed);
    m_repeat.StartOnce(REPEAT_MS);
}

// Up and Down are not skipped, so the edit does not act on them as well. Other keys go on to
// become character events, which RefuseNonDigits judges.
void CUpDown::OnBuddyKey(wxKeyEvent& event)
{
    switch (event.GetKeyCode()) {
    case WXK_UP:
    case WXK_NUMPAD_UP:
        Step(+1);
        break;
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN:
        Step(-1);
        break;
    default:
        event.Skip();
    }
}

}  // namespace corvane
