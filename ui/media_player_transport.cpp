// The player's own transport controls: seek slider, play/pause, stop, the
// position and length as text, and a status line. Every refresh reads the
// media control afresh; nothing of its state is kept here.
#include "ui/media_player.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/filename.h>
#include <wx/mediactrl.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "ui/ui_text.h"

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
constexpr int kRightMarginDu = 2;
// Three rows: the status line; the buttons with the position and length at the
// right; the seek slider, in the tallest row because a GTK scale needs about
// 24 pixels, more than the top row has at a 9-point font.
constexpr DuRect kStatusDu{2, 2, 312, 10, Anchor::Stretch};
constexpr DuRect kPlayDu{2, 14, 44, 14, Anchor::Left};
constexpr DuRect kStopDu{48, 14, 44, 14, Anchor::Left};
// x 96..152 and 176..232 of the middle row belong to the dialog's set-point
// buttons, which the dialog places inside the player.
constexpr DuRect kTimeDu{236, 17, 78, 9, Anchor::Right};
constexpr DuRect kSliderDu{0, 29, 316, 19, Anchor::Stretch};

constexpr int kPageSeconds = 10;

constexpr const char* kPlay = "播放";
constexpr const char* kPause = "暂停";
constexpr const char* kStop = "停止";
constexpr const char* kStopTip = "停止，回到开头";
constexpr const char* kSliderTip = "拖动跳到任意位置；←/→ 每次 1 秒，PgUp/PgDn 每次 10 秒";
constexpr const char* kIdle = "尚未打开文件：请先在第一步中选择要分割的 MP3 文件。";
constexpr const char* kLoading = "正在打开 %s …";
constexpr const char* kReady = "就绪：播放到要分割的位置，再点“设置为起始点”或“设置为终止点”。";
constexpr const char* kFailed = "无法播放：%s";

const wxColour kFailureColour(0xA0, 0x10, 0x10);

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
    m_playPause = new wxButton(this, wxID_ANY, UiText(kPlay));
    m_stop = new wxButton(this, wxID_ANY, UiText(kStop));
    m_stop->SetToolTip(UiText(kStopTip));
    m_slider = new wxSlider(this, wxID_ANY, 0, 0, 1);
    m_slider->SetLineSize(1);
    m_slider->SetPageSize(kPageSeconds);
    m_slider->SetToolTip(UiText(kSliderTip));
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
    const int right = GetClientSize().x - ruler->ConvertDialogToPixels(wxSize(kRightMarginDu, 0)).x;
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
    place(m_slider, kSliderDu);
    place(m_playPause, kPlayDu);
    place(m_stop, kStopDu);
    place(m_time, kTimeDu);
    place(m_status, kStatusDu);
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
    SetLabelIfChanged(m_playPause, UiText(playing ? kPause : kPlay));
    // While the user drags, the slider and the text show where the thumb is.
    if (!m_dragging)
        ShowPosition(ready ? static_cast<long>(m_media->Tell()) : 0, length);
}

void CMediaplayer::ShowPosition(long positionMs, long lengthMs)
{
    positionMs = std::clamp(positionMs, 0L, std::max(0L, lengthMs));
    const int lastSecond = std::max(1, static_cast<int>(lengthMs / 1000));
    if (m_slider->GetMax() != lastSecond)
        m_slider->SetRange(0, lastSecond);
    m_slider->SetValue(static_cast<int>(positionMs / 1000));
    SetLabelIfChanged(m_time, ClockPair(positionMs, lengthMs));
}

void CMediaplayer::ShowStatus(const wxString& text, bool failed)
{
    m_status->SetForegroundColour(failed ? kFailureColour : wxNullColour);
    m_status->SetLabel(text);
    // The line may be cut short; the whole of it is one hover away.
    m_status->SetToolTip(text);
    ShowProgress();
}

void CMediaplayer::ShowIdle() { ShowStatus(UiText(kIdle), false); }

void CMediaplayer::ShowLoading(const wxString& path)
{
    ShowStatus(wxString::Format(UiText(kLoading), wxFileName(path).GetFullName()), false);
}

void CMediaplayer::ShowReady() { ShowStatus(UiText(kReady), false); }

void CMediaplayer::ShowFailure(const wxString& why)
{
    m_tick.Stop();  // nothing moves until the next file
    ShowStatus(wxString::Format(UiText(kFailed), why), true);
}

void CMediaplayer::OnPlayPause(wxCommandEvent&)
{
    if (ReadyLength() <= 0)
        return;
    if (m_media->GetState() == wxMEDIASTATE_PLAYING)
        m_media->Pause();
    else
        m_media->Play();
    ShowProgress();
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
}

void CMediaplayer::OnSliderTrack(wxScrollEvent& event)
{
    m_dragging = true;
    SetLabelIfChanged(m_time, ClockPair(event.GetPosition() * 1000L, ReadyLength()));
}

void CMediaplayer::OnSliderChanged(wxScrollEvent& event)
{
    m_dragging = false;
    const long length = ReadyLength();
    if (length <= 0)
        return;
    const long target = event.GetPosition() * 1000L;
    m_media->Seek(target);
    ShowPosition(target, length);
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
