#include "ui/window/stretch_panel.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/gauge.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstdio>

#include "job/parts_job.h"
#include "res/resource.h"
#include "res/ui_texts.h"
#include "ui/kit/ui_text.h"

namespace corvane {

wxDEFINE_EVENT(STRETCH_RENAMED, wxCommandEvent);

namespace {

// The list's height in pixels: four rows show without scrolling, and the
// grown window stays about 800 pixels high at the window's 9-point font.
constexpr int LIST_HEIGHT = 88;
constexpr int TITLE_COLUMN = 4;

// A pause kind's level (dB below full scale) and shortest pause (seconds):
// speech pauses between sentences are short and not quite silent; music
// between tracks is longer and quieter (corvane-cut's defaults).
struct PauseKind {
    const char* name;
    SilenceOptions options;
};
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
    const int64_t ms = rate > 0 ? (sample * 1000 + rate / 2) / rate : 0;
    return wxString::Format("%lld:%02lld:%02lld.%03lld", static_cast<long long>(ms / 3600000),
                            static_cast<long long>(ms / 60000 % 60),
                            static_cast<long long>(ms / 1000 % 60),
                            static_cast<long long>(ms % 1000));
}

wxButton* AddButton(wxWindow* parent, wxSizer* row, int id, const char* label)
{
    auto* button =
        new wxButton(parent, id, UiText(label), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    row->Add(button, 0, wxRIGHT | wxALIGN_CENTER_VERTICAL, 4);
    return button;
}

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

StretchPanel::StretchPanel(wxWindow* parent, const wxPoint& pos, int width)
    : wxPanel(parent, IDC_STRETCH_PANEL, pos, wxSize(width, -1), wxTAB_TRAVERSAL)
{
    SetFont(parent->GetFont());
    auto* column = new wxBoxSizer(wxVERTICAL);
    m_list = new wxListCtrl(this, IDC_STRETCH_LIST, wxDefaultPosition, wxSize(width, LIST_HEIGHT),
                            wxLC_REPORT | wxLC_SINGLE_SEL | wxBORDER_SUNKEN);
    m_list->SetToolTip(UiText(LIST_TIP));
    const int time = width / 6;
    m_list->AppendColumn(UiText(LIST_COLUMN_NUMBER), wxLIST_FORMAT_RIGHT, width / 12);
    m_list->AppendColumn(UiText(LIST_COLUMN_START), wxLIST_FORMAT_RIGHT, time);
    m_list->AppendColumn(UiText(LIST_COLUMN_END), wxLIST_FORMAT_RIGHT, time);
    m_list->AppendColumn(UiText(LIST_COLUMN_LENGTH), wxLIST_FORMAT_RIGHT, time);
    m_list->AppendColumn(UiText(LIST_COLUMN_TITLE), wxLIST_FORMAT_LEFT,
                         width - width / 12 - 3 * time - 24);
    column->Add(m_list, 0, wxEXPAND);
    m_progress = new wxGauge(this, IDC_JOB_PROGRESS, 100, wxDefaultPosition, wxSize(-1, 8));
    column->Add(m_progress, 0, wxEXPAND | wxTOP | wxBOTTOM, 2);

    auto* edit = new wxBoxSizer(wxHORIZONTAL);
    AddButton(this, edit, IDC_STRETCH_ADD, LIST_ADD_LABEL);
    AddButton(this, edit, IDC_STRETCH_REMOVE, LIST_REMOVE_LABEL);
    AddButton(this, edit, IDC_STRETCH_SPLIT, LIST_SPLIT_LABEL)->SetToolTip(UiText(LIST_SPLIT_TIP));
    edit->AddStretchSpacer();
    AddButton(this, edit, IDC_STRETCH_OPEN_CUE, LIST_OPEN_CUE_LABEL);
    AddButton(this, edit, IDC_STRETCH_SAVE_CUE, LIST_SAVE_CUE_LABEL);
    edit->AddStretchSpacer();
    AddButton(this, edit, IDC_WRITE_ALL, LIST_WRITE_ALL_LABEL);
    m_cancel = AddButton(this, edit, IDC_JOB_CANCEL, JOB_CANCEL_LABEL);
    m_cancel->Disable();
    column->Add(edit, 0, wxEXPAND | wxBOTTOM, 2);

    auto* fill = new wxBoxSizer(wxHORIZONTAL);
    AddButton(this, fill, IDC_STRETCH_PAUSES, LIST_PAUSES_LABEL);
    wxArrayString kinds;
    for (const PauseKind& kind : PAUSE_KINDS)
        kinds.Add(UiText(kind.name));
    m_pauseKind = new wxChoice(this, IDC_PAUSE_KIND, wxDefaultPosition, wxDefaultSize, kinds);
    m_pauseKind->SetSelection(0);
    fill->Add(m_pauseKind, 0, wxRIGHT | wxALIGN_CENTER_VERTICAL, 4);
    m_pauseLevel = AddField(this, fill, IDC_PAUSE_LEVEL, nullptr, LevelText(PAUSE_KINDS[0]),
                            DECIBEL_UNIT, 40, PAUSE_LEVEL_TIP);
    m_pauseShortest = AddField(this, fill, IDC_PAUSE_SHORTEST, nullptr,
                               ShortestText(PAUSE_KINDS[0]), SECONDS_UNIT, 36, PAUSE_SHORTEST_TIP);
    fill->AddStretchSpacer();
    m_count = AddField(this, fill, IDC_STRETCH_COUNT, LIST_COUNT_LABEL, "", nullptr, 40);
    AddButton(this, fill, IDC_STRETCH_EQUAL, LIST_EQUAL_LABEL);
    AddButton(this, fill, IDC_STRETCH_EVERY, LIST_EVERY_LABEL);
    column->Add(fill, 0, wxEXPAND);

    SetSizer(column);
    SetSize(wxSize(width, column->GetMinSize().y));
    Layout();

    m_pauseKind->Bind(wxEVT_CHOICE, &StretchPanel::OnPauseKind, this);
    m_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, &StretchPanel::OnActivated, this);
}

void StretchPanel::ShowList(const std::vector<PlannedPart>& parts, int32_t rate,
                            std::optional<size_t> selected)
{
    EndEdit(false);
    m_list->Freeze();
    m_list->DeleteAllItems();
    for (size_t i = 0; i < parts.size(); ++i) {
        const PlannedPart& part = parts[i];
        const long row =
            m_list->InsertItem(static_cast<long>(i), wxString::Format("%d", part.number));
        m_list->SetItem(row, 1, TimeText(part.startSample, rate));
        m_list->SetItem(row, 2, TimeText(part.endSample, rate));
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
    const long row = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    return row < 0 ? std::nullopt : std::optional<size_t>(static_cast<size_t>(row));
}

wxString StretchPanel::PauseLevelText() const { return m_pauseLevel->GetValue(); }
wxString StretchPanel::PauseShortestText() const { return m_pauseShortest->GetValue(); }
wxString StretchPanel::CountText() const { return m_count->GetValue(); }

void StretchPanel::Running(bool running, int range)
{
    for (wxWindow* child : GetChildren())
        if (child != m_progress && child != m_cancel)
            child->Enable(!running);
    m_cancel->Enable(running);
    m_progress->SetRange(range > 0 ? range : 100);
    m_progress->SetValue(0);
    if (running && range == 0)
        m_progress->Pulse();
}

void StretchPanel::Progress(int done) { m_progress->SetValue(done); }

void StretchPanel::Pulse() { m_progress->Pulse(); }

void StretchPanel::OnPauseKind(wxCommandEvent&)
{
    const int kind = m_pauseKind->GetSelection();
    if (kind < 0 || kind >= static_cast<int>(std::size(PAUSE_KINDS)))
        return;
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
    EndEdit(true);
    const long row = static_cast<long>(index);
    wxRect cell;
    if (row >= m_list->GetItemCount() || !m_list->GetSubItemRect(row, TITLE_COLUMN, cell))
        return;
    m_list->EnsureVisible(row);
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
    m_editor = nullptr;
    m_editing = -1;
    const wxString title = editor->GetValue();
    editor->Destroy();
    m_list->SetFocus();
    if (!keep)
        return;
    wxCommandEvent renamed(STRETCH_RENAMED, GetId());
    renamed.SetEventObject(this);
    renamed.SetInt(static_cast<int>(row));
    renamed.SetString(title);
    ProcessWindowEvent(renamed);
}

}  // namespace corvane
