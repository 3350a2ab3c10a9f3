// The list of stretches, in a column right of the steps: the list itself
// (number, start, end, length, title; the title renamed in place), the
// buttons that add, remove and split, the ways to fill it (pauses with
// their kind, level and shortest length; N equal parts or every N seconds;
// a cue sheet), saving it as a cue sheet, writing them all, writing the
// source without them or them joined as one file, and the
// progress and cancel of a job on the worker. It shows what it is given and
// sends its buttons' clicks up to the window as wxEVT_BUTTON; a title
// edited in place comes up as STRETCH_RENAMED.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <wx/panel.h>

#include "parts/part_plan.h"

class wxButton;
class wxChoice;
class wxGauge;
class wxListCtrl;
class wxListEvent;
class wxTextCtrl;

namespace corvane {

// A title edited in place: GetInt() the stretch's index, GetString() its new title.
wxDECLARE_EVENT(STRETCH_RENAMED, wxCommandEvent);

class StretchPanel : public wxPanel {
public:
    // At least `height` high; as wide as its texts need in the window's language.
    StretchPanel(wxWindow* parent, const wxPoint& pos, int height);

    // Shows `parts` (in samples at `rate`), `selected` highlighted.
    void ShowList(const std::vector<PlannedPart>& parts, int32_t rate,
                  std::optional<size_t> selected);
    // The row the user selected in the list; none when no row is.
    std::optional<size_t> SelectedRow() const;
    wxListCtrl* List() const { return m_list; }

    // The pause fields: the level in dB and the shortest pause in seconds,
    // as typed; the kind's choice sets both.
    wxString PauseLevelText() const;
    wxString PauseShortestText() const;
    wxString CountText() const;

    // A job runs: the progress shows how far (0 to `range`, or pulsing
    // with a range of 0), the cancel button is enabled, and the list's own
    // commands wait; Running(false) puts them back.
    void Running(bool running, int range = 0);
    void Progress(int done);
    void Pulse();

    // Starts editing stretch `index`'s title in place.
    void EditTitle(size_t index);

private:
    void OnPauseKind(wxCommandEvent& event);
    void OnActivated(wxListEvent& event);
    void EndEdit(bool keep);

    wxListCtrl* m_list = nullptr;
    wxChoice* m_pauseKind = nullptr;
    wxTextCtrl* m_pauseLevel = nullptr;
    wxTextCtrl* m_pauseShortest = nullptr;
    wxTextCtrl* m_count = nullptr;
    wxGauge* m_progress = nullptr;
    wxButton* m_cancel = nullptr;
    wxTextCtrl* m_editor = nullptr;  // over the title being edited, while one is
    long m_editing = -1;
};

}  // namespace corvane
