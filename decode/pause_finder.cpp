#include "decode/pause_finder.h"

#include <algorithm>
#include <cmath>

#include "decode/pcm_stretch.h"

namespace {

// Blocks decoded at a time.
constexpr size_t READ_BLOCKS = 64;

}  // namespace

PauseTracker::PauseTracker(double levelDb, int64_t shortest)
    : m_threshold(static_cast<float>(std::pow(10.0, levelDb / 20.0))), m_shortest(shortest)
{
}

void PauseTracker::Add(float peak, int64_t samples)
{
    if (peak < m_threshold) {
        if (m_silentFrom < 0)
            m_silentFrom = m_at;
    } else {
        // Silence from the very start is no pause between parts.
        if (m_silentFrom > 0 && m_at - m_silentFrom >= m_shortest)
            m_pauses.push_back({m_silentFrom, m_at});
        m_silentFrom = -1;
    }
    m_at += samples;
}

const std::vector<Pause>& PauseTracker::Finish()
{
    m_silentFrom = -1;
    return m_pauses;
}

PauseSearch FindPauses(const std::string& path, double levelDb, int64_t shortestMs)
{
    PauseSearch search;
    StretchDecoder<float> decoder(path, SampleSpan{});
    if (!decoder.ok()) {
        search.error = decoder.error();
        return search;
    }
    const PcmFormat format = decoder.format();
    search.sampleRate = format.sampleRate;
    PauseTracker tracker(levelDb, shortestMs * format.sampleRate / 1000);
    // Many blocks a read: the decoder's calls cost more than the peaks.
    const size_t channels = static_cast<size_t>(format.channels);
    std::vector<float> read(READ_BLOCKS * PAUSE_BLOCK_SAMPLES * channels);
    for (;;) {
        const size_t got = decoder.Read(read.data(), READ_BLOCKS * PAUSE_BLOCK_SAMPLES);
        for (size_t at = 0; at < got; at += PAUSE_BLOCK_SAMPLES) {
            const size_t samples = std::min<size_t>(PAUSE_BLOCK_SAMPLES, got - at);
            const float* block = read.data() + at * channels;
            float peak = 0;
            for (size_t i = 0; i < samples * channels; ++i)
                peak = std::max(peak, std::fabs(block[i]));
            tracker.Add(peak, static_cast<int64_t>(samples));
        }
        if (got < READ_BLOCKS * PAUSE_BLOCK_SAMPLES)
            break;
    }
    if (!decoder.ok()) {
        search.error = decoder.error();
        return search;
    }
    search.pauses = tracker.Finish();
    return search;
}
