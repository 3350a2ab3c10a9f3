// The application icon IDR_MAINFRAME and where it goes in a minimised window.
#pragma once

#include <wx/gdicmn.h>
#include <wx/iconbndl.h>

namespace corvane {

// Every size of the application icon, decoded from the compiled-in PNGs.
wxIconBundle LoadMainIcon();

// Top-left corner of an icon of `icon` size centred in a `client` area, as a
// minimised window draws it: (client - icon + 1) / 2 per axis, truncated
// toward zero (so an empty client area gives a negative corner).
wxPoint MinimisedIconOrigin(const wxSize& client, const wxSize& icon);

}  // namespace corvane
