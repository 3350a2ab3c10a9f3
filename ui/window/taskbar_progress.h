// The running job's progress on the window's taskbar button (Windows 7 and
// later; the Dock's icon on macOS), through wxWidgets' wxAppProgressIndicator;
// nothing elsewhere.
#pragma once

#include <memory>

class wxWindow;
class wxAppProgressIndicator;

namespace corvane {

class TaskbarProgress {
public:
    // Both out of line: the indicator's type is whole only in the source.
    explicit TaskbarProgress(wxWindow* window);
    ~TaskbarProgress();
    TaskbarProgress(const TaskbarProgress&) = delete;
    TaskbarProgress& operator=(const TaskbarProgress&) = delete;

    // A job starts: `range` steps, or pulsing for 0. The window is shown.
    void Start(int range);
    void Set(int done);
    void Pulse();
    // The job is over: the button is plain again.
    void Stop();

private:
    wxWindow* m_window;
    int m_range = 0;
    // The running job's, none between jobs.
    std::unique_ptr<wxAppProgressIndicator> m_indicator;
};

}  // namespace corvane
