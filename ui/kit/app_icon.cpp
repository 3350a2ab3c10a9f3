#include "ui/kit/app_icon.h"

#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/image.h>

#include "res/icons.h"
#include "res/resource.h"

namespace corvane {

wxIconBundle LoadMainIcon()
{
#ifdef __WXMSW__
    // Every size from the resource script's .ico: wxWidgets for Windows is
    // built without a PNG decoder.
    return wxIconBundle(wxString::Format("#%d", IDR_MAINFRAME), nullptr);
#else
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    wxIconBundle bundle;
    for (std::size_t i = 0; i < MAIN_ICON_IMAGE_COUNT; ++i) {
        const IconImage& image = MAIN_ICON_IMAGES[i];
        const wxBitmap bitmap = wxBitmap::NewFromPNGData(image.png, image.length);
        if (!bitmap.IsOk())
            continue;
        wxIcon icon;
        icon.CopyFromBitmap(bitmap);
        bundle.AddIcon(icon);
    }
    return bundle;
#endif
}

wxPoint MinimisedIconOrigin(const wxSize& client, const wxSize& icon)
{
    // C++ division truncates toward zero, as the placement requires.
    return wxPoint((client.x - icon.x + 1) / 2, (client.y - icon.y + 1) / 2);
}

}  // namespace corvane
