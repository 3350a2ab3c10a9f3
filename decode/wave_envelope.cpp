#include "decode/wave_envelope.h"

#include <algorithm>

namespace corvane {

void WaveEnvelope::Reset(int32_t sampleRate)
{
    m_sampleRate = sampleRate;
    std::deque<WavePeak>().swap(m_peaks);
}

void WaveEnvelope::Append(const std::vector<WavePeak>& peaks)
{
    m_peaks.insert(m_peaks.end(), peaks.begin(), peaks.end());
}

std::optional<WavePeak> WaveEnvelope::PeakOver(int64_t first, int64_t last) const
{
    // A stretch shorter than a sample (a column at the finest zoom) is the
    // sample it starts in.
    first = std::max<int64_t>(0, first);
    last = std::max(last, first + 1);
    const int64_t from = first / PEAK_SAMPLES;
    const int64_t to = std::min(peakCount(), (last - 1) / PEAK_SAMPLES + 1);
    if (from >= to)
        return std::nullopt;
    WavePeak peak{PEAK_FULL_SCALE, -PEAK_FULL_SCALE};
    for (int64_t i = from; i < to; ++i) {
        peak.low = std::min(peak.low, m_peaks[i].low);
        peak.high = std::max(peak.high, m_peaks[i].high);
    }
    return peak;
}

}  // namespace corvane
