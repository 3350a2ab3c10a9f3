// The main window's own keys: what a key pressed anywhere in the window does
// before the control with the focus sees it. Keys a control needs for itself
// (typing in a field, Space on a check box) stay that control's.
#pragma once

enum class WindowKey {
    None,       // the key goes on to the control with the focus
    PlayPause,  // Space
    SetStart,   // [ : the player's position becomes the start
    SetEnd,     // ] : and the end
};

// What holds the focus, as far as the window's keys care.
enum class FocusKind {
    TextEntry,  // an editable field: every typed key is its own
    CheckBox,   // Space ticks it
    Other,      // buttons, the slider, read-only fields, the window itself
};

// `keyCode` as wxKeyEvent::GetKeyCode gives it; `modifiers` as GetModifiers.
WindowKey WindowKeyOf(int keyCode, int modifiers, FocusKind focus);
