#include "ui/window/window_keys.h"

#include <wx/defs.h>

namespace corvane {

WindowKey WindowKeyOf(int keyCode, int modifiers, FocusKind focus)
{
    // Enter presses the default button wherever the focus is, fields
    // included, but on a push button the user chose: that one it presses.
    if (keyCode == WXK_RETURN || keyCode == WXK_NUMPAD_ENTER)
        return modifiers == wxMOD_NONE && focus != FocusKind::PushButton ? WindowKey::PressDefault
                                                                         : WindowKey::None;
    // Shortcuts with Ctrl or Alt belong to the controls and the toolkit.
    if ((modifiers & ~wxMOD_SHIFT) != wxMOD_NONE || focus == FocusKind::TextEntry)
        return WindowKey::None;
    switch (keyCode) {
    case WXK_SPACE:
        return focus == FocusKind::CheckBox || modifiers != wxMOD_NONE ? WindowKey::None
                                                                       : WindowKey::PlayPause;
    case '[':
        return WindowKey::SetStart;
    case ']':
        return WindowKey::SetEnd;
    default:
        return WindowKey::None;
    }
}

ListKey ListKeyOf(int keyCode, int modifiers, FocusKind focus)
{
    if (keyCode == WXK_RETURN || keyCode == WXK_NUMPAD_ENTER)
        return modifiers == wxMOD_CONTROL ? ListKey::WriteAll : ListKey::None;
    // A field keeps its own letters, Delete and undo.
    if (focus == FocusKind::TextEntry)
        return ListKey::None;
    if (modifiers == wxMOD_CONTROL)
        return keyCode == 'Z' ? ListKey::Undo : keyCode == 'Y' ? ListKey::Redo : ListKey::None;
    if (modifiers == (wxMOD_CONTROL | wxMOD_SHIFT))
        return keyCode == 'Z' ? ListKey::Redo : ListKey::None;
    if (modifiers != wxMOD_NONE)
        return ListKey::None;
    switch (keyCode) {
    case 'A':
    case WXK_INSERT:
    case WXK_NUMPAD_INSERT:
        return ListKey::Add;
    case 'S':
        return ListKey::Split;
    case WXK_DELETE:
    case WXK_NUMPAD_DELETE:
        return ListKey::Remove;
    default:
        return ListKey::None;
    }
}

}  // namespace corvane
