// The main window's shaping row: fade-in, fade-out and a volume (or a
// loudness target) for the exact cut, remembered between runs, and its
// fades drawn on the strip.
#include "ui/window/cutter_dlg.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/textdlg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <climits>
#include <iterator>

#include "res/ui_texts.h"
#include "ui/kit/click_choice.h"
#include "ui/window/settings.h"
#include "ui/kit/ui_text.h"

namespace corvane {

namespace {

constexpr int SHAPE_FIELDS[] = {IDC_FADE_IN, IDC_FADE_OUT, IDC_GAIN, IDC_LOUDNESS_TARGET};
constexpr int SHAPE_CONTROLS[] = {IDC_FADE_IN, IDC_FADE_OUT, IDC_GAIN, IDC_LOUDNESS,
                                  IDC_LOUDNESS_TARGET};

// The control of the shaping row that `label` names or gives the unit of:
// the nearest one on its row; none for a label on another row.
wxWindow* ShapeControlOf(const wxWindow& dlg, const wxStaticText& label)
{
    const wxRect at = label.GetRect();
    const int middle = at.y + at.height / 2;
    wxWindow* nearest = nullptr;
    int nearestGap = INT_MAX;
    for (int id : SHAPE_CONTROLS) {
        wxWindow* control = dlg.FindWindow(id);
        if (!control)
            continue;
        const wxRect r = control->GetRect();
        if (middle < r.y || middle > r.GetBottom())
            continue;
        const int gap = std::max(r.x - at.GetRight(), at.x - r.GetRight());
        if (gap < nearestGap) {
            nearest = control;
            nearestGap = gap;
        }
    }
    return nearest;
}

// Between the row's last label and the choice, in pixels.
constexpr int PRESET_GAP = 6;

}  // namespace

void CCutterDlg::MakePresetChoice()
{
    const wxWindow* target = FindWindow(IDC_LOUDNESS_TARGET);
    if (m_presetChoice || !target)
        return;
    const wxRect field = target->GetRect();
    const int x =
        field.GetRight() + 1 + PRESET_GAP + GetTextExtent(UiText(LUFS_UNIT)).x + PRESET_GAP;
    m_presetChoice =
        new ClickChoice(this, IDC_SHAPE_PRESET, wxPoint(x, field.y), wxSize(-1, field.height));
    m_presetChoice->SetToolTip(UiText(PRESET_TIP));
    m_presetChoice->Bind(wxEVT_CHOICE, &CCutterDlg::OnPresetChosen, this);
    FillPresets(ReadChosenPreset());
    EnableShapeRow();
}

void CCutterDlg::FillPresets(const wxString& chosen)
{
    m_presets = BuiltInPresets();
    for (const RingPreset& preset : ReadUserPresets())
        m_presets.push_back(preset);
    m_presetChoice->Clear();
    m_presetChoice->Append(UiText(PRESET_NONE));
    int selected = 0;
    for (const RingPreset& preset : m_presets) {
        m_presetChoice->Append(preset.name);
        if (preset.name == chosen)
            selected = static_cast<int>(m_presetChoice->GetCount()) - 1;
    }
    m_presetChoice->Append(UiText(PRESET_KEEP));
    m_presetChoice->SetSelection(selected);
    // As wide as its longest name; the window widens when it must.
    const wxRect at = m_presetChoice->GetRect();
    m_presetChoice->SetSize(m_presetChoice->GetBestSize().x, at.height);
    const int right = m_presetChoice->GetRect().GetRight() + 1 + PRESET_GAP;
    if (right > GetClientSize().x)
        SetClientSize(right, GetClientSize().y);
}

void CCutterDlg::OnPresetChosen(wxCommandEvent&)
{
    const int chosen = m_presetChoice->GetSelection();
    const Points points = ReadPoints();
    if (chosen == static_cast<int>(m_presetChoice->GetCount()) - 1) {
        // The row and the stretch's length as they stand, under a name of
        // the user's.
        const wxString name =
            wxGetTextFromUser(UiText(PRESET_NAME_QUESTION), CORVANE_CAPTION, wxString(), this)
                .Trim()
                .Trim(false);
        if (name.empty())
            return FillPresets(ReadChosenPreset());
        RingPreset preset;
        preset.name = name;
        if (points.startMs && points.endMs && *points.endMs > *points.startMs)
            preset.lengthSeconds =
                wxString::FromCDouble((*points.endMs - *points.startMs) / 1000.0, 3);
        preset.shape = ShapeRow();
        WriteUserPreset(preset);
        WriteChosenPreset(name);
        return FillPresets(name);
    }
    if (chosen < 1 || chosen > static_cast<int>(m_presets.size())) {
        WriteChosenPreset(wxString());
        return;
    }
    const RingPreset& preset = m_presets[static_cast<size_t>(chosen - 1)];
    const wxString values[] = {preset.shape.fadeIn, preset.shape.fadeOut, preset.shape.gain,
                               preset.shape.loudnessTarget};
    for (size_t i = 0; i < std::size(SHAPE_FIELDS); ++i) {
        if (auto* field = wxDynamicCast(FindWindow(SHAPE_FIELDS[i]), wxTextCtrl))
            field->ChangeValue(values[i]);
    }
    if (auto* loudness = wxDynamicCast(FindWindow(IDC_LOUDNESS), wxCheckBox))
        loudness->SetValue(preset.shape.loudness);
    WriteShapeTexts(ShapeRow());
    WriteChosenPreset(preset.name);
    EnableShapeRow();
    // The end follows from the start; the values stay editable.
    const std::optional<int64_t> end = PresetEndMs(preset, points.startMs.value_or(0));
    if (end)
        WriteTime(END_FIELDS, static_cast<int32_t>(*end / 1000), static_cast<int>(*end % 1000),
                  m_endFractionMs);
    ShowFadesOnStrip();
}

ShapeTexts CCutterDlg::ShapeRow() const
{
    ShapeTexts texts;
    texts.fadeIn = GetDlgItemText(IDC_FADE_IN);
    texts.fadeOut = GetDlgItemText(IDC_FADE_OUT);
    texts.gain = GetDlgItemText(IDC_GAIN);
    const auto* loudness = wxDynamicCast(FindWindow(IDC_LOUDNESS), wxCheckBox);
    texts.loudness = loudness && loudness->GetValue();
    texts.loudnessTarget = GetDlgItemText(IDC_LOUDNESS_TARGET);
    return texts;
}

void CCutterDlg::RestoreShapeRow()
{
    // The fields as the template starts them stand for what was never written.
    const ShapeTexts texts = ReadShapeTexts(ShapeRow());
    // Without the edits' events, which would write the settings back.
    const wxString values[] = {texts.fadeIn, texts.fadeOut, texts.gain, texts.loudnessTarget};
    for (size_t i = 0; i < std::size(SHAPE_FIELDS); ++i) {
        if (auto* field = wxDynamicCast(FindWindow(SHAPE_FIELDS[i]), wxTextCtrl))
            field->ChangeValue(values[i]);
    }
    if (auto* loudness = wxDynamicCast(FindWindow(IDC_LOUDNESS), wxCheckBox))
        loudness->SetValue(texts.loudness);
    for (int id : {IDC_FADE_IN, IDC_FADE_OUT, IDC_GAIN, IDC_LOUDNESS, IDC_LOUDNESS_TARGET}) {
        if (wxWindow* control = FindWindow(id))
            control->SetToolTip(UiText(SHAPE_ROW_TIP));
    }
    EnableShapeRow();
    ShowFadesOnStrip();
}

void CCutterDlg::EnableShapeRow()
{
    const bool exact = ExactMode();
    const bool loudness = ShapeRow().loudness;
    const auto enable = [this](int id, bool on) {
        if (wxWindow* control = FindWindow(id))
            control->Enable(on);
    };
    enable(IDC_FADE_IN, exact);
    enable(IDC_FADE_OUT, exact);
    enable(IDC_LOUDNESS, exact);
    // One of the two sets the volume.
    enable(IDC_GAIN, exact && !loudness);
    enable(IDC_LOUDNESS_TARGET, exact && loudness);
    enable(IDC_SHAPE_PRESET, exact);
    // The labels (淡入, 秒, 音量, dB, ...) grey out with their fields.
    for (wxWindow* child : GetChildren()) {
        const auto* label = wxDynamicCast(child, wxStaticText);
        if (const wxWindow* control = label ? ShapeControlOf(*this, *label) : nullptr)
            child->Enable(control->IsEnabled());
    }
}

void CCutterDlg::ShowFadesOnStrip()
{
    if (!m_strip)
        return;
    const FadeLengths fades = ExactMode() ? ReadFades(ShapeRow()) : FadeLengths();
    m_strip->SetFades(fades.inMs, fades.outMs);
}

void CCutterDlg::OnShapeEdited(wxCommandEvent&)
{
    WriteShapeTexts(ShapeRow());
    EnableShapeRow();
    ShowFadesOnStrip();
}

}  // namespace corvane
