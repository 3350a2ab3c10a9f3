// Which keys the main window takes for itself, and where it leaves them to the
// control with the focus.
#include <gtest/gtest.h>

#include <wx/defs.h>

#include "ui/window_keys.h"

namespace {

struct KeyCase {
    const char* what;
    int key;
    int modifiers;
    FocusKind focus;
    WindowKey expected;
};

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
    // The window's older keys go on to the controls and the dialog.
    {"Enter", WXK_RETURN, wxMOD_NONE, FocusKind::Other, WindowKey::None},
    {"Esc", WXK_ESCAPE, wxMOD_NONE, FocusKind::Other, WindowKey::None},
    {"F1", WXK_F1, wxMOD_NONE, FocusKind::Other, WindowKey::None},
    {"Page Up", WXK_PAGEUP, wxMOD_NONE, FocusKind::Other, WindowKey::None},
    {"Page Down", WXK_PAGEDOWN, wxMOD_NONE, FocusKind::Other, WindowKey::None},
    {"Tab", WXK_TAB, wxMOD_NONE, FocusKind::Other, WindowKey::None},
    {"a letter", 'S', wxMOD_NONE, FocusKind::Other, WindowKey::None},
};

}  // namespace

TEST(WindowKeyOf, TakesSpaceAndTheBracketsOutsideFieldsAndLeavesTheRest)
{
    for (const KeyCase& c : KEY_CASES)
        EXPECT_EQ(WindowKeyOf(c.key, c.modifiers, c.focus), c.expected) << c.what;
}
