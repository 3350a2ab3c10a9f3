// Decoding a source's frames as they are, with libmpg123: every sample the
// frames decode to, the decoder's and the encoder's delay included (no
// gapless trimming), for the audio around a seam.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace corvane {

// Decodes `bytes` (whole frames back to back, `frames` of them, each of
// `samplesPerFrame` samples) and gives the samples of the last `keep`
// frames in `out`, `channels` interleaved, at full scale at ±1: the frames
// before them only fill the decoder's reservoir and overlap. False, with
// the decoder's words in `error`, when they do not decode to that many.
bool DecodeRawFrames(const std::vector<uint8_t>& bytes, int64_t frames, int64_t keep,
                     int32_t samplesPerFrame, int32_t channels, std::vector<float>& out,
                     std::string& error);

}  // namespace corvane
