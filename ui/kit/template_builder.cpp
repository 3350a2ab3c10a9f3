#include "ui/kit/template_builder_internal.h"

#include <wx/arrstr.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/fontenum.h>
#include <wx/icon.h>
#include <wx/settings.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <vector>

#include "ui/kit/app_icon.h"
#include "ui/kit/make_room.h"
#include "ui/kit/text_wrap.h"
#include "ui/kit/time_field.h"
#include "ui/kit/ui_language.h"
#include "ui/kit/ui_text.h"

namespace corvane {

namespace {

// Song (Ming) faces in order of preference: the Windows faces the templates
// name, then the free one Debian packages as fonts-arphic-uming.
constexpr const char* SONG_FACES[] = {"新宋体", "NSimSun", "宋体", "SimSun", "AR PL UMing CN"};
constexpr int DIALOG_POINT_SIZE = 9;

struct Placed {
    wxWindow* parent;
    wxPoint pos;
    wxSize size;
};

wxWindow* CreateControl(const ControlTemplate& c, const Placed& at, wxWindow* previous)
{
    const wxString text = UiText(c.text);
    switch (c.kind) {
    case ControlKind::PushButton:
        return new wxButton(at.parent, c.id, text, at.pos, at.size);
    case ControlKind::DefPushButton: {
        auto* button = new wxButton(at.parent, c.id, text, at.pos, at.size);
        button->SetDefault();
        return button;
    }
    case ControlKind::PathField:
        return new wxTextCtrl(at.parent, c.id, text, at.pos, at.size, wxTE_READONLY);
    case ControlKind::TimeField:
        return CreateTimeField(at.parent, c.id, at.pos, at.size);
    case ControlKind::UpDown:
        // Its buddy is the control just before it in the template.
        return new CUpDown(at.parent, c.id, at.pos, at.size, wxDynamicCast(previous, wxTextCtrl));
    case ControlKind::TagField:
        return new wxTextCtrl(at.parent, c.id, text, at.pos, at.size);
    case ControlKind::NumberField:
        return new wxTextCtrl(at.parent, c.id, text, at.pos, at.size, wxTE_RIGHT);
    case ControlKind::LabelLeft:
    case ControlKind::LabelRight: {
        const long align = c.kind == ControlKind::LabelLeft ? wxALIGN_LEFT : wxALIGN_RIGHT;
        auto* label =
            new wxStaticText(at.parent, c.id, text, at.pos, at.size, align | wxST_NO_AUTORESIZE);
        // Labels of more than one line's height wrap, as their template means.
        if (at.size.y >= 2 * label->GetCharHeight())
            label->SetLabel(WrapToWidth(text, at.size.x, [label](const wxString& piece) {
                return label->GetTextExtent(piece).x;
            }));
        return label;
    }
    case ControlKind::CheckBox:
        return new wxCheckBox(at.parent, c.id, text, at.pos, at.size);
    case ControlKind::GroupBox:
        // A sibling of the controls it frames, not their parent, so that
        // the template's order stays the Tab order.
        return new wxStaticBox(at.parent, c.id, text, at.pos, at.size);
    case ControlKind::Icon: {
        const wxIconBundle icons = LoadMainIcon();
        const wxIcon icon = icons.GetIcon(wxSize(32, 32), wxIconBundle::FALLBACK_NEAREST_LARGER);
        return new wxStaticBitmap(at.parent, c.id, wxBitmap(icon), at.pos, at.size);
    }
    case ControlKind::Player:
    case ControlKind::WaveStrip:
        return nullptr;  // made by the dialog's own factory
    }
    return nullptr;
}

// A control the dialog holds itself, placed from its template.
struct Built {
    wxWindow* window;
    const ControlTemplate* control;
};

// Widens the controls whose translated texts need more than their template
// gives, moving what stands right of them along; returns how much wider the
// dialog became. The template's own texts are never measured: their layout
// stays as designed.
int MakeRoomForTexts(const std::vector<Built>& built)
{
    std::vector<RoomBox> boxes;
    for (const Built& b : built) {
        const wxRect rect = b.window->GetRect();
        RoomBox box{rect.x, rect.y, rect.width, rect.height};
        box.frame = b.control->kind == ControlKind::GroupBox;
        if (*b.control->text != '\0' &&
            UiText(b.control->text) != wxString::FromUTF8(b.control->text))
            box.need = TextWidthNeeded(*b.window);
        boxes.push_back(box);
    }
    const int wider = MakeRoom(boxes);
    for (std::size_t i = 0; i < built.size(); ++i)
        built[i].window->SetSize(boxes[i].x, boxes[i].y, boxes[i].w, boxes[i].h);
    return wider;
}

}  // namespace

int TextWidthNeeded(wxWindow& control)
{
    const wxString label = control.GetLabel();
    int widest = 0;
    for (const wxString& line : wxSplit(label, '\n', '\0'))
        widest = std::max(widest, control.GetTextExtent(line).x);
    if (wxDynamicCast(&control, wxStaticText))
        return widest;
    if (wxDynamicCast(&control, wxStaticBox))
        return widest +
               4 * control.GetCharWidth();  // the frame's corner before and after its caption
    // A button or a check box: its own best width, which counts its frame or
    // box; a button's without the least width toolkits give any button.
    const bool button = wxDynamicCast(&control, wxButton) != nullptr;
    if (button)
        control.ToggleWindowStyle(wxBU_EXACTFIT);
    control.InvalidateBestSize();
    const int best = control.GetBestSize().x;
    if (button) {
        control.ToggleWindowStyle(wxBU_EXACTFIT);
        control.InvalidateBestSize();
    }
    return std::max(widest, best);
}

wxFont DialogFont()
{
    for (const char* face : SONG_FACES) {
        const wxString name = wxString::FromUTF8(face);
        if (wxFontEnumerator::IsValidFacename(name))
            return wxFontInfo(DIALOG_POINT_SIZE).FaceName(name);
    }
    return wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
}

wxRect TemplateRectToPixels(const wxWindow& dlg, const ControlTemplate& control)
{
    return wxRect(dlg.ConvertDialogToPixels(wxPoint(control.x, control.y)),
                  dlg.ConvertDialogToPixels(wxSize(control.w, control.h)));
}

bool BuildFromTemplate(wxDialog& dlg, const DialogTemplate& tmpl,
                       const CustomControlFactory& custom)
{
    dlg.SetFont(DialogFont());
    dlg.SetTitle(UiText(tmpl.caption));

    wxWindow* host = nullptr;  // the custom control that takes inner controls
    wxRect hostRect;
    wxWindow* previous = nullptr;
    std::vector<Built> built;
    for (const ControlTemplate& c : tmpl) {
        const wxRect rect = TemplateRectToPixels(dlg, c);
        wxWindow* window = nullptr;
        if (c.kind == ControlKind::Player) {
            window = custom ? custom(c, rect) : nullptr;
            host = window;
            hostRect = rect;
        } else if (c.kind == ControlKind::WaveStrip) {
            window = custom ? custom(c, rect) : nullptr;
        } else if (host && hostRect.Contains(rect)) {
            window = CreateControl(
                c, {host, rect.GetPosition() - hostRect.GetPosition(), rect.GetSize()}, previous);
        } else {
            window = CreateControl(c, {&dlg, rect.GetPosition(), rect.GetSize()}, previous);
        }
        if (!window)
            return false;
        if (c.disabled)
            window->Disable();
        if (window->GetParent() == &dlg)
            built.push_back({window, &c});
        previous = window;
    }

    wxSize client = dlg.ConvertDialogToPixels(wxSize(tmpl.w, tmpl.h));
    if (UiTranslated())
        client.x += MakeRoomForTexts(built);
    dlg.SetClientSize(client);
    dlg.Centre(wxBOTH);
    return true;
}

}  // namespace corvane
