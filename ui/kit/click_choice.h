// A choice that Tab passes by and a click opens. Under GTK the focus inside
// a choice's combo box is one wxWidgets does not see (FindFocus() gives
// none), so Tab would lose its place there.
#pragma once

#include <wx/choice.h>

namespace corvane {

class ClickChoice : public wxChoice {
public:
    using wxChoice::wxChoice;
    bool AcceptsFocusFromKeyboard() const override { return false; }
};

}  // namespace corvane
