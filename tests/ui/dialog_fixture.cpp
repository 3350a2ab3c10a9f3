/*
 * Drives windows with simulated pointer and key input, and builds and tears down the dialog for
 * each test. Input functions pump events after they act, so that what they sent has time to arrive
 * before the caller checks its effect. Keys go to whichever window has the focus, so FocusOn comes
 * before PressKey or TypeText. ScreenImage and Xdotool work through outside command-line tools.
 */
#include "tests/ui/dialog_fixture.h"

#include <wx/confbase.h>

#include "tests/support/fixtures.h"

#include <algorithm>
#include <sstream>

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
    // Waits up to a second and returns either way; the outcome is not passed on.
    WaitFor([window] { return wxWindow::FindFocus() == window; }, 1000);
}

void PointerOn(wxWindow* window)
{
    wxUIActionSimulator sim;
    sim.MouseMove(window->ClientToScreen(wxPoint(2, 2)));
    Pump(50);
}

void ClickAt(wxWindow* window, const wxPoint& point, int button)
{
    wxUIActionSimulator sim;
    sim.MouseMove(window->ClientToScreen(point));
    // Lets the window see the pointer arrive before the button goes down.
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

wxImage ScreenImage(const wxRect& screenRect)
{
    // xwd reads the screen's own pixels; a wxScreenDC may hand back an older copy.
    fixtures::TempDir dir;
    const std::string ppm = dir.file("screen.ppm");
    // pnmdepth scales the samples to a largest value of 255, so each takes one byte, as wxImage
    // stores them.
    if (fixtures::RunCommand("xwd -silent -root | xwdtopnm 2>/dev/null | pnmdepth 255 > " +
                             fixtures::ShellQuote(ppm)) != 0) {
        ADD_FAILURE() << "xwd could not read the screen";
        return wxImage();
    }
    // A binary PPM: "P6", width, height, the largest value (255), then RGB bytes.
    const std::vector<uint8_t> bytes = fixtures::ReadBytes(ppm);
    // The first 64 bytes are enough for the header; a shorter file gives what it has.
    std::istringstream header(
        std::string(bytes.begin(), bytes.begin() + std::min<size_t>(64, bytes.size())));
    std::string magic;
    int width = 0, height = 0, largest = 0;
    header >> magic >> width >> height >> largest;
    // One whitespace byte parts the header from the pixels. For "P6", "1280 1024" and "255" on
    // lines of their own, reading stops at 16 and the pixels start at 17.
    const size_t start = static_cast<size_t>(header.tellg()) + 1;
    // Also ensures that the copy below stays inside the file's bytes.
    if (magic != "P6" || largest != 255 || bytes.size() < start + size_t(width) * height * 3) {
        ADD_FAILURE() << "no 8-bit PPM of the screen: " << magic << " " << width << "x" << height
                      << " up to " << largest << ", " << bytes.size() << " bytes";
        return wxImage();
    }
    // The false skips clearing the pixels, which are overwritten at once.
    wxImage screen(width, height, false);
    std::copy(bytes.begin() + start, bytes.begin() + start + size_t(width) * height * 3,
              screen.GetData());
    return screen.GetSubImage(screenRect);
}

bool Xdotool(const std::string& commands)
{
    // The commands reach the command line unquoted, so the caller quotes names with special
    // characters.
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
    // A failure here skips the test's body, but TearDown still runs.
    ASSERT_TRUE(dlg->CreateFromTemplate());
    dlg->Show();
    ASSERT_TRUE(uitest::WaitFor([this] { return dlg->IsShownOnScreen(); }, 3000));
    uitest::Pump(100);
}

void CutterDlgTest::TearDown()
{
    // The pointer is null when a test that makes its own dialog stopped before doing so.
    if (dlg)
        dlg->Hide();
    dlg.reset();
    uitest::Pump(20);
}
