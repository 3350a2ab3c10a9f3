// The main window's own keys: what a key pressed anywhere in the window does
// before the control with the focus sees it. Keys a control needs for itself
// (typing in a field, Space on a check box, Enter on a push button the user
// moved to) stay that control's.
#pragma once

namespace corvane {

enum class WindowKey {
    None,          // the key goes on to the control with the focus
    PlayPause,     // Space
    SetStart,      // [ : the player's position becomes the start
    SetEnd,        // ] : and the end
    PressDefault,  // Enter: the dialog's default button, "浏览..." of the source
};

// What holds the focus, as far as the window's keys care.
enum class FocusKind {
    TextEntry,   // an editable field: every typed key but Enter is its own
    CheckBox,    // Space ticks it
    PushButton,  // a push button the user moved the focus to: Enter presses it
    // The slider, read-only fields, the window itself, and the push button
    // the window gave the focus at start, which shows no focus until the
    // user moves it.
    Other,
};

// `keyCode` as wxKeyEvent::GetKeyCode gives it; `modifiers` as GetModifiers.
WindowKey WindowKeyOf(int keyCode, int modifiers, FocusKind focus);

// The keys of the list of stretches, while it is shown and enabled (exact
// mode); they come before WindowKeyOf's.
enum class ListKey {
    None,
    Add,       // A or Insert: the stretch of the points becomes a stretch of the list
    Split,     // S: the stretch under the player's position is split there
    Remove,    // Delete: the selected stretch goes
    Undo,      // Ctrl+Z
    Redo,      // Ctrl+Y or Ctrl+Shift+Z
    WriteAll,  // Ctrl+Enter: every stretch is written
};

// Outside the text fields alone, but Ctrl+Enter, which writes from anywhere.
ListKey ListKeyOf(int keyCode, int modifiers, FocusKind focus);

}  // namespace corvane
