// The envelope the window draws: the peak under any stretch of samples.
#include "decode/wave_envelope.h"

#include <gtest/gtest.h>

#include <utility>

using namespace corvane;

TEST(WaveEnvelope, GivesThePeakOfEverySampleUnderAColumn)
{
    WaveEnvelope envelope;
    envelope.Reset(44100);
    // Each pair is the lowest and highest value of one run of PEAK_SAMPLES samples. The second
    // append continues the first, so its pair covers samples from 3 * PEAK_SAMPLES on.
    envelope.Append({{-1, 1}, {-100, 20}, {-3, 120}});
    envelope.Append({{0, 0}});
    EXPECT_EQ(envelope.peakCount(), 4);
    EXPECT_EQ(envelope.samples(), 4 * PEAK_SAMPLES);

    struct Case {
        const char* what;
        // A stretch need not line up with the peaks: from PEAK_SAMPLES - 1 to PEAK_SAMPLES + 1 it
        // touches the first two, giving min(-1, -100) = -100 and max(1, 20) = 20. Equal ends still
        // give the peak they fall in.
        int64_t first, last;
        // Empty when the stretch starts at the decoded end, 4 * PEAK_SAMPLES; one wholly before
        // zero gets the first peak instead.
        std::optional<std::pair<int, int>> expected;
    };
    const Case cases[] = {
        {"inside the first peak", 10, 20, std::pair{-1, 1}},
        {"across the first three", 0, 3 * PEAK_SAMPLES, std::pair{-100, 120}},
        {"the last sample of one and the first of the next", PEAK_SAMPLES - 1, PEAK_SAMPLES + 1,
         std::pair{-100, 20}},
        {"a stretch shorter than a sample", 2 * PEAK_SAMPLES + 5, 2 * PEAK_SAMPLES + 5,
         std::pair{-3, 120}},
        {"partly past what is decoded", 3 * PEAK_SAMPLES, 100 * PEAK_SAMPLES, std::pair{0, 0}},
        {"wholly past it", 4 * PEAK_SAMPLES, 5 * PEAK_SAMPLES, std::nullopt},
        {"before the start", -50, -10, std::pair{-1, 1}},
    };
    for (const Case& c : cases) {
        const std::optional<WavePeak> peak = envelope.PeakOver(c.first, c.last);
        // Stops the test on a mismatch, so c.expected surely holds a value where it is
        // dereferenced below.
        ASSERT_EQ(peak.has_value(), c.expected.has_value()) << c.what;
        if (peak) {
            EXPECT_EQ(peak->low, c.expected->first) << c.what;
            EXPECT_EQ(peak->high, c.expected->second) << c.what;
        }
    }
    // Resetting a filled envelope must drop the old peaks as well as take the new rate.
    envelope.Reset(48000);
    EXPECT_EQ(envelope.peakCount(), 0);
    EXPECT_EQ(envelope.sampleRate(), 48000);
}
