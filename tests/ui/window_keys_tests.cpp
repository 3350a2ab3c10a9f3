// Which keys the main window takes for itself, and where it leaves them to the
// control with the focus: Enter goes to the default button unless the user
// moved the focus to a push button.
#include <gtest/gtest.h>

#include <wx/defs.h>

#include "ui/window/window_keys.h"

using namespace corvane;

namespace {

// One row of the table below: the three arguments handed to WindowKeyOf and the answer it must
// give. The rows are filled by position, so a field added or moved here shifts the meaning of
// every initialiser.
struct KeyCase {
    // Printed only when the row fails; it is the sole clue to which row that was.
    const char* what;
    int key;
    int modifiers;
    FocusKind focus;
    WindowKey expected;
};

// Neighbouring rows differ in little, so that a failure points at one rule. Shift shows why
// modifiers cannot be treated alike: with focus Other, Shift+Space gives None, yet '[' with Shift
// still gives SetStart, since some keyboard layouts need Shift to type a bracket. Focus matters
// per key as well: on a check box Space gives None but ']' gives SetEnd, and on a push button
// Enter gives None but Space gives PlayPause.
constexpr KeyCase KEY_CASES[] = {
    {"Space on a button plays", WXK_SPACE, wxMOD_NONE, FocusKind::Other, WindowKey::PlayPause},
    {"Space in a field types", WXK_SPACE, wxMOD_NONE, FocusKind::TextEntry, WindowKey::None},
    {"Space on the check box ticks it", WXK_SPACE, wxMOD_NONE, FocusKind::CheckBox,
     WindowKey::None},
    {"Shift+Space is not Space", WXK_SPACE, wxMOD_SHIFT, FocusKind::Other, WindowKey::None},
    {"[ sets the start", '[', wxMOD_NONE, FocusKind::Other, WindowKey::SetStart},
    {"] sets the end", ']', wxMOD_NONE, FocusKind::Other, WindowKey::SetEnd},
    {"] on the check box", ']', wxMOD_NONE, FocusKind::CheckBox, WindowKey::SetEnd},
    {"a bracket that needs Shift on the keyboard", '[', wxMOD_SHIFT, FocusKind::Other,
     WindowKey::SetStart},
    {"[ in a field types", '[', wxMOD_NONE, FocusKind::TextEntry, WindowKey::None},
    {"Ctrl+] is the toolkit's", ']', wxMOD_CONTROL, FocusKind::Other, WindowKey::None},
    {"Alt+[ is the toolkit's", '[', wxMOD_ALT, FocusKind::Other, WindowKey::None},
    // Enter presses the default button but on a push button the user chose.
    {"Enter at start or on the background", WXK_RETURN, wxMOD_NONE, FocusKind::Other,
     WindowKey::PressDefault},
    {"Enter in a field", WXK_RETURN, wxMOD_NONE, FocusKind::TextEntry, WindowKey::PressDefault},
    {"Enter on the check box", WXK_RETURN, wxMOD_NONE, FocusKind::CheckBox,
     WindowKey::PressDefault},
    {"the keypad's Enter", WXK_NUMPAD_ENTER, wxMOD_NONE, FocusKind::TextEntry,
     WindowKey::PressDefault},
    {"Enter on a push button presses it", WXK_RETURN, wxMOD_NONE, FocusKind::PushButton,
     WindowKey::None},
    {"Space on a push button plays", WXK_SPACE, wxMOD_NONE, FocusKind::PushButton,
     WindowKey::PlayPause},
    {"Ctrl+Enter is the toolkit's", WXK_RETURN, wxMOD_CONTROL, FocusKind::Other, WindowKey::None},
    {"Alt+Enter is the toolkit's", WXK_RETURN, wxMOD_ALT, FocusKind::TextEntry, WindowKey::None},
    // The window's older keys go on to the controls and the dialog.
    {"Esc", WXK_ESCAPE, wxMOD_NONE, FocusKind::Other, WindowKey::None},
    {"F1", WXK_F1, wxMOD_NONE, FocusKind::Other, WindowKey::None},
    {"Page Up", WXK_PAGEUP, wxMOD_NONE, FocusKind::Other, WindowKey::None},
    {"Page Down", WXK_PAGEDOWN, wxMOD_NONE, FocusKind::Other, WindowKey::None},
    {"Tab", WXK_TAB, wxMOD_NONE, FocusKind::Other, WindowKey::None},
    {"a letter", 'S', wxMOD_NONE, FocusKind::Other, WindowKey::None},
};

}  // namespace

TEST(WindowKeyOf, TakesSpaceAndTheBracketsOutsideFieldsEnterButOnAChosenButtonAndLeavesTheRest)
{
    // EXPECT_EQ lets the loop go on after a mismatch, so one run reports every failing row.
    for (const KeyCase& c : KEY_CASES)
        EXPECT_EQ(WindowKeyOf(c.key, c.modifiers, c.focus), c.expected) << c.what;
}

namespace {

// The same shape as KeyCase, kept apart because the expected value is a ListKey; its rows are
// filled by position too.
struct ListKeyCase {
    const char* what;
    int key;
    int modifiers;
    FocusKind focus;
    ListKey expected;
};

// Letters stand as capitals because wxWidgets reports a letter key that way whether or not Shift
// is down; only the modifiers tell 'A' from Shift+A. They must be compared as a whole: 'Z' with
// Control is Undo, with Control and Shift it is Redo, so testing the Control bit alone would mix
// them up. In a text field Ctrl+Z gives None but Ctrl+Enter still gives WriteAll, so the field
// rule cannot simply come first for every key.
constexpr ListKeyCase LIST_KEY_CASES[] = {
    {"A adds", 'A', wxMOD_NONE, FocusKind::Other, ListKey::Add},
    {"Insert adds", WXK_INSERT, wxMOD_NONE, FocusKind::PushButton, ListKey::Add},
    {"A in a field types", 'A', wxMOD_NONE, FocusKind::TextEntry, ListKey::None},
    {"Shift+A is a capital, not a command", 'A', wxMOD_SHIFT, FocusKind::Other, ListKey::None},
    {"S splits", 'S', wxMOD_NONE, FocusKind::CheckBox, ListKey::Split},
    {"Delete removes", WXK_DELETE, wxMOD_NONE, FocusKind::Other, ListKey::Remove},
    {"Delete in a field deletes there", WXK_DELETE, wxMOD_NONE, FocusKind::TextEntry,
     ListKey::None},
    {"Ctrl+Z undoes", 'Z', wxMOD_CONTROL, FocusKind::Other, ListKey::Undo},
    {"Ctrl+Z in a field is the field's", 'Z', wxMOD_CONTROL, FocusKind::TextEntry, ListKey::None},
    {"Ctrl+Y redoes", 'Y', wxMOD_CONTROL, FocusKind::Other, ListKey::Redo},
    {"Ctrl+Shift+Z redoes", 'Z', wxMOD_CONTROL | wxMOD_SHIFT, FocusKind::Other, ListKey::Redo},
    {"Ctrl+Enter writes all, from a field too", WXK_RETURN, wxMOD_CONTROL, FocusKind::TextEntry,
     ListKey::WriteAll},
    {"Enter alone is the window's", WXK_RETURN, wxMOD_NONE, FocusKind::Other, ListKey::None},
    {"Alt+S is the toolkit's", 'S', wxMOD_ALT, FocusKind::Other, ListKey::None},
    {"Space is the window's", WXK_SPACE, wxMOD_NONE, FocusKind::Other, ListKey::None},
};

}  // namespace

TEST(ListKeyOf, TakesTheListsKeysOutsideFieldsAndCtrlEnterEverywhere)
{
    // The key, modifiers and focus go in unchanged, and a mismatch does not stop the remaining
    // rows.
    for (const ListKeyCase& c : LIST_KEY_CASES)
        EXPECT_EQ(ListKeyOf(c.key, c.modifiers, c.focus), c.expected) << c.what;
}
