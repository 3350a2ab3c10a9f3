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

namespace corvane {

// Sent up to the window whenever the player shows its position anew:
// GetExtraLong() is the position and GetInt() the file's length, both in
// milliseconds; the length is 0 while no file is ready.
wxDECLARE_EVENT(PLAYER_PROGRESS, wxCommandEvent);

// Sent up to the window when a file stops by itself or by the stop button:
// it played to its end (and went back to its start), or was stopped.
wxDECLARE_EVENT(PLAYER_ENDED, wxCommandEvent);
// Sent up to the window when the player cannot play the file it was given:
// GetString() says why, as the status line does.
wxDECLARE_EVENT(PLAYER_GAVE_UP, wxCommandEvent);

// What the player does with a file once it is ready: where it stands, whether
// it plays, and where it pauses (-1: it plays on to the end).
struct PlayFrom {
    long fromMs = 0;
    bool play = false;
    long untilMs = -1;
};

class CMediaplayer : public wxPanel {
public:
    CMediaplayer();
    ~CMediaplayer() override;

    // Creates the player's window in `rect` (pixels) of `parent`; the dialog
    // calls it once while it builds its controls. The player's own parts leave
    // x 96..232, y 14..28 (dialog units of the parent's font) free for the
    // buttons the dialog places inside it.
    bool Create(wxWindow* parent, wxWindowID id, const wxRect& rect);

    // Loads the file at `path` (replacing any earlier one), paused at its
    // start unless `then` asks for another place or for playing. A file that
    // cannot be played leaves the player showing why; an error the media
    // layer reports at once also goes to a message box. The dialog carries
    // on either way.
    void Open(const wxString& path, const PlayFrom& then = {});

    // Refuses the file the dialog found unfit without handing it to the media
    // layer: the earlier file goes, and the status line says `why`.
    void Refuse(const wxString& why);

    // A sentence about the file being opened, shown in the status line in
    // place of the ready text once the file is ready; empty for none. Open
    // clears it.
    void SetNote(const wxString& note);

    // Plays a ready file, or pauses it while it plays, as the play button does.
    void PlayPause();
    // Moves a ready file to `ms`, playing or paused as it was.
    void Seek(long ms);
    // Plays a ready file from `play.fromMs`, pausing at `play.untilMs`.
    void PlayStretch(const PlayFrom& play);

    // Current playback position in seconds, unrounded; none when nothing is
    // loaded or the media layer cannot tell.
    std::optional<double> GetCurrentPosition() const;

    // Whether the media control exists yet: it is made by the first Open, so
    // that the window starts without the media layer.
    bool HasMediaControl() const { return m_media != nullptr; }

private:
    // Where the player stands with its file. The media control itself holds
    // the file, its length and the position; the state only says whether its
    // answers can be trusted yet.
    enum class State {
        Idle,     // no file asked for yet
        Opening,  // Load() called: waiting for the new file's length, or for the control to give up
        Ready,    // the file's length is known; it can be played
        Failed,   // no file can be played; the status line says why
    };
    // What a failure does with the file the media control holds.
    enum class Media {
        Keep,  // nothing was loaded, or the control has already let go of it
        Stop,  // stop the control, which drops its file
    };

    // Enters `state` and paints it: `detail` is the file's path while opening
    // and the reason for a failure. Every start and stop of the timers is here.
    void EnterState(State state, const wxString& detail = {}, Media media = Media::Keep);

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
    void OnMediaEvent(wxMediaEvent& event);
    void OnMediaFinished(wxMediaEvent& event);
    void OnSettled(wxTimerEvent& event);
    void OnOpenTimeout(wxTimerEvent& event);
    void OnUntil(wxTimerEvent& event);
    // Tells the window that the file stopped (PLAYER_ENDED), or cannot be
    // played (PLAYER_GAVE_UP).
    void SendEnded();
    void SendFailed(const wxString& why);
    // The control's length in milliseconds while it has a file ready, else 0.
    long ReadyLength() const;

    wxMediaCtrl* m_media = nullptr;
    wxString m_mediaUnavailable;  // the media layer's words when it could not start
    wxString m_note;              // SetNote's sentence

    wxSlider* m_slider = nullptr;
    wxButton* m_playPause = nullptr;
    wxButton* m_stop = nullptr;
    wxStaticText* m_time = nullptr;
    wxStaticText* m_status = nullptr;
    bool m_dragging = false;  // the user holds the slider's thumb

    State m_state = State::Idle;
    // Within SETTLE_MS of a Load() or a Stop(): the control may still report
    // the earlier file.
    bool m_settling = false;
    wxTimer m_tick;              // refreshes position and length while a file is opening or ready
    wxTimer m_settle;            // one shot: the control has dealt with the latest Load() or Stop()
    wxTimer m_openTimeout;       // one shot: the control never got the file ready
    PlayFrom m_then;             // what Open asked for once the file is ready
    long m_untilMs = -1;         // where a stretch that plays pauses; -1 for none
    wxTimer m_until;             // watches for it while it plays
    bool m_untilPlayed = false;  // the stretch was seen playing since it was asked for
};

}  // namespace corvane
