#include "decode/pause_finder.h"

#include <cmath>

#include "decode/pcm_stretch.h"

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
    std::vector<float> block(static_cast<size_t>(PAUSE_BLOCK_SAMPLES) *
                             static_cast<size_t>(format.channels));
    for (;;) {
        const size_t got = decoder.Read(block.data(), PAUSE_BLOCK_SAMPLES);
        if (got == 0)
            break;
        float peak = 0;
        for (size_t i = 0; i < got * static_cast<size_t>(format.channels); ++i)
            peak = std::fmax(peak, std::fabs(block[i]));
        tracker.Add(peak, static_cast<int64_t>(got));
    }
    if (!decoder.ok()) {
        search.error = decoder.error();
        return search;
    }
    search.pauses = tracker.Finish();
    return search;
}
