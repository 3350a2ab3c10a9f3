// A stand-in for the main dialog around the preview player: a dialog with the
// main dialog's font, the player at IDC_PLAYER's rectangle in its frame, and
// the two set-point buttons of the main dialog's template, made children of
// the player as the main dialog makes them. It counts the clicks those buttons deliver.
#pragma once

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/slider.h>
#include <wx/stattext.h>

#include <vector>

#include "res/dialog_templates.h"
#include "ui/player/media_player.h"

class wxMediaCtrl;

using namespace corvane;

namespace playertest {

// The main dialog's template entry of control `id`; fails the test and
// gives the first entry when there is none.
const ControlTemplate& MainDialogControl(int id);

class PlayerHost : public wxDialog {
public:
    PlayerHost();

    CMediaplayer* player = nullptr;
    wxButton* setStart = nullptr;
    wxButton* setEnd = nullptr;
    int setStartClicks = 0;
    int setEndClicks = 0;
};

// The player's own parts, found among its children (the dialog's two buttons
// and the hidden media control excluded), in creation order.
std::vector<wxWindow*> OwnParts(const CMediaplayer& player);
std::vector<wxButton*> OwnButtons(const CMediaplayer& player);  // play/pause, stop
wxSlider* SeekSlider(const CMediaplayer& player);
wxMediaCtrl* MediaControl(const CMediaplayer& player);
// Every static text of the player, joined by new lines.
wxString PlayerTexts(const CMediaplayer& player);

// Waits until the player has a file ready (a position can be read).
bool WaitReady(const CMediaplayer& player, int timeoutMs = 20000);

}  // namespace playertest
