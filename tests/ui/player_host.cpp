#include "tests/ui/player_host.h"

#include <wx/fontenum.h>
#include <wx/mediactrl.h>
#include <wx/statbox.h>

#include "tests/ui/ui_test_support.h"

namespace playertest {

namespace {

// The main dialog's font: a Song face at 9 points, as the template asks.
wxFont DialogLikeFont()
{
    for (const char* face : {"新宋体", "AR PL UMing CN"}) {
        const wxString name = wxString::FromUTF8(face);
        if (wxFontEnumerator::IsValidFacename(name))
            return wxFontInfo(9).FaceName(name);
    }
    return wxFontInfo(9);
}

wxRect DuToPixels(const wxWindow& dlg, int x, int y, int w, int h)
{
    return wxRect(dlg.ConvertDialogToPixels(wxPoint(x, y)),
                  dlg.ConvertDialogToPixels(wxSize(w, h)));
}

bool IsForeign(const wxWindow* child)
{
    return child->GetId() == kSetStartId || child->GetId() == kSetEndId ||
           dynamic_cast<const wxMediaCtrl*>(child) != nullptr;
}

}  // namespace

PlayerHost::PlayerHost() : wxDialog(nullptr, wxID_ANY, "player host")
{
    SetFont(DialogLikeFont());
    SetClientSize(ConvertDialogToPixels(wxSize(356, 130)));
    // The step-2 frame around the player, as in the main dialog; a dialog
    // with a single child would stretch it over the whole client area.
    const wxRect frame = DuToPixels(*this, 7, 53, 342, 86);
    new wxStaticBox(this, wxID_ANY, wxString::FromUTF8("第二步:选择要分割的时间段"),
                    frame.GetPosition(), frame.GetSize());

    const wxRect playerRect = DuToPixels(*this, 18, 65, 316, 48);
    player = new CMediaplayer();
    player->Create(this, kPlayerId, playerRect);

    // The dialog's buttons lie inside the player's rectangle and become its
    // children at the same place on screen.
    const wxRect startRect = DuToPixels(*this, 114, 79, 56, 14);
    const wxRect endRect = DuToPixels(*this, 194, 79, 56, 14);
    setStart =
        new wxButton(player, kSetStartId, wxString::FromUTF8("设置为起始点"),
                     startRect.GetPosition() - playerRect.GetPosition(), startRect.GetSize());
    setEnd = new wxButton(player, kSetEndId, wxString::FromUTF8("设置为终止点"),
                          endRect.GetPosition() - playerRect.GetPosition(), endRect.GetSize());

    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { ++setStartClicks; }, kSetStartId);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { ++setEndClicks; }, kSetEndId);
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
