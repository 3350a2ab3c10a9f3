/*
 * Lays out the panel of stretches: a list, a progress bar and rows of buttons and fields under it.
 * The parts stay with the caller: ShowList rebuilds the rows from what it is given, and a row is
 * then known by its index. The buttons have ids but no handler bound here, so their clicks climb
 * to the parent window as command events. A title is edited in a field laid over its cell, from
 * OnActivated through EditTitle to EndEdit, which reports the text as STRETCH_RENAMED. Running
 * locks the controls around a job and sets up the bar that Progress and Pulse move.
 */
#include "ui/window/stretch_panel.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/gauge.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstdio>

#include "job/parts_job.h"
#include "res/resource.h"
#include "res/ui_texts.h"
#include "ui/kit/click_choice.h"
#include "ui/kit/ui_text.h"

namespace corvane {

// EndEdit sends it with the row in GetInt and the new title in GetString; as a command event it
// climbs to the parent windows.
wxDEFINE_EVENT(STRETCH_RENAMED, wxCommandEvent);

namespace {

// The panel's least width and its list's least height, in pixels: room for
// the columns and for five rows without scrolling; and the gap between rows.
constexpr int MIN_WIDTH = 340;
constexpr int MIN_LIST_HEIGHT = 130;
constexpr int ROW_GAP = 2;
// Must stay the last column: AddColumns counts up to it, and HEADINGS and the widths there hold
// their entries in the same order.
constexpr int TITLE_COLUMN = 4;
constexpr int MIN_TITLE_WIDTH = 100;
// Around a column's widest text, and beside the list for its scroll bar.
constexpr int COLUMN_MARGIN = 14;
constexpr int SCROLL_BAR = 24;
// The widest texts of the number and time columns.
constexpr char WIDEST_NUMBER[] = "9999";
constexpr char WIDEST_TIME[] = "0:00:00.000";

// A pause kind's level (dB below full scale) and shortest pause (seconds):
// speech pauses between sentences are short and not quite silent; music
// between tracks is longer and quieter (corvane-cut's defaults).
struct PauseKind {
    const char* name;
    SilenceOptions options;
};
// The choice lists these in this order and its selection indexes the table; the first is the one
// the panel starts with.
constexpr PauseKind PAUSE_KINDS[] = {
    {PAUSE_KIND_MUSIC, SILENCE_MUSIC},
    {PAUSE_KIND_SPEECH, SILENCE_SPEECH},
};

wxString LevelText(const PauseKind& kind) { return wxString::Format("%g", kind.options.levelDb); }

wxString ShortestText(const PauseKind& kind)
{
    return wxString::Format("%.1f", kind.options.shortestMs / 1000.0);
}

// h:mm:ss.mmm of `sample` at `rate`.
wxString TimeText(int64_t sample, int32_t rate)
{
    // Half the rate is added so that the division rounds to the nearest millisecond: at 44100,
    // sample 70 (1.59 ms) gives 92050 / 44100 = 2. A rate of 0 shows zero time instead of dividing
    // by it.
    const int64_t ms = rate > 0 ? (sample * 1000 + rate / 2) / rate : 0;
    return wxString::Format("%lld:%02lld:%02lld.%03lld", static_cast<long long>(ms / 3600000),
                            static_cast<long long>(ms / 60000 % 60),
                            static_cast<long long>(ms / 1000 % 60),
                            static_cast<long long>(ms % 1000));
}

// A row of the panel; its buttons share what width it has.
wxSizer* AddRow(wxSizer* column)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    column->Add(row, 0, wxEXPAND | wxBOTTOM, ROW_GAP);
    return row;
}

wxButton* AddButton(wxWindow* parent, wxSizer* row, int id, const char* label)
{
    auto* button =
        new wxButton(parent, id, UiText(label), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    row->Add(button, 1, wxRIGHT | wxALIGN_CENTER_VERTICAL, 4);
    return button;
}

// The columns' widths in the list's font: each as wide as its heading or
// its widest value; the title gets what is left of the list's width.
struct Columns {
    int number, time, title, total;
};

const char* const HEADINGS[] = {LIST_COLUMN_NUMBER, LIST_COLUMN_START, LIST_COLUMN_END,
                                LIST_COLUMN_LENGTH, LIST_COLUMN_TITLE};

Columns ColumnWidths(const wxListCtrl& list)
{
    const auto width = [&](const wxString& text) {
        return list.GetTextExtent(text).x + COLUMN_MARGIN;
    };
    Columns columns{};
    columns.number = std::max(width(WIDEST_NUMBER), width(UiText(LIST_COLUMN_NUMBER)));
    columns.time = width(WIDEST_TIME);
    for (const char* heading : {LIST_COLUMN_START, LIST_COLUMN_END, LIST_COLUMN_LENGTH})
        columns.time = std::max(columns.time, width(UiText(heading)));
    columns.title = std::max(width(UiText(LIST_COLUMN_TITLE)), MIN_TITLE_WIDTH);
    columns.total = columns.number + 3 * columns.time + columns.title + SCROLL_BAR;
    return columns;
}

void AddColumns(wxListCtrl& list)
{
    const Columns columns = ColumnWidths(list);
    // The title takes the rest of the list, down to its own least width: of 500 pixels, 50 for the
    // number and 90 for each time leave 500 - 50 - 270 - 24 = 156.
    const int title = std::max(
        columns.title, list.GetClientSize().x - columns.number - 3 * columns.time - SCROLL_BAR);
    const int widths[] = {columns.number, columns.time, columns.time, columns.time, title};
    for (int i = 0; i < TITLE_COLUMN + 1; ++i)
        list.AppendColumn(UiText(HEADINGS[i]),
                          i == TITLE_COLUMN ? wxLIST_FORMAT_LEFT : wxLIST_FORMAT_RIGHT, widths[i]);
}

// A null label, unit or tip is left out; the field itself is made in any case and returned.
wxTextCtrl* AddField(wxWindow* parent, wxSizer* row, int id, const char* label,
                     const wxString& text, const char* unit, int width, const char* tip = nullptr)
{
    if (label)
        row->Add(new wxStaticText(parent, wxID_ANY, UiText(label)), 0,
                 wxRIGHT | wxALIGN_CENTER_VERTICAL, 2);
    auto* field =
        new wxTextCtrl(parent, id, text, wxDefaultPosition, wxSize(width, -1), wxTE_RIGHT);
    row->Add(field, 0, wxRIGHT | wxALIGN_CENTER_VERTICAL, 2);
    if (tip)
        field->SetToolTip(UiText(tip));
    if (unit)
        row->Add(new wxStaticText(parent, wxID_ANY, UiText(unit)), 0,
                 wxRIGHT | wxALIGN_CENTER_VERTICAL, 8);
    return field;
}

}  // namespace

StretchPanel::StretchPanel(wxWindow* parent, const wxPoint& pos, int height)
    : wxPanel(parent, IDC_STRETCH_PANEL, pos, wxDefaultSize, wxTAB_TRAVERSAL)
{
    // Before the children are made, which take their font from the panel; the column widths below
    // are measured in it.
    SetFont(parent->GetFont());
    auto* column = new wxBoxSizer(wxVERTICAL);
    m_list = new wxListCtrl(this, IDC_STRETCH_LIST, wxDefaultPosition, wxDefaultSize,
                            wxLC_REPORT | wxLC_SINGLE_SEL | wxBORDER_SUNKEN);
    m_list->SetToolTip(UiText(LIST_TIP));
    column->Add(m_list, 1, wxEXPAND);
    m_progress = new wxGauge(this, IDC_JOB_PROGRESS, 100, wxDefaultPosition, wxSize(-1, 8));
    column->Add(m_progress, 0, wxEXPAND | wxTOP | wxBOTTOM, ROW_GAP);

    auto* edit = AddRow(column);
    AddButton(this, edit, IDC_STRETCH_ADD, LIST_ADD_LABEL);
    AddButton(this, edit, IDC_STRETCH_REMOVE, LIST_REMOVE_LABEL);
    AddButton(this, edit, IDC_STRETCH_SPLIT, LIST_SPLIT_LABEL)->SetToolTip(UiText(LIST_SPLIT_TIP));

    auto* pauses = AddRow(column);
    AddButton(this, pauses, IDC_STRETCH_PAUSES, LIST_PAUSES_LABEL);
    wxArrayString kinds;
    for (const PauseKind& kind : PAUSE_KINDS)
        kinds.Add(UiText(kind.name));
    m_pauseKind = new ClickChoice(this, IDC_PAUSE_KIND, wxDefaultPosition, wxDefaultSize, kinds);
    m_pauseKind->SetSelection(0);
    pauses->Add(m_pauseKind, 0, wxRIGHT | wxALIGN_CENTER_VERTICAL, 4);
    m_pauseLevel = AddField(this, pauses, IDC_PAUSE_LEVEL, nullptr, LevelText(PAUSE_KINDS[0]),
                            DECIBEL_UNIT, 40, PAUSE_LEVEL_TIP);
    m_pauseShortest = AddField(this, pauses, IDC_PAUSE_SHORTEST, nullptr,
                               ShortestText(PAUSE_KINDS[0]), SECONDS_UNIT, 36, PAUSE_SHORTEST_TIP);

    auto* count = AddRow(column);
    m_count = AddField(this, count, IDC_STRETCH_COUNT, LIST_COUNT_LABEL, "", nullptr, 40);
    AddButton(this, count, IDC_STRETCH_EQUAL, LIST_EQUAL_LABEL);
    AddButton(this, count, IDC_STRETCH_EVERY, LIST_EVERY_LABEL);

    auto* cue = AddRow(column);
    AddButton(this, cue, IDC_STRETCH_OPEN_CUE, LIST_OPEN_CUE_LABEL);
    AddButton(this, cue, IDC_STRETCH_SAVE_CUE, LIST_SAVE_CUE_LABEL);

    auto* whole = AddRow(column);
    AddButton(this, whole, IDC_LIST_KEEP_REST, LIST_KEEP_REST_LABEL)
        ->SetToolTip(UiText(LIST_KEEP_REST_TIP));
    AddButton(this, whole, IDC_LIST_JOIN, LIST_JOIN_LABEL)->SetToolTip(UiText(LIST_JOIN_TIP));

    auto* write = AddRow(column);
    AddButton(this, write, IDC_WRITE_ALL, LIST_WRITE_ALL_LABEL);
    m_cancel = AddButton(this, write, IDC_JOB_CANCEL, JOB_CANCEL_LABEL);
    m_cancel->Disable();

    SetSizer(column);
    // As wide as its widest row needs in the window's language, and never
    // narrower than the columns want; the list takes the height left.
    const wxSize least = column->GetMinSize();
    const int width = std::max({least.x, MIN_WIDTH, ColumnWidths(*m_list).total});
    // `height` is a wish: when the rows need 260, a call with 300 gets 260 + 130 = 390, and one
    // with 500 keeps 500.
    SetSize(wxSize(width, std::max(height, least.y + MIN_LIST_HEIGHT)));
    Layout();
    // Only after Layout, since the title's width is taken from the list's real client width.
    AddColumns(*m_list);

    m_pauseKind->Bind(wxEVT_CHOICE, &StretchPanel::OnPauseKind, this);
    m_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, &StretchPanel::OnActivated, this);
}

void StretchPanel::ShowList(const std::vector<PlannedPart>& parts, int32_t rate,
                            std::optional<size_t> selected)
{
    // Dropped without an event: the field's row number belongs to the rows about to go.
    EndEdit(false);
    m_list->Freeze();
    m_list->DeleteAllItems();
    for (size_t i = 0; i < parts.size(); ++i) {
        const PlannedPart& part = parts[i];
        const long row =
            m_list->InsertItem(static_cast<long>(i), wxString::Format("%d", part.number));
        m_list->SetItem(row, 1, TimeText(part.startSample, rate));
        m_list->SetItem(row, 2, TimeText(part.endSample, rate));
        // Rounded from samples, not taken from the two texts, so it can be 1 ms off their
        // difference: at 44100, samples 20 to 70 show 0 and 2 ms but a length of 1.
        m_list->SetItem(row, 3, TimeText(part.endSample - part.startSample, rate));
        m_list->SetItem(row, TITLE_COLUMN, wxString::FromUTF8(part.title));
    }
    if (selected && *selected < parts.size()) {
        const long row = static_cast<long>(*selected);
        m_list->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                             wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        m_list->EnsureVisible(row);
    }
    m_list->Thaw();
}

std::optional<size_t> StretchPanel::SelectedRow() const
{
    // Starting at -1 looks at row 0 too; the list allows one selected row, so the first found is
    // the only one.
    const long row = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    return row < 0 ? std::nullopt : std::optional<size_t>(static_cast<size_t>(row));
}

wxString StretchPanel::PauseLevelText() const { return m_pauseLevel->GetValue(); }
wxString StretchPanel::PauseShortestText() const { return m_pauseShortest->GetValue(); }
wxString StretchPanel::CountText() const { return m_count->GetValue(); }

// `range` is the number of steps: 12 makes Progress(3) a quarter, and 0 means a length not known,
// shown as a pulsing bar. Call it again with false when the job ends, to unlock the controls and
// empty the bar.
void StretchPanel::Running(bool running, int range)
{
    for (wxWindow* child : GetChildren())
        if (child != m_progress && child != m_cancel)
            child->Enable(!running);
    m_cancel->Enable(running);
    m_progress->SetRange(range > 0 ? range : 100);
    m_progress->SetValue(0);
    // Last, because setting a value puts the gauge back from pulsing to a fixed position.
    if (running && range == 0)
        m_progress->Pulse();
}

// `done` must lie between 0 and the range Running set.
void StretchPanel::Progress(int done) { m_progress->SetValue(done); }

void StretchPanel::Pulse() { m_progress->Pulse(); }

void StretchPanel::OnPauseKind(wxCommandEvent&)
{
    const int kind = m_pauseKind->GetSelection();
    // GetSelection gives -1 when nothing is chosen, which would index before the table.
    if (kind < 0 || kind >= static_cast<int>(std::size(PAUSE_KINDS)))
        return;
    // Values typed by hand are replaced; ChangeValue sends no text event, unlike SetValue.
    m_pauseLevel->ChangeValue(LevelText(PAUSE_KINDS[kind]));
    m_pauseShortest->ChangeValue(ShortestText(PAUSE_KINDS[kind]));
}

void StretchPanel::OnActivated(wxListEvent& event)
{
    // After the list is done with the click, which takes the focus back.
    const auto index = static_cast<size_t>(event.GetIndex());
    CallAfter([this, index] { EditTitle(index); });
}

void StretchPanel::EditTitle(size_t index)
{
    // An edit still open is reported first; its handler may rebuild the list, so the row is
    // checked against the list only after this.
    EndEdit(true);
    const long row = static_cast<long>(index);
    wxRect cell;
    if (row >= m_list->GetItemCount() || !m_list->GetSubItemRect(row, TITLE_COLUMN, cell))
        return;
    m_list->EnsureVisible(row);
    // Asked again because scrolling the row into view can move the cell.
    m_list->GetSubItemRect(row, TITLE_COLUMN, cell);
    // The list's own label editor edits the first column alone: a field of
    // our own over the title's cell.
    const wxPoint at = m_list->GetPosition() + cell.GetPosition();
    m_editing = row;
    m_editor = new wxTextCtrl(this, wxID_ANY, m_list->GetItemText(row, TITLE_COLUMN), at,
                              wxSize(cell.width, cell.height + 6));
    // The field goes once its own event is over. Enter and Esc are the
    // field's, not the window's (its default button, its closing).
    m_editor->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        event.Skip();
        // The focus leaving after Enter or Esc can queue a second call, which finds no editor and
        // returns, so a title dropped with Esc is not kept after all.
        CallAfter([this] { EndEdit(true); });
    });
    m_editor->Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        const int key = event.GetKeyCode();
        if (key == WXK_ESCAPE || key == WXK_RETURN || key == WXK_NUMPAD_ENTER)
            CallAfter([this, key] { EndEdit(key != WXK_ESCAPE); });
        else
            event.Skip();
    });
    m_editor->SetFocus();
    m_editor->SelectAll();
}

void StretchPanel::EndEdit(bool keep)
{
    if (!m_editor)
        return;
    wxTextCtrl* editor = m_editor;
    const long row = m_editing;
    // Cleared before Destroy and SetFocus, which can take the focus from the field and so lead
    // back here; a later call then stops at the check above.
    m_editor = nullptr;
    m_editing = -1;
    const wxString title = editor->GetValue();
    editor->Destroy();
    m_list->SetFocus();
    if (!keep)
        return;
    // Sent last and handled before this method returns, so a handler may call ShowList. The cell
    // keeps its old text until the list is shown anew, and the title goes out even when unchanged.
    wxCommandEvent renamed(STRETCH_RENAMED, GetId());
    renamed.SetEventObject(this);
    renamed.SetInt(static_cast<int>(row));
    renamed.SetString(title);
    ProcessWindowEvent(renamed);
}

}  // namespace corvane
