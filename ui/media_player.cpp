// Placeholder so the window builds while the player is being written.
#include "ui/media_player.h"

CMediaplayer::CMediaplayer() = default;
CMediaplayer::~CMediaplayer() = default;

bool CMediaplayer::Create(wxWindow* parent, wxWindowID id, const wxRect& rect) {
    return wxPanel::Create(parent, id, rect.GetPosition(), rect.GetSize());
}

void CMediaplayer::Open(const wxString&) {}

std::optional<double> CMediaplayer::GetCurrentPosition() const { return std::nullopt; }
