/*
 * Runs DecodePeaks on a worker thread and turns its callbacks into calls queued on the owner's
 * event loop. Start and Stop belong on that loop's thread, as both change m_generation without a
 * lock. A queued call carries its decode's number and runs only while that number is current.
 */
#include "ui/strip/envelope_loader.h"

#include <memory>
#include <utility>

namespace corvane {

void EnvelopeLoader::Start(const std::string& path, Handlers handlers)
{
    // The old thread must be joined first: clearing m_cancel earlier could let it run on, and
    // assigning over a joinable std::thread ends the program.
    Stop();
    m_cancel = false;
    const unsigned generation = ++m_generation;
    auto shared = std::make_shared<const Handlers>(std::move(handlers));
    m_thread = std::thread([this, path, generation, shared] {
        const PeakDecodeEnd end = DecodePeaks(
            path, m_cancel,
            [&](const PcmFormat& format, int64_t expected) {
                Post(generation, [shared, format, expected] { shared->started(format, expected); });
            },
            [&](std::vector<WavePeak>&& batch) {
                // Held by pointer, so that copying the queued call does not copy the peaks.
                auto peaks = std::make_shared<std::vector<WavePeak>>(std::move(batch));
                Post(generation, [shared, peaks] { shared->peaks(std::move(*peaks)); });
            });
        if (!end.cancelled)
            Post(generation, [shared, end] { shared->ended(end); });
    });
}

void EnvelopeLoader::Stop()
{
    // Set before the join, which would otherwise wait for the whole decode.
    m_cancel = true;
    ++m_generation;  // batches already queued are dropped
    if (m_thread.joinable())
        m_thread.join();
}

void EnvelopeLoader::Post(unsigned generation, std::function<void()> call)
{
    // CallAfter queues through the thread-safe event queue; the owner's end
    // drops whatever it still holds.
    m_owner.CallAfter([this, generation, call = std::move(call)] {
        // After a restart a call from decode 2 is dropped, since Stop makes the number 3 and Start
        // makes it 4.
        if (generation == m_generation)
            call();
    });
}

}  // namespace corvane
