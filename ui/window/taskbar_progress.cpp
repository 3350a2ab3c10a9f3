#include "ui/window/taskbar_progress.h"

#include <wx/defs.h>
#if wxUSE_TASKBARBUTTON
#include <wx/taskbarbutton.h>
#endif

namespace corvane {

#if wxUSE_TASKBARBUTTON

TaskbarProgress::~TaskbarProgress() { delete m_button; }

void TaskbarProgress::Start(int range)
{
    if (!m_button)
        m_button = wxTaskBarButton::New(m_window);
    if (!m_button)
        return;
    if (range > 0) {
        m_button->SetProgressState(wxTASKBAR_BUTTON_NORMAL);
        m_button->SetProgressRange(range);
        m_button->SetProgressValue(0);
    } else {
        m_button->PulseProgress();
    }
}

void TaskbarProgress::Set(int done)
{
    if (m_button)
        m_button->SetProgressValue(done);
}

void TaskbarProgress::Pulse()
{
    if (m_button)
        m_button->PulseProgress();
}

void TaskbarProgress::Stop()
{
    if (m_button)
        m_button->SetProgressState(wxTASKBAR_BUTTON_NO_PROGRESS);
}

#else

TaskbarProgress::~TaskbarProgress() = default;
void TaskbarProgress::Start(int) {}
void TaskbarProgress::Set(int) {}
void TaskbarProgress::Pulse() {}
void TaskbarProgress::Stop() {}

#endif

}  // namespace corvane
