#include "tests/ui/dialog_fixture.h"

#include <wx/confbase.h>

#include "tests/support/fixtures.h"

namespace uitest {

void FocusOn(wxWindow* window)
{
    wxWindow* top = wxGetTopLevelParent(window);
    top->Raise();
    // Without a window manager the keyboard follows the pointer.
    wxUIActionSimulator sim;
    sim.MouseMove(top->ClientToScreen(wxPoint(2, 2)));
    Pump(50);
    window->SetFocus();
    WaitFor([window] { return wxWindow::FindFocus() == window; }, 1000);
}

void ClickAt(wxWindow* window, const wxPoint& point, int button)
{
    wxUIActionSimulator sim;
    sim.MouseMove(window->ClientToScreen(point));
    Pump(30);
    sim.MouseClick(button);
    Pump(80);
}

void PressKey(int keyCode, int modifiers)
{
    wxUIActionSimulator sim;
    sim.Char(keyCode, modifiers);
    Pump(50);
}

void TypeText(const char* text)
{
    wxUIActionSimulator sim;
    sim.Text(text);
    Pump(80);
}

bool Xdotool(const std::string& commands)
{
    const bool ran = fixtures::RunCommand("xdotool " + commands) == 0;
    Pump(100);
    return ran;
}

}  // namespace uitest

void CutterDlgTest::SetUp()
{
    // Each test starts as a first run: nothing remembered.
    wxConfigBase::Get()->DeleteAll();
    dlg = std::make_unique<CCutterDlg>();
    ASSERT_TRUE(dlg->CreateFromTemplate());
    dlg->Show();
    ASSERT_TRUE(uitest::WaitFor([this] { return dlg->IsShownOnScreen(); }, 3000));
    uitest::Pump(100);
}

void CutterDlgTest::TearDown()
{
    if (dlg)
        dlg->Hide();
    dlg.reset();
    uitest::Pump(20);
}
