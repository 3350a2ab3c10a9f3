// Entry point of the window tests: starts wxWidgets on the (virtual) display,
// then runs the tests inside the application's context.
#include "tests/ui/ui_test_support.h"

#include <cstdlib>

#include <wx/confbase.h>
#include <wx/evtloop.h>
#include <wx/modalhook.h>
#include <wx/stopwatch.h>

#include "tests/support/fixtures.h"
#include "ui/app/cutter_app.h"
#include "ui/window/settings.h"

using namespace corvane;

namespace {

bool g_realModal = false;

// Last in line behind any wxTEST_DIALOG hook: a modal dialog that no test
// expected fails the running test and is answered with cancel.
class UnexpectedModalHook : public wxModalDialogHook {
protected:
    int Enter(wxDialog* dlg) override
    {
        if (g_realModal)
            return wxID_NONE;
        ADD_FAILURE() << "unexpected modal dialog: " << dlg->GetTitle().utf8_string();
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

// The program's own application class, so that its command handling (help)
// is there, but without its start-up, which would run the main dialog.
class TestApp : public CCutterApp {
public:
    bool OnInit() override { return true; }
};

}  // namespace

namespace uitest {

bool WaitFor(const std::function<bool()>& done, int timeoutMs)
{
    wxStopWatch watch;
    while (!done()) {
        if (watch.Time() > timeoutMs)
            return done();
        wxYield();
        wxMilliSleep(5);
    }
    return true;
}

void Pump(int ms)
{
    wxStopWatch watch;
    while (watch.Time() < ms) {
        wxYield();
        wxMilliSleep(5);
    }
}

int RunModal(wxDialog& dlg, const std::function<void()>& act, int timeoutMs)
{
    wxTimer watchdog;
    watchdog.Bind(wxEVT_TIMER, [&dlg](wxTimerEvent&) {
        ADD_FAILURE() << "modal dialog still open: " << dlg.GetTitle().utf8_string();
        if (dlg.IsModal())
            dlg.EndModal(wxID_ABORT);
    });
    watchdog.StartOnce(timeoutMs);
    dlg.CallAfter([&dlg, act] {
        WaitFor([&dlg] { return dlg.IsShownOnScreen(); }, 2000);
        Pump(100);
        act();
    });
    g_realModal = true;
    const int result = dlg.ShowModal();
    g_realModal = false;
    watchdog.Stop();
    return result;
}

}  // namespace uitest

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests (CTest's discovery) needs no display.
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    // No test needs a real sound output: GStreamer's automatic choice falls
    // back on a silent sink that keeps real time. A JACK client, though, can
    // block for ever on the lock of its metadata store when an earlier process
    // died holding it, and take the player's pipeline down with it.
    setenv("GST_PLUGIN_FEATURE_RANK", "jackaudiosink:NONE", 1);
    // The window's settings go to a scratch config folder, never the user's.
    fixtures::TempDir configHome;
    setenv("XDG_CONFIG_HOME", configHome.path().c_str(), 1);
    wxApp::SetInstance(new TestApp);
    if (!wxEntryStart(argc, argv)) {
        fprintf(stderr, "cannot start wxWidgets: is there a display?\n");
        return 1;
    }
    wxTheApp->CallOnInit();
    UseUserSettings();
    UnexpectedModalHook unexpected;
    unexpected.Register();
    // Loops nested inside tests (wxYield, modal runs) need an active loop.
    wxEventLoop loop;
    wxEventLoopActivator activate(&loop);
    const int result = RUN_ALL_TESTS();
    unexpected.Unregister();
    wxTheApp->OnExit();
    delete wxConfigBase::Set(nullptr);
    wxEntryCleanup();
    return result;
}
