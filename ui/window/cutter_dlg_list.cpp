// The main dialog's list of stretches (exact mode): its panel right of the
// steps, made the first time it is shown; adding, removing, splitting,
// renaming, undo and redo; filling it by pauses, equal parts, a length or
// a cue sheet, through the planning corvane-cut splits with; saving it as a
// cue sheet; writing every stretch; and the worker every long job runs on.
// The rest of the dialog is in cutter_dlg.cpp.
#include "ui/window/cutter_dlg.h"

#include <wx/checkbox.h>
#include <wx/display.h>
#include <wx/evtloop.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/statbox.h>
#include <wx/log.h>
#include <wx/timer.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <thread>

#include "core/walk/stream_time.h"
#include "files/target_file.h"
#include "job/stretches_job.h"
#include "parts/cue_writer.h"
#include "res/ui_texts.h"
#include "tags/gbk_codec.h"
#include "ui/kit/file_system_path.h"
#include "ui/kit/ui_text.h"
#include "ui/window/cut_messages.h"
#include "ui/window/settings.h"
#include "ui/window/stretch_panel.h"
#include "ui/window/window_keys.h"

namespace corvane {

namespace {

// Between the steps and the list's box, and inside that box, in pixels.
constexpr int LIST_BOX_GAP = 8;
constexpr int LIST_BOX_MARGIN = 8;
// How often the window looks whether the worker is done, in milliseconds.
constexpr int WORKER_POLL_MS = 40;
// Goes in front of the UTF-8 form of a saved cue sheet only; the GBK form is written without it.
constexpr char UTF8_BOM[] = "\xEF\xBB\xBF";

// The bracketed pattern takes mixed case such as "Disc.Cue" where the file dialog matches names by
// case.
wxString CueFilter() { return UiText(CUE_FILTER_NAME) + "|*.cue;*.CUE;*.[Cc][Uu][Ee]"; }

// A number typed in a field, in the C locale's form or the user's.
bool ReadNumber(const wxString& text, double& value)
{
    // Trims a copy at both ends. The C form is tried first, so "1.5" reads the same under every
    // locale; "1,5" fails there and is left to the user's locale.
    const wxString trimmed = wxString(text).Trim().Trim(false);
    return trimmed.ToCDouble(&value) || trimmed.ToDouble(&value);
}

}  // namespace

// The gate before any command that works on the whole list: it gives the source's path, or an
// empty string when the command must stop. By then the user has been told why, so callers just
// return.
wxString CCutterDlg::ListSource()
{
    // These cases stop without a message.
    if (m_jobRunning || !m_stretchPanel || !ExactMode())
        return wxEmptyString;
    const wxString source = GetDlgItemText(IDC_SOURCE_PATH);
    if (source.empty())
        Tell(NO_SOURCE_PROMPT, wxICON_QUESTION);
    else if (m_stretches.empty() || ListRate() <= 0)
        Tell(LIST_EMPTY_PROMPT, wxICON_QUESTION);
    else
        return source;
    return wxEmptyString;
}

// The values go in by position, so their order here must stay that of the fields of TagTexts.
TagTexts CCutterDlg::TagFieldTexts() const
{
    return {
        GetDlgItemText(IDC_TAG_TITLE).utf8_string(), GetDlgItemText(IDC_TAG_ARTIST).utf8_string(),
        GetDlgItemText(IDC_TAG_ALBUM).utf8_string(), GetDlgItemText(IDC_TAG_COMMENT).utf8_string()};
}

// Stretches are kept as sample numbers, which mean nothing without the rate they were counted at:
// sample 441000 is 10 s at 44100 Hz. The rate fixed when the list was filled or added to comes
// first; the source's own serves until then. Zero or less means that no rate is known, and callers
// check for it before converting.
int32_t CCutterDlg::ListRate() const
{
    return m_stretchRate > 0 ? m_stretchRate : m_facts.sampleRate;
}

void CCutterDlg::ShowStretchPanel()
{
    if (!m_stretchPanel && m_strip) {
        // Right of the four steps, as high as they are: the window grows
        // wider, not taller, so that it still fits a screen 768 pixels high.
        wxRect steps;
        // The union of the step boxes must be taken before the list's own static box is made
        // below, or that box would be counted as a step.
        for (wxWindow* child : GetChildren())
            if (wxDynamicCast(child, wxStaticBox))
                steps = steps.IsEmpty() ? child->GetRect() : steps.Union(child->GetRect());
        // GetRight() is the last pixel inside the rectangle, hence the 1: steps that end at pixel
        // 409 put the list's box at 418.
        const wxPoint at(steps.GetRight() + 1 + LIST_BOX_GAP, steps.y);
        // First, so that Tab meets it before the list, beside the shaping row.
        MakePresetChoice();
        auto* box = new wxStaticBox(this, wxID_ANY, UiText(LIST_BOX_LABEL), at);
        const int labelHeight = box->GetTextExtent(UiText(LIST_BOX_LABEL)).y;
        const wxPoint inside = at + wxSize(LIST_BOX_MARGIN, labelHeight + LIST_BOX_MARGIN);
        m_stretchPanel =
            new StretchPanel(this, inside, steps.GetBottom() - inside.y - LIST_BOX_MARGIN);
        const wxSize panel = m_stretchPanel->GetSize();
        // Sized only now, because the width comes from the finished panel. The box is never lower
        // than the steps, and grows when the panel needs more.
        box->SetSize(panel.x + 2 * LIST_BOX_MARGIN,
                     std::max(steps.height, panel.y + labelHeight + 2 * LIST_BOX_MARGIN));
        const wxSize client = GetClientSize();
        // The right margin repeats the steps' left one, and the space below the steps is kept
        // under the new box: a client height of 600 with steps ending at pixel 579 leaves 20. The
        // maximum keeps the window from shrinking.
        SetClientSize(std::max(client.x, box->GetRect().GetRight() + 1 + steps.x),
                      std::max(client.y, box->GetRect().GetBottom() + 1 +
                                             (client.y - steps.GetBottom() - 1)));
        KeepOnScreen();
        m_stretchPanel->Bind(wxEVT_LIST_ITEM_SELECTED, &CCutterDlg::OnStretchSelected, this,
                             IDC_STRETCH_LIST);
        // Stretches may be in the list before the panel exists, so it is filled at once; the time
        // fields stay as the user left them.
        ShowStretches(false);
    }
    // Runs on every call, not just the one that makes the panel, so calling this again after exact
    // mode changes is enough to switch the panel on or off.
    if (m_stretchPanel)
        m_stretchPanel->Enable(ExactMode());
}

void CCutterDlg::KeepOnScreen()
{
    // Grown right or down, the window moves back into its display's work
    // area as far as it must, rather than hang over the edge.
    const int index = wxDisplay::GetFromWindow(this);
    // A window on no display is measured against the first one.
    const wxRect area = wxDisplay(index == wxNOT_FOUND ? 0u : unsigned(index)).GetClientArea();
    wxRect frame = GetScreenRect();
    // The minimum pulls the right edge in, then the maximum has the last word, so a window wider
    // than the area keeps its left edge visible. With an area of 0 to 1919, a window 600 wide at
    // 1500 moves to 1320.
    frame.x = std::max(area.x, std::min(frame.x, area.GetRight() + 1 - frame.width));
    frame.y = std::max(area.y, std::min(frame.y, area.GetBottom() + 1 - frame.height));
    if (frame.GetPosition() != GetScreenPosition())
        Move(frame.GetPosition());
}

// Brings the panel and the strip's bands in line with m_stretches; call it after each change to
// the list. With pointsToo the selected stretch's bounds are also written to the time fields,
// which is wrong while the user is typing in them.
void CCutterDlg::ShowStretches(bool pointsToo)
{
    if (!m_stretchPanel || !m_strip)
        return;
    const int32_t rate = ListRate();
    const std::optional<size_t> selected = m_stretches.Selected();
    // While this is set, OnStretchSelected() and PointsToSelectedStretch() return at once, so
    // filling the list and the fields here cannot come back as if the user had chosen or typed
    // something. It must be cleared on every way out below.
    m_showingStretch = true;
    m_stretchPanel->ShowList(m_stretches.Items(), rate, selected);
    std::vector<WaveStrip::Band> bands;
    // Outside exact mode the bands stay empty, which takes the old ones off the strip.
    if (ExactMode() && rate > 0) {
        for (const PlannedPart& part : m_stretches.Items())
            bands.push_back({SamplesToMilliseconds(part.startSample, rate),
                             SamplesToMilliseconds(part.endSample, rate), part.number});
    }
    m_strip->SetBands(std::move(bands), selected);
    if (pointsToo && selected && rate > 0) {
        const PlannedPart& part = m_stretches.Items()[*selected];
        const int64_t start = SamplesToMilliseconds(part.startSample, rate);
        const int64_t end = SamplesToMilliseconds(part.endSample, rate);
        // The fields hold whole seconds and the rest is kept beside them: 83456 ms becomes 83 s
        // and a fraction of 456.
        WriteTime(START_FIELDS, static_cast<int32_t>(start / 1000), static_cast<int>(start % 1000),
                  m_startFractionMs);
        WriteTime(END_FIELDS, static_cast<int32_t>(end / 1000), static_cast<int>(end % 1000),
                  m_endFractionMs);
    }
    m_showingStretch = false;
}

// The way back from ShowStretches(true): the points in the time fields become the bounds of the
// selected stretch.
void CCutterDlg::PointsToSelectedStretch()
{
    const std::optional<size_t> selected = m_stretches.Selected();
    const int32_t rate = ListRate();
    if (m_showingStretch || m_writingTime || !m_stretchPanel || !ExactMode() || !selected ||
        rate <= 0)
        return;
    const Points points = ReadPoints();
    // Half-typed or reversed times leave the stretch as it was, without a message.
    if (!points.startMs || !points.endMs || *points.endMs <= *points.startMs)
        return;
    // Fields count milliseconds and stretches count samples, so a round trip loses some: sample
    // 1000 at 44100 Hz is about 22.7 ms, and no whole millisecond leads back to it.
    const PlannedPart& part = m_stretches.Items()[*selected];
    // Points that still say what the stretch holds, to the millisecond, leave
    // its samples as they are.
    if (SamplesToMilliseconds(part.startSample, rate) == *points.startMs &&
        SamplesToMilliseconds(part.endSample, rate) == *points.endMs)
        return;
    // The fields already hold these points, so only the list and the bands are drawn again.
    if (m_stretches.SetBounds(*selected, MillisecondsToSamples(*points.startMs, rate),
                              MillisecondsToSamples(*points.endMs, rate)))
        ShowStretches(false);
}

// True means that the key was one of the list's, even if the command then found nothing to do;
// only ListKey::None gives false.
bool CCutterDlg::ListCommand(ListKey key)
{
    // The commands as their buttons give them.
    const auto press = [this](void (CCutterDlg::*handler)(wxCommandEvent&)) {
        wxCommandEvent event;
        (this->*handler)(event);
    };
    switch (key) {
    case ListKey::None:
        return false;
    case ListKey::Add:
        press(&CCutterDlg::OnAddStretch);
        break;
    case ListKey::Split:
        press(&CCutterDlg::OnSplitStretch);
        break;
    case ListKey::Remove:
        press(&CCutterDlg::OnRemoveStretch);
        break;
    case ListKey::Undo:
    case ListKey::Redo:
        // Nothing is redrawn when there is no step to undo or redo.
        if (key == ListKey::Undo ? m_stretches.Undo() : m_stretches.Redo())
            ShowStretches(true);
        break;
    case ListKey::WriteAll:
        press(&CCutterDlg::OnWriteAll);
        break;
    }
    return true;
}

void CCutterDlg::OnAddStretch(wxCommandEvent&)
{
    if (m_jobRunning)
        return;
    if (GetDlgItemText(IDC_SOURCE_PATH).empty() || ListRate() <= 0)
        return Tell(NO_SOURCE_PROMPT, wxICON_QUESTION);
    const Points points = ReadPoints();
    if (!points.startMs || !points.endMs || *points.endMs <= *points.startMs)
        return Tell(NO_TIMES_PROMPT, wxICON_QUESTION);
    const int32_t rate = ListRate();
    // Fixes the rate before the first samples go in, so that later conversions through ListRate()
    // use the one these samples were counted at.
    m_stretchRate = rate;
    if (!m_stretches.Add(MillisecondsToSamples(*points.startMs, rate),
                         MillisecondsToSamples(*points.endMs, rate)))
        return;
    // The points are free again for the next stretch: one chosen in the
    // list takes them.
    m_stretches.Select(std::nullopt);
    ShowStretches(false);
}

void CCutterDlg::OnRemoveStretch(wxCommandEvent&)
{
    if (m_jobRunning)
        return;
    const std::optional<size_t> selected = m_stretches.Selected();
    // The fields then take the bounds of whichever stretch is selected after the removal, if there
    // is one.
    if (selected && m_stretches.Remove(*selected))
        ShowStretches(true);
}

void CCutterDlg::OnSplitStretch(wxCommandEvent&)
{
    const std::optional<double> position = SourcePosition();
    const int32_t rate = ListRate();
    if (m_jobRunning || !position || rate <= 0)
        return;
    // The position is in seconds of the source, even during a preview, and is rounded to a
    // millisecond first: 12.3456 s becomes 12346 ms, which is sample 592608 at 48000 Hz.
    const int64_t sample = MillisecondsToSamples(std::llround(*position * 1000), rate);
    if (!m_stretches.SplitAt(sample))
        return Tell(LIST_NOTHING_TO_SPLIT, wxICON_INFORMATION);
    ShowStretches(true);
}

void CCutterDlg::OnStretchSelected(wxListEvent& event)
{
    // Selections made by ShowStretches() itself arrive here too and must not be taken for the
    // user's.
    if (m_showingStretch)
        return;
    if (m_stretches.Select(static_cast<size_t>(event.GetIndex())))
        ShowStretches(true);
}

void CCutterDlg::OnStretchRenamed(wxCommandEvent& event)
{
    // The event carries the row and the new name. A negative row is turned away before the cast,
    // which would make it a huge index.
    if (event.GetInt() >= 0 &&
        m_stretches.Rename(static_cast<size_t>(event.GetInt()), event.GetString().utf8_string()))
        ShowStretches(false);
}

// The common end of every way to fill the list. The caller says how to divide; this adds the
// source and the cancel flag, plans on the worker, and replaces the list only when planning
// succeeded. A refused, cancelled or failed run leaves the old list in place.
void CCutterDlg::FillList(PartsJob job)
{
    const wxString source = GetDlgItemText(IDC_SOURCE_PATH);
    if (source.empty())
        return Tell(NO_SOURCE_PROMPT, wxICON_QUESTION);
    job.source = FileSystemPath(source);
    job.cancel = &m_jobCancel;
    PartsReport report;
    CueSheet sheet;
    // The worker writes to these locals by reference, which holds because RunOnWorker() returns
    // only after the thread has been joined. It returns true for a cancelled job too, so the flag
    // is looked at separately.
    if (!RunOnWorker([&] { report = PlanPartsOnly(job, &sheet); }) || m_jobCancel)
        return;
    if (!report.ok())
        return Tell(wxString::Format(UiText(LIST_FILL_FAILED), wxString::FromUTF8(report.error)),
                    wxICON_EXCLAMATION);
    std::vector<PlannedPart> parts;
    for (const PartOutcome& outcome : report.parts)
        parts.push_back(outcome.part);
    if (job.request.by == PartsBy::Cue)
        EndPartsAtGaps(sheet, report.sampleRate, parts);
    // Set together with the new parts and before anything is shown, since ShowStretches() converts
    // with this rate.
    m_stretchRate = report.sampleRate;
    m_stretches.Replace(std::move(parts));
    // The list is an exact-mode tool: filling it turns exact mode on.
    if (auto* exact = wxDynamicCast(FindWindow(IDC_EXACT_MODE), wxCheckBox);
        exact && !exact->GetValue()) {
        exact->SetValue(true);
        // SetValue() sends no event, so the tick's handler is called by hand, with 1 for ticked as
        // a real click would carry.
        wxCommandEvent ticked(wxEVT_CHECKBOX, IDC_EXACT_MODE);
        ticked.SetInt(1);
        OnExactMode(ticked);
    }
    // Makes the panel if this is its first use. The call after it is still needed for a panel that
    // already existed.
    ShowStretchPanel();
    ShowStretches(false);
    m_listNote = wxString::Format(UiText(LIST_FILLED_NOTE), static_cast<int>(m_stretches.size()));
    ShowSourceNote();
}

void CCutterDlg::OnFillByPauses(wxCommandEvent&)
{
    double level = 0, shortest = 0;
    // The level may be any number, negative ones included; the pause is typed in seconds and must
    // be above zero, so 0.5 becomes 500 ms.
    if (!ReadNumber(m_stretchPanel->PauseLevelText(), level) ||
        !ReadNumber(m_stretchPanel->PauseShortestText(), shortest) || shortest <= 0)
        return Tell(LIST_BAD_PAUSE_VALUE, wxICON_QUESTION);
    PartsJob job;
    job.request.by = PartsBy::Silence;
    job.silenceLevelDb = level;
    job.shortestPauseMs = std::llround(shortest * 1000);
    FillList(job);
}

void CCutterDlg::OnFillEqual(wxCommandEvent&)
{
    double count = 0;
    const wxString text = m_stretchPanel->CountText();
    // Checked as a double before the cast: 2.5 is refused for its fraction, and anything outside 1
    // to 10000 never reaches the integer.
    if (!ReadNumber(text, count) || count < 1 || count != std::floor(count) || count > 10000)
        return Tell(wxString::Format(UiText(LIST_BAD_COUNT), text), wxICON_QUESTION);
    PartsJob job;
    job.request.by = PartsBy::EqualParts;
    job.request.count = static_cast<int32_t>(count);
    FillList(job);
}

void CCutterDlg::OnFillEvery(wxCommandEvent&)
{
    double seconds = 0;
    // The same field as for equal parts, read here as seconds, so fractions are welcome: 90.5
    // gives a stretch every 90500 ms.
    const wxString text = m_stretchPanel->CountText();
    if (!ReadNumber(text, seconds) || seconds <= 0)
        return Tell(wxString::Format(UiText(LIST_BAD_COUNT), text), wxICON_QUESTION);
    PartsJob job;
    job.request.by = PartsBy::Every;
    job.request.everyMs = std::llround(seconds * 1000);
    FillList(job);
}

// The sheet is read on the worker as part of the planning, so a bad one is reported by FillList().
void CCutterDlg::OpenCueSheet(const wxString& path)
{
    PartsJob job;
    job.request.by = PartsBy::Cue;
    job.cueFile = FileSystemPath(path);
    FillList(job);
}

void CCutterDlg::OnOpenCue(wxCommandEvent&)
{
    wxFileDialog dialog(this, UiText(OPEN_DIALOG_TITLE), SourceFolder(), wxEmptyString, CueFilter(),
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() == wxID_OK)
        OpenCueSheet(dialog.GetPath());
}

void CCutterDlg::OnSaveCue(wxCommandEvent&)
{
    const wxString source = GetDlgItemText(IDC_SOURCE_PATH);
    if (m_stretches.empty() || ListRate() <= 0)
        return Tell(LIST_EMPTY_PROMPT, wxICON_QUESTION);
    const wxFileName sourceName(source);
    // Both entries match the same files; their order matters, because the chosen index decides the
    // encoding below: 0 is UTF-8, 1 is GBK.
    const wxString filter = UiText(CUE_FILTER_UTF8) + "|*.cue|" + UiText(CUE_FILTER_GBK) + "|*.cue";
    wxFileDialog dialog(this, UiText(SAVE_DIALOG_TITLE), sourceName.GetPath(),
                        sourceName.GetName() + ".cue", filter, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK)
        return;
    const std::string text = CueSheetText(
        m_stretches.Items(), ListRate(), sourceName.GetFullName().utf8_string(),
        GetDlgItemText(IDC_TAG_ALBUM).utf8_string(), GetDlgItemText(IDC_TAG_ARTIST).utf8_string());
    const std::string bytes = dialog.GetFilterIndex() == 1 ? Utf8ToGbk(text) : UTF8_BOM + text;
    const wxString path = dialog.GetPath();
    // Written as a cut is, whole or not at all: an existing sheet stays as it
    // was when writing fails.
    TargetFile target(FileSystemPath(path));
    // Cleared so that an error left over from an earlier call is not reported as this one's.
    errno = 0;
    bool written =
        target.Open() && std::fwrite(bytes.data(), 1, bytes.size(), target.get()) == bytes.size();
    // Taken before Commit(), which may change errno. The file's own error comes first, then errno
    // for a failed or short write.
    const int error = written ? 0 : (target.error() != 0 ? target.error() : errno);
    // Commits only after every byte was written. If the commit itself fails, the message below
    // asks the target for its error, as none was recorded before.
    written = written && target.Commit();
    if (!written)
        Tell(wxString::Format(UiText(CUE_SAVE_FAILED), path,
                              wxSysErrorMsgStr(error != 0 ? error : target.error())),
             wxICON_EXCLAMATION);
}

void CCutterDlg::OnWriteAll(wxCommandEvent&)
{
    const wxString source = ListSource();
    if (source.empty())
        return;
    StretchesJob job;
    job.naming.source = FileSystemPath(source);
    // The folder of step 3's file when one is chosen; else beside the source.
    const wxString target = GetDlgItemText(IDC_TARGET_PATH);
    if (!target.empty())
        job.naming.outputDir = FileSystemPath(wxFileName(target).GetPath());
    job.naming.texts = TagFieldTexts();
    job.stretches = m_stretches.Items();
    // The shaping row as for one cut; its fades must fit the shortest stretch.
    const int32_t rate = ListRate();
    // ListSource() has already refused an empty list, so front() exists.
    int64_t shortest = job.stretches.front().endSample - job.stretches.front().startSample;
    for (const PlannedPart& part : job.stretches)
        shortest = std::min(shortest, part.endSample - part.startSample);
    // The shaping is read as if for a single cut as long as the shortest stretch: with stretches
    // of 10 s and 4 s, the end given is 4000 ms.
    job.shared.endMs = SamplesToMilliseconds(shortest, rate);
    if (const wxString prompt = ReadShaping(ShapeRow(), job.shared); !prompt.empty())
        return Tell(prompt, wxICON_QUESTION);
    job.shared.check = true;
    job.shared.cancel = &m_jobCancel;

    PartsReport report;
    // All targets are named before any is written, so that existing files can be asked about in
    // one question and refusing leaves every file untouched.
    if (!NameStretchTargets(job, report))
        return Tell(
            wxString::Format(UiText(WRITE_ALL_CANNOT_NAME), wxString::FromUTF8(report.error)),
            wxICON_EXCLAMATION);
    wxString existing;
    for (const PartOutcome& outcome : report.parts)
        if (wxFileExists(wxString::FromUTF8(outcome.target)))
            existing += wxFileName(wxString::FromUTF8(outcome.target)).GetFullName() + "\n";
    if (!existing.empty() &&
        wxMessageBox(wxString::Format(UiText(WRITE_ALL_REPLACE), existing), CORVANE_CAPTION,
                     wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, this) != wxYES)
        return;

    const auto count = static_cast<int>(report.parts.size());
    RunOnWorker(
        [&] {
            WriteStretches(job, report, [this](size_t done) {
                // This runs on the worker, while controls belong to the window's thread;
                // CallAfter() hands the step over to it.
                CallAfter([this, done] { JobProgress(static_cast<int>(done) + 1); });
            });
        },
        count);
    int written = 0;
    wxString names;
    for (const PartOutcome& outcome : report.parts) {
        // Counts from the front and stops at the first stretch that failed or has no end sample,
        // so the number is that of the files finished before it.
        if (!outcome.report.ok() || outcome.report.endSample == 0)
            break;
        ++written;
        names += wxFileName(wxString::FromUTF8(outcome.target)).GetFullName() + "  " +
                 wxString::Format(UiText(CUT_CHECKED),
                                  static_cast<long long>(outcome.report.checkedSamples)) +
                 "\n";
    }
    if (report.ok())
        return Tell(wxString::Format(UiText(WRITE_ALL_DONE), written, names), wxICON_INFORMATION);
    const PartOutcome* failed = nullptr;
    for (const PartOutcome& outcome : report.parts)
        if (!outcome.report.ok())
            failed = failed ? failed : &outcome;
    // The first stretch with a bad result decides the message: a cancelled one is told as
    // information, not as an error.
    if (failed && failed->report.result == CutResult::Cancelled)
        return Tell(wxString::Format(UiText(WRITE_ALL_CANCELLED), written), wxICON_INFORMATION);
    // With no failed stretch to name, the job's own error text is shown instead.
    Tell(wxString::Format(UiText(WRITE_ALL_FAILED), written,
                          failed ? wxFileName(wxString::FromUTF8(failed->target)).GetFullName() +
                                       "\n" + CutFailedText(failed->report, wxString())
                                 : wxString::FromUTF8(report.error)),
         wxICON_EXCLAMATION);
}

// Only raises the flag that the jobs were given a pointer to; the running job ends by itself, and
// RunOnWorker() lowers the flag before the next.
void CCutterDlg::OnCancelJob(wxCommandEvent&) { m_jobCancel = true; }

void CCutterDlg::OnClose(wxCloseEvent& event)
{
    // The worker reads the fields' job and the window: it stops first.
    if (m_jobRunning && event.CanVeto()) {
        m_jobCancel = true;
        event.Veto();
        return;
    }
    event.Skip();
}

// Runs the work on a thread and returns when it has ended, keeping the window alive meanwhile.
// False means only that another job was running and this one never started; how the work went is
// for the caller's report to say. A range of 0 stands for work of unknown length, whose bars pulse
// instead of filling. The work must not throw: an exception leaving a std::thread ends the
// program.
bool CCutterDlg::RunOnWorker(const std::function<void()>& work, int range)
{
    // The inner loop below still delivers clicks and keys, so a handler can get here again while a
    // job runs.
    if (m_jobRunning)
        return false;
    m_jobRunning = true;
    m_jobCancel = false;
    if (m_stretchPanel) {
        m_stretchPanel->Running(true, range);
        m_player.SetNote(UiText(JOB_RUNNING_NOTE));
    }
    m_taskbar.Start(range);
    // Written by the worker and read by the timer, hence atomic. It and the work are captured by
    // reference, so this function must not return before the join.
    std::atomic<bool> finished{false};
    std::thread worker([&] {
        work();
        finished = true;
    });
    // A loop of its own, so that the window goes on drawing, playing and
    // answering while the handler that asked waits here for the result.
    wxGUIEventLoop loop;
    // The worker never touches the loop; the timer sees the flag and calls Exit() on the window's
    // own thread, at most about one poll after the work is done.
    wxTimer poll;
    poll.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (finished)
            loop.Exit();
        else if (range == 0 && m_stretchPanel)
            m_stretchPanel->Pulse();
        if (!finished && range == 0)
            m_taskbar.Pulse();
    });
    poll.Start(WORKER_POLL_MS);
    loop.Run();
    poll.Stop();
    worker.join();
    // Only after the join, so nothing that checks this flag can start a second job beside a live
    // thread.
    m_jobRunning = false;
    m_taskbar.Stop();
    if (m_stretchPanel) {
        m_stretchPanel->Running(false);
        // Running() is over, so whether the panel can be used depends on exact mode again.
        m_stretchPanel->Enable(ExactMode());
        ShowSourceNote();
    }
    return true;
}

void CCutterDlg::JobProgress(int done)
{
    // Steps handed over with CallAfter() can arrive after the job has ended; the check drops them,
    // so a finished bar is not set again.
    if (m_stretchPanel && m_jobRunning)
        m_stretchPanel->Progress(done);
    if (m_jobRunning)
        m_taskbar.Set(done);
}

}  // namespace corvane
