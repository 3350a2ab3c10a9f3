// Entry point of the window program. The application's start-up returns false
// once its dialog has closed, which wxWidgets' own entry would report as a
// failure; a normal close ends the process with status 0 here.
#include <cstdio>

#include <wx/init.h>
#include <wx/utils.h>
#ifdef __WXMSW__
#include <wx/msw/wrapwin.h>

#include <shellapi.h>
#endif

#include "files/live_temporaries.h"
#include "ui/app/cutter_app.h"

using namespace corvane;

wxIMPLEMENT_APP_NO_MAIN(CCutterApp);

int main(int argc, char** argv)
{
    // A window ended while it cuts (by a signal, the session's end, a lost
    // display) leaves no half-written file.
    RemoveTemporariesOnSignals();
#ifdef __WXGTK__
    // The window draws nothing with OpenGL, but GTK probes it at start-up,
    // which loads the GL driver (with Mesa's software one, some 50 MB of
    // resident memory and a tenth of a second). A user's own setting stays.
    if (!wxGetEnv("GDK_GL", nullptr))
        wxSetEnv("GDK_GL", "disable");
#endif
#ifdef __WXMSW__
    // The narrow argv holds a Chinese file name as "??" (the ANSI code page);
    // the wide command line holds it whole. wxWidgets keeps the array.
    int wideCount = 0;
    wchar_t** wideArgs = CommandLineToArgvW(GetCommandLineW(), &wideCount);
    const bool started = wideArgs ? wxEntryStart(wideCount, wideArgs) : wxEntryStart(argc, argv);
#else
    const bool started = wxEntryStart(argc, argv);
#endif
    if (!started) {
        std::fputs(
            "corvane: cannot open a window (is there a display?); "
            "corvane-cut cuts from the command line.\n",
            stderr);
        return 1;
    }
    wxTheApp->CallOnInit();
    wxEntryCleanup();
    return 0;
}
