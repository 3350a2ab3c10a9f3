// Time fields: digits only when typed, anything when pasted, and the
// up-downs that step them by mouse and by the Up and Down keys.
#include <wx/clipbrd.h>

#include "tests/ui/dialog_fixture.h"
#include "ui/kit/time_field.h"
#include "ui/kit/time_field_internal.h"

using namespace corvane;

namespace {

struct StepCase {
    const char* text;
    int current;  // the up-down's own position
    int delta;
    int expected;
};

// The up arrow raises the number and the down arrow lowers it, within 0..100.
constexpr StepCase STEP_CASES[] = {
    {"0", 0, +1, 1},
    {"0", 0, -1, 0},
    {"5", 0, +1, 6},
    {"5", 0, -1, 4},
    {"100", 0, +1, 100},
    {"100", 0, -1, 99},
    {"007", 50, +1, 8},  // the field wins over the position
    {"101", 7, +1, 8},
    {"-3", 7, -1, 6},
    {"abc", 7, +1, 8},
    {"", 7, -1, 6},
    {"12abc", 7, +1, 8},
    {" 5", 7, +1, 8},
    {"99999999999999999999", 3, +1, 4},
};

}  // namespace

TEST(UpDownStep, ReadsTheFieldThenStepsWithin0To100)
{
    for (const StepCase& c : STEP_CASES) {
        EXPECT_EQ(NextUpDownPosition(c.text, c.current, c.delta), c.expected)
            << "\"" << c.text << "\" at " << c.current << " step " << c.delta;
    }
}

TEST(TimeFieldKeys, OnlyDigitsAndEditingKeysPass)
{
    for (int typed : {int('0'), int('5'), int('9'), int(WXK_NONE), int(WXK_BACK), int(WXK_TAB),
                      int(WXK_DELETE), 22 /* Ctrl+V */})
        EXPECT_TRUE(TimeFieldAccepts(typed)) << typed;
    for (int typed : {int('a'), int('Z'), int('-'), int('+'), int('.'), int(' '), int(':'),
                      0x4E00 /* 一 */, 0xFF10 /* full-width 0 */})
        EXPECT_FALSE(TimeFieldAccepts(typed)) << typed;
}

TEST_F(CutterDlgTest, TimeFieldRefusesTypedNonDigits)
{
    auto* field = Control<wxTextCtrl>(IDC_START_MIN);
    uitest::FocusOn(field);
    // The text ends in a digit: once it shows, every refused key before it
    // has been delivered too.
    uitest::TypeText("1a-2.+ b3");
    EXPECT_TRUE(uitest::WaitFor([&] { return field->GetValue() == "123"; }, 3000))
        << field->GetValue();
}

TEST_F(CutterDlgTest, TimeFieldTakesPastedTextAsItComes)
{
    auto* field = Control<wxTextCtrl>(IDC_END_SEC);
    {
        wxClipboardLocker lock;
        ASSERT_TRUE(!!lock);
        ASSERT_TRUE(wxTheClipboard->SetData(new wxTextDataObject("-1.5x")));
    }
    uitest::FocusOn(field);
    uitest::PressKey('V', wxMOD_CONTROL);
    EXPECT_TRUE(uitest::WaitFor([&] { return field->GetValue() == "-1.5x"; }, 3000))
        << field->GetValue();
}

TEST_F(CutterDlgTest, TagFieldTakesAnyTypedText)
{
    auto* field = Control<wxTextCtrl>(IDC_TAG_COMMENT);
    uitest::FocusOn(field);
    uitest::TypeText("a-1. b");
    EXPECT_TRUE(uitest::WaitFor([&] { return field->GetValue() == "a-1. b"; }, 3000))
        << field->GetValue();
}

// Each way of stepping, from 0, 5 and 100, on every time field's up-down.
// A step at either end leaves the text as it was, so each click and key is
// waited for by its release before the field is read.
TEST_F(CutterDlgTest, UpDownsStepTheirFieldByArrowAndByKey)
{
    struct Pair {
        int field, upDown;
    };
    constexpr Pair PAIRS[] = {
        {IDC_START_HOUR, IDC_START_HOUR_SPIN}, {IDC_START_MIN, IDC_START_MIN_SPIN},
        {IDC_START_SEC, IDC_START_SEC_SPIN},   {IDC_END_HOUR, IDC_END_HOUR_SPIN},
        {IDC_END_MIN, IDC_END_MIN_SPIN},       {IDC_END_SEC, IDC_END_SEC_SPIN},
    };
    struct Case {
        const char* from;
        int delta;
        const char* to;
    };
    constexpr Case CASES[] = {
        {"0", +1, "1"}, {"0", -1, "0"},     {"5", +1, "6"},
        {"5", -1, "4"}, {"100", +1, "100"}, {"100", -1, "99"},
    };
    // Bound handlers run before the controls' own ones; they only count.
    int mouseUps = 0, keyUps = 0;
    const auto countMouseUp = [&](wxMouseEvent& event) {
        ++mouseUps;
        event.Skip();
    };
    const auto countKeyUp = [&](wxKeyEvent& event) {
        ++keyUps;
        event.Skip();
    };
    for (const Pair& p : PAIRS) {
        auto* field = Control<wxTextCtrl>(p.field);
        auto* upDown = dynamic_cast<CUpDown*>(Control(p.upDown));
        ASSERT_TRUE(field && upDown);
        ASSERT_EQ(upDown->GetBuddy(), field);
        upDown->Bind(wxEVT_LEFT_UP, countMouseUp);
        field->Bind(wxEVT_KEY_UP, countKeyUp);
        for (const Case& c : CASES) {
            SCOPED_TRACE(testing::Message()
                         << "field " << p.field << " from " << c.from << " step " << c.delta);

            field->ChangeValue(c.from);
            const wxSize size = upDown->GetClientSize();
            const int mouseUpsBefore = mouseUps;
            uitest::ClickAt(upDown, wxPoint(size.x / 2, c.delta > 0 ? size.y / 4 : size.y * 3 / 4));
            EXPECT_TRUE(uitest::WaitFor(
                [&] { return mouseUps > mouseUpsBefore && field->GetValue() == c.to; }, 3000))
                << "by the arrow: " << field->GetValue();

            field->ChangeValue(c.from);
            uitest::FocusOn(field);
            const int keyUpsBefore = keyUps;
            uitest::PressKey(c.delta > 0 ? WXK_UP : WXK_DOWN);
            EXPECT_TRUE(uitest::WaitFor(
                [&] { return keyUps > keyUpsBefore && field->GetValue() == c.to; }, 3000))
                << "by the key: " << field->GetValue();
        }
        upDown->Unbind(wxEVT_LEFT_UP, countMouseUp);
        field->Unbind(wxEVT_KEY_UP, countKeyUp);
    }
    // Clicking an arrow leaves the focus in the field.
    uitest::FocusOn(Control(IDC_END_MIN));
    auto* upDown = Control(IDC_END_MIN_SPIN);
    const int mouseUpsBefore = mouseUps;
    upDown->Bind(wxEVT_LEFT_UP, countMouseUp);
    uitest::ClickAt(upDown, wxPoint(upDown->GetClientSize().x / 2, 2));
    EXPECT_TRUE(uitest::WaitFor([&] { return mouseUps > mouseUpsBefore; }, 3000))
        << "the click never arrived";
    upDown->Unbind(wxEVT_LEFT_UP, countMouseUp);
    EXPECT_EQ(wxWindow::FindFocus(), Control(IDC_END_MIN));
}

TEST_F(CutterDlgTest, UpDownKeepsItsPositionWhenTheFieldHoldsNoNumber)
{
    auto* field = Control<wxTextCtrl>(IDC_START_SEC);
    auto* upDown = dynamic_cast<CUpDown*>(Control(IDC_START_SEC_SPIN));
    field->ChangeValue("41");
    upDown->Step(+1);
    EXPECT_EQ(field->GetValue(), "42");
    field->ChangeValue("abc");
    upDown->Step(+1);
    EXPECT_EQ(field->GetValue(), "43");
}
