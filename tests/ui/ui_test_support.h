// Shared by the window tests: a modal-dialog hook that turns every dialog a
// test did not expect into a GoogleTest failure, and helpers for waiting on
// the event loop.
#pragma once

#include <gtest/gtest.h>
#include <wx/wx.h>

#include <functional>

// Must come before <wx/testing.h> so that wxTEST_DIALOG uses it.
class GTestModalHook;
#define wxTEST_DIALOG_HOOK_CLASS GTestModalHook

#include <wx/testing.h>

class GTestModalHook : public wxTestingModalHook {
public:
    GTestModalHook(const char* file = nullptr, int line = 0, const char* func = nullptr)
        : wxTestingModalHook(file, line, func)
    {
    }

protected:
    // A dialog nobody expected has been reported; answering it with cancel
    // instead of showing it keeps the test from waiting on it forever.
    int Enter(wxDialog* dlg) override
    {
        const int answer = wxTestingModalHook::Enter(dlg);
        return answer == wxID_NONE ? wxID_CANCEL : answer;
    }
    void ReportFailure(const wxString& msg) override { ADD_FAILURE() << msg.utf8_string(); }
};

namespace uitest {

// Runs the event loop until `done` holds or `timeoutMs` passes; returns done().
bool WaitFor(const std::function<bool()>& done, int timeoutMs);

// Lets pending events (layout, paint, focus) run for about `ms` milliseconds.
void Pump(int ms = 50);

// Outside wxTEST_DIALOG every modal dialog is a test failure and is answered
// with cancel at once. RunModal really shows `dlg` modally instead: `act`
// runs once the dialog is up, and a dialog still open after `timeoutMs` is
// ended with wxID_ABORT (a failure of the test). Returns the modal result.
int RunModal(wxDialog& dlg, const std::function<void()>& act, int timeoutMs = 5000);

}  // namespace uitest
