/*
 * Steps from header to header to list an MP3's frames; the list then gives a frame's decoded
 * position and the places to rewrite gains. Offsets count from the buffer's start, so a list also
 * fits a copy with the same layout.
 */
#include "tests/core/mp3_frames.h"

#include <gtest/gtest.h>

#include "core/mpeg/xing_frame.h"

using namespace corvane;

int64_t Mp3Frames::FirstSample(size_t index) const
{
    const int64_t samplesPerFrame = audio.empty() ? 0 : audio.front().header.samplesPerFrame;
    // With 1152 samples a frame and 1105 skipped, frame 0 begins at -1105 and frame 1 at 47.
    return static_cast<int64_t>(index) * samplesPerFrame - skipped;
}

Mp3Frames ListFrames(const std::vector<uint8_t>& file)
{
    Mp3Frames frames;
    size_t at = 0;
    bool first = true;
    while (at + 4 <= file.size()) {
        const HeaderProbe header =
            ProbeHeader(file.data() + at, static_cast<uint32_t>(file.size() - at));
        if (!header.ok() || at + static_cast<size_t>(header.totalLength()) > file.size())
            break;
        // Only the first frame is probed for a tag; later ones count as audio.
        const XingFrameInfo tag =
            first ? ReadXingFrame(file.data() + at, header.totalLength(), header) : XingFrameInfo{};
        if (tag.kind != XingFrameKind::None) {
            if (tag.lame.present)
                frames.skipped = tag.lame.delay + DECODER_DELAY;
        } else {
            frames.audio.push_back({at, header});
        }
        first = false;
        at += static_cast<size_t>(header.totalLength());
    }
    EXPECT_FALSE(frames.audio.empty()) << "no MPEG audio frames";
    return frames;
}

void ShiftFrames(std::vector<uint8_t>& file, const Mp3Frames& frames, size_t from, size_t to,
                 const GranuleSteps& steps)
{
    for (size_t i = from; i < to && i < frames.audio.size(); ++i) {
        const FrameSpot& frame = frames.audio[i];
        // A failed assertion leaves only this function, so the calling test runs on.
        ASSERT_TRUE(ShiftGlobalGains(file.data() + frame.offset, frame.header.totalLength(),
                                     frame.header, steps))
            << "frame " << i;
    }
}
