// The player's dealings with its media control: creating it, opening a file,
// telling when the file is ready or why it cannot be played, and reading the
// position. The transport controls are in media_player_transport.cpp.
#include "ui/media_player.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mediactrl.h>
#include <wx/msgdlg.h>

#include "res/resource.h"
#include "ui/ui_text.h"

namespace {

// A load normally answers within a fraction of a second; a slow disk or the
// first load of a run, which pulls the decoder libraries in, can take longer.
// (A first GStreamer run scans its plugins earlier, when the control is made.)
constexpr int kOpenTimeoutMs = 10000;
// How long after Load() the control may still answer for the earlier file:
// its worker thread stops that file and takes the new one within milliseconds.
constexpr int kSettleMs = 250;
constexpr int kTickMs = 200;

constexpr const char* kNoFile = "没有指定文件。";
constexpr const char* kIsFolder = "这是一个文件夹，不是文件。";
constexpr const char* kMissing = "文件不存在。";
constexpr const char* kNotAFile = "这不是普通文件。";
constexpr const char* kUnreadable = "没有读取这个文件的权限。";
constexpr const char* kEmpty = "文件是空的。";
constexpr const char* kUndecodable = "GStreamer 无法解码：不是音频、文件损坏或缺少解码插件。";
constexpr const char* kTimedOut = "媒体层在 %d 秒内没有载入这个文件。";
constexpr const char* kLoadRefused = "媒体层拒绝载入这个文件。";
constexpr const char* kNoBackend = "这个 wxWidgets 没有 GStreamer 媒体后端。";
constexpr const char* kBackendFailed = "GStreamer 媒体后端无法启动。";
constexpr const char* kOpenErrorIntro = "无法打开文件：\n";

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
        return UiText(kNoFile);
    if (wxDirExists(path))
        return UiText(kIsFolder);
    if (!wxFileName::Exists(path))
        return UiText(kMissing);
    // A pipe or a device could keep GStreamer waiting for data for ever.
    if (!wxFileExists(path))
        return UiText(kNotAFile);
    if (!wxFileName::IsFileReadable(path))
        return UiText(kUnreadable);
    if (wxFileName::GetSize(path) == 0)
        return UiText(kEmpty);
    return {};
}

}  // namespace

CMediaplayer::CMediaplayer()
{
    m_tick.Bind(wxEVT_TIMER, &CMediaplayer::OnTick, this);
    m_settle.Bind(wxEVT_TIMER, &CMediaplayer::OnSettled, this);
    m_openTimeout.Bind(wxEVT_TIMER, &CMediaplayer::OnOpenTimeout, this);
}

CMediaplayer::~CMediaplayer()
{
    m_tick.Stop();
    m_settle.Stop();
    m_openTimeout.Stop();
    // The children go while the handlers they may still call are alive.
    DestroyChildren();
}

bool CMediaplayer::Create(wxWindow* parent, wxWindowID id, const wxRect& rect)
{
    if (!wxPanel::Create(parent, id, rect.GetPosition(), rect.GetSize(),
                         wxTAB_TRAVERSAL | wxNO_BORDER))
        return false;
    CreateTransport();
    if (CreateMediaControl())
        ShowIdle();
    else
        ShowFailure(m_mediaUnavailable);
    LayOutParts();
    Bind(wxEVT_SIZE, &CMediaplayer::OnSize, this);
    return true;
}

bool CMediaplayer::CreateMediaControl()
{
    if (!wxClassInfo::FindClass(wxMEDIABACKEND_GSTREAMER)) {
        m_mediaUnavailable = UiText(kNoBackend);
        return false;
    }
    LogCapture log;
    auto* media = new wxMediaCtrl();
    // Audio needs no picture, but the control keeps a realised window just
    // outside the panel's visible area, so that a file with video draws into
    // it rather than into a window of its own.
    if (!media->Create(this, wxID_ANY, wxEmptyString, wxPoint(-16, -16), wxSize(1, 1), 0,
                       wxMEDIABACKEND_GSTREAMER)) {
        delete media;
        m_mediaUnavailable = log.Words(kBackendFailed);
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

void CMediaplayer::Open(const wxString& path)
{
    if (!m_status)
        return;  // never created: there is nothing to open a file in
    if (!m_media) {
        ReportOpenError(m_mediaUnavailable);
        return;
    }
    FinishOpening();

    const wxString unreadable = UnreadableReason(path);
    if (!unreadable.empty()) {
        DropFile();  // the earlier file goes; nothing takes its place
        ShowFailure(unreadable);
        return;
    }

    LogCapture log;
    if (!m_media->Load(path)) {
        ReportOpenError(log.Words(kLoadRefused));
        return;
    }
    // The control answers through a worker thread: for a moment it may still
    // report the earlier file, and wxEVT_MEDIA_LOADED comes at once even for a
    // file it will fail on. Its length, once it has one, says the file is
    // ready; its stopping without one says GStreamer gave up.
    m_opening = Opening::Settling;
    m_settle.StartOnce(kSettleMs);
    m_openTimeout.StartOnce(kOpenTimeoutMs);
    m_tick.Start(kTickMs);
    ShowLoading(path);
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
    if (!m_media || m_opening != Opening::Idle)
        return 0;
    const wxFileOffset length = m_media->Length();
    return length > 0 ? static_cast<long>(length) : 0;
}

void CMediaplayer::ReportOpenError(const wxString& words)
{
    ShowFailure(words);
    wxMessageBox(UiText(kOpenErrorIntro) + words, UiText(CORVANE_CAPTION), wxOK | wxICON_STOP,
                 wxGetTopLevelParent(this));
}

void CMediaplayer::CheckOpening()
{
    if (m_opening != Opening::Waiting)
        return;
    if (m_media->Length() > 0) {
        FinishOpening();
        ShowReady();
    } else if (m_media->GetState() == wxMEDIASTATE_STOPPED) {
        FinishOpening();
        ShowFailure(UiText(kUndecodable));
    }
}

void CMediaplayer::FinishOpening()
{
    m_opening = Opening::Idle;
    m_settle.Stop();
    m_openTimeout.Stop();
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
}

void CMediaplayer::DropFile()
{
    m_media->Stop();
    m_opening = Opening::Dropping;
    m_settle.StartOnce(kSettleMs);
}

void CMediaplayer::OnSettled(wxTimerEvent&)
{
    if (m_opening == Opening::Dropping) {
        m_opening = Opening::Idle;
        ShowProgress();
    } else if (m_opening == Opening::Settling) {
        m_opening = Opening::Waiting;
        CheckOpening();
    }
}

void CMediaplayer::OnOpenTimeout(wxTimerEvent&)
{
    if (m_opening == Opening::Idle)
        return;
    FinishOpening();
    DropFile();
    ShowFailure(wxString::Format(UiText(kTimedOut), kOpenTimeoutMs / 1000));
}
