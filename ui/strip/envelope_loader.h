// Decodes a source's waveform (decode/peak_decoder.h) on a thread of its own
// and hands what it finds to the owner's event loop: the format first, then
// the peaks in batches as they come, then how the decode ended. A newer
// Start, Stop or the loader's end cancels the decode under way at once, and
// nothing of an earlier decode arrives after that.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <wx/event.h>

#include "decode/peak_decoder.h"

namespace corvane {

class EnvelopeLoader {
public:
    struct Handlers {
        std::function<void(const PcmFormat&, int64_t expected)> started;
        std::function<void(std::vector<WavePeak>&&)> peaks;
        std::function<void(const PeakDecodeEnd&)> ended;  // not after a cancel
    };

    explicit EnvelopeLoader(wxEvtHandler& owner) : m_owner(owner) {}
    ~EnvelopeLoader() { Stop(); }
    EnvelopeLoader(const EnvelopeLoader&) = delete;
    EnvelopeLoader& operator=(const EnvelopeLoader&) = delete;

    void Start(const std::string& path, Handlers handlers);
    void Stop();

private:
    // Runs `call` on the owner's loop unless a newer decode began meanwhile.
    void Post(unsigned generation, std::function<void()> call);

    wxEvtHandler& m_owner;
    std::thread m_thread;
    std::atomic<bool> m_cancel{false};
    unsigned m_generation = 0;  // the event loop's thread alone reads and writes it
};

}  // namespace corvane
