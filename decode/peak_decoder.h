// A whole file's audio decoded with libmpg123 into the peaks the window draws
// (decode/wave_envelope.h), handed on in batches as they come, so that the
// waveform grows while the rest is decoded; cancellable between any two
// blocks.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "decode/pcm_stretch.h"
#include "decode/wave_envelope.h"

namespace corvane {

// Peaks of 16-bit samples, channels interleaved, fed in blocks of any length.
class PeakMaker {
public:
    explicit PeakMaker(int32_t channels) : m_channels(channels) {}
    // Adds `frames` sample frames; every whole peak goes to `out`.
    void Add(const int16_t* samples, size_t frames, std::vector<WavePeak>& out);
    // The last, partial peak, if any.
    void Finish(std::vector<WavePeak>& out);

private:
    void Emit(std::vector<WavePeak>& out);

    int32_t m_channels;
    int32_t m_filled = 0;  // sample frames in the peak under way
    int32_t m_low = 0;
    int32_t m_high = 0;
};

struct PeakDecodeEnd {
    DecodeFailure failure = DecodeFailure::None;
    std::string error;    // the decoder's own words, empty when all went well
    int64_t samples = 0;  // sample frames decoded
    bool cancelled = false;
};

// Decodes the file at `path` (UTF-8) from its first sample a player plays to
// its end. `started` gets the format and the length the decoder expects (-1
// when it cannot tell) before any peak; `peaks` gets every peak, in order, in
// batches: the first after the first block, later ones at most every
// `batchMs` milliseconds, the last at the end (also after a failure part
// way). Returns early, cancelled, once `cancel` turns true.
PeakDecodeEnd DecodePeaks(const std::string& path, const std::atomic<bool>& cancel,
                          const std::function<void(const PcmFormat&, int64_t expected)>& started,
                          const std::function<void(std::vector<WavePeak>&&)>& peaks,
                          int batchMs = 100);

}  // namespace corvane
