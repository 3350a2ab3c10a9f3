// The preview player: a wxMediaCtrl with its own transport controls, opened by
// path and asked for its position by the main dialog.
#pragma once

#include <optional>

#include <wx/panel.h>
#include <wx/string.h>

class CMediaplayer : public wxPanel {
public:
    CMediaplayer();
    ~CMediaplayer() override;

    // Creates the player's window in `rect` (pixels) of `parent`; the dialog
    // calls it once while it builds its controls.
    bool Create(wxWindow* parent, wxWindowID id, const wxRect& rect);

    // Loads the file at `path` (replacing any earlier one). A file that cannot
    // be played leaves the player showing why; the dialog carries on.
    void Open(const wxString& path);

    // Current playback position in seconds, unrounded; none when nothing is
    // loaded or the media layer cannot tell.
    std::optional<double> GetCurrentPosition() const;
};
