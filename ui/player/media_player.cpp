// The player's dealings with its media control: creating it, opening a file,
// telling when the file is ready or why it cannot be played, and reading the
// position. The transport controls are in media_player_transport.cpp.
#include "ui/player/media_player.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mediactrl.h>
#include <wx/msgdlg.h>

#include "res/ui_texts.h"
#include "ui/kit/ui_text.h"

namespace corvane {

wxDEFINE_EVENT(PLAYER_ENDED, wxCommandEvent);
wxDEFINE_EVENT(PLAYER_GAVE_UP, wxCommandEvent);

namespace {

// A load normally answers within a fraction of a second; a slow disk or the
// first load of a run, which pulls the decoder libraries in, can take longer.
// (A first GStreamer run scans its plugins earlier, when the control is made.)
constexpr int OPEN_TIMEOUT_MS = 10000;
// How long after Load() the control may still answer for the earlier file:
// its worker thread stops that file and takes the new one within milliseconds.
constexpr int SETTLE_MS = 250;
constexpr int TICK_MS = 200;
// How often a stretch that plays is checked for its end: the pause comes
// at most this late.
constexpr int UNTIL_MS = 20;

// Collects what wx logs while the media layer is being called, so that the
// layer's own words reach the user in the player's message rather than in a
// log window of their own.
class LogCapture : public wxLog {
public:
    LogCapture() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~LogCapture() override { wxLog::SetActiveTarget(m_previous); }

    wxString Words(const char* fallback) const
    {
        return m_words.empty() ? UiText(fallback) : m_words;
    }

protected:
    void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo&) override
    {
        if (level > wxLOG_Warning)
            return;
        if (!m_words.empty())
            m_words += '\n';
        m_words += msg;
    }

private:
    wxLog* m_previous;
    wxString m_words;
};

// Why the file at `path` cannot even be read; empty when it can.
wxString UnreadableReason(const wxString& path)
{
    if (path.empty())
        return UiText(PLAYER_NO_FILE);
    if (wxDirExists(path))
        return UiText(PLAYER_IS_FOLDER);
    if (!wxFileName::Exists(path))
        return UiText(PLAYER_MISSING);
    // A pipe or a device could keep GStreamer waiting for data for ever.
    if (!wxFileExists(path))
        return UiText(PLAYER_NOT_A_FILE);
    if (!wxFileName::IsFileReadable(path))
        return UiText(PLAYER_UNREADABLE);
    if (wxFileName::GetSize(path) == 0)
        return UiText(PLAYER_EMPTY);
    return {};
}

#ifdef __WXMSW__
// DirectShow plays MP3 on every Windows and under Wine, whose Windows Media
// Player is a stub.
const wxString MEDIA_BACKEND = wxMEDIABACKEND_DIRECTSHOW;
#else
const wxString MEDIA_BACKEND = wxMEDIABACKEND_GSTREAMER;
#endif

// A media control on `backend` (any that starts when empty); null when none
// does. Audio needs no picture, but the control keeps a realised window just
// outside the panel's visible area, so that a file with video draws into it
// rather than into a window of its own.
wxMediaCtrl* NewMediaControl(wxWindow* parent, const wxString& backend)
{
    auto* media = new wxMediaCtrl();
    if (media->Create(parent, wxID_ANY, wxEmptyString, wxPoint(-16, -16), wxSize(1, 1), 0, backend))
        return media;
    delete media;
    return nullptr;
}

}  // namespace

CMediaplayer::CMediaplayer()
{
    m_tick.Bind(wxEVT_TIMER, &CMediaplayer::OnTick, this);
    m_settle.Bind(wxEVT_TIMER, &CMediaplayer::OnSettled, this);
    m_openTimeout.Bind(wxEVT_TIMER, &CMediaplayer::OnOpenTimeout, this);
    m_until.Bind(wxEVT_TIMER, &CMediaplayer::OnUntil, this);
}

CMediaplayer::~CMediaplayer()
{
    // Going, not changing state: no timer's handler may run after this.
    m_tick.Stop();
    m_settle.Stop();
    m_openTimeout.Stop();
    m_until.Stop();
    // The children go while the handlers they may still call are alive.
    DestroyChildren();
}

bool CMediaplayer::Create(wxWindow* parent, wxWindowID id, const wxRect& rect)
{
    if (!wxPanel::Create(parent, id, rect.GetPosition(), rect.GetSize(),
                         wxTAB_TRAVERSAL | wxNO_BORDER))
        return false;
    CreateTransport();
    // The media control waits for the first file: making it starts the media
    // layer, which costs start-up time and memory that an idle window needs not.
    EnterState(State::Idle);
    LayOutParts();
    Bind(wxEVT_SIZE, &CMediaplayer::OnSize, this);
    return true;
}

bool CMediaplayer::CreateMediaControl()
{
    if (!wxClassInfo::FindClass(MEDIA_BACKEND)) {
        m_mediaUnavailable = UiText(PLAYER_NO_BACKEND);
        return false;
    }
    LogCapture log;
    wxMediaCtrl* media = NewMediaControl(this, MEDIA_BACKEND);
#ifdef __WXMSW__
    // When DirectShow cannot start, whatever back end wxWidgets finds.
    if (!media)
        media = NewMediaControl(this, wxEmptyString);
#endif
    if (!media) {
        m_mediaUnavailable = log.Words(PLAYER_BACKEND_FAILED);
        return false;
    }
    media->DisableFocusFromKeyboard();
    // The control's events are handled here and go no further up.
    for (const wxEventTypeTag<wxMediaEvent>& type :
         {wxEVT_MEDIA_LOADED, wxEVT_MEDIA_STATECHANGED, wxEVT_MEDIA_PLAY, wxEVT_MEDIA_PAUSE,
          wxEVT_MEDIA_STOP})
        media->Bind(type, &CMediaplayer::OnMediaEvent, this);
    media->Bind(wxEVT_MEDIA_FINISHED, &CMediaplayer::OnMediaFinished, this);
    m_media = media;
    return true;
}

void CMediaplayer::Open(const wxString& path, const PlayFrom& then)
{
    if (!m_status)
        return;  // never created: there is nothing to open a file in
    m_note.clear();
    m_then = then;
    const wxString unreadable = UnreadableReason(path);
    if (!unreadable.empty()) {
        // The earlier file goes; nothing takes its place.
        Refuse(unreadable);
        return;
    }
    if (!m_media && (!m_mediaUnavailable.empty() || !CreateMediaControl())) {
        ReportOpenError(m_mediaUnavailable);
        return;
    }

    LogCapture log;
    if (!m_media->Load(path)) {
        ReportOpenError(log.Words(PLAYER_LOAD_REFUSED));
        return;
    }
    EnterState(State::Opening, path);
}

void CMediaplayer::Refuse(const wxString& why)
{
    if (!m_status)
        return;
    m_note.clear();
    EnterState(State::Failed, why, Media::Stop);
}

void CMediaplayer::SetNote(const wxString& note)
{
    m_note = note;
    if (m_status && m_state == State::Ready)
        ShowReady();
}

std::optional<double> CMediaplayer::GetCurrentPosition() const
{
    if (ReadyLength() <= 0)
        return std::nullopt;
    const wxFileOffset ms = m_media->Tell();
    if (ms < 0)
        return std::nullopt;
    return static_cast<double>(ms) / 1000.0;
}

long CMediaplayer::ReadyLength() const
{
    if (!m_media || m_state == State::Opening || m_settling)
        return 0;
    const wxFileOffset length = m_media->Length();
    return length > 0 ? static_cast<long>(length) : 0;
}

void CMediaplayer::EnterState(State state, const wxString& detail, Media media)
{
    // Whatever the one-shot timers waited for belongs to the state left.
    m_settle.Stop();
    m_openTimeout.Stop();
    m_until.Stop();
    m_untilMs = -1;
    m_settling = false;
    m_state = state;
    switch (state) {
    case State::Idle:
        m_tick.Stop();
        ShowIdle();
        break;
    case State::Opening:
        // The control answers through a worker thread: for a moment it may
        // still report the earlier file, and wxEVT_MEDIA_LOADED comes at once
        // even for a file it will fail on. Its length, once it has one, says
        // the file is ready; its stopping without one says GStreamer gave up.
        m_settling = true;
        m_settle.StartOnce(SETTLE_MS);
        m_openTimeout.StartOnce(OPEN_TIMEOUT_MS);
        m_tick.Start(TICK_MS);
        ShowLoading(detail);
        break;
    case State::Ready:
        // The tick started by the opening goes on: position and length.
        ShowReady();
        if (m_then.fromMs > 0 || m_then.play)
            PlayStretch(m_then);
        m_then = PlayFrom();
        break;
    case State::Failed:
        m_tick.Stop();  // nothing moves until the next file
        if (media == Media::Stop && m_media) {
            m_media->Stop();
            m_settling = true;
            m_settle.StartOnce(SETTLE_MS);
        }
        ShowFailure(detail);
        SendFailed(detail);
        break;
    }
}

void CMediaplayer::ReportOpenError(const wxString& words)
{
    EnterState(State::Failed, words);
    wxMessageBox(UiText(PLAYER_OPEN_ERROR_INTRO) + words, UiText(CORVANE_CAPTION),
                 wxOK | wxICON_STOP, wxGetTopLevelParent(this));
}

void CMediaplayer::CheckOpening()
{
    if (m_state != State::Opening || m_settling)
        return;
    if (m_media->Length() > 0) {
        EnterState(State::Ready);
    } else if (m_media->GetState() == wxMEDIASTATE_STOPPED) {
        EnterState(State::Failed, UiText(PLAYER_UNDECODABLE));
    } else if (m_then.play && m_media->GetState() == wxMEDIASTATE_PAUSED) {
        // Loaded, but of unknown length: GStreamer reckons the length of an
        // MP3 without a Xing frame only from what it has read, which for a
        // file to be played anyway comes by playing it.
        m_media->Play();
    }
}

void CMediaplayer::OnMediaEvent(wxMediaEvent&)
{
    CheckOpening();
    ShowProgress();
}

void CMediaplayer::OnMediaFinished(wxMediaEvent&)
{
    // Back to the start, paused, ready to be played again.
    m_media->Pause();
    m_media->Seek(0);
    ShowProgress();
    SendEnded();
}

void CMediaplayer::PlayStretch(const PlayFrom& play)
{
    if (ReadyLength() <= 0)
        return;
    Seek(play.fromMs);
    if (!play.play)
        return;
    m_media->Play();
    m_untilMs = play.untilMs;
    m_untilPlayed = false;
    if (m_untilMs >= 0)
        m_until.Start(UNTIL_MS);
    ShowProgress();
}

void CMediaplayer::OnUntil(wxTimerEvent&)
{
    // Play() returns before the pipeline plays; on a busy machine the first
    // ticks still find it paused, which is no reason to give the watch up.
    const bool playing = m_media->GetState() == wxMEDIASTATE_PLAYING;
    if (m_untilMs >= 0 && !playing && !m_untilPlayed)
        return;
    m_untilPlayed = m_untilPlayed || playing;
    // Paused or moved away since: the stretch is the user's now.
    if (m_untilMs < 0 || ReadyLength() <= 0 || !playing) {
        m_until.Stop();
        m_untilMs = -1;
        return;
    }
    if (m_media->Tell() < m_untilMs)
        return;
    m_media->Pause();
    m_until.Stop();
    m_untilMs = -1;
    ShowProgress();
}

void CMediaplayer::SendFailed(const wxString& why)
{
    wxCommandEvent failed(PLAYER_GAVE_UP, GetId());
    failed.SetEventObject(this);
    failed.SetString(why);
    ProcessWindowEvent(failed);
}

void CMediaplayer::SendEnded()
{
    wxCommandEvent ended(PLAYER_ENDED, GetId());
    ended.SetEventObject(this);
    ProcessWindowEvent(ended);
}

void CMediaplayer::OnSettled(wxTimerEvent&)
{
    if (!m_settling)
        return;
    m_settling = false;
    if (m_state == State::Opening)
        CheckOpening();
    else
        ShowProgress();  // the dropped file's length and position are gone
}

void CMediaplayer::OnOpenTimeout(wxTimerEvent&)
{
    if (m_state != State::Opening)
        return;
    EnterState(State::Failed, wxString::Format(UiText(PLAYER_TIMED_OUT), OPEN_TIMEOUT_MS / 1000),
               Media::Stop);
}

}  // namespace corvane
