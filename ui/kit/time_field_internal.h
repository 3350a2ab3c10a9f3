// What only the tests reach of ui/kit/time_field.h: the rules behind a time field's keys and
// arrows. The program's own code includes ui/kit/time_field.h alone.
#pragma once

#include "ui/kit/time_field.h"

namespace corvane {

// Whether a key typed into a time field may act: digits, control characters
// (Backspace, Ctrl+V, ...) and keys that type nothing (`typed` is then
// WXK_NONE). `typed` is the character of the key event.
bool TimeFieldAccepts(int typed);

// The position after one step of `delta` (+1 up, -1 down). The field's text
// counts as the position when it is a whole number within 0..100; otherwise
// the up-down's own `current` position does. The result stays within 0..100.
int NextUpDownPosition(const wxString& fieldText, int current, int delta);

}  // namespace corvane
