// The running job's progress on the window's taskbar button, where the
// platform has one (Windows 7 and later); nothing elsewhere.
#pragma once

class wxWindow;
class wxTaskBarButton;

namespace corvane {

class TaskbarProgress {
public:
    explicit TaskbarProgress(wxWindow* window) : m_window(window) {}
    ~TaskbarProgress();
    TaskbarProgress(const TaskbarProgress&) = delete;
    TaskbarProgress& operator=(const TaskbarProgress&) = delete;

    // A job starts: `range` steps, or pulsing for 0.
    void Start(int range);
    void Set(int done);
    void Pulse();
    // The job is over: the button is plain again.
    void Stop();

private:
    wxWindow* m_window;
    // Made at the first job where the platform has one; ours. A plain pointer:
    // elsewhere the type is never declared whole.
    wxTaskBarButton* m_button = nullptr;
};

}  // namespace corvane
