/*
 * Measures a stretch with two threads: one decodes blocks and puts them in a bounded queue, while
 * the calling thread takes them and feeds the meter. An empty block tells the meter that decoding
 * is over, and Stop tells the decoder that the meter has given up. The totals are taken from the
 * meter only after the join. Turning the result into a gain is a separate step that works on the
 * measured numbers alone.
 */
#include "decode/stretch_loudness.h"

#include <ebur128.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "core/shape/gain_steps.h"

namespace corvane {

namespace {

// Sample frames decoded and measured at a time.
constexpr size_t BLOCK_FRAMES = 16384;

struct MeterDeleter {
    void operator()(ebur128_state* state) const { ebur128_destroy(&state); }
};
using Meter = std::unique_ptr<ebur128_state, MeterDeleter>;

// Blocks decoded ahead of the meter: the decoder and the meter each take
// about half the time, so each runs on a core of its own.
constexpr size_t BLOCKS_AHEAD = 4;

// Decoded blocks handed from the decoding thread to the meter, in order;
// an empty block ends them.
class BlockQueue {
public:
    // False once the meter has stopped: nothing more is wanted.
    bool Put(std::vector<float>&& block)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // Four stereo blocks of 16384 frames are 512 KiB, the most that waits here. The stop test
        // lets a decoder held up by a full queue leave.
        m_room.wait(lock, [this] { return m_stopped || m_blocks.size() < BLOCKS_AHEAD; });
        if (m_stopped)
            return false;
        m_blocks.push_back(std::move(block));
        m_ready.notify_one();
        return true;
    }
    std::vector<float> Take()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // Waits for a block alone, so the decoding thread must end with an empty one or this would
        // never return.
        m_ready.wait(lock, [this] { return !m_blocks.empty(); });
        std::vector<float> block = std::move(m_blocks.front());
        m_blocks.pop_front();
        m_room.notify_one();
        return block;
    }
    // The meter stops early: the decoder puts nothing more.
    void Stop()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopped = true;
        // Wakes a Put waiting for room; without it the join would hang on a full queue.
        m_room.notify_one();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::condition_variable m_room;
    std::deque<std::vector<float>> m_blocks;
    bool m_stopped = false;
};

}  // namespace

StretchLoudness MeasureStretchLoudness(const std::string& path, const SampleSpan& span,
                                       const std::atomic<bool>* cancel)
{
    StretchLoudness loudness;
    StretchDecoder<float> decoder(path, span);
    loudness.format = decoder.format();
    if (!decoder.ok()) {
        loudness.error = decoder.error();
        return loudness;
    }
    const auto channels = static_cast<unsigned>(loudness.format.channels);
    Meter meter(ebur128_init(channels, static_cast<unsigned long>(loudness.format.sampleRate),
                             EBUR128_MODE_I | EBUR128_MODE_SAMPLE_PEAK));
    if (!meter) {
        loudness.error = "the loudness meter cannot start";
        return loudness;
    }
    BlockQueue queue;
    std::thread decoding([&decoder, &queue, channels] {
        // A short read is the last: 40000 frames come as 16384, 16384 and 7232, while 32768 need a
        // third read that gives 0.
        for (size_t given = BLOCK_FRAMES; given == BLOCK_FRAMES;) {
            std::vector<float> block(BLOCK_FRAMES * channels);
            given = decoder.Read(block.data(), BLOCK_FRAMES);
            block.resize(given * channels);
            if (given > 0 && !queue.Put(std::move(block)))
                return;
        }
        queue.Put({});
    });
    bool metered = true;
    for (;;) {
        const std::vector<float> block = queue.Take();
        const size_t given = block.size() / channels;
        if (given == 0)
            break;
        // Looked at after the end test, so a cancel that comes once the last block is metered
        // leaves the result standing.
        if (cancel && *cancel) {
            loudness.cancelled = true;
            queue.Stop();
            break;
        }
        if (ebur128_add_frames_float(meter.get(), block.data(), given) != EBUR128_SUCCESS) {
            metered = false;
            queue.Stop();
            break;
        }
        loudness.samples += static_cast<int64_t>(given);
    }
    // Comes before every return below, as the thread holds references to `decoder` and `queue`.
    // Each way out of the loop lets it finish.
    decoding.join();
    if (loudness.cancelled) {
        loudness.error = "cancelled";
        return loudness;
    }
    if (!metered) {
        loudness.error = "the loudness meter failed";
        return loudness;
    }
    // A decoding failure can end the blocks early, which looks like the end of the audio until
    // this test.
    if (!decoder.ok()) {
        loudness.error = decoder.error();
        return loudness;
    }
    ebur128_loudness_global(meter.get(), &loudness.integratedLufs);
    for (unsigned channel = 0; channel < channels; ++channel) {
        double peak = 0.0;
        ebur128_sample_peak(meter.get(), channel, &peak);
        loudness.samplePeak = std::max(loudness.samplePeak, peak);
    }
    return loudness;
}

LoudnessGain GainToLoudness(const StretchLoudness& measured, double targetLufs, bool allowClip)
{
    LoudnessGain gain;
    const std::optional<int32_t> steps = StepsToLoudness(measured.integratedLufs, targetLufs);
    // Without a step, `possible` stays false and `steps` 0.
    if (!steps)
        return gain;
    gain.possible = true;
    gain.steps = *steps;
    if (!allowClip) {
        const PeakLimit limit = LimitStepsToPeak(*steps, measured.samplePeak);
        gain.steps = limit.steps;
        gain.lowered = limit.lowered;
    }
    return gain;
}

}  // namespace corvane
