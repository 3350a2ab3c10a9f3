#include "ui/window/source_examiner.h"

namespace corvane {

void SourceExaminer::Start(const std::string& path, Handler firstLook, Handler done)
{
    Stop();
    m_cancel = false;
    const unsigned generation = ++m_generation;
    m_thread = std::thread([this, path, generation, firstLook, done] {
        const SourceFacts facts = ExamineSource(
            path, m_cancel, [&](const SourceFacts& first) { Post(generation, firstLook, first); });
        if (!m_cancel)
            Post(generation, done, facts);
    });
}

void SourceExaminer::Stop()
{
    m_cancel = true;
    ++m_generation;  // answers already queued are dropped
    if (m_thread.joinable())
        m_thread.join();
}

void SourceExaminer::Post(unsigned generation, const Handler& handler, const SourceFacts& facts)
{
    // CallAfter queues through the thread-safe event queue; the owner's end
    // drops whatever it still holds.
    m_owner.CallAfter([this, generation, handler, facts] {
        if (generation == m_generation)
            handler(facts);
    });
}

}  // namespace corvane
