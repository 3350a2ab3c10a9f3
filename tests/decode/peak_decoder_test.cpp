// The waveform's peaks: made from samples by a table of blocks, and decoded
// from real files (silence, a tone, silence) in batches that can be cancelled;
// files libmpg123 refuses end with its reason.
#include "decode/peak_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/support/fixtures.h"

using namespace corvane;

namespace {

// One row of the table: `peaks` lists the low and high value wanted for each peak, in order.
// `samples` counts every channel, so a stereo row needs 2 * PEAK_SAMPLES values to fill one peak.
struct MakerCase {
    const char* what;
    int32_t channels;
    std::vector<int16_t> samples;  // interleaved
    std::vector<std::pair<int, int>> peaks;
};

std::vector<int16_t> Repeat(int16_t value, size_t count)
{
    return std::vector<int16_t>(count, value);
}

// `a` comes by value and grows in place, so the result of Repeat can be passed straight in.
std::vector<int16_t> Join(std::vector<int16_t> a, const std::vector<int16_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Runs DecodePeaks to its end and joins the batches in the order they arrive. The start callback
// fills `format` and `expected`, so both keep the caller's values when a decode fails before it
// starts. Each out pointer may be null.
std::vector<WavePeak> Decode(const std::string& path, PeakDecodeEnd* end = nullptr,
                             PcmFormat* format = nullptr, int64_t* expected = nullptr,
                             int* batches = nullptr)
{
    std::vector<WavePeak> all;
    // Nothing sets this flag, so a decode through this helper is not cancelled from here.
    const std::atomic<bool> cancel{false};
    const PeakDecodeEnd ended = DecodePeaks(
        path, cancel,
        [&](const PcmFormat& f, int64_t e) {
            if (format)
                *format = f;
            if (expected)
                *expected = e;
        },
        [&](std::vector<WavePeak>&& batch) {
            all.insert(all.end(), batch.begin(), batch.end());
            if (batches)
                ++*batches;
        },
        0);
    if (end)
        *end = ended;
    return all;
}

}  // namespace

TEST(PeakMaker, TakesTheLowestAndHighestOfEveryChannelPerPeak)
{
    // 16-bit samples come down to -127..127. 16384 * 127 / 32768 is 63.5 and must show as 64; 8192
    // gives 31.75 and must show as 32. A sample of 1 would come to almost 0, yet must show as 1.
    // -32768 gives -127, not -128, so both sides have the same range.
    const MakerCase cases[] = {
        {"silence", 1, Repeat(0, PEAK_SAMPLES), {{0, 0}}},
        {"full scale both ways",
         1,
         Join(Repeat(-32768, 1), Repeat(32767, PEAK_SAMPLES - 1)),
         {{-127, 127}}},
        // The quietest sound still leaves a mark.
        {"one step", 1, Join(Repeat(1, PEAK_SAMPLES - 1), Repeat(-1, 1)), {{-1, 1}}},
        {"half scale",
         1,
         Join(Repeat(16384, PEAK_SAMPLES), Repeat(-16384, PEAK_SAMPLES)),
         {{64, 64}, {-64, -64}}},
        {"the last peak partial",
         1,
         Join(Repeat(0, PEAK_SAMPLES), Repeat(8192, 10)),
         {{0, 0}, {32, 32}}},
        // Left loud, right quiet: the peak is the louder channel's.
        {"stereo",
         2,
         [] {
             // Left alternates between -16384 and 16384 while right stays 0, so taking only the
             // last channel, or averaging the two, would miss -64 and 64.
             std::vector<int16_t> s;
             for (int i = 0; i < PEAK_SAMPLES; ++i)
                 s.insert(s.end(), {int16_t(i % 2 ? 16384 : -16384), 0});
             return s;
         }(),
         {{-64, 64}}},
    };
    for (const MakerCase& c : cases) {
        PeakMaker maker(c.channels);
        std::vector<WavePeak> peaks;
        // Fed in uneven blocks, as a decoder hands them on.
        const size_t frames = c.samples.size() / size_t(c.channels);
        // A third of one or two peaks is less than a whole peak, so the first block ends inside a
        // peak and the maker has to carry its low and high into the next call.
        const size_t split = frames / 3;
        maker.Add(c.samples.data(), split, peaks);
        // Add counts samples per channel, but the pointer moves over interleaved values, hence the
        // factor of `channels` here only.
        maker.Add(c.samples.data() + split * size_t(c.channels), frames - split, peaks);
        // Finish hands out the peak still being filled, such as the one of 10 samples. After a
        // full last peak it must add nothing, which the size check below would show.
        maker.Finish(peaks);
        ASSERT_EQ(peaks.size(), c.peaks.size()) << c.what;
        for (size_t i = 0; i < peaks.size(); ++i) {
            EXPECT_EQ(peaks[i].low, c.peaks[i].first) << c.what << ", peak " << i;
            EXPECT_EQ(peaks[i].high, c.peaks[i].second) << c.what << ", peak " << i;
        }
    }
}

// Two seconds of silence, two of a tone at half scale, two of silence:
// peaks away from the middle where the tone is, and nowhere else.
TEST(DecodePeaks, ShowTheToneAndNotTheSilences)
{
    fixtures::TempDir dir;
    // The two rates give MPEG-1 frames of 1152 samples and MPEG-2 frames of 576.
    for (int rate : {44100, 22050}) {
        SCOPED_TRACE(rate);
        const std::string path = fixtures::MakeMp3FromSamples(
            dir, "tone" + std::to_string(rate) + ".mp3",
            fixtures::SilenceToneSilence(2, 2, 2, rate), {"-b", "128"}, rate);
        ASSERT_FALSE(path.empty());
        PeakDecodeEnd end;
        PcmFormat format;
        int64_t expected = 0;
        int batches = 0;
        const std::vector<WavePeak> peaks = Decode(path, &end, &format, &expected, &batches);
        EXPECT_EQ(end.failure, DecodeFailure::None) << end.error;
        EXPECT_FALSE(end.cancelled);
        EXPECT_EQ(format.sampleRate, rate);
        // lame's gapless fields give the length before the decode: six seconds.
        EXPECT_EQ(expected, 6 * rate);
        EXPECT_EQ(end.samples, 6 * rate);
        // Rounded up: samples left over after the last full peak still make one of their own.
        EXPECT_EQ(int64_t(peaks.size()), (end.samples + PEAK_SAMPLES - 1) / PEAK_SAMPLES);
        EXPECT_GT(batches, 2) << "handed on in one piece";

        // The largest distance from the middle among the peaks between two times in seconds. The
        // indices round down and the end is left out, so `to` = 6 stays within the peaks even when
        // the last one is partial.
        const auto loudest = [&](double from, double to) {
            int most = 0;
            for (int64_t i = int64_t(from * rate / PEAK_SAMPLES);
                 i < int64_t(to * rate / PEAK_SAMPLES); ++i)
                most = std::max({most, -int(peaks[size_t(i)].low), int(peaks[size_t(i)].high)});
            return most;
        };
        // The encoder's pre-echo spreads the tone's edges by a few milliseconds.
        EXPECT_LE(loudest(0, 1.95), 2);
        // Half scale is 64, and 60 leaves room for the codec's loss. This asks for one such peak
        // in the span, whereas the limits of 2 around it bind every peak in theirs.
        EXPECT_GE(loudest(2.05, 3.95), 60);
        EXPECT_LE(loudest(4.05, 6), 2);
    }
}

TEST(DecodePeaks, StopsAtOnceWhenCancelled)
{
    fixtures::TempDir dir;
    const std::string path = fixtures::MakeMp3(dir, "long.mp3", 30, {"-b", "128"});
    ASSERT_FALSE(path.empty());
    // Not const, unlike in Decode: the batch callback sets it while DecodePeaks is running.
    std::atomic<bool> cancel{false};
    int batches = 0;
    int64_t peaks = 0;
    const PeakDecodeEnd end = DecodePeaks(
        path, cancel, [](const PcmFormat&, int64_t) {},
        [&](std::vector<WavePeak>&& batch) {
            ++batches;
            peaks += int64_t(batch.size());
            cancel = true;  // after the first batch
        },
        0);
    EXPECT_TRUE(end.cancelled);
    EXPECT_EQ(batches, 1);
    // Less than a tenth of the 30 s, so the one batch that came cannot be the whole file's peaks
    // handed on at once.
    EXPECT_LT(peaks, 30 * 44100 / PEAK_SAMPLES / 10);
}

TEST(DecodePeaks, FilesTheDecoderRefusesEndWithItsReason)
{
    fixtures::TempDir dir;
    const std::string text = dir.file("notes.mp3");
    // The byte 'a' is 0x61 and a frame sync begins with 0xFF, so the file opens but holds no
    // frame. That parts NoAudio from CannotOpen; missing.mp3 is only a path and is never written.
    fixtures::WriteBytes(text, std::vector<uint8_t>(5000, 'a'));
    const struct {
        const char* what;
        std::string path;
        DecodeFailure failure;
    } cases[] = {
        {"text", text, DecodeFailure::NoAudio},
        {"missing", dir.file("missing.mp3"), DecodeFailure::CannotOpen},
    };
    for (const auto& c : cases) {
        PeakDecodeEnd end;
        bool started = false;
        const std::atomic<bool> cancel{false};
        end = DecodePeaks(
            c.path, cancel, [&](const PcmFormat&, int64_t) { started = true; },
            [](std::vector<WavePeak>&&) {}, 0);
        EXPECT_EQ(end.failure, c.failure) << c.what << ": " << end.error;
        EXPECT_FALSE(end.error.empty()) << c.what;
        // A refused file must not reach the start callback, as there is no format to report.
        EXPECT_FALSE(started) << c.what;
    }
}
