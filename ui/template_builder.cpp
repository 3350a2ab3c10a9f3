#include "ui/template_builder_internal.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/fontenum.h>
#include <wx/icon.h>
#include <wx/settings.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "ui/app_icon.h"
#include "ui/time_field.h"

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

// Whether a line may end after `c`: after blanks, commas and brackets, and
// after any Chinese character, as Chinese text has no blanks between words.
// Never after '.' or '/', which join the parts of a web address.
bool MayBreakAfter(wxUniChar c)
{
    return c == ' ' || c == ',' || c == '(' || c == ')' || c.GetValue() >= 0x2E80;
}

// Breaks `text` into lines that fit `width` pixels in `window`'s font: each
// line ends at the last place it may end and still fits, else where the
// width runs out. A static text on this toolkit does not wrap by itself.
wxString WrapToWidth(const wxWindow& window, const wxString& text, int width)
{
    wxString wrapped, line;
    std::size_t lastBreak = wxString::npos;  // in `line`: length up to a break
    for (wxUniChar c : text) {
        line += c;
        if (window.GetTextExtent(line).x > width && line.length() > 1) {
            const std::size_t cut = lastBreak != wxString::npos ? lastBreak : line.length() - 1;
            wrapped += line.Left(cut) + '\n';
            line = line.Mid(cut);
            lastBreak = wxString::npos;
        }
        if (MayBreakAfter(c))
            lastBreak = line.length();
    }
    return wrapped + line;
}

wxWindow* CreateControl(const ControlTemplate& c, const Placed& at, wxWindow* previous)
{
    const wxString text = wxString::FromUTF8(c.text);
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
    case ControlKind::LabelLeft:
    case ControlKind::LabelRight: {
        const long align = c.kind == ControlKind::LabelLeft ? wxALIGN_LEFT : wxALIGN_RIGHT;
        auto* label =
            new wxStaticText(at.parent, c.id, text, at.pos, at.size, align | wxST_NO_AUTORESIZE);
        // Labels of more than one line's height wrap, as their template means.
        if (at.size.y >= 2 * label->GetCharHeight())
            label->SetLabel(WrapToWidth(*label, text, at.size.x));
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
        return nullptr;  // made by the dialog's own factory
    }
    return nullptr;
}

}  // namespace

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
    dlg.SetTitle(wxString::FromUTF8(tmpl.caption));

    wxWindow* host = nullptr;  // the custom control that takes inner controls
    wxRect hostRect;
    wxWindow* previous = nullptr;
    for (const ControlTemplate& c : tmpl) {
        const wxRect rect = TemplateRectToPixels(dlg, c);
        wxWindow* window = nullptr;
        if (c.kind == ControlKind::Player) {
            window = custom ? custom(c, rect) : nullptr;
            host = window;
            hostRect = rect;
        } else if (host && hostRect.Contains(rect)) {
            window = CreateControl(
                c, {host, rect.GetPosition() - hostRect.GetPosition(), rect.GetSize()}, previous);
        } else {
            window = CreateControl(c, {&dlg, rect.GetPosition(), rect.GetSize()}, previous);
        }
        if (!window)
            return false;
        previous = window;
    }

    dlg.SetClientSize(dlg.ConvertDialogToPixels(wxSize(tmpl.w, tmpl.h)));
    dlg.Centre(wxBOTH);
    return true;
}
