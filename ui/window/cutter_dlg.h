// The main window: the dialog IDD_CUTTER_DIALOG with its four steps, the
// preview player and the waveform strip under it, the About entry of its
// window menu and its icon. What its
// MFC-style names stand for in wxWidgets: ui/kit/template_dialog.h.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include <wx/arrstr.h>
#include <wx/iconbndl.h>
#include <wx/menu.h>

class wxChoice;
class wxListEvent;

#include "res/resource.h"
#include "job/cut_job.h"
#include "ui/window/cut_preview.h"
#include "ui/strip/envelope_loader.h"
#include "ui/player/media_player.h"
#include "ui/inputs/ring_presets.h"
#include "ui/inputs/shape_input.h"
#include "job/source_facts.h"
#include "ui/window/source_examiner.h"
#include "ui/window/taskbar_progress.h"
#include "ui/inputs/split_input.h"
#include "ui/kit/template_dialog.h"
#include "ui/strip/wave_strip.h"
#include "ui/window/window_keys.h"
#include "parts/stretch_list.h"
#include "job/parts_job.h"

namespace corvane {

class StretchPanel;
struct JoinJob;

class CCutterDlg : public CTemplateDialog {
public:
    // The six time fields, in the order of TimeTexts: start hours, minutes,
    // seconds, end hours, minutes, seconds.
    static constexpr int TIME_FIELDS[] = {IDC_START_HOUR, IDC_START_MIN, IDC_START_SEC,
                                          IDC_END_HOUR,   IDC_END_MIN,   IDC_END_SEC};
    // The three fields of one time: hours, minutes, seconds.
    struct TimeFieldIds {
        int hours;
        int minutes;
        int seconds;
    };
    static constexpr TimeFieldIds START_FIELDS{IDC_START_HOUR, IDC_START_MIN, IDC_START_SEC};
    static constexpr TimeFieldIds END_FIELDS{IDC_END_HOUR, IDC_END_MIN, IDC_END_SEC};
    // The four tag fields: title, artist, album, comment.
    static constexpr int TAG_FIELDS[] = {IDC_TAG_TITLE, IDC_TAG_ARTIST, IDC_TAG_ALBUM,
                                         IDC_TAG_COMMENT};

    explicit CCutterDlg(wxWindow* parent = nullptr);
    ~CCutterDlg() override;

    // Clears the fields of a previous job: the target path, the six times
    // (to "0") and the four tag fields. The source path and the player stay.
    void ResetFields();

    // Makes `path` the source of a new job, as "浏览..." does: fields reset,
    // its tag shown, the file looked at and handed to the player.
    void OpenSource(const wxString& path);

    // A source to open as soon as the window is up (`corvane FILE`).
    void SetStartupSource(const wxString& path) { m_startupSource = path; }
    // A cue sheet to fill the list with once that source is open (`corvane
    // FILE SHEET.cue`).
    void SetStartupCue(const wxString& path) { m_startupCue = path; }

    // Fills the list of stretches from the cue sheet at `path`, for the
    // source chosen; as "打开 CUE..." and a dropped sheet do.
    void OpenCueSheet(const wxString& path);
    // Joins `files` into step 3's file (chosen first when there is none),
    // once the user says yes to the order: several files dropped on the window.
    void JoinFiles(const wxArrayString& files);
    // The list of stretches, and its panel (null until first shown).
    const StretchList& Stretches() const { return m_stretches; }
    StretchPanel* GetStretchPanel() const { return m_stretchPanel; }
    // Whether a job runs on the worker; CancelJob stops it.
    bool JobRunning() const { return m_jobRunning; }
    void CancelJob() { m_jobCancel = true; }

    // The temporary file a preview cuts, and the one the player is given
    // (for an exact cut, its samples as a WAVE file); empty while there is none.
    const wxString& GetPreviewFile() const { return m_preview.path(); }
    const wxString& GetPreviewPlayFile() const { return m_preview.playPath(); }

    // What the look at the current source found (all false until it is done).
    const SourceFacts& GetSourceFacts() const { return m_facts; }

    // A command of the window menu. The low four bits of `nID` are free, so
    // every id whose bits 4 to 15 read 0x001 opens the About box.
    void OnSysCommand(unsigned nID, long lParam);

    // The window menu (a separator and the About item once the dialog has
    // been initialised); it opens on a right click on the background.
    wxMenu* GetSystemMenu() const { return m_sysMenu.get(); }

protected:
    wxWindow* CreateCustomControl(const ControlTemplate& c, const wxRect& pixels) override;

    void OnInitDialog(wxInitDialogEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnSysMenuCommand(wxCommandEvent& event);

    // The commands of the four steps (buttons 1000, 1002, 1005, 1006, 1003).
    void OnBrowseSource(wxCommandEvent& event);
    void OnBrowseTarget(wxCommandEvent& event);
    void OnSetStart(wxCommandEvent& event);
    void OnSetEnd(wxCommandEvent& event);
    void OnSplit(wxCommandEvent& event);
    void OnExactMode(wxCommandEvent& event);
    void OnShapeEdited(wxCommandEvent& event);
    void OnStartEdited(wxCommandEvent& event);
    void OnEndEdited(wxCommandEvent& event);
    // The strip's clicks and points, and the player's position for it.
    void OnStripSeek(wxCommandEvent& event);
    void OnStripPoint(wxCommandEvent& event);
    void OnPlayerProgress(wxCommandEvent& event);
    // Hearing the stretch: its first seconds, its last ones, and the cut
    // itself (buttons 1026, 1027, 1028); the end of a file in the player.
    void OnPlayFromStart(wxCommandEvent& event);
    void OnPlayToEnd(wxCommandEvent& event);
    void OnPreviewCut(wxCommandEvent& event);
    void OnPlayerEnded(wxCommandEvent& event);
    void OnPlayerGaveUp(wxCommandEvent& event);
    // The window's own keys (ui/window/window_keys.h), before the focused control's.
    void OnWindowKey(wxKeyEvent& event);
    // Notes when the focus leaves the control the window gave it at start.
    void OnChildFocus(wxChildFocusEvent& event);
    // The list of stretches (ui/window/cutter_dlg_list.cpp): its commands.
    void OnAddStretch(wxCommandEvent& event);
    void OnRemoveStretch(wxCommandEvent& event);
    void OnSplitStretch(wxCommandEvent& event);
    void OnFillByPauses(wxCommandEvent& event);
    void OnFillEqual(wxCommandEvent& event);
    void OnFillEvery(wxCommandEvent& event);
    void OnOpenCue(wxCommandEvent& event);
    void OnSaveCue(wxCommandEvent& event);
    void OnWriteAll(wxCommandEvent& event);
    void OnCancelJob(wxCommandEvent& event);
    void OnKeepRest(wxCommandEvent& event);
    void OnJoinListed(wxCommandEvent& event);
    void OnStretchSelected(wxListEvent& event);
    void OnStretchRenamed(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    // A ring-tone preset chosen, or the row kept as one (cutter_dlg_shape.cpp).
    void OnPresetChosen(wxCommandEvent& event);

    wxIconBundle m_hIcon;
    // Before the player, so that the player lets go of the preview's file
    // before the preview removes it.
    CutPreview m_preview;
    CMediaplayer m_player;

private:
    // The folder of the source file; empty while there is none.
    wxString SourceFolder() const;
    // Shows the four texts of the source's tag, or leaves the fields empty.
    void ShowSourceTag(const wxString& path);
    // Clicks the default button, "浏览..." of the source, as Enter does.
    void PressDefaultButton();
    // Shows a path in its field, and whole in the field's tooltip.
    void ShowPath(int id, const wxString& path);
    // The first answer of the look at a new source: refused or played.
    void OnSourceLooked(const wxString& path, const SourceFacts& facts);
    // The whole walk's answer: the hint on the fixed-rate cut.
    void OnSourceSurveyed(const SourceFacts& facts);
    // The status line's note on the source: the hint in fixed-rate mode, the
    // list's last fill in exact mode.
    void ShowSourceNote();
    // Decodes the source's waveform into the strip as it comes.
    void LoadEnvelope(const wxString& path);
    // Writes the player's position, in whole seconds, into one time's fields;
    // the milliseconds past the second go to `fractionMs`.
    void SetPointFromPlayer(const TimeFieldIds& fields, int& fractionMs);
    // Writes `seconds` into one time's fields, then `milliseconds` past it
    // into `fractionMs`.
    void WriteTime(const TimeFieldIds& fields, int32_t seconds, int milliseconds, int& fractionMs);
    // The start and end the fields (and the exact mode's milliseconds) ask
    // for, in milliseconds: none for a time the fields do not give, and for
    // an end of 0, which asks for nothing yet. The whole seconds too.
    struct Points {
        std::optional<int64_t> startMs, endMs;
        int32_t startSeconds = -1, endSeconds = -1;
    };
    Points ReadPoints() const;
    // The strip's points and, in fixed mode, the fixed-rate cut's landings.
    void ShowPointsOnStrip();
    // The job the fields ask for, but its target: in exact mode with the
    // shaping row's fades and volume. The prompt for what is missing
    // (source, times) or a shaping value the cut cannot take, else empty.
    wxString ReadJob(CutJob& job) const;
    // The shaping row (ui/window/cutter_dlg_shape.cpp): its texts, the row as last
    // left put back, its fields enabled in exact mode (the gain's or the
    // loudness target's, as the loudness box says) and their labels with
    // them, and its fades on the strip.
    ShapeTexts ShapeRow() const;
    void RestoreShapeRow();
    void EnableShapeRow();
    void ShowFadesOnStrip();
    // The presets' choice at the end of the shaping row, made with the list;
    // FillPresets lists the built-in ones and the user's, `chosen` selected.
    void MakePresetChoice();
    void FillPresets(const wxString& chosen);
    // The player's position in the source's time (during a preview, the
    // cut's position plus where the cut starts).
    std::optional<double> SourcePosition() const;
    // Whether there is a source, and `point` in it, to play; else the prompt
    // for what is missing.
    bool CanPlayAt(const std::optional<int64_t>& point);
    // Plays a stretch of the source, first taking it back from a preview.
    void PlaySource(const PlayFrom& play);
    // Ends a preview: its file goes; the source comes back to the player
    // as `then` asks, unless another file takes its place.
    void EndPreview(const PlayFrom& then, bool reopen = true);
    TimeTexts ReadTimeTexts() const;
    bool ExactMode() const;
    // The list of stretches: made and shown under the strip the first time
    // exact mode is on (the window grows to fit), enabled in exact mode.
    void ShowStretchPanel();
    // Moves the window back onto its display when it hangs over an edge.
    void KeepOnScreen();
    // The list, its bands on the strip and the selected stretch's points.
    void ShowStretches(bool pointsToo);
    // The selected stretch takes the points as the fields and strip set them.
    void PointsToSelectedStretch();
    // One of the list's keys, when the list is shown and enabled; false when
    // `key` is none of them.
    bool ListCommand(ListKey key);
    // The list becomes what `job` plans (PlanPartsOnly), on the worker;
    // exact mode goes on and the status line says so.
    void FillList(PartsJob job);
    int32_t ListRate() const;
    // The source whose list a command writes; empty, the prompt told, when
    // there is no source or no stretch (or nothing to do: a job runs, the
    // list is not shown or exact mode is off).
    wxString ListSource();
    // The four tag fields of step 4.
    TagTexts TagFieldTexts() const;
    // Writes step 3's file (chosen first when there is none) as the source
    // without the listed stretches, or with them alone joined.
    void JoinListed(bool keepListed);
    // Asks for several files to join, from the window menu.
    void OnJoinFilesCommand();
    // Runs `job` into step 3's file on the worker and tells how it went.
    void RunJoin(JoinJob& job);
    // Runs `work` on the worker thread while the window goes on drawing and
    // playing: the progress shows (0 to `range`, or pulsing for 0) and
    // "取消" and Esc set the cancel flag. Returns once `work` is done; false
    // without running it when a job runs already.
    bool RunOnWorker(const std::function<void()>& work, int range = 0);
    void JobProgress(int done);
    // A message box of the split command, with the OK button alone.
    void Tell(const char* utf8, long icon);
    void Tell(const wxString& text, long icon);

    WaveStrip* m_strip = nullptr;  // made with the controls; the dialog's child
    std::unique_ptr<wxMenu> m_sysMenu;
    SourceExaminer m_examiner{*this};
    EnvelopeLoader m_envelope{*this};
    // The player has told the file's length: the strip spans that, not the
    // decoder's reckoning.
    bool m_playerLengthKnown = false;
    SourceFacts m_facts;
    wxString m_startupSource;
    wxString m_startupCue;
    StretchPanel* m_stretchPanel = nullptr;  // made when first shown; the dialog's child
    TaskbarProgress m_taskbar{this};         // the job's progress on the taskbar's button
    StretchList m_stretches;
    int32_t m_stretchRate = 0;           // the samples a second of the list's stretches
    wxString m_listNote;                 // the status line's note on the list's last fill
    wxChoice* m_presetChoice = nullptr;  // made with the list; the dialog's child
    std::vector<RingPreset> m_presets;   // the choice's entries after its first
    // Points written from the list: not an edit of the selected stretch.
    bool m_showingStretch = false;
    // A time written field by field (WriteTime): edited once, when whole.
    bool m_writingTime = false;
    bool m_jobRunning = false;
    std::atomic<bool> m_jobCancel{false};
    // The control the window gave the focus at start (the exit button) while
    // it keeps it: the user has not chosen it, so Enter does not press it.
    wxWindow* m_givenFocus = nullptr;
    // The set-point buttons' milliseconds past the fields' whole seconds, kept
    // for the exact cut until the user edits that time.
    int m_startFractionMs = 0;
    int m_endFractionMs = 0;
    // A preview plays: its time 0 is the source's m_previewStartMs, and the
    // source goes back to m_previewReturnMs when it ends.
    bool m_previewing = false;
    int64_t m_previewStartMs = 0;
    long m_previewReturnMs = 0;
};

}  // namespace corvane
