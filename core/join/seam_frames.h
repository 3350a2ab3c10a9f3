// The frames made at a seam, laid out for the stream they join: frames an
// encoder made, each holding its own main data, moved into frames of the
// source's kind at a bitrate no lower than the frames they replace, the
// last of them ending with the main data the first copied frame after the
// seam reaches back to. And, for a seam of whole frames, a copied frame
// made larger to carry those bytes instead, its sound untouched.
#pragma once

#include <cstdint>
#include <vector>

#include "core/mpeg/frame_probe.h"

namespace corvane {

// Moves `encoded` (whole Layer III frames, main_data_begin 0) into frames
// like `model` (its version, sample rate, channel mode and flag bits; no
// CRC) at bitrate index `leastBitrate` or above, as little above as they
// need, each keeping its mode extension. The first starts its main data in
// its own area; each after it as early as the reservoir lets it, so that
// the room left gathers at the end, where the last `count` bytes are
// `reservoir`'s. False when a frame is not such, or no bitrate holds them.
bool PackSeamFrames(const HeaderProbe& model, const std::vector<std::vector<uint8_t>>& encoded,
                    int32_t leastBitrate, const uint8_t* reservoir, int32_t count,
                    std::vector<std::vector<uint8_t>>& packed);

// The copied Layer III frame `frame` moved to the smallest bitrate whose
// main-data area holds its own main data and then the `count` bytes at
// `reservoir`, last; its side information and main data stay, its CRC is
// written anew. False when no bitrate holds them.
bool CarryReservoir(const std::vector<uint8_t>& frame, const uint8_t* reservoir, int32_t count,
                    std::vector<uint8_t>& out);

// Whether the last granule of Layer III frame `before` and the first of
// `after` hand the window over as the overlap needs, in every channel: a
// long or stop window before a long or start one, a start or short one
// before a short or stop one; else the overlap of the two leaves aliasing.
// False when a frame's side information is not whole.
bool WindowsMeet(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after);

// How far back ahead of the main-data area of the first of `frames` (whole
// Layer III frames back to back, as a copy writes them) they reach: the
// bytes the stream must hold just before them. -1 when a frame's side
// information is not whole.
int32_t ReachBefore(const std::vector<std::vector<uint8_t>>& frames);

}  // namespace corvane
