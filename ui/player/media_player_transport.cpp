// The player's own transport controls: seek slider, play/pause, stop, the
// position and length as text, and a status line. Every refresh reads the
// media control afresh; nothing of its state is kept here.
#include "ui/player/media_player.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/filename.h>
#include <wx/mediactrl.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "res/ui_texts.h"
#include "ui/kit/ui_text.h"

namespace corvane {

wxDEFINE_EVENT(PLAYER_PROGRESS, wxCommandEvent);

namespace {

// Places in dialog units of the parent's font, relative to the player
// (316 x 48 in the dialog). How a part follows the player's width:
enum class Anchor {
    Left,     // as placed
    Stretch,  // right edge follows the player's right edge
    Right,    // keeps its width, right edge follows the player's right edge
};
struct DuRect {
    int x, y, w, h;
    Anchor anchor;
};
constexpr int RIGHT_MARGIN_DU = 2;
// Three rows: the status line; the buttons with the position and length at the
// right; the seek slider, in the tallest row because a GTK scale needs about
// 24 pixels, more than the top row has at a 9-point font.
constexpr DuRect STATUS_DU{2, 2, 312, 10, Anchor::Stretch};
constexpr DuRect PLAY_DU{2, 14, 44, 14, Anchor::Left};
constexpr DuRect STOP_DU{48, 14, 44, 14, Anchor::Left};
// x 96..152 and 176..232 of the middle row belong to the dialog's set-point
// buttons, which the dialog places inside the player.
constexpr DuRect TIME_DU{236, 17, 78, 9, Anchor::Right};
constexpr DuRect SLIDER_DU{0, 29, 316, 19, Anchor::Stretch};

constexpr int PAGE_SECONDS = 10;

const wxColour FAILURE_COLOUR(0xA0, 0x10, 0x10);

// h:mm:ss of whole seconds, as the set-point buttons take them.
wxString Clock(long ms)
{
    const long s = std::max(0L, ms) / 1000;
    return wxString::Format("%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
}

wxString ClockPair(long positionMs, long lengthMs)
{
    return Clock(positionMs) + " / " + Clock(lengthMs);
}

void SetLabelIfChanged(wxWindow* window, const wxString& label)
{
    if (window->GetLabel() != label)
        window->SetLabel(label);
}

}  // namespace

void CMediaplayer::CreateTransport()
{
    // Created in the order Tab visits them.
    m_playPause = new wxButton(this, wxID_ANY, UiText(PLAYER_PLAY));
    m_stop = new wxButton(this, wxID_ANY, UiText(PLAYER_STOP));
    m_stop->SetToolTip(UiText(PLAYER_STOP_TIP));
    m_slider = new wxSlider(this, wxID_ANY, 0, 0, 1);
    m_slider->SetLineSize(1);
    m_slider->SetPageSize(PAGE_SECONDS);
    m_slider->SetToolTip(UiText(PLAYER_SLIDER_TIP));
    m_time = new wxStaticText(this, wxID_ANY, ClockPair(0, 0), wxDefaultPosition, wxDefaultSize,
                              wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
    m_status = new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                wxALIGN_LEFT | wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);

    // Bound on the controls themselves: the dialog's buttons inside the
    // player send their clicks through it to the dialog untouched.
    m_playPause->Bind(wxEVT_BUTTON, &CMediaplayer::OnPlayPause, this);
    m_stop->Bind(wxEVT_BUTTON, &CMediaplayer::OnStop, this);
    m_slider->Bind(wxEVT_SCROLL_THUMBTRACK, &CMediaplayer::OnSliderTrack, this);
    m_slider->Bind(wxEVT_SCROLL_CHANGED, &CMediaplayer::OnSliderChanged, this);
}

void CMediaplayer::LayOutParts()
{
    if (!m_slider)
        return;
    const wxWindow* ruler = GetParent() ? GetParent() : this;
    const int right =
        GetClientSize().x - ruler->ConvertDialogToPixels(wxSize(RIGHT_MARGIN_DU, 0)).x;
    // Converted as the dialog converts the buttons it puts inside the player:
    // from the parent's origin, so that the middle row lines up to the pixel.
    const wxPoint origin = GetParent() ? GetPosition() : wxPoint();
    const wxPoint originDu = ruler->ConvertPixelsToDialog(origin);
    auto place = [&](wxWindow* window, const DuRect& du) {
        wxRect rect(ruler->ConvertDialogToPixels(originDu + wxPoint(du.x, du.y)) - origin,
                    ruler->ConvertDialogToPixels(wxSize(du.w, du.h)));
        if (du.anchor == Anchor::Stretch)
            rect.width = std::max(1, right - rect.x);
        if (du.anchor == Anchor::Right)
            rect.x = right - rect.width;
        window->SetSize(rect);
    };
    place(m_slider, SLIDER_DU);
    place(m_playPause, PLAY_DU);
    place(m_stop, STOP_DU);
    place(m_time, TIME_DU);
    place(m_status, STATUS_DU);
}

void CMediaplayer::ShowProgress()
{
    const long length = ReadyLength();
    const bool ready = length > 0;
    m_slider->Enable(ready);
    m_playPause->Enable(ready);
    m_stop->Enable(ready);
    m_time->Enable(ready);
    const bool playing = ready && m_media->GetState() == wxMEDIASTATE_PLAYING;
    SetLabelIfChanged(m_playPause, UiText(playing ? PLAYER_PAUSE : PLAYER_PLAY));
    // While the user drags, the slider and the text show where the thumb is.
    if (!m_dragging)
        ShowPosition(ready ? static_cast<long>(m_media->Tell()) : 0, length);
}

void CMediaplayer::ShowPosition(long positionMs, long lengthMs)
{
    positionMs = std::clamp(positionMs, 0L, std::max(0L, lengthMs));
    wxCommandEvent progress(PLAYER_PROGRESS, GetId());
    progress.SetEventObject(this);
    progress.SetExtraLong(positionMs);
    progress.SetInt(static_cast<int>(lengthMs));
    ProcessWindowEvent(progress);
    const int lastSecond = std::max(1, static_cast<int>(lengthMs / 1000));
    if (m_slider->GetMax() != lastSecond) {
        m_slider->SetRange(0, lastSecond);
        // GTK's slider sets its page to a tenth of the range with the range.
        m_slider->SetPageSize(PAGE_SECONDS);
    }
    m_slider->SetValue(static_cast<int>(positionMs / 1000));
    SetLabelIfChanged(m_time, ClockPair(positionMs, lengthMs));
}

void CMediaplayer::ShowStatus(const wxString& text, bool failed)
{
    m_status->SetForegroundColour(failed ? FAILURE_COLOUR : wxNullColour);
    m_status->SetLabel(text);
    // The line may be cut short; the whole of it is one hover away.
    m_status->SetToolTip(text);
    ShowProgress();
}

void CMediaplayer::ShowIdle() { ShowStatus(UiText(PLAYER_IDLE), false); }

void CMediaplayer::ShowLoading(const wxString& path)
{
    ShowStatus(wxString::Format(UiText(PLAYER_LOADING), wxFileName(path).GetFullName()), false);
}

void CMediaplayer::ShowReady()
{
    ShowStatus(m_note.empty() ? UiText(PLAYER_READY) : m_note, false);
}

void CMediaplayer::ShowFailure(const wxString& why)
{
    ShowStatus(wxString::Format(UiText(PLAYER_FAILED), why), true);
}

void CMediaplayer::OnPlayPause(wxCommandEvent&) { PlayPause(); }

void CMediaplayer::PlayPause()
{
    if (ReadyLength() <= 0)
        return;
    m_untilMs = -1;
    if (m_media->GetState() == wxMEDIASTATE_PLAYING)
        m_media->Pause();
    else
        m_media->Play();
    ShowProgress();
}

void CMediaplayer::Seek(long ms)
{
    const long length = ReadyLength();
    if (length <= 0)
        return;
    m_untilMs = -1;
    m_media->Seek(std::clamp(ms, 0L, length));
    // The control moves a moment later; show where it is going meanwhile.
    ShowPosition(ms, length);
}

void CMediaplayer::OnStop(wxCommandEvent&)
{
    // A stopped media control forgets the file's length; pausing at the start
    // keeps the file ready, which is what stop means to the user here.
    const long length = ReadyLength();
    if (length <= 0)
        return;
    m_media->Pause();
    m_media->Seek(0);
    // The control moves a moment later; show where it is going meanwhile.
    ShowPosition(0, length);
    SendEnded();
}

void CMediaplayer::OnSliderTrack(wxScrollEvent& event)
{
    m_dragging = true;
    SetLabelIfChanged(m_time, ClockPair(event.GetPosition() * 1000L, ReadyLength()));
}

void CMediaplayer::OnSliderChanged(wxScrollEvent& event)
{
    m_dragging = false;
    Seek(event.GetPosition() * 1000L);
}

void CMediaplayer::OnSize(wxSizeEvent& event)
{
    LayOutParts();
    event.Skip();
}

void CMediaplayer::OnTick(wxTimerEvent&)
{
    // A release lost outside the window must not freeze the slider.
    if (m_dragging && !wxGetMouseState().LeftIsDown())
        m_dragging = false;
    CheckOpening();
    ShowProgress();
}

}  // namespace corvane
