// The exact cutting engine: cuts a stretch, in samples or milliseconds, by
// the frames' real durations, into a new file. Layer III is cut to the sample,
// click-free, and gets a fresh Xing/Info frame whose LAME fields tell a
// gapless decoder which samples to play; Layers I and II are cut to whole
// frames. Closes the file with the same optional ID3v1 tag as the
// fixed-rate cutter. Its words (walk, stretch, wanted, priming, made and
// settled frames) and its frame arithmetic: core/exact/exact_plan.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/cut_result.h"
#include "files/id3v1_block.h"

namespace corvane {

// How a Layer III cut's sound is shaped, losslessly, by each granule's
// global_gain (core/shape/fade_shape.h): all but where the stretch lies on the
// granules, which the engine's plan fixes.
struct CutShaping {
    double fadeInSeconds = 0;
    double fadeOutSeconds = 0;
    int32_t gainSteps = 0;  // 1.5 dB each
};

// Cuts [startMs, endMs) of the source's audio into the target. `id3v1` may
// be null: then no tag is appended. `id3v2`, when given, is written first,
// ahead of the Xing/Info frame (an ID3v2 tag's bytes; the frame's counts
// leave it out). The target is written atomically, and a target that is the source
// itself is refused, as by CutSegmentWithReason. Shaped as `shaping` says
// when given (Layer III only: else CannotShape). A shaped cut's END must lie
// within the audio: a moving END would move the fade-out, so one beyond it is
// refused with CannotShape and `endClamped` set, and nothing is written.
// The milliseconds are turned to samples once, here, at the sample rate of
// the source's stream; the walk and its parts know samples alone.
CutReport CutExact(const std::string& sourcePath, const std::string& targetPath, int64_t startMs,
                   int64_t endMs, const Id3v1Block* id3v1,
                   const std::vector<uint8_t>* id3v2 = nullptr,
                   const CutShaping* shaping = nullptr);

// The same for [startSample, endSample), in samples from time 0.
CutReport CutExactSamples(const std::string& sourcePath, const std::string& targetPath,
                          int64_t startSample, int64_t endSample, const Id3v1Block* id3v1,
                          const std::vector<uint8_t>* id3v2 = nullptr,
                          const CutShaping* shaping = nullptr);

// One stretch of many cut from the same source: [startSample, endSample)
// into `target`, with its tags (none: no ID3v1 tag; empty: no ID3v2 tag).
struct ExactPart {
    std::string target;
    int64_t startSample = 0;
    int64_t endSample = 0;
    std::optional<Id3v1Block> id3v1;
    std::vector<uint8_t> id3v2;
    // Done the moment the part's file is in place, before a signal may end
    // the program (TargetFile::WhenInPlace).
    std::function<void()> whenInPlace;
};

// What a cut of many parts asks its caller, and tells it, part by part.
class ExactPartSource {
public:
    virtual ~ExactPartSource() = default;
    // Part `index`, asked in order, as the walk nears it: a part's tags are
    // made only when it is cut.
    virtual ExactPart Part(size_t index) = 0;
    // Part `index` is written, or failed; after a failure nothing more is cut.
    virtual void Done(size_t index, const CutReport& report) = 0;
};

// Cuts `count` parts, each starting at or after the one before, in a single
// walk of the source: each target gets what CutExactSamples would write for
// it, its frames copied by the kernel while the walk goes on. Stops at the
// first part that fails; the parts before it stay, and it leaves nothing.
void CutExactParts(const std::string& sourcePath, size_t count, ExactPartSource& parts);

}  // namespace corvane
