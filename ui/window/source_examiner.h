// Runs ExamineSource on a thread of its own and hands its two answers to the
// owner's event loop. A newer Start, Stop or the examiner's end cancels the
// look under way, and no answer of an earlier look arrives after that.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include <wx/event.h>

#include "job/source_facts.h"

namespace corvane {

class SourceExaminer {
public:
    using Handler = std::function<void(const SourceFacts&)>;

    explicit SourceExaminer(wxEvtHandler& owner) : m_owner(owner) {}
    ~SourceExaminer() { Stop(); }
    SourceExaminer(const SourceExaminer&) = delete;
    SourceExaminer& operator=(const SourceExaminer&) = delete;

    // `firstLook` gets the answer on whether there is audio at all; `done`
    // the whole walk's (also when reading failed or there is no audio).
    void Start(const std::string& path, Handler firstLook, Handler done);
    void Stop();

private:
    void Post(unsigned generation, const Handler& handler, const SourceFacts& facts);

    wxEvtHandler& m_owner;
    std::thread m_thread;
    std::atomic<bool> m_cancel{false};
    unsigned m_generation = 0;  // the event loop's thread alone reads and writes it
};

}  // namespace corvane
