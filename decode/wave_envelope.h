// The waveform of a file's audio as the window draws it: the lowest and
// highest sample of every stretch of PEAK_SAMPLES samples, all channels
// together, at a byte each, so that two hours at 48 kHz take under 5 MB.
// Filled block by block as the audio is decoded (in blocks of storage that
// never move, so that it never holds two copies while growing); asked for the
// peak under any stretch of samples.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace corvane {

// A quarter of a Layer III granule: four peaks to a granule at the finest zoom.
constexpr int32_t PEAK_SAMPLES = 144;
constexpr int32_t PEAK_FULL_SCALE = 127;

struct WavePeak {
    int8_t low = 0;  // -PEAK_FULL_SCALE..PEAK_FULL_SCALE of full scale
    int8_t high = 0;
};

class WaveEnvelope {
public:
    // Empties the envelope for audio at `sampleRate` Hz.
    void Reset(int32_t sampleRate);
    void Append(const std::vector<WavePeak>& peaks);

    int32_t sampleRate() const { return m_sampleRate; }
    int64_t peakCount() const { return static_cast<int64_t>(m_peaks.size()); }
    // Samples covered so far (a last, partial peak counted whole).
    int64_t samples() const { return peakCount() * PEAK_SAMPLES; }

    // The lowest and highest value of the peaks that samples [first, last)
    // touch (the one sample `first` when the stretch is empty); none where
    // nothing has been decoded yet.
    std::optional<WavePeak> PeakOver(int64_t first, int64_t last) const;

private:
    int32_t m_sampleRate = 0;
    std::deque<WavePeak> m_peaks;
};

}  // namespace corvane
