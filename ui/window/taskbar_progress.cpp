#include "ui/window/taskbar_progress.h"

#include <wx/appprogress.h>

#include <algorithm>

namespace corvane {

TaskbarProgress::TaskbarProgress(wxWindow* window) : m_window(window) {}

TaskbarProgress::~TaskbarProgress() = default;

void TaskbarProgress::Start(int range)
{
    // One indicator a job. wxWidgets keeps wxTaskBarButton itself to its
    // frames; the indicator makes one for any shown window, and dropping it
    // leaves the button without progress.
    m_range = range;
    m_indicator = std::make_unique<wxAppProgressIndicator>(m_window, std::max(range, 1));
    if (range <= 0)
        m_indicator->Pulse();
}

void TaskbarProgress::Set(int done)
{
    // The indicator asserts on a value beyond its range.
    if (m_indicator && m_range > 0)
        m_indicator->SetValue(std::clamp(done, 0, m_range));
}

void TaskbarProgress::Pulse()
{
    if (m_indicator)
        m_indicator->Pulse();
}

void TaskbarProgress::Stop() { m_indicator.reset(); }

}  // namespace corvane
