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
        : wxTestingModalHook(file, line, func) {}

protected:
    void ReportFailure(const wxString& msg) override { ADD_FAILURE() << msg.utf8_string(); }
};

namespace uitest {

// Runs the event loop until `done` holds or `timeoutMs` passes; returns done().
bool WaitFor(const std::function<bool()>& done, int timeoutMs);

// Lets pending events (layout, paint, focus) run for about `ms` milliseconds.
void Pump(int ms = 50);

}  // namespace uitest
