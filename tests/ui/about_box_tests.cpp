// The About box, the window menu that opens it, and F1.
#include <wx/stattext.h>

#include <algorithm>

#include "res/ui_texts.h"
#include "tests/ui/dialog_fixture.h"
#include "tests/ui/template_check.h"
#include "ui/window/about_dlg.h"

using namespace corvane;

namespace {

// Answers the About box after checking what it shows.
class ExpectAboutBox : public wxExpectModalBase<CAboutDlg, ExpectAboutBox> {
public:
    ExpectAboutBox() = default;
    // `shown` is set once the box has been shown, for input that opens it late.
    explicit ExpectAboutBox(bool* shown) : m_shown(shown) {}

protected:
    int OnInvoked(CAboutDlg* about) const override
    {
        EXPECT_EQ(about->GetTitle(), wxString::FromUTF8(ABOUT_DIALOG.caption));
        EXPECT_TRUE(about->FindWindow(IDOK));
        if (m_shown)
            *m_shown = true;
        return wxID_OK;
    }

private:
    bool* m_shown = nullptr;
};

}  // namespace

class AboutDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(about.CreateFromTemplate());
        about.Show();
        ASSERT_TRUE(uitest::WaitFor([this] { return about.IsShownOnScreen(); }, 3000));
        uitest::Pump(50);
    }
    void TearDown() override { about.Hide(); }

    CAboutDlg about;
};

TEST_F(AboutDlgTest, ShowsItsTemplate)
{
    EXPECT_EQ(about.GetTitle(), wxString::FromUTF8(ABOUT_DIALOG.caption));
    // Labels are checked with their line breaks; their texts come next.
    ExpectMatchesTemplate(about, ABOUT_DIALOG);
    EXPECT_EQ(about.GetDefaultItem(), about.FindWindow(IDOK));
}

TEST_F(AboutDlgTest, TextsFitTheirPlaces)
{
    const std::vector<wxWindow*> windows = WindowsInTemplateOrder(about, ABOUT_DIALOG);
    ASSERT_EQ(windows.size(), 4u);
    for (int i : {1, 2}) {
        auto* label = wxDynamicCast(windows[i], wxStaticText);
        ASSERT_TRUE(label);
        wxString shown = label->GetLabel();
        const std::size_t lines = shown.Replace("\n", "") + 1;
        EXPECT_EQ(shown.utf8_string(), ABOUT_CONTROLS[i].text);
        // Every line fits the label's width and every line fits its height.
        for (const wxString& line : wxSplit(label->GetLabel(), '\n'))
            EXPECT_LE(label->GetTextExtent(line).x, label->GetSize().x) << line.utf8_string();
        EXPECT_LE(int(lines) * label->GetCharHeight(), label->GetSize().y + 2)
            << shown.utf8_string();
    }
    EXPECT_NE(wxDynamicCast(windows[2], wxStaticText)->GetLabel().Find('\n'), wxNOT_FOUND)
        << "the publisher line is wider than its place and must wrap";
    // The lines break only at the text's own places: the address in its
    // brackets stays whole, and so does the motto after the comma.
    const wxArrayString lines = wxSplit(wxDynamicCast(windows[2], wxStaticText)->GetLabel(), '\n');
    for (const char* whole : {"(" CORVANE_WEB_ADDRESS "),", "我心唯它!"}) {
        EXPECT_TRUE(std::any_of(
            lines.begin(), lines.end(),
            [&](const wxString& line) { return line.Contains(wxString::FromUTF8(whole)); }))
            << whole << " is broken: " << wxJoin(lines, '|').utf8_string();
    }
}

TEST(AboutDlgRun, ClosesWithOkByButtonAndWithCancelByEsc)
{
    {
        CAboutDlg about;
        EXPECT_EQ(uitest::RunModal(about,
                                   [&] {
                                       wxWindow* ok = about.FindWindow(IDOK);
                                       uitest::ClickAt(
                                           ok, wxPoint(ok->GetSize().x / 2, ok->GetSize().y / 2));
                                   }),
                  wxID_OK);
    }
    {
        CAboutDlg about;
        EXPECT_EQ(uitest::RunModal(about,
                                   [&] {
                                       uitest::FocusOn(about.FindWindow(IDOK));
                                       uitest::PressKey(WXK_ESCAPE);
                                   }),
                  wxID_CANCEL);
    }
}

TEST_F(CutterDlgTest, WindowMenuHoldsASeparatorAndTheAboutItemThenJoiningAndTheLanguages)
{
    wxMenu* menu = dlg->GetSystemMenu();
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->GetMenuItemCount(), 5u);
    EXPECT_TRUE(menu->FindItemByPosition(0)->IsSeparator());
    const wxMenuItem* about = menu->FindItemByPosition(1);
    EXPECT_EQ(about->GetId(), IDM_ABOUTBOX);
    EXPECT_EQ(about->GetItemLabel(), wxString::FromUTF8(CORVANE_ABOUT_MENU_ITEM));
    EXPECT_TRUE(menu->FindItemByPosition(2)->IsSeparator());
    EXPECT_EQ(menu->FindItemByPosition(3)->GetId(), IDM_JOIN_FILES);
    EXPECT_TRUE(menu->FindItemByPosition(4)->IsSubMenu());

    // Showing the dialog again builds the menu afresh, not a second item.
    dlg->Hide();
    dlg->Show();
    uitest::Pump(50);
    EXPECT_EQ(dlg->GetSystemMenu()->GetMenuItemCount(), 5u);
}

TEST_F(CutterDlgTest, SysCommandOpensTheAboutBoxOnlyForItsNumber)
{
    struct Case {
        unsigned id;
        bool opensAbout;
    };
    // The low four bits and the upper sixteen are masked off.
    constexpr Case CASES[] = {{0x0010, true},  {0x0013, true},  {0x001F, true},  {0x10010, true},
                              {0x0020, false}, {0x0000, false}, {0x0110, false}, {0xF010, false}};
    for (const Case& c : CASES) {
        SCOPED_TRACE(testing::Message() << std::hex << "0x" << c.id);
        if (c.opensAbout) {
            wxTEST_DIALOG(dlg->OnSysCommand(c.id, 0), ExpectAboutBox());
        } else {
            GTestModalHook noDialog(__FILE__, __LINE__, "no dialog");
            dlg->OnSysCommand(c.id, 0);
        }
        EXPECT_TRUE(dlg->IsShown()) << "the main dialog stays";
    }
}

TEST_F(CutterDlgTest, AboutItemChosenFromTheMenuOpensTheAboutBox)
{
    wxTEST_DIALOG(
        {
            wxCommandEvent choose(wxEVT_MENU, IDM_ABOUTBOX);
            choose.SetEventObject(dlg->GetSystemMenu());
            dlg->ProcessWindowEvent(choose);
        },
        ExpectAboutBox());
}

TEST_F(CutterDlgTest, RightClickOnTheBackgroundOpensTheWindowMenu)
{
    bool opened = false;
    dlg->Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& event) {
        opened = event.GetMenu() == dlg->GetSystemMenu();
        // Pick the first item that can be chosen: the About item.
        dlg->CallAfter([] {
            uitest::PressKey(WXK_DOWN);
            uitest::PressKey(WXK_RETURN);
        });
        event.Skip();
    });
    // A spot of plain background left of the split button.
    const wxPoint background = dlg->ConvertDialogToPixels(wxPoint(5, 270));
    bool shown = false;
    wxTEST_DIALOG(
        {
            uitest::ClickAt(dlg.get(), background, wxMOUSE_BTN_RIGHT);
            EXPECT_TRUE(uitest::WaitFor([&] { return opened; }, 3000)) << "no menu opened";
            EXPECT_TRUE(uitest::WaitFor([&] { return shown; }, 3000))
                << "the About item was not chosen";
        },
        ExpectAboutBox(&shown));
    EXPECT_TRUE(opened);
}

TEST_F(CutterDlgTest, F1OpensTheAboutBox)
{
    uitest::FocusOn(Control(IDC_TAG_TITLE));
    bool shown = false;
    wxTEST_DIALOG(
        {
            uitest::PressKey(WXK_F1);
            EXPECT_TRUE(uitest::WaitFor([&] { return shown; }, 3000)) << "F1 opened nothing";
        },
        ExpectAboutBox(&shown));
}
