// The one reckoning of how many samples a gapless decoder plays from a
// Layer III stream: what its frames decode to, less the encoder delay its
// LAME tag gives (with the decoder's own) at the start, less the padding at
// the end only when the stream reaches the end its Xing/Info frame counts,
// as ffmpeg and mpg123 apply it. Both `--info` and the exact cut use it.
#pragma once

#include <cstdint>

#include "core/mpeg/xing_frame.h"

namespace corvane {

struct PlayedLength {
    int64_t decoded = 0;   // samples the frames decode to
    int64_t skipped = 0;   // at the start: delay and decoder delay, as far as the frames reach
    int64_t played = 0;    // what a gapless decoder plays; never negative
    bool gapless = false;  // a LAME tag gives delay and padding
    // The stream ends before the frame count of its Xing/Info frame (a
    // download cut short): its end padding never comes, nor is it cut.
    bool endMissing = false;
    bool delayExceedsFrames = false;  // the delay alone is more than the frames hold
};

// For `frames` audio frames of `samplesPerFrame` samples after the Xing/Info/VBRI frame
// `xingFrame` (kind None: there is none). Layers I and II: pass `layer3` false.
PlayedLength ReckonPlayedLength(int64_t frames, int32_t samplesPerFrame, bool layer3,
                                const XingFrameInfo& xingFrame);

}  // namespace corvane
