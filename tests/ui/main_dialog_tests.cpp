// The main dialog as its template describes it, and how it starts and ends.
#include <wx/checkbox.h>
#include <wx/fontenum.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <iterator>
#include <utility>
#include <vector>

#include "tests/ui/dialog_fixture.h"
#include "tests/ui/template_check.h"
#include "ui/window/stretch_panel.h"

namespace {

constexpr auto& TIME_FIELDS = CCutterDlg::TIME_FIELDS;
constexpr auto& TAG_FIELDS = CCutterDlg::TAG_FIELDS;

// The number of the control that holds the focus, counting every part of the
// player as the player itself.
int FocusedControl(const wxWindow& dlg)
{
    wxWindow* focus = wxWindow::FindFocus();
    if (!focus)
        return 0;
    if (focus->GetId() == IDC_SET_START || focus->GetId() == IDC_SET_END)
        return focus->GetId();
    for (wxWindow* w = focus; w && w != &dlg; w = w->GetParent())
        if (w->GetId() == IDC_PLAYER || w->GetId() == IDC_STRETCH_LIST)
            return w->GetId();
    return focus->GetId();
}

// A point of `dlg`'s client area that no control covers: its background.
wxPoint BackgroundPoint(const wxWindow& dlg)
{
    const wxSize size = dlg.GetClientSize();
    for (int y = 2; y < size.y; y += 4)
        for (int x = 2; x < size.x; x += 4) {
            const wxPoint at(x, y);
            const auto& children = dlg.GetChildren();
            if (std::none_of(children.begin(), children.end(),
                             [&](const wxWindow* w) { return w->GetRect().Contains(at); }))
                return at;
        }
    ADD_FAILURE() << "controls cover the whole dialog";
    return wxPoint(0, 0);
}

}  // namespace

TEST_F(CutterDlgTest, ControlsMatchTheTemplate) { ExpectMatchesTemplate(*dlg, CUTTER_DIALOG); }

TEST_F(CutterDlgTest, CaptionFontAndIcon)
{
    EXPECT_EQ(dlg->GetTitle(), wxString::FromUTF8(CUTTER_DIALOG.caption));
    if (wxFontEnumerator::IsValidFacename("AR PL UMing CN")) {
        EXPECT_EQ(dlg->GetFont().GetFaceName(), "AR PL UMing CN");
        EXPECT_EQ(dlg->GetFont().GetPointSize(), 9);
    }
    // Controls take the dialog's font, so dialog units fit their text.
    EXPECT_EQ(Control(IDC_SPLIT)->GetFont(), dlg->GetFont());
    EXPECT_FALSE(dlg->HasFlag(wxRESIZE_BORDER));
    EXPECT_FALSE(dlg->HasFlag(wxMINIMIZE_BOX));
    EXPECT_FALSE(dlg->HasFlag(wxMAXIMIZE_BOX));
    // Every size of the application icon is on the window.
    EXPECT_EQ(dlg->GetIcons().GetIconCount(), 4u);
}

TEST_F(CutterDlgTest, StartsEmptyWithTheFocusOnExit)
{
    EXPECT_EQ(FocusedControl(*dlg), IDOK);
    for (int id : {IDC_SOURCE_PATH, IDC_TARGET_PATH})
        EXPECT_EQ(dlg->GetDlgItemText(id), "") << id;
    for (int id : TIME_FIELDS)
        EXPECT_EQ(dlg->GetDlgItemText(id), "") << id;
    for (int id : TAG_FIELDS)
        EXPECT_EQ(dlg->GetDlgItemText(id), "") << id;
    EXPECT_EQ(dlg->GetDefaultItem(), Control(IDC_BROWSE_SOURCE));
}

TEST_F(CutterDlgTest, TabVisitsTheControlsInTemplateOrder)
{
    // The Tab stops are the template's buttons, fields and player, in
    // template order, then in exact mode the list's controls, but those disabled: the shaping row
    // in fixed-rate mode, and in exact mode the loudness target until its box is ticked. The player
    // counts only while one of its own parts can take the focus (its transport may be disabled with
    // no file).
    bool playerFocusable = false;
    for (wxWindow* part : Control(IDC_PLAYER)->GetChildren())
        if (part->GetId() != IDC_SET_START && part->GetId() != IDC_SET_END)
            playerFocusable |= part->IsEnabled() && part->AcceptsFocusFromKeyboard();
    for (bool exact : {false, true}) {
        SCOPED_TRACE(exact ? "exact" : "fixed rate");
        auto* box = Control<wxCheckBox>(IDC_EXACT_MODE);
        box->SetValue(exact);
        wxCommandEvent click(wxEVT_CHECKBOX, IDC_EXACT_MODE);
        click.SetEventObject(box);
        click.SetInt(exact);
        box->ProcessWindowEvent(click);

        std::vector<int> expected;
        for (const ControlTemplate& c : CUTTER_DIALOG) {
            switch (c.kind) {
            case ControlKind::LabelLeft:
            case ControlKind::LabelRight:
            case ControlKind::GroupBox:
            case ControlKind::UpDown:
            case ControlKind::Icon:
                break;
            case ControlKind::Player:
                if (playerFocusable)
                    expected.push_back(c.id);
                break;
            default:
                if (Control(c.id)->IsEnabled())
                    expected.push_back(c.id);
            }
        }
        ASSERT_EQ(expected.size(), (playerFocusable ? 24u : 23u) + (exact ? 4u : 0u));
        // After them, in exact mode, the list's own controls (its choice
        // apart, which a click opens).
        if (exact) {
            ASSERT_TRUE(dlg->GetStretchPanel());
            for (wxWindow* child : dlg->GetStretchPanel()->GetChildren())
                if (child->IsEnabled() && child->AcceptsFocusFromKeyboard())
                    expected.push_back(child->GetId());
            EXPECT_EQ(std::count(expected.begin(), expected.end(), IDC_STRETCH_LIST), 1);
            EXPECT_EQ(std::count(expected.begin(), expected.end(), IDC_WRITE_ALL), 1);
        }

        uitest::FocusOn(Control(IDOK));
        std::vector<int> visited{FocusedControl(*dlg)};
        for (int i = 0; i < 80; ++i) {
            wxWindow* before = wxWindow::FindFocus();
            uitest::PressKey(WXK_TAB);
            ASSERT_TRUE(uitest::WaitFor(
                [&] { return wxWindow::FindFocus() && wxWindow::FindFocus() != before; }, 3000))
                << "Tab left the focus on " << FocusedControl(*dlg) << " after "
                << testing::PrintToString(visited);
            const int id = FocusedControl(*dlg);
            if (id == IDOK)
                break;
            if (id != visited.back())
                visited.push_back(id);
        }
        EXPECT_EQ(visited, expected);
        // The order the user reads: start hours come last of the times.
        const auto at = [&](int id) {
            return std::find(visited.begin(), visited.end(), id) - visited.begin();
        };
        EXPECT_EQ(at(IDC_START_HOUR), at(IDC_END_SEC) + 1);
    }
}

TEST_F(CutterDlgTest, ResetFieldsClearsAllButTheSource)
{
    dlg->SetDlgItemText(IDC_SOURCE_PATH, "/music/a.mp3");
    dlg->SetDlgItemText(IDC_TARGET_PATH, "/music/b.mp3");
    for (int id : TIME_FIELDS)
        dlg->SetDlgItemText(id, "42");
    for (int id : TAG_FIELDS)
        dlg->SetDlgItemText(id, "x");

    dlg->ResetFields();

    EXPECT_EQ(dlg->GetDlgItemText(IDC_SOURCE_PATH), "/music/a.mp3");
    EXPECT_EQ(dlg->GetDlgItemText(IDC_TARGET_PATH), "");
    for (int id : TIME_FIELDS)
        EXPECT_EQ(dlg->GetDlgItemText(id), "0") << id;
    for (int id : TAG_FIELDS)
        EXPECT_EQ(dlg->GetDlgItemText(id), "") << id;
}

// How a modal run of the main dialog ends.
class CutterDlgRunTest : public ::testing::Test {};

TEST_F(CutterDlgRunTest, ExitEndsWithOkEscAndCloseWithCancel)
{
    struct Case {
        const char* what;
        std::function<void(CCutterDlg&)> act;
        int result;
    };
    const Case cases[] = {
        {"exit button clicked",
         [](CCutterDlg& d) {
             wxWindow* exit = d.FindWindow(IDOK);
             uitest::ClickAt(exit, wxPoint(exit->GetSize().x / 2, exit->GetSize().y / 2));
         },
         wxID_OK},
        {"Enter on the exit button, Shift+Tabbed to from the source's browse button",
         [](CCutterDlg& d) {
             uitest::FocusOn(d.FindWindow(IDC_BROWSE_SOURCE));
             uitest::PressKey(WXK_TAB, wxMOD_SHIFT);
             uitest::WaitFor([&] { return wxWindow::FindFocus() == d.FindWindow(IDOK); }, 3000);
             uitest::PressKey(WXK_RETURN);
         },
         wxID_OK},
        {"Esc",
         [](CCutterDlg& d) {
             uitest::FocusOn(d.FindWindow(IDC_TAG_TITLE));
             uitest::PressKey(WXK_ESCAPE);
         },
         wxID_CANCEL},
        {"close box", [](CCutterDlg& d) { d.Close(); }, wxID_CANCEL},
        {"close from the window menu", [](CCutterDlg& d) { d.OnSysCommand(0xF060, 0); },
         wxID_CANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CCutterDlg dlg;
        EXPECT_EQ(uitest::RunModal(dlg, [&] { c.act(dlg); }), c.result);
    }
}

// Enter presses the default button, "浏览..." of the source, wherever the
// focus is but on a push button the user moved it to, which Enter presses
// instead. At start the exit button holds the focus the window gave it,
// unchosen: Enter does not end the run there (Enter on the exit button once
// the user Tabbed to it: ExitEndsWithOkEscAndCloseWithCancel).
TEST_F(CutterDlgTest, EnterPressesTheSourceBrowseButtonButOnAChosenPushButton)
{
    int pressed = 0;
    // Bound handlers run before the dialog's own; this one takes the click.
    dlg->Bind(wxEVT_BUTTON, [&](wxCommandEvent& event) { pressed = event.GetId(); });
    struct Case {
        const char* what;
        std::function<void()> act;
        int pressed;
    };
    // In this order: the first two leave the focus where the window put it.
    const Case cases[] = {
        {"at start", [&] { uitest::PointerOn(dlg.get()); }, IDC_BROWSE_SOURCE},
        {"after a click on the background",
         [&] { uitest::ClickAt(dlg.get(), BackgroundPoint(*dlg)); }, IDC_BROWSE_SOURCE},
        {"in a time field", [&] { uitest::FocusOn(Control(IDC_START_SEC)); }, IDC_BROWSE_SOURCE},
        {"in a tag field", [&] { uitest::FocusOn(Control(IDC_TAG_TITLE)); }, IDC_BROWSE_SOURCE},
        {"in the comment field", [&] { uitest::FocusOn(Control(IDC_TAG_COMMENT)); },
         IDC_BROWSE_SOURCE},
        {"in the source's path", [&] { uitest::FocusOn(Control(IDC_SOURCE_PATH)); },
         IDC_BROWSE_SOURCE},
        {"on the exact box", [&] { uitest::FocusOn(Control(IDC_EXACT_MODE)); }, IDC_BROWSE_SOURCE},
        {"on the target's browse button", [&] { uitest::FocusOn(Control(IDC_BROWSE_TARGET)); },
         IDC_BROWSE_TARGET},
        {"on the split button", [&] { uitest::FocusOn(Control(IDC_SPLIT)); }, IDC_SPLIT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
        pressed = 0;
        uitest::PressKey(WXK_RETURN);
        EXPECT_TRUE(uitest::WaitFor([&] { return pressed != 0; }, 3000)) << "Enter pressed nothing";
        EXPECT_EQ(pressed, c.pressed);
        EXPECT_TRUE(dlg->IsShown());
    }
}

// The rows of fields and their labels as drawn, the time row and the
// shaping row: each label's text ends clear of the control after it, and
// every label's text sits at the height of the fields' text.
TEST_F(CutterDlgTest, RowLabelsClearTheNextFieldAndLineUpWithIt)
{
    const std::vector<wxWindow*> windows = WindowsInTemplateOrder(*dlg, CUTTER_DIALOG);
    ASSERT_EQ(windows.size(), CUTTER_DIALOG.count);
    // The control that follows a label on the row: the nearest to its right.
    const auto nextOnTheRow = [&](const wxRect& label) {
        int next = INT_MAX;
        for (wxWindow* w : windows) {
            const wxRect r = w->GetRect();
            if (w->GetParent() == dlg.get() && r.y < label.GetBottom() && r.GetBottom() > label.y &&
                r.x >= label.GetRight())
                next = std::min(next, r.x);
        }
        return next;
    };
    const struct {
        int field;
        int labels;
        const char* which;
    } rows[] = {
        {IDC_START_HOUR, 7, "小时 分钟 秒 -- 小时 分钟 秒"},
        {IDC_FADE_IN, 7, "淡入 秒 淡出 秒 音量 dB LUFS"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.which);
        const wxRect field = Control(row.field)->GetRect();
        int labels = 0;
        for (std::size_t i = 0; i < CUTTER_DIALOG.count; ++i) {
            const ControlTemplate& c = CUTTER_DIALOG.controls[i];
            const wxRect label = windows[i]->GetRect();
            if (c.kind != ControlKind::LabelLeft || label.y > field.GetBottom() ||
                label.GetBottom() < field.y)
                continue;
            ++labels;
            SCOPED_TRACE(c.text);
            const wxSize text = windows[i]->GetTextExtent(wxString::FromUTF8(c.text));
            const int next = nextOnTheRow(label);
            if (next != INT_MAX) {
                EXPECT_GE(next - (label.x + text.x), 3) << "the text runs up to the next control";
            }
            // Centres of the label's text and of the field, in pixels.
            EXPECT_NEAR(label.y + text.y / 2.0, field.y + field.height / 2.0, 1.0);
        }
        EXPECT_EQ(labels, row.labels);
    }
}

// The shaping row sits clear of the check box above it and the buttons
// under it, and its loudness box shows its whole label.
TEST_F(CutterDlgTest, TheShapingRowStandsClearOfItsNeighbours)
{
    const wxRect top = Control(IDC_EXACT_MODE)->GetRect();
    for (int id : {IDC_FADE_IN, IDC_FADE_OUT, IDC_GAIN, IDC_LOUDNESS, IDC_LOUDNESS_TARGET}) {
        SCOPED_TRACE(id);
        const wxRect r = Control(id)->GetRect();
        EXPECT_GT(r.y, top.GetBottom());
        EXPECT_LT(r.GetBottom(), Control(IDC_SPLIT)->GetRect().y);
        EXPECT_LT(r.GetBottom(), Control(IDOK)->GetRect().y);
    }
    auto* loudness = Control<wxCheckBox>(IDC_LOUDNESS);
    EXPECT_GE(loudness->GetSize().x, loudness->GetBestSize().x) << "its label is cut off";
    EXPECT_LT(loudness->GetRect().GetRight(), Control(IDC_LOUDNESS_TARGET)->GetRect().x);
}

// The shaping row's labels grey out with the field they name or give the
// unit of: all in fixed-rate mode, 音量 and dB while the loudness target
// sets the volume, LUFS until then.
TEST_F(CutterDlgTest, TheShapingRowsLabelsFollowTheirFields)
{
    const std::vector<wxWindow*> windows = WindowsInTemplateOrder(*dlg, CUTTER_DIALOG);
    ASSERT_EQ(windows.size(), CUTTER_DIALOG.count);
    // The row's labels in template order, each with its field.
    const struct {
        const char* text;
        int field;
    } expected[] = {
        {FADE_IN_LABEL, IDC_FADE_IN},     {SECONDS_UNIT, IDC_FADE_IN},
        {FADE_OUT_LABEL, IDC_FADE_OUT},   {SECONDS_UNIT, IDC_FADE_OUT},
        {GAIN_LABEL, IDC_GAIN},           {DECIBEL_UNIT, IDC_GAIN},
        {LUFS_UNIT, IDC_LOUDNESS_TARGET},
    };
    const wxRect row = Control(IDC_FADE_IN)->GetRect();
    std::vector<std::pair<wxWindow*, int>> labels;
    for (std::size_t i = 0; i < CUTTER_DIALOG.count; ++i) {
        const wxRect r = windows[i]->GetRect();
        if (CUTTER_DIALOG.controls[i].kind != ControlKind::LabelLeft || r.GetBottom() < row.y ||
            r.y > row.GetBottom())
            continue;
        const std::size_t k = labels.size();
        ASSERT_LT(k, std::size(expected)) << "a label more on the row";
        EXPECT_STREQ(CUTTER_DIALOG.controls[i].text, expected[k].text);
        labels.emplace_back(windows[i], expected[k].field);
    }
    ASSERT_EQ(labels.size(), std::size(expected));

    const auto tick = [](wxCheckBox* box, bool on) {
        box->SetValue(on);
        wxCommandEvent click(wxEVT_CHECKBOX, box->GetId());
        click.SetEventObject(box);
        click.SetInt(on);
        box->ProcessWindowEvent(click);
    };
    const struct {
        const char* what;
        bool exact;
        bool loudness;
    } states[] = {
        {"fixed rate", false, false},
        {"exact", true, false},
        {"exact, loudness", true, true},
        {"fixed rate again", false, true},
    };
    for (const auto& state : states) {
        SCOPED_TRACE(state.what);
        tick(Control<wxCheckBox>(IDC_EXACT_MODE), state.exact);
        tick(Control<wxCheckBox>(IDC_LOUDNESS), state.loudness);
        for (const auto& [label, field] : labels) {
            SCOPED_TRACE(label->GetLabel().utf8_string());
            EXPECT_EQ(label->IsEnabled(), Control(field)->IsEnabled());
        }
        EXPECT_EQ(Control(IDC_FADE_IN)->IsEnabled(), state.exact);
        EXPECT_EQ(Control(IDC_LOUDNESS_TARGET)->IsEnabled(), state.exact && state.loudness);
    }
}
