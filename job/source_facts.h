// What the window learns about a source when it is chosen: whether it holds
// MPEG audio at all, and what the fixed-rate cut would get wrong on it. The
// look walks every frame, so the window runs it off its own thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace corvane {

struct SourceFacts {
    bool readable = false;  // false: opening or reading the source failed
    int systemError = 0;
    int64_t size = 0;
    bool found = false;   // a stream of MPEG audio frames was found (two frames at least)
    bool walked = false;  // every frame was walked (not cancelled, no read error)
    int32_t sampleRate = 0;
    int32_t samplesPerFrame = 0;
    int64_t frames = 0;
    bool freeFormat = false;
    bool variableBitrate = false;
    bool crc = false;
    int64_t leadingBytes = 0;  // tags and junk ahead of the first frame
    // Where the fixed-rate cut finds its first frame differs from where the
    // stream starts, or it finds none (a big leading tag, junk).
    bool fixedRateMissesStart = false;
    // What the fixed-rate cut reckons from: its first sync and frame length
    // (0: it finds no frame).
    int32_t fixedRateSync = 0;
    int32_t fixedRateFrameLength = 0;
    // The bytes at the start of the source where it seeks that frame.
    int32_t fixedRateReach = 0;
    // Where each audio frame starts, once every frame has been walked; and
    // the samples a gapless player skips before time 0.
    std::shared_ptr<const std::vector<int64_t>> frameOffsets;
    int64_t skippedSamples = 0;
};

// What the fixed-rate cut would get wrong, the worst first.
enum class FixedRateIssue {
    None,
    FreeFormat,       // it cannot reckon a frame length
    LeadingData,      // a tag or junk ahead of the audio hides the first frame from it
    SampleRate,       // its 38.28125 frames a second are off by more than a frame at the end
    VariableBitrate,  // frames of other lengths than the first
    Crc,              // frames carry a CRC
    FirstFrame,       // it takes something else for the first frame
};

FixedRateIssue FixedRateIssueOf(const SourceFacts& facts);

// Looks at the source at `path`. `firstLook` is called (on the calling
// thread) as soon as it is known whether there is audio; then every frame is
// walked unless `cancel` turns true.
SourceFacts ExamineSource(const std::string& path, const std::atomic<bool>& cancel,
                          const std::function<void(const SourceFacts&)>& firstLook);

}  // namespace corvane
