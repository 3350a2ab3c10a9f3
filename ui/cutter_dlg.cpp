#include "ui/cutter_dlg.h"

#include <wx/accel.h>
#include <wx/dcclient.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <iterator>
#include <string>

#include "core/segment_cutter.h"
#include "res/resource.h"
#include "res/string_table.h"
#include "res/ui_texts.h"
#include "tags/gbk_codec.h"
#include "tags/tag_record.h"
#include "tags/tag_text.h"
#include "ui/about_dlg.h"
#include "ui/app_icon.h"
#include "ui/file_dialogs.h"

namespace {

// Window-menu commands handled here besides the About item.
constexpr unsigned SYS_COMMAND_CLOSE = 0xF060;
constexpr unsigned SYS_COMMAND_MASK = 0xFFF0;

// The file system's bytes of a path, as the cutter and the tag reader open it.
std::string FileSystemPath(const wxString& path)
{
    const wxCharBuffer bytes = path.fn_str();
    return bytes.data() ? std::string(bytes.data(), bytes.length()) : std::string();
}

// A tag text (GBK bytes) trimmed of blanks, for a field.
wxString TagText(const char* gbk) { return wxString::FromUTF8(TagTextForDisplay(gbk)); }

}  // namespace

wxBEGIN_EVENT_TABLE(CCutterDlg, CTemplateDialog)
    EVT_PAINT(CCutterDlg::OnPaint)
    EVT_INIT_DIALOG(CCutterDlg::OnInitDialog)
    EVT_CONTEXT_MENU(CCutterDlg::OnContextMenu)
    EVT_MENU(IDM_ABOUTBOX, CCutterDlg::OnSysMenuCommand)
    EVT_BUTTON(IDC_BROWSE_SOURCE, CCutterDlg::OnBrowseSource)
    EVT_BUTTON(IDC_BROWSE_TARGET, CCutterDlg::OnBrowseTarget)
    EVT_BUTTON(IDC_SPLIT, CCutterDlg::OnSplit)
    // The set-point buttons sit in the player; their clicks come up to here.
    EVT_BUTTON(IDC_SET_START, CCutterDlg::OnSetStart)
    EVT_BUTTON(IDC_SET_END, CCutterDlg::OnSetEnd)
wxEND_EVENT_TABLE()

CCutterDlg::CCutterDlg(wxWindow* parent)
    : CTemplateDialog(CUTTER_DIALOG, parent), m_hIcon(LoadMainIcon())
{
}

// The player goes with its member, before the dialog's window and the rest
// of its controls.
CCutterDlg::~CCutterDlg() = default;

wxWindow* CCutterDlg::CreateCustomControl(const ControlTemplate& c, const wxRect& pixels)
{
    if (c.id != IDC_PLAYER)
        return nullptr;
    return m_player.Create(this, IDC_PLAYER, pixels) ? &m_player : nullptr;
}

void CCutterDlg::ResetFields()
{
    SetDlgItemText(IDC_TARGET_PATH, wxEmptyString);
    for (int id : TIME_FIELDS)
        SetDlgItemText(id, "0");
    for (int id : TAG_FIELDS)
        SetDlgItemText(id, wxEmptyString);
}

void CCutterDlg::OnInitDialog(wxInitDialogEvent& event)
{
    wxDialog::OnInitDialog(event);

    // A fresh window menu for each initialisation, so a dialog shown again
    // does not collect a second About item.
    m_sysMenu = std::make_unique<wxMenu>();
    const char* about = FindStringResource(IDS_ABOUTBOX);
    if (about && *about) {
        m_sysMenu->AppendSeparator();
        m_sysMenu->Append(IDM_ABOUTBOX, wxString::FromUTF8(about));
    }

    SetIcons(m_hIcon);

    // F1 asks for help; the application answers it.
    wxAcceleratorEntry help(wxACCEL_NORMAL, WXK_F1, ID_HELP);
    SetAcceleratorTable(wxAcceleratorTable(1, &help));

    // The first control of the template, the exit button, takes the focus.
    for (wxWindow* child : GetChildren()) {
        if (child->AcceptsFocusFromKeyboard()) {
            child->SetFocus();
            break;
        }
    }
}

void CCutterDlg::OnSysCommand(unsigned nID, long)
{
    if ((nID & SYS_COMMAND_MASK) == IDM_ABOUTBOX) {
        CAboutDlg about;
        about.ShowModal();
    } else if ((nID & SYS_COMMAND_MASK) == SYS_COMMAND_CLOSE) {
        Close();
    }
    // Other window commands (move, size, ...) belong to the window manager.
}

void CCutterDlg::OnSysMenuCommand(wxCommandEvent& event) { OnSysCommand(event.GetId(), 0); }

void CCutterDlg::OnContextMenu(wxContextMenuEvent& event)
{
    // Only the background opens the window menu: the dialog itself, its
    // labels and its group boxes. Edits keep their own menus.
    const wxObject* on = event.GetEventObject();
    const bool background =
        on == this || wxDynamicCast(on, wxStaticText) || wxDynamicCast(on, wxStaticBox);
    if (!background || !m_sysMenu || m_sysMenu->GetMenuItemCount() == 0) {
        event.Skip();
        return;
    }
    PopupMenu(m_sysMenu.get());
}

void CCutterDlg::OnPaint(wxPaintEvent& event)
{
    if (!IsIconized()) {
        event.Skip();
        return;
    }
    wxPaintDC dc(this);
    dc.SetBackground(GetBackgroundColour());
    dc.Clear();
    wxSize icon(wxSystemSettings::GetMetric(wxSYS_ICON_X, this),
                wxSystemSettings::GetMetric(wxSYS_ICON_Y, this));
    if (icon.x <= 0 || icon.y <= 0)
        icon = wxSize(32, 32);
    dc.DrawIcon(m_hIcon.GetIcon(icon, wxIconBundle::FALLBACK_NEAREST_LARGER),
                MinimisedIconOrigin(GetClientSize(), icon));
}

void CCutterDlg::OnBrowseSource(wxCommandEvent&)
{
    const wxString path = AskSourceFile(this, SourceFolder());
    if (path.empty())
        return;
    ResetFields();
    SetDlgItemText(IDC_SOURCE_PATH, path);
    ShowSourceTag(path);
    m_player.Open(path);
}

void CCutterDlg::OnBrowseTarget(wxCommandEvent&)
{
    const wxString path = AskTargetFile(this, SourceFolder());
    if (path.empty())
        return;
    SetDlgItemText(IDC_TARGET_PATH, path);
}

void CCutterDlg::OnSetStart(wxCommandEvent&)
{
    SetPointFromPlayer({IDC_START_HOUR, IDC_START_MIN, IDC_START_SEC});
}

void CCutterDlg::OnSetEnd(wxCommandEvent&)
{
    SetPointFromPlayer({IDC_END_HOUR, IDC_END_MIN, IDC_END_SEC});
}

void CCutterDlg::OnSplit(wxCommandEvent&)
{
    const wxString source = GetDlgItemText(IDC_SOURCE_PATH);
    const wxString target = GetDlgItemText(IDC_TARGET_PATH);
    const std::optional<CutTimes> times = ReadCutTimes(ReadTimeTexts());
    if (source.empty())
        return Tell(NO_SOURCE_PROMPT, wxICON_QUESTION);
    if (!times)
        return Tell(NO_TIMES_PROMPT, wxICON_QUESTION);
    if (target.empty())
        return Tell(NO_TARGET_PROMPT, wxICON_QUESTION);

    const TagRecord tag = MakeCutTag(TagFieldBytes(IDC_TAG_TITLE), TagFieldBytes(IDC_TAG_ARTIST),
                                     TagFieldBytes(IDC_TAG_ALBUM), TagFieldBytes(IDC_TAG_COMMENT));
    bool cut = false;
    {
        wxBusyCursor busy;
        cut = CutSegment(FileSystemPath(source), FileSystemPath(target), times->start, times->end,
                         &tag);
    }
    if (cut)
        Tell(CUT_DONE_MESSAGE, wxICON_INFORMATION);
    else
        Tell(CUT_FAILED_MESSAGE, wxICON_EXCLAMATION);
}

wxString CCutterDlg::SourceFolder() const
{
    const wxString source = GetDlgItemText(IDC_SOURCE_PATH);
    return source.empty() ? wxString() : wxFileName(source).GetPath();
}

void CCutterDlg::ShowSourceTag(const wxString& path)
{
    const std::unique_ptr<TagRecord> tag = ReadFileTag(FileSystemPath(path));
    if (!tag)
        return;
    SetDlgItemText(IDC_TAG_TITLE, TagText(tag->title));
    SetDlgItemText(IDC_TAG_ARTIST, TagText(tag->artist));
    SetDlgItemText(IDC_TAG_ALBUM, TagText(tag->album));
    SetDlgItemText(IDC_TAG_COMMENT, TagText(tag->comment));
}

void CCutterDlg::SetPointFromPlayer(const TimeFieldIds& fields)
{
    const std::optional<double> position = m_player.GetCurrentPosition();
    const std::optional<int32_t> seconds = position ? WholeSeconds(*position) : std::nullopt;
    if (!seconds)
        return;  // no file, or no position to tell: the fields stay
    const ClockTime time = ClockOf(*seconds);
    SetDlgItemText(fields.hours, wxString::Format("%i", time.hours));
    SetDlgItemText(fields.minutes, wxString::Format("%i", time.minutes));
    SetDlgItemText(fields.seconds, wxString::Format("%i", time.seconds));
}

TimeTexts CCutterDlg::ReadTimeTexts() const
{
    static_assert(std::size(TIME_FIELDS) == std::tuple_size<TimeTexts>::value,
                  "one text per time field");
    TimeTexts texts;
    for (size_t i = 0; i < texts.size(); ++i)
        texts[i] = GetDlgItemText(TIME_FIELDS[i]).utf8_string();
    return texts;
}

std::string CCutterDlg::TagFieldBytes(int id) const
{
    return Utf8ToGbk(GetDlgItemText(id).utf8_string());
}

void CCutterDlg::Tell(const char* utf8, long icon)
{
    wxMessageBox(wxString::FromUTF8(utf8), CORVANE_CAPTION, wxOK | icon, this);
}
