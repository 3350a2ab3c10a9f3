// The main dialog's ways to see and hear the stretch: the waveform strip's
// points and position, the buttons that play its first and last seconds, and
// the preview of the cut itself, played from a temporary file. The rest of
// the dialog is in cutter_dlg.cpp.
#include "ui/window/cutter_dlg.h"

#include <wx/msgdlg.h>
#include <wx/utils.h>

#include <algorithm>

#include "core/walk/stream_time.h"
#include "res/ui_texts.h"
#include "ui/window/cut_messages.h"
#include "ui/kit/file_system_path.h"
#include "job/fixed_landing.h"
#include "ui/kit/ui_text.h"

namespace corvane {

namespace {

// How much of the stretch the two play buttons play: their labels say 3 s.
constexpr long PLAY_AROUND_MS = 3000;

}  // namespace

void CCutterDlg::LoadEnvelope(const wxString& path)
{
    m_playerLengthKnown = false;
    if (!m_strip)
        return;
    m_strip->Clear();
    EnvelopeLoader::Handlers handlers;
    handlers.started = [this](const PcmFormat& format, int64_t expected) {
        m_strip->Envelope().Reset(format.sampleRate);
        // Until the player tells the length, the decoder's reckoning spans the strip.
        if (!m_playerLengthKnown && expected > 0)
            m_strip->SetDuration(SamplesToMilliseconds(expected, format.sampleRate));
    };
    handlers.peaks = [this](std::vector<WavePeak>&& peaks) {
        m_strip->Envelope().Append(peaks);
        m_strip->EnvelopeChanged();
    };
    handlers.ended = [this](const PeakDecodeEnd& end) {
        const int32_t rate = m_strip->Envelope().sampleRate();
        if (!m_playerLengthKnown && rate > 0 && end.samples > 0)
            m_strip->SetDuration(SamplesToMilliseconds(end.samples, rate));
        if (end.failure != DecodeFailure::None)
            m_strip->SetMessage(
                wxString::Format(UiText(STRIP_CANNOT_DRAW), WaveProblemText(end.failure)));
    };
    m_envelope.Start(FileSystemPath(path), std::move(handlers));
}

void CCutterDlg::OnStripSeek(wxCommandEvent& event)
{
    const long ms = event.GetExtraLong();
    if (m_previewing)
        EndPreview(PlayFrom{ms});
    else
        m_player.Seek(ms);
}

void CCutterDlg::OnStripPoint(wxCommandEvent& event)
{
    const int64_t ms = event.GetExtraLong();
    const auto seconds = static_cast<int32_t>(ms / 1000);
    // The strip snaps to whole seconds in fixed mode: no fraction then.
    const int fraction = static_cast<int>(ms % 1000);
    if (event.GetInt() == static_cast<int>(StripPoint::Start))
        WriteTime(START_FIELDS, seconds, fraction, m_startFractionMs);
    else
        WriteTime(END_FIELDS, seconds, fraction, m_endFractionMs);
}

void CCutterDlg::OnPlayerProgress(wxCommandEvent& event)
{
    if (!m_strip)
        return;  // the player reports while the controls are still being made
    const long length = event.GetInt();
    // A preview's length is the cut's; its time starts at the cut's start.
    if (length > 0 && !m_previewing) {
        m_strip->SetDuration(length);
        m_playerLengthKnown = true;
    }
    const int64_t offset = m_previewing ? m_previewStartMs : 0;
    m_strip->SetPosition(length > 0 ? std::optional<int64_t>(event.GetExtraLong() + offset)
                                    : std::nullopt);
}

CCutterDlg::Points CCutterDlg::ReadPoints() const
{
    const TimeTexts texts = ReadTimeTexts();
    Points points;
    points.startSeconds = ReadTimeFields(texts[0], texts[1], texts[2]).value_or(-1);
    points.endSeconds = ReadTimeFields(texts[3], texts[4], texts[5]).value_or(-1);
    const bool exact = ExactMode();
    const auto ms = [exact](int32_t seconds, int fraction, int32_t least) {
        return seconds >= least
                   ? std::optional<int64_t>(int64_t{seconds} * 1000 + (exact ? fraction : 0))
                   : std::nullopt;
    };
    points.startMs = ms(points.startSeconds, m_startFractionMs, 0);
    points.endMs = ms(points.endSeconds, m_endFractionMs, 1);
    return points;
}

void CCutterDlg::ShowPointsOnStrip()
{
    if (!m_strip)
        return;
    const Points points = ReadPoints();
    m_strip->SetPoints(points.startMs, points.endMs);
    const bool exact = ExactMode();
    const auto landing = [&](const std::optional<int64_t>& ms, int32_t seconds) {
        return !exact && ms ? FixedRateMissMs(m_facts, seconds) : std::nullopt;
    };
    m_strip->SetLandings(landing(points.startMs, points.startSeconds),
                         landing(points.endMs, points.endSeconds));
}

std::optional<double> CCutterDlg::SourcePosition() const
{
    const std::optional<double> position = m_player.GetCurrentPosition();
    if (!position || !m_previewing)
        return position;
    return *position + m_previewStartMs / 1000.0;
}

bool CCutterDlg::CanPlayAt(const std::optional<int64_t>& point)
{
    const char* prompt = GetDlgItemText(IDC_SOURCE_PATH).empty() ? NO_SOURCE_PROMPT
                         : !point                                ? NO_TIMES_PROMPT
                                                                 : nullptr;
    if (prompt)
        Tell(prompt, wxICON_QUESTION);
    return !prompt;
}

void CCutterDlg::OnPlayFromStart(wxCommandEvent&)
{
    const Points points = ReadPoints();
    if (!CanPlayAt(points.startMs))
        return;
    const long start = static_cast<long>(*points.startMs);
    const long end = points.endMs ? static_cast<long>(*points.endMs) : start + PLAY_AROUND_MS;
    PlaySource(PlayFrom{start, true, std::min(start + PLAY_AROUND_MS, std::max(start, end))});
}

void CCutterDlg::OnPlayToEnd(wxCommandEvent&)
{
    const Points points = ReadPoints();
    if (!CanPlayAt(points.endMs))
        return;
    const long end = static_cast<long>(*points.endMs);
    const long start = points.startMs ? static_cast<long>(*points.startMs) : 0;
    PlaySource(PlayFrom{std::max({0L, end - PLAY_AROUND_MS, std::min(start, end)}), true, end});
}

void CCutterDlg::PlaySource(const PlayFrom& play)
{
    if (m_previewing)
        EndPreview(play);
    else
        m_player.PlayStretch(play);
}

void CCutterDlg::OnPreviewCut(wxCommandEvent&)
{
    CutJob job;
    if (const wxString prompt = ReadJob(job); !prompt.empty())
        return Tell(prompt, wxICON_QUESTION);
    // Back where the source stood, when the preview is over.
    const long returnMs = static_cast<long>(
        std::lround(SourcePosition().value_or(m_previewReturnMs / 1000.0) * 1000));
    job.cancel = &m_jobCancel;
    CutReport report;
    if (!RunOnWorker([&] { report = m_preview.Cut(job); }))
        return;
    if (!report.ok()) {
        const bool exact = job.engine == CutEngine::Exact;
        return Tell(
            exact ? CutFailedText(report, wxString()) : FixedRateFailedText(report, m_facts),
            wxICON_EXCLAMATION);
    }
    m_previewReturnMs = returnMs;
    // Where the cut starts in the source: what the exact cut measured, or
    // where the fixed-rate cut really lands.
    if (report.sampleRate > 0) {
        m_previewStartMs = SamplesToMilliseconds(report.startSample, report.sampleRate);
    } else {
        const auto seconds = static_cast<int32_t>(job.startMs / 1000);
        m_previewStartMs = FixedRateLandingMs(m_facts, seconds).value_or(int64_t{seconds} * 1000);
    }
    m_previewing = true;
    m_player.Open(m_preview.playPath(), PlayFrom{0, true});
    m_player.SetNote(UiText(PREVIEW_NOTE));
}

void CCutterDlg::OnPlayerEnded(wxCommandEvent&)
{
    if (m_previewing)
        EndPreview(PlayFrom{m_previewReturnMs});
}

void CCutterDlg::OnPlayerGaveUp(wxCommandEvent& event)
{
    if (!m_previewing)
        return;
    // The source comes back once the player is out of its failing state,
    // and the user learns why the cut could not be heard.
    CallAfter([this, why = event.GetString()] {
        if (!m_previewing)
            return;
        EndPreview(PlayFrom{m_previewReturnMs});
        Tell(wxString::Format(UiText(PREVIEW_UNPLAYABLE), why), wxICON_EXCLAMATION);
    });
}

void CCutterDlg::EndPreview(const PlayFrom& then, bool reopen)
{
    if (!m_previewing) {
        m_preview.Discard();  // a file Windows held on to last time
        return;
    }
    m_previewing = false;
    if (reopen) {
        m_player.Open(GetDlgItemText(IDC_SOURCE_PATH), then);
        ShowSourceNote();
    }
    m_preview.Discard();
}

}  // namespace corvane
