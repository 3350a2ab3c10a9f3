// Time in a stream, reckoned here once for every user (the cut, --info and
// the window's hint): milliseconds and samples, and the fixed-rate engine's
// reckoning, 38.28125 frames a second of the first frame's length, with how
// far it drifts from a stream's real frame rate. The length a gapless
// decoder plays: core/walk/played_length.h.
#pragma once

#include <cstdint>

namespace corvane {

// Frames per second the fixed-rate engine assumes for every source:
// 44100 / 1152, exactly 1225/32.
constexpr double FRAMES_PER_SECOND = 38.28125;

// Milliseconds to samples at `rate`, to the nearest sample, and back.
int64_t MillisecondsToSamples(int64_t ms, int32_t rate);
int64_t SamplesToMilliseconds(int64_t samples, int32_t rate);

// Byte offset of `seconds` after the first sync at `syncOffset`: frame
// length x seconds, then x 38.28125, in double precision, truncated toward
// zero. 64 bits wide, so a source over 2 GiB is addressed in full.
int64_t FixedRateOffset(int32_t syncOffset, int32_t frameLength, int32_t seconds);

// The seconds `bytes` of frames of `frameLength` last by the fixed-rate reckoning.
double FixedRateSeconds(int64_t bytes, int32_t frameLength);

// Frames the fixed-rate reckoning is off by at the end of `frames` frames of
// `samplesPerFrame` samples at `sampleRate` Hz; 0 when the rate is unknown.
double FixedRateDriftFrames(int64_t frames, int32_t sampleRate, int32_t samplesPerFrame);

}  // namespace corvane
