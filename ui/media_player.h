// The preview player: a wxMediaCtrl with its own transport controls, opened by
// path and asked for its position by the main dialog.
#pragma once

#include <optional>

#include <wx/panel.h>
#include <wx/string.h>
#include <wx/timer.h>

class wxButton;
class wxCommandEvent;
class wxMediaCtrl;
class wxMediaEvent;
class wxScrollEvent;
class wxSizeEvent;
class wxSlider;
class wxStaticText;
class wxTimerEvent;

class CMediaplayer : public wxPanel {
public:
    CMediaplayer();
    ~CMediaplayer() override;

    // Creates the player's window in `rect` (pixels) of `parent`; the dialog
    // calls it once while it builds its controls. The player's own parts leave
    // x 96..232, y 14..28 (dialog units of the parent's font) free for the
    // buttons the dialog places inside it.
    bool Create(wxWindow* parent, wxWindowID id, const wxRect& rect);

    // Loads the file at `path` (replacing any earlier one), paused at its start.
    // A file that cannot be played leaves the player showing why; an error the
    // media layer reports at once also goes to a message box. The dialog
    // carries on either way.
    void Open(const wxString& path);

    // Current playback position in seconds, unrounded; none when nothing is
    // loaded or the media layer cannot tell.
    std::optional<double> GetCurrentPosition() const;

private:
    // Where a load asked of the media control stands. The control itself
    // holds the file, its length and the position; this only tracks whether
    // its answers to the latest load can be trusted yet.
    enum class Opening {
        Idle,      // no load pending: nothing asked, ready, or failed
        Dropping,  // Stop() called; the control may still report the earlier file
        Settling,  // Load() called; the control may still report the old file
        Waiting,   // waiting for the new file's length, or for the control to give up
    };

    // Transport controls (media_player_transport.cpp).
    void CreateTransport();
    void LayOutParts();
    void ShowProgress();
    void ShowPosition(long positionMs, long lengthMs);
    void ShowStatus(const wxString& text, bool failed);
    void ShowIdle();
    void ShowLoading(const wxString& path);
    void ShowReady();
    void ShowFailure(const wxString& why);
    void OnPlayPause(wxCommandEvent& event);
    void OnStop(wxCommandEvent& event);
    void OnSliderTrack(wxScrollEvent& event);
    void OnSliderChanged(wxScrollEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnTick(wxTimerEvent& event);

    // The media control and its answers (media_player.cpp).
    bool CreateMediaControl();
    void ReportOpenError(const wxString& words);
    void CheckOpening();
    void FinishOpening();
    void DropFile();
    void OnMediaEvent(wxMediaEvent& event);
    void OnMediaFinished(wxMediaEvent& event);
    void OnSettled(wxTimerEvent& event);
    void OnOpenTimeout(wxTimerEvent& event);
    // The control's length in milliseconds while it has a file ready, else 0.
    long ReadyLength() const;

    wxMediaCtrl* m_media = nullptr;
    wxString m_mediaUnavailable;  // the media layer's words when it could not start

    wxSlider* m_slider = nullptr;
    wxButton* m_playPause = nullptr;
    wxButton* m_stop = nullptr;
    wxStaticText* m_time = nullptr;
    wxStaticText* m_status = nullptr;
    bool m_dragging = false;  // the user holds the slider's thumb

    Opening m_opening = Opening::Idle;
    wxTimer m_tick;         // refreshes position and length
    wxTimer m_settle;       // one shot: the control has dealt with the latest load
    wxTimer m_openTimeout;  // one shot: the control never got the file ready
};
