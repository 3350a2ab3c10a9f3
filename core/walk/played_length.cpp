#include "core/walk/played_length.h"

namespace corvane {

PlayedLength ReckonPlayedLength(int64_t frames, int32_t samplesPerFrame, bool layer3,
                                const XingFrameInfo& xingFrame)
{
    PlayedLength length;
    length.decoded = frames * samplesPerFrame;
    length.gapless = layer3 && xingFrame.lame.present;
    if (!length.gapless) {
        length.played = length.decoded;
        return length;
    }
    const int64_t wantedSkip = int64_t{xingFrame.lame.delay} + DECODER_DELAY;
    length.delayExceedsFrames = wantedSkip > length.decoded;
    length.skipped = length.delayExceedsFrames ? length.decoded : wantedSkip;
    length.endMissing = xingFrame.hasFrames && frames < int64_t{xingFrame.frames};
    int64_t end = length.decoded;
    if (!length.endMissing) {
        // The padding counts the decoder's delay in; the samples never reach
        // past what the last frame decodes to, whatever it says.
        const int64_t padded = length.decoded + DECODER_DELAY - xingFrame.lame.padding;
        end = padded < end ? padded : end;
    }
    length.played = end > length.skipped ? end - length.skipped : 0;
    return length;
}

}  // namespace corvane
