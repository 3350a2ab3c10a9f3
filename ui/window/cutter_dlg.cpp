#include "ui/window/cutter_dlg.h"

#include <wx/accel.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/dnd.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/textctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <cmath>
#include <iterator>
#include <string>

#include "job/cut_job.h"
#include "res/resource.h"
#include "res/string_table.h"
#include "res/ui_texts.h"
#include "tags/rich_tags.h"
#include "tags/tag_record.h"
#include "tags/tag_text.h"
#include "ui/window/about_dlg.h"
#include "ui/kit/app_icon.h"
#include "ui/window/cut_messages.h"
#include "ui/window/language_menu.h"
#include "ui/kit/file_dialogs.h"
#include "ui/kit/file_system_path.h"
#include "job/fixed_landing.h"
#include "ui/window/settings.h"
#include "ui/kit/ui_text.h"
#include "ui/window/stretch_panel.h"
#include "ui/window/window_keys.h"

namespace corvane {

namespace {

// Window-menu commands handled here besides the About item.
constexpr unsigned SYS_COMMAND_CLOSE = 0xF060;
constexpr unsigned SYS_COMMAND_MASK = 0xFFF0;

// A tag text (GBK bytes) trimmed of blanks, for a field.
wxString TagText(const char* gbk) { return wxString::FromUTF8(TagTextForDisplay(gbk)); }

// A file dropped on the window becomes the source, as if chosen with "浏览...".
class SourceDropTarget : public wxFileDropTarget {
public:
    explicit SourceDropTarget(CCutterDlg& dlg) : m_dlg(dlg) {}
    bool OnDropFiles(wxCoord, wxCoord, const wxArrayString& files) override
    {
        if (files.empty())
            return false;
        // A cue sheet fills the list of the source chosen; several files
        // are to be joined; anything else is a source.
        if (files.size() >= 2 && wxFileName(files[0]).GetExt().Lower() != "cue")
            m_dlg.JoinFiles(files);
        else if (wxFileName(files[0]).GetExt().Lower() == "cue")
            m_dlg.OpenCueSheet(files[0]);
        else
            m_dlg.OpenSource(files[0]);
        return true;
    }

private:
    CCutterDlg& m_dlg;
};

}  // namespace

CCutterDlg::CCutterDlg(wxWindow* parent)
    : CTemplateDialog(CUTTER_DIALOG, parent), m_hIcon(LoadMainIcon())
{
    Bind(wxEVT_PAINT, &CCutterDlg::OnPaint, this);
    Bind(wxEVT_INIT_DIALOG, &CCutterDlg::OnInitDialog, this);
    Bind(wxEVT_CONTEXT_MENU, &CCutterDlg::OnContextMenu, this);
    Bind(wxEVT_MENU, &CCutterDlg::OnSysMenuCommand, this, IDM_ABOUTBOX);
    Bind(wxEVT_MENU, &CCutterDlg::OnSysMenuCommand, this, IDM_LANGUAGE_SYSTEM, IDM_LANGUAGE_EN);
    Bind(wxEVT_BUTTON, &CCutterDlg::OnBrowseSource, this, IDC_BROWSE_SOURCE);
    Bind(wxEVT_BUTTON, &CCutterDlg::OnBrowseTarget, this, IDC_BROWSE_TARGET);
    Bind(wxEVT_BUTTON, &CCutterDlg::OnSplit, this, IDC_SPLIT);
    Bind(wxEVT_CHECKBOX, &CCutterDlg::OnExactMode, this, IDC_EXACT_MODE);
    for (int id : {IDC_FADE_IN, IDC_FADE_OUT, IDC_GAIN, IDC_LOUDNESS_TARGET})
        Bind(wxEVT_TEXT, &CCutterDlg::OnShapeEdited, this, id);
    Bind(wxEVT_CHECKBOX, &CCutterDlg::OnShapeEdited, this, IDC_LOUDNESS);
    for (int id : {IDC_START_HOUR, IDC_START_MIN, IDC_START_SEC})
        Bind(wxEVT_TEXT, &CCutterDlg::OnStartEdited, this, id);
    for (int id : {IDC_END_HOUR, IDC_END_MIN, IDC_END_SEC})
        Bind(wxEVT_TEXT, &CCutterDlg::OnEndEdited, this, id);
    Bind(wxEVT_CHAR_HOOK, &CCutterDlg::OnWindowKey, this);
    Bind(wxEVT_CHILD_FOCUS, &CCutterDlg::OnChildFocus, this);
    // The set-point buttons sit in the player; their clicks come up to here.
    Bind(wxEVT_BUTTON, &CCutterDlg::OnSetStart, this, IDC_SET_START);
    Bind(wxEVT_BUTTON, &CCutterDlg::OnSetEnd, this, IDC_SET_END);
    Bind(wxEVT_BUTTON, &CCutterDlg::OnPlayFromStart, this, IDC_PLAY_FROM_START);
    Bind(wxEVT_BUTTON, &CCutterDlg::OnPlayToEnd, this, IDC_PLAY_TO_END);
    Bind(wxEVT_BUTTON, &CCutterDlg::OnPreviewCut, this, IDC_PREVIEW_CUT);
    Bind(PLAYER_ENDED, &CCutterDlg::OnPlayerEnded, this, IDC_PLAYER);
    Bind(PLAYER_GAVE_UP, &CCutterDlg::OnPlayerGaveUp, this, IDC_PLAYER);
    Bind(WAVE_STRIP_SEEK, &CCutterDlg::OnStripSeek, this, IDC_WAVE_STRIP);
    Bind(WAVE_STRIP_POINT, &CCutterDlg::OnStripPoint, this, IDC_WAVE_STRIP);
    Bind(PLAYER_PROGRESS, &CCutterDlg::OnPlayerProgress, this, IDC_PLAYER);
    // The list of stretches, once made: its panel's buttons come up to here.
    Bind(wxEVT_BUTTON, &CCutterDlg::OnAddStretch, this, IDC_STRETCH_ADD);
    Bind(wxEVT_BUTTON, &CCutterDlg::OnRemoveStretch, this, IDC_STRETCH_REMOVE);
    Bind(wxEVT_BUTTON, &CCutterDlg::OnSplitStretch, this, IDC_STRETCH_SPLIT);
    Bind(wxEVT_BUTTON, &CCutterDlg::OnFillByPauses, this, IDC_STRETCH_PAUSES);
    Bind(wxEVT_BUTTON, &CCutterDlg::OnFillEqual, this, IDC_STRETCH_EQUAL);
    Bind(wxEVT_BUTTON, &CCutterDlg::OnFillEvery, this, IDC_STRETCH_EVERY);
    Bind(wxEVT_BUTTON, &CCutterDlg::OnOpenCue, this, IDC_STRETCH_OPEN_CUE);
    Bind(wxEVT_BUTTON, &CCutterDlg::OnSaveCue, this, IDC_STRETCH_SAVE_CUE);
    Bind(wxEVT_BUTTON, &CCutterDlg::OnWriteAll, this, IDC_WRITE_ALL);
    Bind(wxEVT_BUTTON, &CCutterDlg::OnCancelJob, this, IDC_JOB_CANCEL);
    Bind(wxEVT_BUTTON, &CCutterDlg::OnKeepRest, this, IDC_LIST_KEEP_REST);
    Bind(wxEVT_BUTTON, &CCutterDlg::OnJoinListed, this, IDC_LIST_JOIN);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnJoinFilesCommand(); }, IDM_JOIN_FILES);
    Bind(STRETCH_RENAMED, &CCutterDlg::OnStretchRenamed, this, IDC_STRETCH_PANEL);
    Bind(wxEVT_CLOSE_WINDOW, &CCutterDlg::OnClose, this);
}

// The player goes with its member, before the dialog's window and the rest
// of its controls.
CCutterDlg::~CCutterDlg() = default;

wxWindow* CCutterDlg::CreateCustomControl(const ControlTemplate& c, const wxRect& pixels)
{
    if (c.id == IDC_WAVE_STRIP) {
        m_strip = new WaveStrip(this, IDC_WAVE_STRIP, pixels.GetPosition(), pixels.GetSize());
        return m_strip;
    }
    if (c.id != IDC_PLAYER)
        return nullptr;
    return m_player.Create(this, IDC_PLAYER, pixels) ? &m_player : nullptr;
}

void CCutterDlg::ResetFields()
{
    ShowPath(IDC_TARGET_PATH, wxEmptyString);
    for (int id : TIME_FIELDS)
        SetDlgItemText(id, "0");
    for (int id : TAG_FIELDS)
        SetDlgItemText(id, wxEmptyString);
}

void CCutterDlg::OnInitDialog(wxInitDialogEvent& event)
{
    wxDialog::OnInitDialog(event);

    // A fresh window menu for each initialisation, so a dialog shown again
    // does not collect a second About item.
    m_sysMenu = std::make_unique<wxMenu>();
    const char* about = FindStringResource(IDS_ABOUTBOX);
    if (about && *about) {
        m_sysMenu->AppendSeparator();
        m_sysMenu->Append(IDM_ABOUTBOX, UiText(about));
    }
    // Joining files, then the languages, so that the About item stays the first choice.
    m_sysMenu->AppendSeparator();
    m_sysMenu->Append(IDM_JOIN_FILES, UiText(JOIN_FILES_MENU));
    AppendLanguageMenu(*m_sysMenu);

    SetIcons(m_hIcon);
    if (auto* exact = wxDynamicCast(FindWindow(IDC_EXACT_MODE), wxCheckBox))
        exact->SetValue(ReadExactMode());
    if (m_strip)
        m_strip->SetExactMode(ExactMode());
    RestoreShapeRow();
    SetDropTarget(new SourceDropTarget(*this));

    // F1 asks for help; the application answers it.
    wxAcceleratorEntry help(wxACCEL_NORMAL, WXK_F1, ID_HELP);
    SetAcceleratorTable(wxAcceleratorTable(1, &help));

    // The first control of the template, the exit button, takes the focus.
    m_givenFocus = nullptr;
    for (wxWindow* child : GetChildren()) {
        if (child->AcceptsFocusFromKeyboard()) {
            child->SetFocus();
            m_givenFocus = child;
            break;
        }
    }

    // The list of stretches, in exact mode: made once the window is up.
    if (ExactMode())
        CallAfter([this] { ShowStretchPanel(); });
    // `corvane FILE`: opened once the window is up, as a chosen file is; and
    // `corvane FILE SHEET.cue` fills the list from the sheet then.
    if (!m_startupSource.empty())
        CallAfter([this, path = m_startupSource] { OpenSource(path); });
    if (!m_startupSource.empty() && !m_startupCue.empty())
        CallAfter([this, path = m_startupCue] { OpenCueSheet(path); });
    m_startupSource.clear();
    m_startupCue.clear();
}

void CCutterDlg::OnSysCommand(unsigned nID, long)
{
    if ((nID & SYS_COMMAND_MASK) == IDM_ABOUTBOX) {
        CAboutDlg about;
        about.ShowModal();
    } else if ((nID & SYS_COMMAND_MASK) == SYS_COMMAND_CLOSE) {
        Close();
    } else if (std::string language; LanguageOfCommand(nID & SYS_COMMAND_MASK, language)) {
        // The window is built from its texts once: the language changes with the next start.
        WriteUiLanguage(language);
        Tell(LANGUAGE_NEXT_START, wxICON_INFORMATION);
    }
    // Other window commands (move, size, ...) belong to the window manager.
}

void CCutterDlg::OnSysMenuCommand(wxCommandEvent& event) { OnSysCommand(event.GetId(), 0); }

void CCutterDlg::OnContextMenu(wxContextMenuEvent& event)
{
    // Only the background opens the window menu: the dialog itself, its
    // labels and its group boxes. Edits keep their own menus.
    const wxObject* on = event.GetEventObject();
    const bool background =
        on == this || wxDynamicCast(on, wxStaticText) || wxDynamicCast(on, wxStaticBox);
    if (!background || !m_sysMenu || m_sysMenu->GetMenuItemCount() == 0) {
        event.Skip();
        return;
    }
    PopupMenu(m_sysMenu.get());
}

void CCutterDlg::OnPaint(wxPaintEvent& event)
{
    if (!IsIconized()) {
        event.Skip();
        return;
    }
    wxPaintDC dc(this);
    dc.SetBackground(GetBackgroundColour());
    dc.Clear();
    wxSize icon(wxSystemSettings::GetMetric(wxSYS_ICON_X, this),
                wxSystemSettings::GetMetric(wxSYS_ICON_Y, this));
    if (icon.x <= 0 || icon.y <= 0)
        icon = wxSize(32, 32);
    dc.DrawIcon(m_hIcon.GetIcon(icon, wxIconBundle::FALLBACK_NEAREST_LARGER),
                MinimisedIconOrigin(GetClientSize(), icon));
}

void CCutterDlg::OnBrowseSource(wxCommandEvent&)
{
    if (m_jobRunning)
        return;
    const wxString last = ReadLastFolder(FolderKind::Open);
    const wxString path = AskSourceFile(this, last.empty() ? SourceFolder() : last);
    if (path.empty())
        return;
    WriteLastFolder(FolderKind::Open, wxFileName(path).GetPath());
    OpenSource(path);
}

void CCutterDlg::OpenSource(const wxString& path)
{
    if (m_jobRunning)
        return;
    // The list's stretches were of the source before.
    m_stretches = StretchList();
    m_stretchRate = 0;
    m_listNote.clear();
    ShowStretches(false);
    ResetFields();
    ShowPath(IDC_SOURCE_PATH, path);
    ShowSourceTag(path);
    EndPreview(PlayFrom(), false);
    m_facts = SourceFacts();
    LoadEnvelope(path);
    m_examiner.Start(
        FileSystemPath(path),
        [this, path](const SourceFacts& facts) { OnSourceLooked(path, facts); },
        [this](const SourceFacts& facts) { OnSourceSurveyed(facts); });
}

void CCutterDlg::OnSourceLooked(const wxString& path, const SourceFacts& facts)
{
    // A granule is 576 samples at every sample rate Layer III has.
    if (m_strip && facts.sampleRate > 0)
        m_strip->SetGranule(576.0 * 1000 / facts.sampleRate);
    // An unreadable file goes to the player, which says why as for any file.
    if (facts.readable && !facts.found)
        m_player.Refuse(UiText(facts.size == 0 ? PLAYER_EMPTY : PLAYER_NO_AUDIO));
    else
        m_player.Open(path);
}

void CCutterDlg::OnSourceSurveyed(const SourceFacts& facts)
{
    m_facts = facts;
    ShowSourceNote();
    ShowPointsOnStrip();
}

void CCutterDlg::ShowSourceNote()
{
    // Before the walk has found audio the player has no file to note; a
    // preview's note stays until the source is back.
    if (m_facts.found && !m_previewing)
        m_player.SetNote(ExactMode() ? m_listNote : FixedRateHint(m_facts));
}

void CCutterDlg::OnBrowseTarget(wxCommandEvent&)
{
    const wxString last = ReadLastFolder(FolderKind::Save);
    const wxString path = AskTargetFile(this, last.empty() ? SourceFolder() : last);
    if (path.empty())
        return;
    WriteLastFolder(FolderKind::Save, wxFileName(path).GetPath());
    ShowPath(IDC_TARGET_PATH, path);
}

void CCutterDlg::OnSetStart(wxCommandEvent&)
{
    SetPointFromPlayer(START_FIELDS, m_startFractionMs);
}

void CCutterDlg::OnSetEnd(wxCommandEvent&) { SetPointFromPlayer(END_FIELDS, m_endFractionMs); }

void CCutterDlg::OnExactMode(wxCommandEvent& event)
{
    WriteExactMode(event.IsChecked());
    ShowSourceNote();
    if (m_strip)
        m_strip->SetExactMode(event.IsChecked());
    EnableShapeRow();
    ShowPointsOnStrip();
    ShowFadesOnStrip();
    // The list is made the first time exact mode is on, and greyed without it.
    if (event.IsChecked() || m_stretchPanel)
        ShowStretchPanel();
    ShowStretches(false);
}

void CCutterDlg::OnWindowKey(wxKeyEvent& event)
{
    const wxWindow* focus = FindFocus();
    FocusKind kind = FocusKind::Other;
    if (const auto* field = wxDynamicCast(focus, wxTextCtrl); field && field->IsEditable())
        kind = FocusKind::TextEntry;
    else if (wxDynamicCast(focus, wxCheckBox))
        kind = FocusKind::CheckBox;
    else if (wxDynamicCast(focus, wxButton) && focus != m_givenFocus)
        kind = FocusKind::PushButton;
    // While a job runs, Esc cancels it rather than closing the window.
    if (m_jobRunning && event.GetKeyCode() == WXK_ESCAPE) {
        m_jobCancel = true;
        return;
    }
    if (m_stretchPanel && m_stretchPanel->IsEnabled() &&
        ListCommand(ListKeyOf(event.GetKeyCode(), event.GetModifiers(), kind)))
        return;
    switch (WindowKeyOf(event.GetKeyCode(), event.GetModifiers(), kind)) {
    case WindowKey::None:
        event.Skip();
        break;
    case WindowKey::PlayPause:
        m_player.PlayPause();
        break;
    case WindowKey::SetStart:
        SetPointFromPlayer(START_FIELDS, m_startFractionMs);
        break;
    case WindowKey::SetEnd:
        SetPointFromPlayer(END_FIELDS, m_endFractionMs);
        break;
    case WindowKey::PressDefault:
        PressDefaultButton();
        break;
    }
}

void CCutterDlg::OnChildFocus(wxChildFocusEvent& event)
{
    // The toolkit gives the exit button the focus again when the window comes
    // back (from a file dialog, a message box); any other control ends it.
    if (FindFocus() != m_givenFocus)
        m_givenFocus = nullptr;
    event.Skip();
}

void CCutterDlg::PressDefaultButton()
{
    // Sent as the button's own click is, so that it reaches the same handlers.
    auto* button = wxDynamicCast(GetDefaultItem(), wxButton);
    if (!button || !button->IsEnabled())
        return;
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->ProcessWindowEvent(click);
}

void CCutterDlg::OnStartEdited(wxCommandEvent&)
{
    m_startFractionMs = 0;
    ShowPointsOnStrip();
    PointsToSelectedStretch();
}

void CCutterDlg::OnEndEdited(wxCommandEvent&)
{
    m_endFractionMs = 0;
    ShowPointsOnStrip();
    PointsToSelectedStretch();
}

void CCutterDlg::OnSplit(wxCommandEvent&)
{
    CutJob job;
    wxString prompt = ReadJob(job);
    const wxString target = GetDlgItemText(IDC_TARGET_PATH);
    if (prompt.empty() && target.empty())
        prompt = UiText(NO_TARGET_PROMPT);
    if (!prompt.empty())
        return Tell(prompt, wxICON_QUESTION);
    job.target = FileSystemPath(target);
    // An exact cut is decoded again and compared with the source once written.
    job.check = job.engine == CutEngine::Exact;
    job.cancel = &m_jobCancel;
    CutReport report;
    // On the worker: the loudness measurement and the check decode the stretch.
    if (!RunOnWorker([&] { report = RunCutJob(job); }))
        return;
    if (report.ok())
        Tell(CutDoneText(report, job.gainDb || job.loudnessLufs), wxICON_INFORMATION);
    else
        Tell(job.engine == CutEngine::Exact ? CutFailedText(report, wxString())
                                            : FixedRateFailedText(report, m_facts),
             wxICON_EXCLAMATION);
}

wxString CCutterDlg::ReadJob(CutJob& job) const
{
    const wxString source = GetDlgItemText(IDC_SOURCE_PATH);
    const std::optional<CutTimes> times = ReadCutTimes(ReadTimeTexts());
    if (source.empty())
        return UiText(NO_SOURCE_PROMPT);
    if (!times)
        return UiText(NO_TIMES_PROMPT);
    job.source = FileSystemPath(source);
    job.engine = ExactMode() ? CutEngine::Exact : CutEngine::FixedRate;
    // The set-point buttons' milliseconds count for the exact cut alone.
    const bool exact = job.engine == CutEngine::Exact;
    job.startMs = int64_t{times->start} * 1000 + (exact ? m_startFractionMs : 0);
    job.endMs = int64_t{times->end} * 1000 + (exact ? m_endFractionMs : 0);
    job.texts = TagFieldTexts();
    // The fixed-rate cut stays as it always was: never shaped.
    return exact ? ReadShaping(ShapeRow(), job) : wxString();
}

bool CCutterDlg::ExactMode() const
{
    const auto* exact = wxDynamicCast(FindWindow(IDC_EXACT_MODE), wxCheckBox);
    return exact && exact->GetValue();
}

void CCutterDlg::ShowPath(int id, const wxString& path)
{
    SetDlgItemText(id, path);
    if (wxWindow* field = FindWindow(id))
        field->SetToolTip(path);
}

wxString CCutterDlg::SourceFolder() const
{
    const wxString source = GetDlgItemText(IDC_SOURCE_PATH);
    return source.empty() ? wxString() : wxFileName(source).GetPath();
}

void CCutterDlg::ShowSourceTag(const wxString& path)
{
    const std::unique_ptr<TagRecord> tag = ReadFileTag(FileSystemPath(path));
    if (tag) {
        SetDlgItemText(IDC_TAG_TITLE, TagText(tag->title));
        SetDlgItemText(IDC_TAG_ARTIST, TagText(tag->artist));
        SetDlgItemText(IDC_TAG_ALBUM, TagText(tag->album));
        SetDlgItemText(IDC_TAG_COMMENT, TagText(tag->comment));
        return;
    }
    // No ID3v1 tag: the ID3v2 (or APE) texts, which most files carry alone.
    const std::optional<TagTexts> rich = ReadRichTagTexts(FileSystemPath(path));
    if (!rich)
        return;
    SetDlgItemText(IDC_TAG_TITLE, wxString::FromUTF8(rich->title));
    SetDlgItemText(IDC_TAG_ARTIST, wxString::FromUTF8(rich->artist));
    SetDlgItemText(IDC_TAG_ALBUM, wxString::FromUTF8(rich->album));
    SetDlgItemText(IDC_TAG_COMMENT, wxString::FromUTF8(rich->comment));
}

void CCutterDlg::SetPointFromPlayer(const TimeFieldIds& fields, int& fractionMs)
{
    const std::optional<double> position = SourcePosition();
    const std::optional<int32_t> seconds = position ? WholeSeconds(*position) : std::nullopt;
    if (!seconds)
        return;  // no file, or no position to tell: the fields stay
    WriteTime(fields, *seconds,
              static_cast<int>(std::lround(*position * 1000.0) - int64_t{*seconds} * 1000),
              fractionMs);
}

void CCutterDlg::WriteTime(const TimeFieldIds& fields, int32_t seconds, int milliseconds,
                           int& fractionMs)
{
    const ClockTime time = ClockOf(seconds);
    m_writingTime = true;
    SetDlgItemText(fields.hours, wxString::Format("%i", time.hours));
    SetDlgItemText(fields.minutes, wxString::Format("%i", time.minutes));
    SetDlgItemText(fields.seconds, wxString::Format("%i", time.seconds));
    m_writingTime = false;
    // After the fields, whose edits drop the fraction.
    fractionMs = milliseconds;
    ShowPointsOnStrip();
    PointsToSelectedStretch();
}

TimeTexts CCutterDlg::ReadTimeTexts() const
{
    static_assert(std::size(TIME_FIELDS) == std::tuple_size<TimeTexts>::value,
                  "one text per time field");
    TimeTexts texts;
    for (size_t i = 0; i < texts.size(); ++i)
        texts[i] = GetDlgItemText(TIME_FIELDS[i]).utf8_string();
    return texts;
}

void CCutterDlg::Tell(const char* utf8, long icon) { Tell(UiText(utf8), icon); }

void CCutterDlg::Tell(const wxString& text, long icon)
{
    wxMessageBox(text, CORVANE_CAPTION, wxOK | icon, this);
}

}  // namespace corvane
