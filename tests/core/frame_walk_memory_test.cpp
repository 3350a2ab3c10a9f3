// The frame walk over bytes in memory: what it finds in streams built by
// hand, worked out from how each was built, and the same walk as the file
// the program would read.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "core/walk/frame_walk.h"
#include "files/byte_source.h"
#include "tests/core/synthetic_stream.h"
#include "tests/support/case_name.h"
#include "tests/support/fixtures.h"

using namespace corvane;

namespace {

using Bytes = std::vector<uint8_t>;

// 417 bytes each: 128 kbit/s at 44.1 kHz, no padding.
constexpr int32_t FRAME = 417;

Bytes Frames(int32_t count) { return synthetic::NumberedFrames(count, 0xFB, 0x90, 0x64); }

Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// An ID3v2.3 tag of `body` bytes of filler after its 10-byte header.
Bytes Id3v2Tag(int32_t body)
{
    Bytes tag = {'I',
                 'D',
                 '3',
                 3,
                 0,
                 0,
                 0,
                 0,
                 static_cast<uint8_t>(body >> 7),
                 static_cast<uint8_t>(body & 0x7F)};
    const Bytes filler = synthetic::Filler(body);
    tag.insert(tag.end(), filler.begin(), filler.end());
    return tag;
}

Bytes Id3v1Tag()
{
    Bytes tag(128, 0);
    tag[0] = 'T';
    tag[1] = 'A';
    tag[2] = 'G';
    return tag;
}

// The first `size` bytes of a frame.
Bytes FrameStart(int32_t size)
{
    Bytes frame = Frames(1);
    frame.resize(static_cast<size_t>(size));
    return frame;
}

// 300 bytes of junk with one lone header in it, which no frame follows.
Bytes JunkWithAFalseHeader()
{
    Bytes junk = synthetic::Filler(300);
    synthetic::PutHeader(junk, 100, 0xFB, 0x90, 0x64);
    return junk;
}

struct WalkCase {
    const char* name;
    Bytes bytes;
    bool found;
    int64_t frames;
    int64_t firstFrame;  // -1: none
    int64_t audioEnd;
    int64_t leadingTagBytes;
    int64_t leadingJunk;
    int64_t skippedBytes;
    int32_t resyncCount;
    int64_t truncatedBytes;
    size_t trailingTags;
};

std::vector<WalkCase> WalkCases()
{
    return {
        {"BackToBack", Frames(20), true, 20, 0, 20 * FRAME, 0, 0, 0, 0, 0, 0},
        // The tag is 10 + 1000 bytes.
        {"BehindAnId3v2Tag", Join({Id3v2Tag(1000), Frames(20)}), true, 20, 1010, 1010 + 20 * FRAME,
         1010, 0, 0, 0, 0, 0},
        {"BehindJunk", Join({synthetic::Filler(500), Frames(20)}), true, 20, 500, 500 + 20 * FRAME,
         0, 500, 0, 0, 0, 0},
        // The walk resynchronises once, after the tenth frame, past all 300 bytes.
        {"JunkBetweenFrames", Join({Frames(10), synthetic::Filler(300), Frames(10)}), true, 20, 0,
         300 + 20 * FRAME, 0, 0, 300, 1, 0, 0},
        // A header that no frame follows is junk too.
        {"AFalseHeaderInJunk", Join({Frames(10), JunkWithAFalseHeader(), Frames(10)}), true, 20, 0,
         300 + 20 * FRAME, 0, 0, 300, 1, 0, 0},
        // The audio ends where the ID3v1 tag begins.
        {"BeforeAnId3v1Tag", Join({Frames(20), Id3v1Tag()}), true, 20, 0, 20 * FRAME, 0, 0, 0, 0, 0,
         1},
        // 200 bytes of a 21st frame: never walked.
        {"LastFrameCutShort", Join({Frames(20), FrameStart(200)}), true, 20, 0, 20 * FRAME + 200, 0,
         0, 0, 0, 200, 0},
        {"NoFrames", synthetic::Filler(3000), false, 0, -1, 3000, 0, 0, 0, 0, 0, 0},
        {"Nothing", Bytes(), false, 0, -1, 0, 0, 0, 0, 0, 0, 0},
    };
}

class MemoryWalk : public testing::TestWithParam<WalkCase> {};

TEST_P(MemoryWalk, FindsTheFramesAndTheLayout)
{
    const WalkCase& c = GetParam();
    MemoryByteSource source(c.bytes.data(), c.bytes.size());
    const StreamSurvey survey = SurveyStream(source);
    ASSERT_TRUE(survey.readable);
    EXPECT_EQ(survey.found, c.found);
    EXPECT_EQ(survey.frames, c.frames);
    EXPECT_EQ(survey.audioBytes, c.frames * FRAME);
    EXPECT_EQ(survey.firstFrameOffset, c.firstFrame);
    EXPECT_EQ(survey.layout.size, static_cast<int64_t>(c.bytes.size()));
    EXPECT_EQ(survey.layout.audioEnd, c.audioEnd);
    EXPECT_EQ(survey.layout.leadingTagBytes, c.leadingTagBytes);
    EXPECT_EQ(survey.layout.leadingJunk, c.leadingJunk);
    EXPECT_EQ(survey.layout.skippedBytes, c.skippedBytes);
    EXPECT_EQ(survey.layout.resyncCount, c.resyncCount);
    EXPECT_EQ(survey.layout.truncatedBytes, c.truncatedBytes);
    EXPECT_EQ(survey.layout.trailingTags.size(), c.trailingTags);
}

// The program walks files: the same bytes walked from a file and from
// memory give the same frames, one by one.
TEST_P(MemoryWalk, WalksAsTheFileDoes)
{
    const WalkCase& c = GetParam();
    fixtures::TempDir dir;
    const std::string path = dir.file("walk.mp3");
    fixtures::WriteBytes(path, c.bytes);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    FrameWalker fromFile(file);
    MemoryByteSource memory(c.bytes.data(), c.bytes.size());
    FrameWalker fromMemory(memory);
    ASSERT_TRUE(fromFile.Open());
    ASSERT_TRUE(fromMemory.Open());
    ASSERT_EQ(fromMemory.found(), fromFile.found());
    WalkFrame a;
    WalkFrame b;
    for (int64_t i = 0;; ++i) {
        SCOPED_TRACE(i);
        const WalkStep stepA = fromFile.Next(a);
        const WalkStep stepB = fromMemory.Next(b);
        ASSERT_EQ(stepB, stepA);
        if (stepA != WalkStep::Frame)
            break;
        ASSERT_EQ(b.offset, a.offset);
        ASSERT_EQ(b.length, a.length);
        ASSERT_EQ(Bytes(b.bytes, b.bytes + b.length), Bytes(a.bytes, a.bytes + a.length));
    }
    EXPECT_EQ(fromMemory.layout().audioEnd, fromFile.layout().audioEnd);
    EXPECT_EQ(fromMemory.layout().skippedBytes, fromFile.layout().skippedBytes);
    std::fclose(file);
}

// Bytes in memory whose byte `failAt` (-1: none) fails every read that
// takes it in, or whose size cannot be had, with the system's reason `error`.
class FailingSource : public ByteSource {
public:
    FailingSource(const Bytes& bytes, int64_t failAt, bool sizeFails, int error)
        : m_memory(bytes.data(), bytes.size()),
          m_failAt(failAt),
          m_sizeFails(sizeFails),
          m_error(error)
    {
    }
    int Size(int64_t& size) override { return m_sizeFails ? m_error : m_memory.Size(size); }
    ReadResult Read(int64_t offset, uint8_t* out, size_t count) override
    {
        if (m_failAt >= offset && m_failAt < offset + static_cast<int64_t>(count)) {
            ReadResult failed;
            failed.systemError = m_error;
            return failed;
        }
        return m_memory.Read(offset, out, count);
    }

private:
    MemoryByteSource m_memory;
    int64_t m_failAt;
    bool m_sizeFails;
    int m_error;
};

// A walk that cannot read its source stops and says why, with the system's reason.
TEST(FailingWalk, GivesTheSourcesReason)
{
    // 3000 frames, 1.25 MB: more than the walk's first read, so that it reads again.
    const Bytes frames = Frames(3000);
    const struct {
        const char* name;
        int64_t failAt;
        bool sizeFails;
        int error;
    } cases[] = {
        {"sizing", -1, true, EACCES},
        {"the tags at the end", static_cast<int64_t>(frames.size()) - 1, false, EIO},
        {"the first frames", 1000, false, EIO},
        {"beyond the walk's first read", 1200 * 1000, false, ENXIO},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FailingSource source(frames, c.failAt, c.sizeFails, c.error);
        const StreamSurvey survey = SurveyStream(source);
        EXPECT_FALSE(survey.readable);
        EXPECT_EQ(survey.systemError, c.error);
    }
}

INSTANTIATE_TEST_SUITE_P(Streams, MemoryWalk, testing::ValuesIn(WalkCases()), fixtures::CaseName());

}  // namespace
