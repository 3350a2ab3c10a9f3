// The exact cut's frame arithmetic, apart from any file: from the facts of a
// stream and a stretch in samples, which frames to walk and copy, how
// many priming frames go ahead of the wanted ones, where an END past the
// audio moves to, and the new file's delay and padding.
//
// Words used here and in the engine: the walk reads the source's frames in
// order; the stretch is [start, end) in samples from time 0, the first
// sample a gapless player plays; the wanted frames hold the stretch, the
// priming frames before them rebuild a decoder's state; made frames are the
// ones the cut writes itself (the Xing/Info frame and the silent frame that
// carries the reservoir), and a settled frame has gone to the copy.
#pragma once

#include <cstdint>

#include "core/cut_result.h"
#include "core/mpeg/frame_probe.h"
#include "core/mpeg/xing_frame.h"

namespace corvane {

// Frames ahead of the first wanted one that rebuild the decoder's state
// (overlap and synthesis history): one of MPEG-1's two granules, two of
// MPEG-2's and 2.5's single ones.
constexpr int32_t PRIMING_FRAMES_MPEG1 = 1;
constexpr int32_t PRIMING_FRAMES_MPEG2 = 2;

// What the plan needs of the source's stream.
struct StreamFacts {
    int32_t sampleRate = 0;
    int32_t samplesPerFrame = 0;
    MpegVersion version = MpegVersion::Mpeg1;
    bool layer3 = false;
    XingFrameInfo xingFrame;  // the Xing/Info/VBRI frame ahead of the audio, if any
};

struct ExactPlan {
    CutResult result = CutResult::Ok;  // EmptyRange or StartBeyondEnd when no cut is possible
    int64_t start = 0;                 // the stretch in samples from time 0
    int64_t end = 0;
    bool endClamped = false;  // END lay beyond the audio and was moved to its end
    int64_t skip = 0;         // samples the frames decode to ahead of time 0
    int64_t firstWanted = 0;  // frame indexes in the walk, the Xing/Info frame left out
    int64_t lastWanted = 0;
    int64_t priming = 0;
    int64_t firstCopied = 0;
    // Samples in the copied frames ahead of the first wanted sample: the
    // priming frames' and those before it in its own frame.
    int64_t samplesAhead = 0;
    // The walk goes on to this frame, far enough past the end to know
    // whether the audio reaches it.
    int64_t stopAfter = 0;

    bool ok() const { return result == CutResult::Ok; }
    // Frames from the first copied to the last wanted.
    int64_t copiedFrames() const { return lastWanted - firstCopied + 1; }
};

// The plan for [start, end) in samples from time 0: EmptyRange when the
// stretch holds no sample.
ExactPlan PlanExactCutSamples(const StreamFacts& stream, int64_t start, int64_t end);

// Once the walk met the audio's end after `walkedFrames` frames: a start at
// or past what a gapless player plays fails the plan (StartBeyondEnd), and
// an END past it moves there, the last wanted frame with it.
void PlanAudioEnd(ExactPlan& plan, const StreamFacts& stream, int64_t walkedFrames);

// The new file's LAME delay when `framesAhead` frames (made or the source's
// own) go ahead of the copied ones.
int64_t NewDelay(const ExactPlan& plan, const StreamFacts& stream, int64_t framesAhead);

struct NewGapless {
    int64_t delay = 0;
    int64_t padding = 0;
};

// Delay and padding of a Layer III cut of `framesWritten` audio frames, made
// ones included, `framesAhead` of them ahead of the copied ones.
NewGapless NewDelayAndPadding(const ExactPlan& plan, const StreamFacts& stream, int64_t framesAhead,
                              int64_t framesWritten);

// Layers I and II: the stretch `copiedFrames` whole frames hold, in samples.
struct SampleStretch {
    int64_t start = 0;
    int64_t end = 0;
};
SampleStretch WholeFramesStretch(const ExactPlan& plan, const StreamFacts& stream,
                                 int64_t copiedFrames);

}  // namespace corvane
