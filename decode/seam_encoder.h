// Encoding the few frames of a seam with libmp3lame: constant bitrate, no
// bit reservoir between frames (each frame's main data is its own, so that
// they can be moved into frames of the stream they join), no Xing frame,
// the sample rate and channel mode of that stream.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace corvane {

struct SeamEncoding {
    int32_t sampleRate = 44100;
    int32_t channels = 2;
    int32_t channelMode = 1;  // the header's: 0 stereo, 1 joint stereo, 2 dual channel, 3 mono
    int32_t bitrateKbps = 320;
};

// Samples the encoder's frames lag its input by, the decoder's 529
// included: the input's sample i decodes at i + this. -1 when the encoder
// cannot start with `encoding`.
int32_t SeamEncoderLag(const SeamEncoding& encoding);

// Encodes `count` sample frames of `pcm` (channels interleaved, full scale
// at ±1) and gives every whole frame the encoder put out, in order, its
// last ones flushed. False, with the reason in `error`, when the encoder
// refuses.
bool EncodeSeamFrames(const SeamEncoding& encoding, const float* pcm, int64_t count,
                      std::vector<std::vector<uint8_t>>& frames, std::string& error);

}  // namespace corvane
