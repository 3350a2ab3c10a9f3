/*
 * Builds a dialog that holds a real CMediaplayer laid out from CUTTER_DIALOG, and finds the
 * player's child windows for tests. The constructor looks up template entries, turns their
 * rectangles into pixels, creates the player and then puts the two set-point buttons inside it.
 * The finders walk the player's live children on each call and keep no state, and most of them go
 * through OwnParts, which drops what IsForeign names.
 */
#include "tests/ui/player_host.h"

#include <wx/mediactrl.h>
#include <wx/statbox.h>

#include "tests/ui/ui_test_support.h"
#include "ui/kit/template_builder.h"
#include "ui/kit/template_builder_internal.h"

using namespace corvane;

namespace playertest {

namespace {

// The group box of the main dialog's template that frames `inner`.
const ControlTemplate& FrameOf(const ControlTemplate& inner)
{
    // The first match in template order wins and touching edges count: a box with x 5 and w 55
    // still frames a control with x 10 and w 50, as both end at 60.
    for (const ControlTemplate& c : CUTTER_DIALOG)
        if (c.kind == ControlKind::GroupBox && c.x <= inner.x && c.y <= inner.y &&
            inner.x + inner.w <= c.x + c.w && inner.y + inner.h <= c.y + c.h)
            return c;
    ADD_FAILURE() << "no frame around control " << inner.id;
    return inner;
}

// The set-point buttons are told apart by id, since by type they would pass for the player's own
// buttons.
bool IsForeign(const wxWindow* child)
{
    return child->GetId() == IDC_SET_START || child->GetId() == IDC_SET_END ||
           dynamic_cast<const wxMediaCtrl*>(child) != nullptr;
}

}  // namespace

const ControlTemplate& MainDialogControl(int id)
{
    for (const ControlTemplate& c : CUTTER_DIALOG)
        if (c.id == id)
            return c;
    ADD_FAILURE() << "the main dialog's template has no control " << id;
    // ADD_FAILURE does not leave the function, so a reference to some real entry is still needed.
    return *CUTTER_DIALOG.begin();
}

PlayerHost::PlayerHost() : wxDialog(nullptr, wxID_ANY, "player host")
{
    // Dialog units scale with the font, so it must be set before the conversion below.
    SetFont(DialogFont());
    SetClientSize(ConvertDialogToPixels(wxSize(356, 130)));
    // The frame around the player, as in the main dialog; a dialog with a
    // single child would stretch it over the whole client area.
    const ControlTemplate& playerControl = MainDialogControl(IDC_PLAYER);
    const ControlTemplate& frameControl = FrameOf(playerControl);
    const wxRect frame = TemplateRectToPixels(*this, frameControl);
    new wxStaticBox(this, wxID_ANY, wxString::FromUTF8(frameControl.text), frame.GetPosition(),
                    frame.GetSize());

    const wxRect playerRect = TemplateRectToPixels(*this, playerControl);
    // The parent window deletes its children, so these raw pointers are never freed here and die
    // with the dialog.
    player = new CMediaplayer();
    player->Create(this, IDC_PLAYER, playerRect);

    // The dialog's buttons lie inside the player's rectangle and become its
    // children at the same place on screen.
    const auto makeButton = [&](int id) {
        const ControlTemplate& c = MainDialogControl(id);
        const wxRect rect = TemplateRectToPixels(*this, c);
        // A child's position counts from its parent's corner: a button at x 300 in a player at x
        // 120 goes to 180.
        return new wxButton(player, id, wxString::FromUTF8(c.text),
                            rect.GetPosition() - playerRect.GetPosition(), rect.GetSize());
    };
    setStart = makeButton(IDC_SET_START);
    setEnd = makeButton(IDC_SET_END);

    // Command events climb from the button through the player to this dialog, so a click counts
    // only if the player lets it pass.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { ++setStartClicks; }, IDC_SET_START);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { ++setEndClicks; }, IDC_SET_END);
}

std::vector<wxWindow*> OwnParts(const CMediaplayer& player)
{
    std::vector<wxWindow*> parts;
    for (wxWindow* child : player.GetChildren())
        if (!IsForeign(child))
            parts.push_back(child);
    return parts;
}

std::vector<wxButton*> OwnButtons(const CMediaplayer& player)
{
    std::vector<wxButton*> buttons;
    for (wxWindow* part : OwnParts(player))
        if (auto* button = dynamic_cast<wxButton*>(part))
            buttons.push_back(button);
    return buttons;
}

wxSlider* SeekSlider(const CMediaplayer& player)
{
    for (wxWindow* part : OwnParts(player))
        if (auto* slider = dynamic_cast<wxSlider*>(part))
            return slider;
    return nullptr;
}

// Searches all the children, because OwnParts leaves the media control out.
wxMediaCtrl* MediaControl(const CMediaplayer& player)
{
    for (wxWindow* child : player.GetChildren())
        if (auto* media = dynamic_cast<wxMediaCtrl*>(child))
            return media;
    return nullptr;
}

wxString PlayerTexts(const CMediaplayer& player)
{
    wxString texts;
    // Each label gets its own line end, the last one too; without labels the result is empty.
    for (wxWindow* part : OwnParts(player))
        if (auto* text = dynamic_cast<wxStaticText*>(part))
            texts += text->GetLabel() + "\n";
    return texts;
}

bool WaitReady(const CMediaplayer& player, int timeoutMs)
{
    return uitest::WaitFor([&] { return player.GetCurrentPosition().has_value(); }, timeoutMs);
}

}  // namespace playertest
