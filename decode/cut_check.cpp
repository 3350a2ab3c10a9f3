/*
 * Decodes a written cut to its end beside the requested stretch of its source and reports whether
 * the lengths agree and where the samples first part. Both decoders start at their own first
 * sample and advance by the same count, so a difference is numbered from the start of the cut.
 */
#include "decode/cut_check.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace corvane {

namespace {

constexpr size_t BLOCK_FRAMES = 8192;

// mpg123's synthesis rounds by its buffer's phase: the same frames decoded
// from another place in a stream may differ by a step or two. A sample out of
// place differs by hundreds.
constexpr int ROUNDING = 4;

}  // namespace

CutCheck CheckCut(const std::string& source, const std::string& cut, int64_t startSample,
                  int64_t endSample, bool compareSamples, const std::atomic<bool>* cancel)
{
    CutCheck check;
    check.expected = endSample - startSample;
    StretchDecoder<int16_t> written(cut, SampleSpan{});
    StretchDecoder<int16_t> asked(source, SampleSpan{startSample, check.expected});
    // If neither file opens, the cut's failure is the one reported.
    const StretchDecoder<int16_t>& failed = !written.ok() ? written : asked;
    if (!failed.ok()) {
        check.failure = failed.failure();
        check.error = failed.error();
        return check;
    }
    const size_t channels = static_cast<size_t>(written.format().channels);
    const bool comparable = compareSamples &&
                            written.format().channels == asked.format().channels &&
                            written.format().sampleRate == asked.format().sampleRate;
    std::vector<int16_t> mine(BLOCK_FRAMES * channels);
    std::vector<int16_t> theirs(BLOCK_FRAMES * channels);
    for (;;) {
        if (cancel && *cancel) {
            check.cancelled = true;
            return check;
        }
        const size_t got = written.Read(mine.data(), BLOCK_FRAMES);
        // After the first difference the source is no longer read; the cut still decodes to its
        // end for the count.
        if (comparable && check.firstDifference < 0) {
            const size_t wanted = asked.Read(theirs.data(), got);
            for (size_t i = 0; i < std::min(got, wanted) * channels; ++i) {
                if (std::abs(int(mine[i]) - int(theirs[i])) > ROUNDING) {
                    // `decoded` still excludes this block, so it is the block's first index. In
                    // stereo, i = 7 lies in sample frame 3.
                    check.firstDifference = check.decoded + static_cast<int64_t>(i / channels);
                    break;
                }
            }
        }
        check.decoded += static_cast<int64_t>(got);
        if (got < BLOCK_FRAMES)
            break;
    }
    // A failed read also gives a short block, so the loop's end alone does not prove the cut was
    // read through.
    if (!written.ok()) {
        check.failure = written.failure();
        check.error = written.error();
        return check;
    }
    // Differing formats count as a difference at sample 0, which keeps `ok` false even when the
    // counts match.
    if (compareSamples && !comparable)
        check.firstDifference = 0;
    check.ok = check.decoded == check.expected && check.firstDifference < 0;
    return check;
}

}  // namespace corvane
