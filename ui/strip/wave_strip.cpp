// The strip's state and what the user does with it; its drawing is in
// wave_strip_paint.cpp.
#include "ui/strip/wave_strip.h"

#include <algorithm>
#include <cmath>

#include <wx/dcclient.h>
#include <wx/scrolbar.h>

#include "res/ui_texts.h"
#include "ui/kit/ui_text.h"

namespace corvane {

wxDEFINE_EVENT(WAVE_STRIP_SEEK, wxCommandEvent);
wxDEFINE_EVENT(WAVE_STRIP_POINT, wxCommandEvent);

namespace {

// How close to a point, in pixels, a press grabs it.
constexpr int GRAB_REACH = 5;
// One notch of the wheel zooms by this much.
constexpr double ZOOM_STEP = 1.5;
// At the closest zoom a granule spans this many pixels.
constexpr int GRANULE_PIXELS = 16;

}  // namespace

WaveStrip::WaveStrip(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxControl(parent, id, pos, size, wxBORDER_SUNKEN)
{
    // With this style wx does not erase the background before a paint, so OnPaint has to cover it.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetToolTip(UiText(STRIP_TIP));
    m_scroll = new wxScrollBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSB_HORIZONTAL);
    m_scroll->DisableFocusFromKeyboard();
    // A granule of about 13.06 ms over 16 pixels makes the closest zoom about 0.82 ms a pixel.
    m_view.SetFinest(m_granuleMs / GRANULE_PIXELS);
    LayOut();

    Bind(wxEVT_PAINT, &WaveStrip::OnPaint, this);
    Bind(wxEVT_SIZE, &WaveStrip::OnSize, this);
    Bind(wxEVT_LEFT_DOWN, &WaveStrip::OnLeftDown, this);
    // The second press of a quick pair comes as a double click; without this it would neither grab
    // nor seek.
    Bind(wxEVT_LEFT_DCLICK, &WaveStrip::OnLeftDown, this);
    Bind(wxEVT_MOTION, &WaveStrip::OnMotion, this);
    Bind(wxEVT_LEFT_UP, &WaveStrip::OnLeftUp, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &WaveStrip::OnCaptureLost, this);
    Bind(wxEVT_MOUSEWHEEL, &WaveStrip::OnWheel, this);
    Bind(wxEVT_KEY_DOWN, &WaveStrip::OnKeyDown, this);
    Bind(wxEVT_SET_FOCUS, &WaveStrip::OnFocus, this);
    Bind(wxEVT_KILL_FOCUS, &WaveStrip::OnFocus, this);
    // Comes while the thumb is dragged, so the waveform follows it before it is let go.
    m_scroll->Bind(wxEVT_SCROLL_THUMBTRACK, &WaveStrip::OnScroll, this);
    m_scroll->Bind(wxEVT_SCROLL_CHANGED, &WaveStrip::OnScroll, this);
    m_scroll->Bind(wxEVT_SCROLL_LINEUP, &WaveStrip::OnScroll, this);
    m_scroll->Bind(wxEVT_SCROLL_LINEDOWN, &WaveStrip::OnScroll, this);
    m_scroll->Bind(wxEVT_SCROLL_PAGEUP, &WaveStrip::OnScroll, this);
    m_scroll->Bind(wxEVT_SCROLL_PAGEDOWN, &WaveStrip::OnScroll, this);
}

void WaveStrip::Clear(const wxString& message)
{
    m_envelope.Reset(0);
    m_message = message;
    m_start = m_end = m_position = m_startLanding = m_endLanding = std::nullopt;
    m_selected = std::nullopt;
    // A drag under way ends with its point. ReleaseMouse may be called only while the strip holds
    // the capture, hence the test.
    m_dragging = false;
    if (HasCapture())
        ReleaseMouse();
    // A length of 0 puts the scale back to the whole, so SyncScrollBar hides the bar.
    m_view.SetDuration(0);
    SyncScrollBar();
    Refresh();
}

void WaveStrip::SetDuration(int64_t ms)
{
    // Being told the same length again must not lose the user's zoom and scroll, which a new
    // length resets.
    if (ms == static_cast<int64_t>(m_view.duration()))
        return;
    m_view.SetDuration(static_cast<double>(ms));
    SyncScrollBar();
    Refresh();
}

void WaveStrip::SetMessage(const wxString& message)
{
    if (message == m_message)
        return;
    m_message = message;
    Refresh();
}

void WaveStrip::EnvelopeChanged() { Refresh(); }

void WaveStrip::SetPoints(std::optional<int64_t> startMs, std::optional<int64_t> endMs)
{
    if (startMs == m_start && endMs == m_end)
        return;
    m_start = startMs;
    m_end = endMs;
    Refresh();
}

void WaveStrip::SetPosition(std::optional<int64_t> ms)
{
    if (ms == m_position)
        return;
    m_position = ms;
    Refresh();
}

void WaveStrip::SetLandings(std::optional<int64_t> startMs, std::optional<int64_t> endMs)
{
    if (startMs == m_startLanding && endMs == m_endLanding)
        return;
    m_startLanding = startMs;
    m_endLanding = endMs;
    Refresh();
}

void WaveStrip::SetBands(std::vector<Band> bands, std::optional<size_t> selected)
{
    // Band has no comparison, so unlike SetPoints this redraws at each call.
    m_bands = std::move(bands);
    m_selectedBand = selected;
    Refresh();
}

void WaveStrip::SetFades(int64_t inMs, int64_t outMs)
{
    if (inMs == m_fadeInMs && outMs == m_fadeOutMs)
        return;
    m_fadeInMs = inMs;
    m_fadeOutMs = outMs;
    Refresh();
}

void WaveStrip::SetExactMode(bool exact) { m_exact = exact; }

void WaveStrip::SetGranule(double ms)
{
    if (ms <= 0)
        return;
    m_granuleMs = ms;
    // A new limit can push a close zoom back out, so the bar is set again below.
    m_view.SetFinest(ms / GRANULE_PIXELS);
    SyncScrollBar();
    Refresh();
}

wxRect WaveStrip::WaveArea() const
{
    const wxSize client = GetClientSize();
    // The bar keeps its height while hidden, so its row is left out in either case; a client area
    // lower than the bar gives a height of 0.
    return wxRect(0, 0, client.x, std::max(0, client.y - m_scroll->GetSize().y));
}

int WaveStrip::XOf(int64_t ms) const
{
    // The audio's very end is the last column, not the one past it.
    const int x = static_cast<int>(std::floor(m_view.XOf(static_cast<double>(ms))));
    return ms >= static_cast<int64_t>(m_view.duration()) ? std::min(x, WaveArea().GetRight()) : x;
}

std::optional<int64_t> WaveStrip::PointMs(StripPoint point) const
{
    if (point == StripPoint::Start)
        return m_start;
    // A missing end stands at the audio's end, where it can be taken from.
    if (!m_end && m_view.duration() > 0)
        return static_cast<int64_t>(m_view.duration());
    return m_end;
}

std::pair<int64_t, int64_t> WaveStrip::PointRange(StripPoint point) const
{
    // The points stay at least one unit apart: in fixed mode an end at 10000 lets the start go up
    // to 9000, and a start at 3000 lets the end come down to 4000. A missing start counts as 0, a
    // missing end as the duration.
    const int64_t unit = m_exact ? 1 : 1000;
    const auto duration = static_cast<int64_t>(m_view.duration());
    if (point == StripPoint::Start)
        return {0, (m_end ? *m_end : duration) - unit};
    return {(m_start ? *m_start : 0) + unit, duration};
}

// Only asks for the move: m_start and m_end stay as they are until SetPoints is called. Nothing is
// sent when the snapped time is where the point already stands, so in fixed mode a drag sends an
// event only as it reaches another second.
void WaveStrip::MovePoint(StripPoint point, double ms)
{
    const auto [low, high] = PointRange(point);
    const std::optional<int64_t> snapped = SnapPoint(ms, m_exact, low, high);
    if (!snapped || snapped == PointMs(point))
        return;
    wxCommandEvent moved(WAVE_STRIP_POINT, GetId());
    moved.SetEventObject(this);
    moved.SetInt(static_cast<int>(point));
    moved.SetExtraLong(static_cast<long>(*snapped));
    ProcessWindowEvent(moved);
}

void WaveStrip::SendSeek(int64_t ms)
{
    wxCommandEvent seek(WAVE_STRIP_SEEK, GetId());
    seek.SetEventObject(this);
    seek.SetExtraLong(static_cast<long>(ms));
    // The handlers run before this returns, and a command event climbs to the parent windows, so
    // one of them can handle it.
    ProcessWindowEvent(seek);
}

void WaveStrip::LayOut()
{
    const wxSize client = GetClientSize();
    const int barHeight = m_scroll->GetBestSize().y;
    m_scroll->SetSize(0, client.y - barHeight, client.x, barHeight);
    // The width goes in before SyncScrollBar, which reads the scale that follows from it.
    m_view.SetWidth(client.x);
    SyncScrollBar();
}

void WaveStrip::SyncScrollBar()
{
    const bool zoomed = m_view.zoomed();
    if (zoomed) {
        // The bar counts in pixels at the current scale: 10000 ms at 5 ms a pixel is a range of
        // 2000, and a view from 2500 ms stands at 500. A page is nine tenths of the width, so a
        // tenth of the old view stays in sight.
        const double pixel = m_view.msPerPixel();
        m_scroll->SetScrollbar(
            static_cast<int>(std::lround(m_view.firstMs() / pixel)), GetClientSize().x,
            static_cast<int>(std::lround(m_view.duration() / pixel)), GetClientSize().x * 9 / 10);
    }
    // The bar's row stays the waveform's either way, so that it never jumps.
    m_scroll->Show(zoomed);
}

void WaveStrip::OnSize(wxSizeEvent& event)
{
    LayOut();
    Refresh();
    event.Skip();
}

void WaveStrip::OnLeftDown(wxMouseEvent& event)
{
    SetFocus();
    if (m_view.duration() <= 0)
        return;
    const auto xOf = [this](std::optional<int64_t> ms) -> std::optional<double> {
        if (!ms)
            return std::nullopt;
        return m_view.XOf(static_cast<double>(*ms));
    };
    const double x = event.GetX();
    // A press away from both points clears the selection and goes on to seek.
    m_selected =
        PointNear(x, xOf(PointMs(StripPoint::Start)), xOf(PointMs(StripPoint::End)), GRAB_REACH);
    Refresh();
    if (m_selected) {
        m_dragging = true;
        // The capture keeps motion and release coming when the pointer leaves the strip; the test
        // avoids taking it twice.
        if (!HasCapture())
            CaptureMouse();
        return;
    }
    const double ms = std::clamp(m_view.MsAt(x), 0.0, m_view.duration());
    SendSeek(static_cast<int64_t>(std::llround(ms)));
}

void WaveStrip::OnMotion(wxMouseEvent& event)
{
    // m_selected outlasts the drag for the arrow keys' sake, so m_dragging has to be tested too.
    if (m_dragging && m_selected) {
        // While captured the pointer may be outside the strip; SnapPoint brings the time back into
        // the point's range.
        MovePoint(*m_selected, m_view.MsAt(event.GetX()));
        return;
    }
    // The pointer shows where a press would grab a point.
    const auto near = [&](std::optional<int64_t> ms) {
        return ms && std::fabs(m_view.XOf(static_cast<double>(*ms)) - event.GetX()) <= GRAB_REACH;
    };
    const bool grab = m_view.duration() > 0 &&
                      (near(PointMs(StripPoint::Start)) || near(PointMs(StripPoint::End)));
    SetCursor(grab ? wxCursor(wxCURSOR_SIZEWE) : wxNullCursor);
}

void WaveStrip::OnLeftUp(wxMouseEvent&)
{
    m_dragging = false;
    if (HasCapture())
        ReleaseMouse();
}

// The capture is already gone here, so ReleaseMouse must not be called. The point stays selected.
void WaveStrip::OnCaptureLost(wxMouseCaptureLostEvent&) { m_dragging = false; }

void WaveStrip::OnWheel(wxMouseEvent& event)
{
    if (m_view.duration() <= 0 || event.GetWheelDelta() == 0)
        return;
    // Fine wheels send parts of a notch: a rotation of 60 with a delta of 120 is 0.5, which zooms
    // in by about 1.22. A notch of -1 zooms out by 1.5. When scrolling, a notch moves the view by
    // a tenth of what it shows.
    const double notches = double(event.GetWheelRotation()) / event.GetWheelDelta();
    if (event.GetWheelAxis() == wxMOUSE_WHEEL_HORIZONTAL || event.ShiftDown())
        m_view.ScrollTo(m_view.firstMs() + notches * m_view.visibleMs() / 10);
    else
        m_view.ZoomAround(event.GetX(), std::pow(ZOOM_STEP, notches));
    SyncScrollBar();
    Refresh();
}

void WaveStrip::OnKeyDown(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    const int direction = key == WXK_LEFT || key == WXK_NUMPAD_LEFT     ? -1
                          : key == WXK_RIGHT || key == WXK_NUMPAD_RIGHT ? +1
                                                                        : 0;
    // A start that is not set has no time to step from, so the key is passed on; a missing end
    // steps from the audio's end.
    const std::optional<int64_t> at = m_selected ? PointMs(*m_selected) : std::nullopt;
    if (!direction || !at || event.HasAnyModifiers()) {
        // Tab and the rest go on as from any control.
        event.Skip();
        return;
    }
    // MovePoint rounds the result: in exact mode 1000 ms and a granule of 13.06 ms land on 1013.
    const double step = m_exact ? m_granuleMs : 1000.0;
    MovePoint(*m_selected, static_cast<double>(*at) + direction * step);
}

void WaveStrip::OnFocus(wxFocusEvent& event)
{
    // The focus frame, and the selected point drawn as such, come and go with it.
    Refresh();
    event.Skip();
}

void WaveStrip::OnScroll(wxScrollEvent& event)
{
    // Undoes SyncScrollBar's reckoning: position 500 at 5 ms a pixel is 2500 ms. The bar already
    // stands there, so it is not set again.
    m_view.ScrollTo(event.GetPosition() * m_view.msPerPixel());
    Refresh();
}

}  // namespace corvane
