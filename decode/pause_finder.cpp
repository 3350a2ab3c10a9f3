/*
 * Decodes a file in blocks, reduces each sample frame to its loudest channel and feeds that level
 * to a tracker, which turns long enough runs below the threshold into pauses. The tracker keeps
 * its place between blocks, so a pause may span several of them.
 */
#include "decode/pause_finder.h"

#include <algorithm>
#include <cmath>

#include "decode/pcm_stretch.h"

namespace corvane {

namespace {

// Sample frames decoded at a time: the decoder's calls cost more than the
// levels.
constexpr size_t READ_FRAMES = 64 * 1152;

}  // namespace

// The threshold turns decibels into amplitude: -40 dB gives 0.01. The grace comes off both edges:
// 22050 samples count from 22050 - 2 * 576 = 20898, but 1000 count from 1000 - 2 * 250 = 500.
PauseTracker::PauseTracker(double levelDb, int64_t shortest)
    : m_threshold(static_cast<float>(std::pow(10.0, levelDb / 20.0))),
      m_counted(std::max<int64_t>(1, shortest - 2 * std::min(PAUSE_EDGE_GRACE, shortest / 4)))
{
}

void PauseTracker::Add(float peak, int64_t samples)
{
    if (peak < m_threshold) {
        if (m_silentFrom < 0)
            m_silentFrom = m_at;
    } else {
        // Silence from the very start is no pause between parts.
        if (m_silentFrom > 0 && m_at - m_silentFrom >= m_counted)
            m_pauses.push_back({m_silentFrom, m_at});
        m_silentFrom = -1;
    }
    // Advanced last, so that above it is still the first sample of this call: a silence's start or
    // a pause's exclusive end.
    m_at += samples;
}

const std::vector<Pause>& PauseTracker::Finish()
{
    // A pause is recorded only when sound returns, so dropping the open run leaves out trailing
    // silence.
    m_silentFrom = -1;
    return m_pauses;
}

PauseSearch FindPauses(const std::string& path, double levelDb, int64_t shortestMs,
                       const std::atomic<bool>* cancel)
{
    PauseSearch search;
    StretchDecoder<float> decoder(path, SampleSpan{});
    if (!decoder.ok()) {
        search.error = decoder.error();
        return search;
    }
    const PcmFormat format = decoder.format();
    search.sampleRate = format.sampleRate;
    PauseTracker tracker(levelDb, (shortestMs * format.sampleRate + 500) / 1000);
    const size_t channels = static_cast<size_t>(format.channels);
    std::vector<float> read(READ_FRAMES * channels);
    for (;;) {
        if (cancel && *cancel) {
            search.cancelled = true;
            search.error = "cancelled";
            return search;
        }
        const size_t got = decoder.Read(read.data(), READ_FRAMES);
        // Sample by sample: a pause's edges to the sample, its middle with them.
        for (size_t frame = 0; frame < got; ++frame) {
            const float* samples = read.data() + frame * channels;
            float peak = 0;
            for (size_t c = 0; c < channels; ++c)
                peak = std::max(peak, std::fabs(samples[c]));
            tracker.Add(peak, 1);
        }
        if (got < READ_FRAMES)
            break;
    }
    // After a failure part way, the pauses found so far are not handed over.
    if (!decoder.ok()) {
        search.error = decoder.error();
        return search;
    }
    search.pauses = tracker.Finish();
    return search;
}

}  // namespace corvane
