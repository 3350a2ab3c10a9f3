// The exact engine's answers on hand-made sources: the reasons a cut fails,
// the end moved to the audio's end, and what a cut of whole frames holds.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/exact/shared_walk.h"
#include "core/mpeg/frame_probe.h"
#include "core/mpeg/xing_frame.h"
#include "tests/core/cut_fixture.h"
#include "tests/core/synthetic_stream.h"
#include "tests/support/fixtures.h"
#include "tests/support/tag_block.h"

using namespace corvane;

namespace {

using Bytes = std::vector<uint8_t>;

// `count` MPEG-1 Layer II frames of 417 bytes (128 kbit/s, 44.1 kHz): no bit
// reservoir, so the cut is a plain run of whole frames.
Bytes LayerTwoFrames(int32_t count) { return synthetic::NumberedFrames(count, 0xFD, 0x80, 0x04); }

// Layer III frames of 417 bytes whose main_data_begin is 0.
Bytes LayerThreeFrames(int32_t count) { return synthetic::NumberedFrames(count, 0xFB, 0x90, 0x64); }

Bytes Id3v2Only(uint32_t size)
{
    Bytes body = synthetic::Filler(static_cast<int32_t>(size));
    for (uint32_t i = 0; i + 4 <= size; i += 1009)
        synthetic::PutHeader(body, static_cast<int32_t>(i), 0xFB, 0x90, 0x64);
    return tagblock::Id3v2(body);
}

struct FailureCase {
    const char* name;
    Bytes source;
    int64_t startMs;
    int64_t endMs;
    CutResult expected;
    const char* detail;
};

TEST(ExactCutter, FailuresSayWhyAndWriteNothing)
{
    const Bytes frames = LayerTwoFrames(40);  // 40 x 1152 samples: 1.045 s
    const Bytes bigTag = Id3v2Only(2300000);
    const FailureCase cases[] = {
        {"EndEqualsStart", frames, 500, 500, CutResult::EmptyRange, ""},
        {"EndBeforeStart", frames, 500, 400, CutResult::EmptyRange, ""},
        {"StartAtTheEnd", frames, 1045, 2000, CutResult::StartBeyondEnd, ""},
        {"StartBeyondTheEnd", frames, 5000, 6000, CutResult::StartBeyondEnd, ""},
        {"OnlyAnId3v2Tag", bigTag, 0, 1000, CutResult::NoAudioFrames,
         "ID3v2 tag of 2.3 MB, and nothing after it"},
        {"TagThenFiller",
         [&] {
             Bytes b = bigTag;
             const Bytes filler = synthetic::Filler(5000);
             b.insert(b.end(), filler.begin(), filler.end());
             return b;
         }(),
         0, 1000, CutResult::NoAudioFrames, "ID3v2 tag of 2.3 MB, then no MPEG audio frames"},
        {"EmptyFile", {}, 0, 1000, CutResult::NoAudioFrames, "the file is empty"},
    };
    fixtures::TempDir dir;
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string source = dir.file("in.mp3");
        const std::string target = dir.file("out.mp3");
        fixtures::WriteBytes(source, c.source);
        const CutReport report = CutExact(source, target, c.startMs, c.endMs, nullptr);
        EXPECT_EQ(report.result, c.expected) << DescribeCutResult(report.result);
        EXPECT_EQ(report.resultReason, c.detail);
        EXPECT_FALSE(std::filesystem::exists(target));
    }
}

TEST(ExactCutter, RefusesTheSourceAsTargetAndAMissingSource)
{
    fixtures::TempDir dir;
    const std::string source = dir.file("in.mp3");
    const Bytes frames = LayerTwoFrames(40);
    fixtures::WriteBytes(source, frames);
    EXPECT_EQ(CutExact(source, dir.path() + "/./in.mp3", 0, 500, nullptr).result,
              CutResult::TargetIsSource);
    EXPECT_EQ(fixtures::ReadBytes(source), frames);

    const CutReport missing = CutExact(dir.file("none.mp3"), dir.file("out.mp3"), 0, 500, nullptr);
    EXPECT_EQ(missing.result, CutResult::SourceUnreadable);
    EXPECT_EQ(missing.systemError, ENOENT);
}

// Layers I and II: the frames that hold the range, byte for byte, then the tag.
TEST(ExactCutter, WholeFramesOfLayerTwoAndTheEndClamped)
{
    fixtures::TempDir dir;
    const std::string source = dir.file("in.mp2");
    const Bytes frames = LayerTwoFrames(40);
    fixtures::WriteBytes(source, frames);
    const Id3v1Block tag = cutfixture::SampleTag();
    struct Case {
        int64_t startMs;
        int64_t endMs;
        int64_t firstFrame;
        int64_t frameCount;
        bool clamped;
    };
    // 1152 samples at 44.1 kHz: frame k starts at 26.12 k ms.
    const Case cases[] = {
        {0, 26, 0, 1, false},        // sample 1147: still frame 0
        {27, 53, 1, 2, false},       // samples 1191 to 2337: frames 1 and 2
        {500, 60000, 19, 21, true},  // to the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.startMs) + " to " + std::to_string(c.endMs));
        const std::string target = dir.file("out.mp2");
        const CutReport report = CutExact(source, target, c.startMs, c.endMs, &tag);
        ASSERT_EQ(report.result, CutResult::Ok);
        EXPECT_FALSE(report.sampleExact);
        EXPECT_EQ(report.endClamped, c.clamped);
        EXPECT_EQ(report.startSample, c.firstFrame * 1152);
        EXPECT_EQ(report.endSample, (c.firstFrame + c.frameCount) * 1152);
        EXPECT_EQ(report.framesWritten, c.frameCount);
        EXPECT_EQ(fixtures::ReadBytes(target),
                  cutfixture::Expected(frames, c.firstFrame * 417, c.frameCount * 417, &tag));
    }
}

// Layer III without a LAME tag: time 0 is the first decoded sample. The cut
// starts with a Xing/Info frame and a silent frame; the frames copied are
// the ones asked for and the one before, byte for byte.
TEST(ExactCutter, LayerThreeCopiesThePrimingFrameAfterTwoMadeOnes)
{
    fixtures::TempDir dir;
    const Bytes frames = LayerThreeFrames(40);
    const std::string source = dir.file("in.mp3");
    fixtures::WriteBytes(source, frames);
    const std::string target = dir.file("out.mp3");
    // Samples 44100 to 66150: frames 38 to 57 of 40, so the end is clamped.
    const CutReport report = CutExact(source, target, 1000, 1500, nullptr);
    ASSERT_EQ(report.result, CutResult::Ok);
    EXPECT_TRUE(report.sampleExact);
    EXPECT_TRUE(report.endClamped);
    EXPECT_EQ(report.startSample, 44100);
    EXPECT_EQ(report.endSample, 40 * 1152);
    EXPECT_EQ(report.audioFramesCopied, 3);  // frame 37 primes, 38 and 39 are wanted
    EXPECT_EQ(report.framesWritten, 5);

    const Bytes cut = fixtures::ReadBytes(target);
    const HeaderProbe xing = ProbeHeader(cut.data(), static_cast<uint32_t>(cut.size()));
    ASSERT_TRUE(xing.ok());
    const XingFrameInfo info = ReadXingFrame(cut.data(), xing.totalLength(), xing);
    EXPECT_EQ(info.kind, XingFrameKind::Info);
    EXPECT_EQ(info.frames, 4u);
    EXPECT_EQ(info.bytes, cut.size());
    const HeaderProbe silent = ProbeHeader(cut.data() + xing.totalLength(), 4);
    ASSERT_TRUE(silent.ok());
    const size_t copied = static_cast<size_t>(xing.totalLength() + silent.totalLength());
    ASSERT_EQ(cut.size() - copied, 3u * 417);
    EXPECT_TRUE(
        std::equal(cut.begin() + static_cast<long>(copied), cut.end(), frames.begin() + 37 * 417));
    // Delay: the silent and priming frames, 44100 - 38 x 1152 into frame 38, less 529.
    EXPECT_EQ(info.lame.delay, 2 * 1152 + (44100 - 38 * 1152) - 529);
    EXPECT_EQ(info.lame.padding, 4 * 1152 - info.lame.delay - (40 * 1152 - 44100));
}

// Leading bytes (an ID3v2 tag) open the target; the frames after them, the
// Xing/Info frame's counts included, are those of the same cut without them.
TEST(ExactCutter, LeadingTagBytesComeFirstAndLeaveTheCutAlone)
{
    fixtures::TempDir dir;
    const Bytes layerThree = LayerThreeFrames(40);
    const struct {
        const char* name;
        Bytes frames;
    } sources[] = {{"in.mp2", LayerTwoFrames(40)}, {"in.mp3", layerThree}};
    const Bytes leading = Id3v2Only(300);
    const Bytes none;
    const Id3v1Block tag = cutfixture::SampleTag();
    for (const auto& s : sources) {
        SCOPED_TRACE(s.name);
        const std::string source = dir.file(s.name);
        fixtures::WriteBytes(source, s.frames);
        const std::string plain = dir.file("plain.mp3");
        const std::string tagged = dir.file("tagged.mp3");
        const std::string emptyTag = dir.file("empty-tag.mp3");
        ASSERT_TRUE(CutExact(source, plain, 100, 600, &tag).ok());
        const CutReport report = CutExact(source, tagged, 100, 600, &tag, &leading);
        ASSERT_TRUE(report.ok());
        ASSERT_TRUE(CutExact(source, emptyTag, 100, 600, &tag, &none).ok());

        Bytes expected = leading;
        const Bytes plainBytes = fixtures::ReadBytes(plain);
        expected.insert(expected.end(), plainBytes.begin(), plainBytes.end());
        EXPECT_EQ(fixtures::ReadBytes(tagged), expected);
        EXPECT_EQ(fixtures::ReadBytes(emptyTag), plainBytes);
        const HeaderProbe first = ProbeHeader(expected.data() + leading.size(), 4);
        ASSERT_TRUE(first.ok());
        const XingFrameInfo info =
            ReadXingFrame(expected.data() + leading.size(), first.totalLength(), first);
        if (report.sampleExact) {
            EXPECT_EQ(info.kind, XingFrameKind::Info);
            EXPECT_EQ(info.bytes, plainBytes.size() - ID3V1_SIZE);
        } else {
            EXPECT_EQ(info.kind, XingFrameKind::None);
        }
    }
}

}  // namespace
