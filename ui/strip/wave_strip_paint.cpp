// How the strip draws itself: the shaded stretch, the envelope a column at a
// time, the fades' ramps, the landings of the fixed-rate cut, the two points
// and the position.
#include "ui/strip/wave_strip.h"

#include <algorithm>
#include <cmath>

#include <wx/dcbuffer.h>
#include <wx/renderer.h>
#include <wx/settings.h>

namespace corvane {

namespace {

const wxColour BACKGROUND(255, 255, 255);
const wxColour SELECTION(200, 222, 250);
const wxColour WAVE(40, 70, 120);
const wxColour START_COLOUR(0, 150, 60);
const wxColour END_COLOUR(210, 40, 40);
const wxColour POSITION_COLOUR(0, 0, 0);
const wxColour MESSAGE_COLOUR(110, 110, 110);
// Above a ramp the sound is faded down: lighter than the stretch's shade.
const wxColour FADED(232, 238, 246);
const wxColour RAMP_COLOUR(230, 130, 0);
// The list's stretches along the strip's foot: two tints in turn, so that
// stretches end to end stay apart, and the selected one stronger.
const wxColour BAND_COLOURS[] = {wxColour(150, 190, 235), wxColour(185, 215, 160)};
const wxColour BAND_SELECTED(60, 110, 200);
constexpr int BAND_HEIGHT = 11;
// A point's flag at the top, in pixels: where it can be seen to be grabbed.
constexpr int FLAG = 6;

// The envelope's value `v` (of ±PEAK_FULL_SCALE) at height y in `area`.
int YOf(const wxRect& area, int v)
{
    const double half = (area.height - 1) / 2.0;
    return area.y + static_cast<int>(std::lround(half - v * half / PEAK_FULL_SCALE));
}

}  // namespace

void WaveStrip::DrawFades(wxDC& dc, const wxRect& area, bool lines) const
{
    const std::optional<int64_t> end = PointMs(StripPoint::End);
    if (!m_start || !end || *end <= *m_start || (m_fadeInMs <= 0 && m_fadeOutMs <= 0))
        return;
    const int top = area.y;
    const int bottom = area.GetBottom();
    // Each ramp as the amplitude it leaves, full height where nothing is
    // faded: the faded part shaded under the waveform, the line over it.
    const auto ramp = [&](int64_t silentMs, int64_t fullMs) {
        const wxPoint silent(XOf(silentMs), bottom), full(XOf(fullMs), top);
        if (lines) {
            dc.SetPen(wxPen(RAMP_COLOUR, 2));
            dc.DrawLine(silent, full);
            return;
        }
        const wxPoint faded[] = {silent, full, {silent.x, top}};
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(FADED));
        dc.DrawPolygon(3, faded);
    };
    if (m_fadeInMs > 0)
        ramp(*m_start, std::min(*end, *m_start + m_fadeInMs));
    if (m_fadeOutMs > 0)
        ramp(*end, std::max(*m_start, *end - m_fadeOutMs));
}

void WaveStrip::DrawBands(wxDC& dc, const wxRect& area) const
{
    const int top = area.GetBottom() + 1 - BAND_HEIGHT;
    dc.SetFont(GetFont().Smaller());
    for (size_t i = 0; i < m_bands.size(); ++i) {
        const Band& band = m_bands[i];
        const int left = std::max(area.x, XOf(band.startMs));
        const int right = std::min(area.GetRight(), XOf(band.endMs));
        if (right <= left)
            continue;
        const bool selected = m_selectedBand == i;
        dc.SetPen(wxPen(selected ? BAND_SELECTED : BAND_COLOURS[i % 2].ChangeLightness(80)));
        dc.SetBrush(wxBrush(selected ? BAND_SELECTED : BAND_COLOURS[i % 2]));
        const wxRect rect(left, top, right - left, BAND_HEIGHT);
        dc.DrawRectangle(rect);
        dc.SetTextForeground(selected ? *wxWHITE : *wxBLACK);
        const wxString number = wxString::Format("%d", band.number);
        if (dc.GetTextExtent(number).x < rect.width)
            dc.DrawLabel(number, rect, wxALIGN_CENTER);
    }
}

void WaveStrip::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    const wxRect area = WaveArea();
    dc.SetBackground(wxBrush(BACKGROUND));
    dc.Clear();
    const bool known = m_view.duration() > 0;
    const auto xOf = [this](int64_t ms) { return XOf(ms); };

    // The stretch is shaded once both its ends are set.
    if (known && m_start && m_end) {
        const int left = std::max(area.x, xOf(*m_start));
        const int right = std::min(area.GetRight(), xOf(*m_end));
        if (right > left) {
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(SELECTION));
            dc.DrawRectangle(left, area.y, right - left, area.height);
        }
    }

    if (known)
        DrawFades(dc, area, false);

    // One column at a time: the peak of the samples under it.
    const int32_t rate = m_envelope.sampleRate();
    if (known && rate > 0) {
        dc.SetPen(wxPen(WAVE));
        for (int x = area.x; x <= area.GetRight(); ++x) {
            const auto sample = [&](double ms) { return static_cast<int64_t>(ms * rate / 1000); };
            const std::optional<WavePeak> peak =
                m_envelope.PeakOver(sample(m_view.MsAt(x)), sample(m_view.MsAt(x + 1)));
            if (!peak)
                continue;
            // Silence still shows as a hairline across the middle.
            dc.DrawLine(x, YOf(area, peak->high), x, YOf(area, peak->low) + 1);
        }
    }

    if (known) {
        DrawBands(dc, area);
        DrawFades(dc, area, true);
        const auto drawPoint = [&](std::optional<int64_t> ms, const wxColour& colour,
                                   StripPoint point, wxPenStyle style) {
            if (!ms)
                return;
            const int x = xOf(*ms);
            const bool selected = m_selected == point && HasFocus();
            dc.SetPen(wxPen(colour, selected ? 3 : 1, style));
            dc.DrawLine(x, area.y, x, area.GetBottom() + 1);
            if (style != wxPENSTYLE_SOLID)
                return;
            // A flag pointing into the stretch: right from the start, left from the end.
            const int toward = point == StripPoint::Start ? FLAG : -FLAG;
            const wxPoint flag[] = {{x, area.y}, {x + toward, area.y}, {x, area.y + FLAG}};
            dc.SetBrush(wxBrush(colour));
            dc.SetPen(wxPen(colour));
            dc.DrawPolygon(3, flag);
        };
        drawPoint(m_startLanding, START_COLOUR, StripPoint::Start, wxPENSTYLE_SHORT_DASH);
        drawPoint(m_endLanding, END_COLOUR, StripPoint::End, wxPENSTYLE_SHORT_DASH);
        drawPoint(m_start, START_COLOUR, StripPoint::Start, wxPENSTYLE_SOLID);
        // A missing end is drawn faint at the audio's end, where it can be taken.
        drawPoint(PointMs(StripPoint::End), m_end ? END_COLOUR : END_COLOUR.ChangeLightness(170),
                  StripPoint::End, wxPENSTYLE_SOLID);
        if (m_position) {
            dc.SetPen(wxPen(POSITION_COLOUR));
            const int x = xOf(*m_position);
            dc.DrawLine(x, area.y, x, area.GetBottom() + 1);
        }
    }

    if (!m_message.empty()) {
        dc.SetFont(GetFont());
        dc.SetTextForeground(MESSAGE_COLOUR);
        dc.DrawLabel(m_message, area, wxALIGN_CENTER);
    }
    if (HasFocus())
        wxRendererNative::Get().DrawFocusRect(this, dc, wxRect(area).Deflate(1));
}

}  // namespace corvane
