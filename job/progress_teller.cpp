/*
 * At filters by step, then hands over to Mark, which clamps and drops whatever does not rise past
 * m_told.
 */
#include "job/progress_teller.h"

#include <algorithm>
#include <utility>

namespace corvane {

ProgressTeller::ProgressTeller(std::function<void(int64_t, int64_t)> tell, int64_t total)
    : m_tell(std::move(tell)),
      m_total(std::max<int64_t>(1, total)),
      m_step(std::max<int64_t>(1, m_total / PROGRESS_STEPS))
{
}

void ProgressTeller::At(int64_t done)
{
    // A total of 1000 gives a step of 5: after 10, 14 waits and 15 passes.
    if (done < m_total && done < m_told + m_step)
        return;
    Mark(done);
}

void ProgressTeller::Mark(int64_t done)
{
    done = std::clamp<int64_t>(done, 0, m_total);
    if (!m_tell || done <= m_told)
        return;
    m_told = done;
    m_tell(done, m_total);
}

}  // namespace corvane
