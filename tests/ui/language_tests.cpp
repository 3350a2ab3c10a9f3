// The window in each language its catalogs hold, chosen from the system's
// locale as a user's session sets it (the locales made here by localedef),
// and under C.UTF-8 with the templates' own texts, byte for byte; and in
// every language, room for every text.
#include <wx/button.h>
#include <wx/confbase.h>
#include <wx/settings.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "job/cut_job.h"
#include "res/dialog_templates.h"
#include "tests/support/case_name.h"
#include "tests/support/fixtures.h"
#include "tests/ui/command_fixture.h"
#include "ui/kit/template_builder_internal.h"
#include "ui/kit/ui_language.h"
#include "ui/kit/ui_text.h"
#include "ui/window/about_dlg.h"
#include "ui/window/cut_messages.h"
#include "ui/window/settings.h"

using namespace corvane;

namespace {

using cmdtest::U;
using cmdtest::Utf8;

// The locales the cases ask for, made once for the whole run.
const fixtures::TempDir& LocaleFolder()
{
    static const fixtures::TempDir folder;
    static const bool made = [] {
        for (const char* locale : {"zh_CN", "zh_TW", "en_US"}) {
            const std::string command =
                "localedef -i " + std::string(locale) + " -f UTF-8 " +
                fixtures::ShellQuote(folder.file(std::string(locale) + ".UTF-8")) + " 2>/dev/null";
            // localedef warns (status 1) about some locales' sources and still writes them.
            if (fixtures::RunCommand(command) > 1)
                return false;
        }
        return true;
    }();
    EXPECT_TRUE(made) << "localedef failed";
    return folder;
}

// A session's locale: gettext's variables set, the locale in use (so that
// it exists), and the window's language taken from them, as at its start.
// The C locale and no catalog come back at the end.
class SessionLocale {
public:
    SessionLocale(const char* language, const char* lang)
    {
        setenv("LOCPATH", LocaleFolder().path().c_str(), 1);
        unsetenv("LC_ALL");
        unsetenv("LC_MESSAGES");
        if (language)
            setenv("LANGUAGE", language, 1);
        setenv("LANG", lang, 1);
        m_localeExists = std::setlocale(LC_ALL, "") != nullptr;
        m_catalog = UseUiLanguage("", CORVANE_LOCALE_DIR);
    }
    ~SessionLocale()
    {
        unsetenv("LANGUAGE");
        setenv("LC_ALL", "C.UTF-8", 1);
        std::setlocale(LC_ALL, "C.UTF-8");
        UseUiLanguage("", CORVANE_LOCALE_DIR);
    }
    bool LocaleExists() const { return m_localeExists; }
    const std::string& Catalog() const { return m_catalog; }

private:
    bool m_localeExists = false;
    std::string m_catalog;
};

// Whether `control` shows its template's text: labels, buttons, check boxes
// and group boxes, not the fields a text only starts.
bool ShowsText(const ControlTemplate& control)
{
    switch (control.kind) {
    case ControlKind::LabelLeft:
    case ControlKind::LabelRight:
    case ControlKind::PushButton:
    case ControlKind::DefPushButton:
    case ControlKind::CheckBox:
    case ControlKind::GroupBox:
        return *control.text != '\0';
    default:
        return false;
    }
}

// A language as the user's session asks for it, and what the window must
// then show: the split button, the prompt of a split without a source, a
// failed cut's message, and the About box's caption and button.
struct WindowLanguageCase {
    const char* name;
    const char* language;  // LANGUAGE, or nullptr
    const char* lang;      // LANG
    const char* catalog;
    const char* split;
    const char* prompt;
    const char* failure;
    const char* aboutCaption;
    const char* aboutOk;
};

const WindowLanguageCase WINDOW_LANGUAGE_CASES[] = {
    {"simplified", nullptr, "zh_CN.UTF-8", "zh_CN", "开始分割", "请先选择要分割的MP3文件",
     "分割失败！\n新文件不能是要分割的源文件本身。", "关于Corvane", "确定"},
    {"traditional", nullptr, "zh_TW.UTF-8", "zh_TW", "開始分割", "請先選擇要分割的MP3檔案",
     "分割失敗！\n新檔案不能是要分割的來源檔案本身。", "關於Corvane", "確定"},
    {"english", nullptr, "en_US.UTF-8", "en", "Cut", "Choose the MP3 file to cut first.",
     "Cut failed.\nThe new file cannot be the source file itself.", "About Corvane", "OK"},
    // LANGUAGE's first choice with a catalog wins over the locale's own.
    {"language_list", "de:zh_TW", "en_US.UTF-8", "zh_TW", "開始分割", "請先選擇要分割的MP3檔案",
     "分割失敗！\n新檔案不能是要分割的來源檔案本身。", "關於Corvane", "確定"},
};

class WindowLanguage : public CutterDlgTest,
                       public testing::WithParamInterface<WindowLanguageCase> {
protected:
    // The fixture's dialog is made before the language is chosen: this test
    // makes its own.
    void SetUp() override { wxConfigBase::Get()->DeleteAll(); }
};

TEST_P(WindowLanguage, LabelsPromptFailureAndAboutBoxInTheLanguage)
{
    const WindowLanguageCase& c = GetParam();
    const SessionLocale session(c.language, c.lang);
    ASSERT_TRUE(session.LocaleExists()) << c.lang;
    ASSERT_EQ(session.Catalog(), c.catalog);

    dlg = std::make_unique<CCutterDlg>();
    ASSERT_TRUE(dlg->CreateFromTemplate());
    dlg->Show();
    ASSERT_TRUE(uitest::WaitFor([this] { return dlg->IsShownOnScreen(); }, 3000));
    EXPECT_EQ(Utf8(Control(IDC_SPLIT)->GetLabel()), c.split);

    // Every control shows its text as the catalog gives it; in English none
    // is left in Chinese.
    for (const ControlTemplate& control : CUTTER_DIALOG) {
        if (control.id == IDC_STATIC || !ShowsText(control))
            continue;
        const wxString label = dlg->FindWindow(control.id)->GetLabel();
        EXPECT_EQ(label, UiText(control.text)) << control.name;
        if (std::string(c.catalog) == "en") {
            EXPECT_FALSE(label.find_first_of(U("分退开精设浏试听")) != wxString::npos)
                << Utf8(label);
        }
    }

    {
        cmdtest::ExpectMessage prompt(dlg.get(), U(c.prompt), wxICON_QUESTION);
        wxTEST_DIALOG(
            Control<wxButton>(IDC_SPLIT)->Command(*new wxCommandEvent(wxEVT_BUTTON, IDC_SPLIT)),
            prompt);
    }

    CutReport failed;
    failed.result = CutResult::TargetIsSource;
    EXPECT_EQ(Utf8(CutFailedText(failed, wxString())), c.failure);

    CAboutDlg about(dlg.get());
    ASSERT_TRUE(about.CreateFromTemplate());
    EXPECT_EQ(Utf8(about.GetTitle()), c.aboutCaption);
    EXPECT_EQ(Utf8(about.FindWindow(IDOK)->GetLabel()), c.aboutOk);
}

INSTANTIATE_TEST_SUITE_P(Sessions, WindowLanguage, testing::ValuesIn(WINDOW_LANGUAGE_CASES),
                         fixtures::CaseName());

// Where `window` lies in `dlg`, through the custom controls that hold it.
wxRect RectInDialog(const wxWindow& window, const wxWindow& dlg)
{
    wxRect rect = window.GetRect();
    for (const wxWindow* parent = window.GetParent(); parent && parent != &dlg;
         parent = parent->GetParent())
        rect.Offset(parent->GetPosition());
    return rect;
}

// Under C.UTF-8 no catalog is read, whatever LANGUAGE asks: every text of
// both templates is its own, byte for byte, in the template's place.
TEST_F(CutterDlgTest, CLocaleShowsTheTemplatesOwnTexts)
{
    TearDown();
    setenv("LANGUAGE", "en", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    EXPECT_EQ(UseUiLanguage("", CORVANE_LOCALE_DIR), "");
    unsetenv("LANGUAGE");

    dlg = std::make_unique<CCutterDlg>();
    ASSERT_TRUE(dlg->CreateFromTemplate());
    std::vector<wxWindow*> windows;
    for (wxWindow* child : dlg->GetChildren()) {
        windows.push_back(child);
        for (wxWindow* inner : child->GetChildren())
            windows.push_back(inner);
    }
    for (const ControlTemplate& control : CUTTER_DIALOG) {
        if (!ShowsText(control))
            continue;
        const wxRect place = TemplateRectToPixels(*dlg, control);
        const auto shown = std::find_if(windows.begin(), windows.end(), [&](wxWindow* w) {
            return Utf8(w->GetLabel()) == control.text && RectInDialog(*w, *dlg) == place;
        });
        EXPECT_NE(shown, windows.end()) << control.text;
    }
    EXPECT_EQ(dlg->GetClientSize(),
              dlg->ConvertDialogToPixels(wxSize(CUTTER_DIALOG.w, CUTTER_DIALOG.h)));
    CAboutDlg about(dlg.get());
    ASSERT_TRUE(about.CreateFromTemplate());
    EXPECT_EQ(Utf8(about.GetTitle()), ABOUT_DIALOG.caption);
}

// For each language: no control's text needs more width than it has, in the
// main dialog and the About box. With the Song face hidden (a second run, on
// the default GUI font) the translated texts are held to it: the template's
// own stay where it puts them, and under that font some of its labels lack a
// pixel or two already.
class WindowLayout : public testing::TestWithParam<const char*> {
protected:
    void TearDown() override { UseUiLanguage("", CORVANE_LOCALE_DIR); }
};

bool OnTheDefaultGuiFont() { return std::getenv("CORVANE_EXPECT_FALLBACK_FONT") != nullptr; }

// The texts of both templates that the catalog in use changes.
std::set<wxString> TranslatedTexts()
{
    std::set<wxString> texts;
    for (const DialogTemplate* tmpl : {&CUTTER_DIALOG, &ABOUT_DIALOG})
        for (const ControlTemplate& control : *tmpl)
            if (ShowsText(control) && UiText(control.text) != U(control.text))
                texts.insert(UiText(control.text));
    return texts;
}

// The windows of `dlg` and those of the list's panel, which lays out its own.
void AllWindows(wxWindow& dlg, std::vector<wxWindow*>& windows)
{
    for (wxWindow* child : dlg.GetChildren()) {
        windows.push_back(child);
        if (child->GetId() == IDC_STRETCH_PANEL)
            for (wxWindow* inner : child->GetChildren())
                windows.push_back(inner);
    }
}

void ExpectRoomForTheTexts(wxWindow& dlg)
{
    const std::set<wxString> translated = TranslatedTexts();
    std::vector<wxWindow*> windows;
    AllWindows(dlg, windows);
    for (wxWindow* child : windows) {
        if (auto* choice = wxDynamicCast(child, wxChoice)) {
            EXPECT_LE(choice->GetBestSize().x, choice->GetSize().x) << choice->GetId();
            continue;
        }
        const bool text = wxDynamicCast(child, wxStaticText) || wxDynamicCast(child, wxButton) ||
                          wxDynamicCast(child, wxCheckBox) || wxDynamicCast(child, wxStaticBox);
        if (!text || child->GetLabel().empty())
            continue;
        if (OnTheDefaultGuiFont() && !translated.count(child->GetLabel()))
            continue;
        EXPECT_LE(TextWidthNeeded(*child), child->GetSize().x) << Utf8(child->GetLabel());
        wxRect inDialog = child->GetRect();
        for (wxWindow* up = child->GetParent(); up && up != &dlg; up = up->GetParent())
            inDialog.Offset(up->GetPosition());
        EXPECT_LE(inDialog.GetRight(), dlg.GetClientSize().x) << Utf8(child->GetLabel());
        EXPECT_LE(inDialog.GetBottom(), dlg.GetClientSize().y) << Utf8(child->GetLabel());
    }
}

TEST_P(WindowLayout, EveryTextFitsItsControl)
{
    if (OnTheDefaultGuiFont()) {
        EXPECT_EQ(DialogFont(), wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    }
    ASSERT_EQ(UseUiLanguage(GetParam(), CORVANE_LOCALE_DIR), GetParam());
    CCutterDlg main;
    ASSERT_TRUE(main.CreateFromTemplate());
    ExpectRoomForTheTexts(main);
    {
        SCOPED_TRACE("with the list of stretches and the presets");
        const int height = main.GetClientSize().y;
        auto* exact = wxDynamicCast(main.FindWindow(IDC_EXACT_MODE), wxCheckBox);
        ASSERT_TRUE(exact);
        exact->SetValue(true);
        wxCommandEvent tick(wxEVT_CHECKBOX, IDC_EXACT_MODE);
        tick.SetEventObject(exact);
        tick.SetInt(1);
        exact->ProcessWindowEvent(tick);
        ASSERT_TRUE(main.GetStretchPanel());
        ASSERT_TRUE(main.FindWindow(IDC_SHAPE_PRESET));
        ExpectRoomForTheTexts(main);
        // It grows wider, not taller, so that a screen that held the window
        // without the list still holds it.
        EXPECT_EQ(main.GetClientSize().y, height);
    }
    CAboutDlg about;
    ASSERT_TRUE(about.CreateFromTemplate());
    ExpectRoomForTheTexts(about);
}

INSTANTIATE_TEST_SUITE_P(Languages, WindowLayout, testing::Values("zh_CN", "zh_TW", "en"));

}  // namespace

namespace {

// The item of `menu`'s language submenu with command `id`.
wxMenuItem* LanguageItem(wxMenu& menu, int id)
{
    wxMenuItem* languages = menu.FindItemByPosition(menu.GetMenuItemCount() - 1);
    return languages && languages->IsSubMenu() ? languages->GetSubMenu()->FindItem(id) : nullptr;
}

// A language chosen in the window menu is remembered and told; a dialog made
// afterwards checks it, and "follow the system" is checked before any choice.
TEST_F(CutterDlgTest, LanguageChosenInTheMenuIsRemembered)
{
    wxMenuItem* system = LanguageItem(*dlg->GetSystemMenu(), IDM_LANGUAGE_SYSTEM);
    ASSERT_TRUE(system);
    EXPECT_TRUE(system->IsChecked());
    EXPECT_EQ(ReadUiLanguage(), "");

    struct Choice {
        int id;
        const char* language;
    };
    for (const Choice& choice : {Choice{IDM_LANGUAGE_EN, "en"}, Choice{IDM_LANGUAGE_ZH_TW, "zh_TW"},
                                 Choice{IDM_LANGUAGE_SYSTEM, ""}}) {
        cmdtest::ExpectMessage note(dlg.get(), U(LANGUAGE_NEXT_START), wxICON_INFORMATION);
        wxTEST_DIALOG(
            {
                wxCommandEvent chosen(wxEVT_MENU, choice.id);
                chosen.SetEventObject(dlg->GetSystemMenu());
                dlg->ProcessWindowEvent(chosen);
            },
            note);
        EXPECT_EQ(ReadUiLanguage(), choice.language);

        CCutterDlg next;
        ASSERT_TRUE(next.CreateFromTemplate());
        next.Show();
        uitest::Pump(50);
        wxMenuItem* item = LanguageItem(*next.GetSystemMenu(), choice.id);
        ASSERT_TRUE(item);
        EXPECT_TRUE(item->IsChecked()) << choice.language;
        next.Hide();
    }
    // A value no catalog answers to is read as following the system.
    wxConfigBase::Get()->Write("/Window/Language", "fr");
    EXPECT_EQ(ReadUiLanguage(), "");
}

}  // namespace
