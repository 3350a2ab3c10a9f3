/*
 * Makes MP3 frames from float samples with a LAME encoder that lives for one call. Asking for the
 * lag and encoding go through the same setup, so the lag reported is that of the encoder that
 * makes the frames. Encoding hands over all the samples at once, appends the flush to the same
 * buffer and then cuts the bytes into frames by walking from header to header.
 */
#include "decode/seam_encoder.h"

#include <lame/lame.h>

#include <memory>

#include "core/mpeg/frame_probe.h"
#include "core/mpeg/xing_frame.h"

namespace corvane {

namespace {

struct LameCloser {
    void operator()(lame_global_flags* flags) const { lame_close(flags); }
};
using Lame = std::unique_ptr<lame_global_flags, LameCloser>;

MPEG_mode ModeOf(int32_t channelMode)
{
    switch (channelMode) {
    case 0:
        return STEREO;
    case 2:
        return DUAL_CHANNEL;
    case 3:
        return MONO;
    default:
        return JOINT_STEREO;
    }
}

Lame StartEncoder(const SeamEncoding& encoding)
{
    Lame lame(lame_init());
    if (!lame)
        return lame;
    lame_global_flags* flags = lame.get();
    lame_set_in_samplerate(flags, encoding.sampleRate);
    // Set to the input's rate, as LAME may otherwise choose a lower one to suit the bitrate and
    // resample.
    lame_set_out_samplerate(flags, encoding.sampleRate);
    lame_set_num_channels(flags, encoding.channels);
    lame_set_mode(flags, ModeOf(encoding.channelMode));
    lame_set_brate(flags, encoding.bitrateKbps);
    lame_set_VBR(flags, vbr_off);
    lame_set_disable_reservoir(flags, 1);
    lame_set_bWriteVbrTag(flags, 0);
    lame_set_quality(flags, 2);
    // Resetting lets callers test one null pointer for both kinds of failed start.
    if (lame_init_params(flags) < 0)
        lame.reset();
    return lame;
}

// Splits the encoder's bytes into frames by their headers.
bool SplitFrames(const std::vector<uint8_t>& bytes, std::vector<std::vector<uint8_t>>& frames)
{
    size_t at = 0;
    // A header takes 4 bytes. A tail of 1 to 3 bytes ends the loop with `at` short of the size,
    // and the last line then reports failure.
    while (at + 4 <= bytes.size()) {
        const HeaderProbe header =
            ProbeHeader(bytes.data() + at, static_cast<uint32_t>(bytes.size() - at));
        const size_t length = static_cast<size_t>(header.totalLength());
        if (!header.ok() || at + length > bytes.size())
            return false;
        frames.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                            bytes.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += length;
    }
    return at == bytes.size();
}

}  // namespace

int32_t SeamEncoderLag(const SeamEncoding& encoding)
{
    const Lame lame = StartEncoder(encoding);
    return lame ? lame_get_encoder_delay(lame.get()) + DECODER_DELAY : -1;
}

bool EncodeSeamFrames(const SeamEncoding& encoding, const float* pcm, int64_t count,
                      std::vector<std::vector<uint8_t>>& frames, std::string& error)
{
    frames.clear();
    const Lame lame = StartEncoder(encoding);
    if (!lame) {
        error = "the MP3 encoder cannot start at " + std::to_string(encoding.bitrateKbps) +
                " kbit/s and " + std::to_string(encoding.sampleRate) + " Hz";
        return false;
    }
    // LAME's own bound on its output, with room for the flush.
    std::vector<uint8_t> bytes(static_cast<size_t>(count + count / 4 + 7200 + 16384));
    // `count` is per channel, not a number of floats. Mono uses the call with one buffer per
    // channel, the same one given twice; the other call expects two interleaved channels.
    const int written =
        encoding.channels == 1
            ? lame_encode_buffer_ieee_float(lame.get(), pcm, pcm, static_cast<int>(count),
                                            bytes.data(), static_cast<int>(bytes.size()))
            : lame_encode_buffer_interleaved_ieee_float(lame.get(), pcm, static_cast<int>(count),
                                                        bytes.data(),
                                                        static_cast<int>(bytes.size()));
    // Zero is no failure: LAME holds samples back until a frame is full.
    if (written < 0) {
        error = "the MP3 encoder failed (" + std::to_string(written) + ")";
        return false;
    }
    const int flushed = lame_encode_flush_nogap(lame.get(), bytes.data() + written,
                                                static_cast<int>(bytes.size()) - written);
    if (flushed < 0) {
        error = "the MP3 encoder failed (" + std::to_string(flushed) + ")";
        return false;
    }
    // Cut to what was written, or the unused zeros at the end would be probed as a header.
    bytes.resize(static_cast<size_t>(written + flushed));
    if (!SplitFrames(bytes, frames)) {
        error = "the MP3 encoder's output does not split into frames";
        return false;
    }
    return true;
}

}  // namespace corvane
