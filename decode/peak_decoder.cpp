/*
 * Decodes a file into the lowest and highest level of each run of PEAK_SAMPLES sample frames and
 * hands these peaks to a callback in batches spaced by time. The peak under way is carried from
 * one block to the next, so block and peak lengths need not divide evenly, and Finish must follow
 * the last Add to give out the remainder. Both callbacks run on the calling thread, so a slow one
 * holds up the decoding.
 */
#include "decode/peak_decoder.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

namespace corvane {

namespace {

// Sample frames decoded at a time: a fifth of a second at 44.1 kHz, a few
// milliseconds of work, so that a cancel is heard at once.
constexpr size_t BLOCK_FRAMES = 8192;

// A 16-bit sample on the envelope's scale, rounded away from the middle so
// that any sound at all leaves a mark.
int8_t Scaled(int32_t sample)
{
    const double v = sample * double(PEAK_FULL_SCALE) / 32768.0;
    // Samples of 1 and -1 become 1 and -1 rather than 0; only 0 stays 0.
    const double away = v < 0 ? std::floor(v) : std::ceil(v);
    return static_cast<int8_t>(std::clamp(away, -double(PEAK_FULL_SCALE), double(PEAK_FULL_SCALE)));
}

}  // namespace

void PeakMaker::Add(const int16_t* samples, size_t frames, std::vector<WavePeak>& out)
{
    const size_t channels = static_cast<size_t>(std::max(1, m_channels));
    for (size_t frame = 0; frame < frames; ++frame) {
        if (m_filled == 0) {
            // Starting at the opposite extremes lets the first sample set both bounds.
            m_low = std::numeric_limits<int32_t>::max();
            m_high = std::numeric_limits<int32_t>::min();
        }
        for (size_t c = 0; c < channels; ++c) {
            const int32_t v = samples[frame * channels + c];
            m_low = std::min(m_low, v);
            m_high = std::max(m_high, v);
        }
        if (++m_filled == PEAK_SAMPLES)
            Emit(out);
    }
}

void PeakMaker::Finish(std::vector<WavePeak>& out)
{
    // Audio that ends exactly on a peak's edge leaves nothing to emit.
    if (m_filled > 0)
        Emit(out);
}

void PeakMaker::Emit(std::vector<WavePeak>& out)
{
    out.push_back(WavePeak{Scaled(m_low), Scaled(m_high)});
    m_filled = 0;
}

PeakDecodeEnd DecodePeaks(const std::string& path, const std::atomic<bool>& cancel,
                          const std::function<void(const PcmFormat&, int64_t expected)>& started,
                          const std::function<void(std::vector<WavePeak>&&)>& peaks, int batchMs)
{
    using Clock = std::chrono::steady_clock;
    PeakDecodeEnd end;
    StretchDecoder<int16_t> decoder(path, SampleSpan{});
    if (!decoder.ok()) {
        end.failure = decoder.failure();
        end.error = decoder.error();
        return end;
    }
    const PcmFormat format = decoder.format();
    // Reached only once the decoder has opened the file; before that, a failure returns without
    // calling either callback.
    started(format, decoder.length());

    PeakMaker maker(format.channels);
    std::vector<int16_t> block(BLOCK_FRAMES * static_cast<size_t>(format.channels));
    std::vector<WavePeak> batch;
    Clock::time_point sent;
    bool first = true;
    for (;;) {
        // Cancelling drops the peaks gathered since the last batch, and the partial one.
        if (cancel) {
            end.cancelled = true;
            return end;
        }
        const size_t given = decoder.Read(block.data(), BLOCK_FRAMES);
        end.samples += static_cast<int64_t>(given);
        maker.Add(block.data(), given, batch);
        // Leaves before the timed send, so these peaks go out with the final batch.
        if (given < BLOCK_FRAMES)
            break;
        // `sent` holds no real time until the first batch has gone, hence the flag.
        if (first || Clock::now() - sent >= std::chrono::milliseconds(batchMs)) {
            peaks(std::move(batch));
            // A moved-from vector has unspecified contents, so it is emptied before reuse.
            batch.clear();
            sent = Clock::now();
            first = false;
        }
    }
    maker.Finish(batch);
    // Sent even when empty, so the callback must accept a batch without peaks.
    peaks(std::move(batch));
    end.failure = decoder.failure();
    end.error = decoder.error();
    return end;
}

}  // namespace corvane
