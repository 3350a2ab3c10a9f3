// Where the fixed-rate cut really lands in the audio: it reckons a time as
// 38.28125 frames a second of its first frame's length, so on a source of
// another sample rate, of varying frame lengths or with data ahead of the
// audio it starts and ends somewhere else than asked.
#pragma once

#include <cstdint>
#include <optional>

#include "job/source_facts.h"

namespace corvane {

// The time, in milliseconds of the audio (the exact cut's time), of the first
// frame at or after the byte where the fixed-rate cut puts `seconds`; none
// until every frame of the source has been walked, or when the cut finds no
// frame to reckon from.
std::optional<int64_t> FixedRateLandingMs(const SourceFacts& facts, int32_t seconds);

// The landing of `seconds` when it lies more than a frame from `seconds`
// itself, which is when the window shows it; none otherwise.
std::optional<int64_t> FixedRateMissMs(const SourceFacts& facts, int32_t seconds);

}  // namespace corvane
