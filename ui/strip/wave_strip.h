// The waveform strip under the player: the audio's peak envelope, the start
// and end points over the shaded stretch between them, the player's position
// as a line, the fades as ramps over the stretch and, in fixed mode, where
// the fixed-rate cut really lands. A click
// asks the player to seek there; dragging a point moves it (to the
// millisecond in exact mode, to the whole second in fixed mode); the wheel
// zooms around the pointer, with a scroll bar while zoomed; with a point
// selected the arrow keys step it by a granule or a second. What the user
// does reaches the window as WAVE_STRIP_SEEK and WAVE_STRIP_POINT events: the
// strip keeps no time of the job, only what it is told to show.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <wx/control.h>

#include "ui/strip/strip_view.h"
#include "decode/wave_envelope.h"

class wxDC;
class wxScrollBar;
class wxScrollEvent;

namespace corvane {

// A click on the strip: GetExtraLong() is the time clicked, in milliseconds.
wxDECLARE_EVENT(WAVE_STRIP_SEEK, wxCommandEvent);
// A point dragged or stepped: GetInt() is the StripPoint, GetExtraLong() its
// new time in milliseconds.
wxDECLARE_EVENT(WAVE_STRIP_POINT, wxCommandEvent);

class WaveStrip : public wxControl {
public:
    WaveStrip(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size);

    // Forgets the audio: no length, no envelope, no points; `message` (may
    // be empty) is all the strip shows.
    void Clear(const wxString& message = {});
    // The audio's length, which the whole strip spans when not zoomed.
    void SetDuration(int64_t ms);
    // A sentence in place of the waveform (why it cannot be drawn); empty for none.
    void SetMessage(const wxString& message);
    // The envelope, for its decoder to fill; EnvelopeChanged draws what it holds.
    WaveEnvelope& Envelope() { return m_envelope; }
    void EnvelopeChanged();

    // The stretch asked for. A missing end is drawn at the audio's end, faint,
    // and can be dragged from there.
    void SetPoints(std::optional<int64_t> startMs, std::optional<int64_t> endMs);
    // The player's position; none while it has no file ready.
    void SetPosition(std::optional<int64_t> ms);
    // Where the fixed-rate cut lands for the start and the end, where that is
    // more than a frame from what was asked; none elsewhere.
    void SetLandings(std::optional<int64_t> startMs, std::optional<int64_t> endMs);
    // The fades asked for, in milliseconds (0: none): ramps rising from the
    // start over the fade-in and falling to the end over the fade-out, each
    // kept within the stretch.
    void SetFades(int64_t inMs, int64_t outMs);
    int64_t FadeInMs() const { return m_fadeInMs; }
    int64_t FadeOutMs() const { return m_fadeOutMs; }
    // The list's stretches, drawn as numbered bands along the strip's foot,
    // the selected one (an index into `bands`, none for none) stronger.
    struct Band {
        int64_t startMs = 0;
        int64_t endMs = 0;
        int32_t number = 0;
    };
    void SetBands(std::vector<Band> bands, std::optional<size_t> selected);
    const std::vector<Band>& Bands() const { return m_bands; }
    std::optional<size_t> SelectedBand() const { return m_selectedBand; }

    // Exact mode moves points to the millisecond and steps them by granules.
    void SetExactMode(bool exact);
    // A granule's length: the arrow keys' step in exact mode, and the zoom's limit.
    void SetGranule(double ms);

    const StripView& View() const { return m_view; }
    std::optional<StripPoint> SelectedPoint() const { return m_selected; }
    // Where a point is drawn: as set, a missing end at the audio's end.
    std::optional<int64_t> PointMs(StripPoint point) const;
    std::optional<int64_t> LandingMs(StripPoint point) const
    {
        return point == StripPoint::Start ? m_startLanding : m_endLanding;
    }
    std::optional<int64_t> PositionMs() const { return m_position; }
    const wxString& Message() const { return m_message; }
    // Where the waveform is drawn: the client area above the scroll bar's row.
    wxRect WaveArea() const;
    // The column of `ms` in the client area (the audio's end in the last
    // one); the time at client x `x`.
    int XOf(int64_t ms) const;
    double MsAt(int x) const { return m_view.MsAt(x); }

    // Only the waveform takes the focus: the arrow keys need it.
    bool AcceptsFocusFromKeyboard() const override { return true; }

private:
    // The range a point may move in: after the start, before the end.
    std::pair<int64_t, int64_t> PointRange(StripPoint point) const;
    void MovePoint(StripPoint point, double ms);
    void SendSeek(int64_t ms);
    void SyncScrollBar();
    // The fades' shade under the waveform, or their lines over it.
    void DrawFades(wxDC& dc, const wxRect& area, bool lines) const;
    void DrawBands(wxDC& dc, const wxRect& area) const;
    void LayOut();

    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnWheel(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnFocus(wxFocusEvent& event);
    void OnScroll(wxScrollEvent& event);

    WaveEnvelope m_envelope;
    StripView m_view;
    wxScrollBar* m_scroll = nullptr;
    wxString m_message;
    std::optional<int64_t> m_start;
    std::optional<int64_t> m_end;
    std::optional<int64_t> m_position;
    std::optional<int64_t> m_startLanding;
    std::optional<int64_t> m_endLanding;
    int64_t m_fadeInMs = 0;
    int64_t m_fadeOutMs = 0;
    std::vector<Band> m_bands;
    std::optional<size_t> m_selectedBand;
    bool m_exact = false;
    double m_granuleMs = 576.0 * 1000 / 44100;
    std::optional<StripPoint> m_selected;
    bool m_dragging = false;
};

}  // namespace corvane
