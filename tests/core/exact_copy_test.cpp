// The copy that runs beside an exact cut's walk: stretches land where they
// belong, by position in a file and in order in a pipe; failures of reading,
// writing and opening come out as the cut's result, in the order a cut that
// copied nothing early would give them.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/exact/shared_walk.h"
#include "files/file_seek.h"
#include "core/mpeg/frame_probe.h"
#include "core/mpeg/lame_crc.h"
#include "core/mpeg/xing_frame.h"
#include "files/range_copier.h"
#include "core/mpeg/silent_frame.h"
#include "tests/core/cut_fixture.h"
#include "tests/core/synthetic_stream.h"
#include "tests/support/fixtures.h"

using namespace corvane;

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;
using cutfixture::Listing;

const Bytes OLD_TARGET = {'o', 'l', 'd'};

// Bytes that differ from offset to offset over megabytes: every 4-byte word
// holds its own offset, mixed, so no stretch repeats anywhere in the file.
Bytes Pattern(size_t size)
{
    Bytes out(size);
    for (size_t i = 0; i < size; ++i) {
        const uint32_t word = static_cast<uint32_t>(i / 4) * 2654435761u;
        out[i] = static_cast<uint8_t>(word >> (8 * (i % 4)));
    }
    return out;
}

// Everything read from `fd` until its writer closes it.
Bytes Drain(int fd)
{
    Bytes out;
    uint8_t chunk[65536];
    ssize_t n;
    while ((n = read(fd, chunk, sizeof chunk)) > 0)
        out.insert(out.end(), chunk, chunk + n);
    return out;
}

struct Stretch {
    int64_t source;
    int64_t target;
    int64_t bytes;
};

// Frame-sized stretches back to back, then a jump in the source (junk left
// out), then more. 14000 frames pass the size worth a thread; 100 do not.
std::vector<Stretch> Stretches(int64_t firstTarget, int frames)
{
    std::vector<Stretch> out;
    int64_t source = 3;
    int64_t target = firstTarget;
    for (int i = 0; i < frames; ++i) {
        const int64_t length = i % 3 == 0 ? 418 : 417;
        out.push_back({source, target, length});
        source += length;
        target += length;
    }
    source += 1000;
    for (int i = 0; i < 100; ++i) {
        out.push_back({source, target, 417});
        source += 417;
        target += 417;
    }
    return out;
}

// What the stretches put into a target, from `firstTarget` on.
Bytes Copied(const Bytes& source, const std::vector<Stretch>& stretches, int64_t firstTarget)
{
    Bytes out;
    for (const Stretch& s : stretches) {
        EXPECT_EQ(s.target, firstTarget + static_cast<int64_t>(out.size()));
        out.insert(out.end(), source.begin() + s.source, source.begin() + s.source + s.bytes);
    }
    return out;
}

TEST(RangeCopier, RegularTargetTakesEachStretchAtItsPlaceAndKeepsThePositions)
{
    fixtures::TempDir dir;
    const Bytes source = Pattern(9 * 1024 * 1024);
    fixtures::WriteBytes(dir.file("in"), source);
    for (const int frames : {14000, 100}) {
        SCOPED_TRACE(frames);
        std::FILE* in = std::fopen(dir.file("in").c_str(), "rb");
        std::FILE* out = std::fopen(dir.file("out").c_str(), "wb");
        ASSERT_TRUE(in && out);
        ASSERT_EQ(SeekFile(in, 5, SEEK_SET), 0);
        const int64_t prefix = 100;
        const std::vector<Stretch> stretches = Stretches(prefix, frames);
        {
            RangeCopier copier(in, out);
            ASSERT_TRUE(copier.positional());
            for (const Stretch& s : stretches)
                copier.Add(s.source, s.target, s.bytes);
            const CopyOutcome outcome = copier.Finish();
            EXPECT_EQ(outcome.status, CopyStatus::Ok);
            EXPECT_EQ(outcome.copied, stretches.back().target + stretches.back().bytes - prefix);
        }
        EXPECT_EQ(TellFile(in), 5);
        EXPECT_EQ(TellFile(out), 0);
        std::fclose(in);
        std::fclose(out);
        Bytes expected(static_cast<size_t>(prefix), 0);  // never written: a hole
        const Bytes copied = Copied(source, stretches, prefix);
        expected.insert(expected.end(), copied.begin(), copied.end());
        EXPECT_EQ(fixtures::ReadBytes(dir.file("out")), expected);
    }
}

// What a copier from `sourcePath` into a pipe sends through it; `use` drives
// the copier, and may write into the pipe itself.
Bytes ThroughPipe(const std::string& sourcePath,
                  const std::function<void(RangeCopier&, std::FILE* out)>& use)
{
    int ends[2];
    EXPECT_EQ(pipe(ends), 0);
    Bytes received;
    std::thread reader([&] { received = Drain(ends[0]); });
    std::FILE* in = std::fopen(sourcePath.c_str(), "rb");
    std::FILE* out = fdopen(ends[1], "wb");
    if (in && out) {
        RangeCopier copier(in, out);
        EXPECT_FALSE(copier.positional());
        use(copier, out);
    } else {
        ADD_FAILURE() << "cannot open the source or the pipe";
    }
    if (out)
        std::fclose(out);
    else
        close(ends[1]);
    reader.join();
    close(ends[0]);
    if (in)
        std::fclose(in);
    return received;
}

TEST(RangeCopier, PipeTakesTheStretchesInOrderAfterWhatWasWrittenFirst)
{
    fixtures::TempDir dir;
    const Bytes source = Pattern(9 * 1024 * 1024);
    fixtures::WriteBytes(dir.file("in"), source);
    const std::vector<Stretch> stretches = Stretches(0, 14000);
    const Bytes received = ThroughPipe(dir.file("in"), [&](RangeCopier& copier, std::FILE* out) {
        for (const Stretch& s : stretches)
            copier.Add(s.source, s.target, s.bytes);
        ASSERT_EQ(std::fwrite("head", 1, 4, out), 4u);
        EXPECT_EQ(copier.Finish().status, CopyStatus::Ok);
    });
    Bytes expected = {'h', 'e', 'a', 'd'};
    const Bytes copied = Copied(source, stretches, 0);
    expected.insert(expected.end(), copied.begin(), copied.end());
    EXPECT_EQ(received, expected);
}

// Made bytes between stretches of the source, as a shaped cut hands them
// frame by frame: the first run longer than what the copier gathers at
// once. Each lands in its turn, at its place in a file and in order in a pipe.
TEST(RangeCopier, MadeFramesLandInTheirTurnAmongTheStretches)
{
    fixtures::TempDir dir;
    const Bytes source = Pattern(4 * 1024 * 1024);
    fixtures::WriteBytes(dir.file("in"), source);
    const auto made = [](int i) { return Bytes(417, static_cast<uint8_t>(i % 251)); };
    // Source offset, bytes; or, with no source (-1), that many made frames.
    const std::pair<int64_t, int> plan[] = {
        {0, 417 * 100}, {-1, 3000}, {417 * 5000, 417 * 2000}, {-1, 10}, {417 * 200, 417}};
    const auto feed = [&](RangeCopier& copier, Bytes& expected) {
        int64_t target = 0;
        int frame = 0;
        for (const auto& [offset, count] : plan) {
            if (offset >= 0) {
                copier.Add(offset, target, count);
                expected.insert(expected.end(), source.begin() + offset,
                                source.begin() + offset + count);
                target += count;
                continue;
            }
            for (int i = 0; i < count; ++i, ++frame, target += 417) {
                copier.AddMade(target, made(frame));
                const Bytes bytes = made(frame);
                expected.insert(expected.end(), bytes.begin(), bytes.end());
            }
        }
    };
    {
        SCOPED_TRACE("a file");
        std::FILE* in = std::fopen(dir.file("in").c_str(), "rb");
        std::FILE* out = std::fopen(dir.file("out").c_str(), "wb");
        ASSERT_TRUE(in && out);
        Bytes expected;
        {
            RangeCopier copier(in, out);
            ASSERT_TRUE(copier.positional());
            feed(copier, expected);
            const CopyOutcome outcome = copier.Finish();
            EXPECT_EQ(outcome.status, CopyStatus::Ok);
            EXPECT_EQ(outcome.copied, static_cast<int64_t>(expected.size()));
        }
        std::fclose(in);
        std::fclose(out);
        EXPECT_EQ(fixtures::ReadBytes(dir.file("out")), expected);
    }
    {
        SCOPED_TRACE("a pipe");
        Bytes expected;
        const Bytes received = ThroughPipe(dir.file("in"), [&](RangeCopier& copier, std::FILE*) {
            feed(copier, expected);
            EXPECT_EQ(copier.Finish().status, CopyStatus::Ok);
        });
        EXPECT_EQ(received, expected);
    }
}

TEST(RangeCopier, FailuresSayWhichSideFailed)
{
    fixtures::TempDir dir;
    const Bytes source = Pattern(100000);
    fixtures::WriteBytes(dir.file("in"), source);
    struct Case {
        const char* name;
        std::string target;
        int64_t from;
        int64_t bytes;
        CopyStatus status;
        int error;
    };
    const Case cases[] = {
        // The source shrank since it was walked: 100 of 500 bytes are there.
        {"SourceEndsEarlyInAFile", dir.file("out"), 99900, 500, CopyStatus::ReadFailed, EIO},
        {"SourceEndsEarlyInADevice", "/dev/null", 99900, 500, CopyStatus::ReadFailed, EIO},
        // More than the stream's buffer, so the write itself fails.
        {"FullDevice", "/dev/full", 0, 50000, CopyStatus::WriteFailed, ENOSPC},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::FILE* in = std::fopen(dir.file("in").c_str(), "rb");
        std::FILE* out = std::fopen(c.target.c_str(), "wb");
        ASSERT_TRUE(in && out);
        CopyOutcome outcome;
        {
            RangeCopier copier(in, out);
            copier.Add(c.from, 0, c.bytes);
            outcome = copier.Finish();
        }
        std::fclose(out);
        std::fclose(in);
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_EQ(outcome.systemError, c.error);
    }
}

// MPEG-1 Layer II frames of 417 bytes, numbered in their first data bytes,
// with 100 bytes of junk after every 1000th: no bit reservoir, so an exact
// cut of them is the frames themselves.
struct JunkySource {
    Bytes file;
    Bytes frames;  // the same frames without the junk
};

JunkySource LayerTwoWithJunk(int32_t count)
{
    JunkySource out;
    out.frames = synthetic::NumberedFrames(count, 0xFD, 0x80, 0x04);
    const Bytes junk = synthetic::Filler(100);
    for (int32_t i = 0; i < count; i += 1000) {
        const auto from = out.frames.begin() + i * 417;
        out.file.insert(out.file.end(), from, from + std::min(1000, count - i) * 417);
        if (i + 1000 <= count)
            out.file.insert(out.file.end(), junk.begin(), junk.end());
    }
    return out;
}

class LongExactCut : public testing::Test {
protected:
    void SetUp() override
    {
        // 15000 frames, 6.3 MB: several hand-overs, and a jump at each junk.
        m_source = LayerTwoWithJunk(15000);
        fixtures::WriteBytes(m_dir.file("in.mp2"), m_source.file);
        m_tag = cutfixture::SampleTag();
        m_expected = cutfixture::Expected(m_source.frames, 0,
                                          static_cast<int64_t>(m_source.frames.size()), &m_tag);
    }
    CutReport CutAll(const std::string& target)
    {
        return CutExact(m_dir.file("in.mp2"), target, 0, 10 * 60 * 1000, &m_tag);
    }

    fixtures::TempDir m_dir;
    JunkySource m_source;
    Id3v1Block m_tag{};
    Bytes m_expected;
};

TEST_F(LongExactCut, EveryFrameLandsInOrderInAFileAndInAFifo)
{
    const CutReport report = CutAll(m_dir.file("out.mp2"));
    ASSERT_EQ(report.result, CutResult::Ok) << DescribeCutResult(report.result);
    EXPECT_EQ(report.audioFramesCopied, 15000);
    EXPECT_EQ(fixtures::ReadBytes(m_dir.file("out.mp2")), m_expected);

    // A FIFO takes its bytes in order: the same cut, written another way.
    const std::string fifo = m_dir.file("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    Bytes received;
    std::thread reader([&] {
        std::FILE* end = std::fopen(fifo.c_str(), "rb");
        if (!end)
            return;
        received = Drain(fileno(end));
        std::fclose(end);
    });
    const CutReport piped = CutAll(fifo);
    reader.join();
    ASSERT_EQ(piped.result, CutResult::Ok) << DescribeCutResult(piped.result);
    EXPECT_EQ(received, m_expected);
}

TEST_F(LongExactCut, ShortWritesFailAndKeepTheOldTarget)
{
    const struct {
        const char* name;
        rlim_t cap;
    } cases[] = {
        // The copy beside the walk meets the cap.
        {"InsideTheFrames", 1000000},
        // Every frame fits; the tag written last does not.
        {"InsideTheTag", m_expected.size() - 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fixtures::WriteBytes(m_dir.file("out.mp2"), OLD_TARGET);
        CutReport report;
        {
            cutfixture::FileSizeCap cap(c.cap);
            report = CutAll(m_dir.file("out.mp2"));
        }
        EXPECT_EQ(report.result, CutResult::WriteFailed) << DescribeCutResult(report.result);
        EXPECT_EQ(report.systemError, EFBIG);
        EXPECT_EQ(fixtures::ReadBytes(m_dir.file("out.mp2")), OLD_TARGET);
        EXPECT_EQ(Listing(m_dir.path()), (std::vector<std::string>{"in.mp2", "out.mp2"}));
    }
}

// The target opens as the walk reaches the first frame to copy, yet a cut
// that fails by what the walk finds says so before it says the target
// would not open.
TEST_F(LongExactCut, WhatTheWalkFindsComesBeforeAnUnwritableTarget)
{
    fs::create_directory(m_dir.file("folder"));
    const struct {
        const char* name;
        int64_t startMs;
        CutResult expected;
    } cases[] = {
        {"StartBeyondTheEnd", 60 * 60 * 1000, CutResult::StartBeyondEnd},
        {"GoodRange", 1000, CutResult::TargetUnwritable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CutReport report = CutExact(m_dir.file("in.mp2"), m_dir.file("folder"), c.startMs,
                                          60 * 60 * 1000 + 1, &m_tag);
        EXPECT_EQ(report.result, c.expected) << DescribeCutResult(report.result);
        EXPECT_TRUE(fs::is_directory(m_dir.file("folder")));
        EXPECT_TRUE(fs::is_empty(m_dir.file("folder")));
        EXPECT_EQ(Listing(m_dir.path()), (std::vector<std::string>{"folder", "in.mp2"}));
    }
}

// Layer III frames behind a LAME tag whose padding drops the last two frames
// from a cut to the end. The frames' music CRC is summed in bulk away from
// the audio's end and frame by frame near it; an appended ID3v2 tag followed
// by more than that span of other bytes ends the audio where the walk did
// not expect it, and the sum after the kept frames has to be found again.
TEST(ExactCutter, EndMetEarlyGivesTheSameCutAsTheFileEnd)
{
    Bytes header = synthetic::Zeros(4);
    synthetic::PutHeader(header, 0, 0xFB, 0x90, 0x64);
    const HeaderProbe model = ProbeHeader(header.data(), 4);
    ASSERT_TRUE(model.ok());
    XingFields fields;
    std::memcpy(fields.lame, "LAME3.100", 9);
    fields.delay = 576;
    fields.padding = 3000;  // 2.6 frames
    uint8_t xing[MADE_FRAME_CAPACITY];
    const int32_t xingLength = BuildXingFrame(model, fields, xing, MADE_FRAME_CAPACITY, 9);
    ASSERT_GT(xingLength, 0);

    Bytes clean(xing, xing + xingLength);
    const Bytes frames = synthetic::NumberedFrames(2000, 0xFB, 0x90, 0x64);
    clean.insert(clean.end(), frames.begin(), frames.end());
    Bytes tailed = clean;
    const Bytes id3v2 = {'I', 'D', '3', 3, 0, 0, 0, 0, 0, 20};
    tailed.insert(tailed.end(), id3v2.begin(), id3v2.end());
    const Bytes rest = synthetic::Filler(700 * 1000);
    tailed.insert(tailed.end(), rest.begin(), rest.end());

    fixtures::TempDir dir;
    std::vector<Bytes> cuts;
    for (const Bytes* source : {&clean, &tailed}) {
        fixtures::WriteBytes(dir.file("in.mp3"), *source);
        const CutReport report =
            CutExact(dir.file("in.mp3"), dir.file("out.mp3"), 100, 10 * 60 * 1000, nullptr);
        ASSERT_EQ(report.result, CutResult::Ok) << DescribeCutResult(report.result);
        EXPECT_TRUE(report.endClamped);
        // 2000 frames less the 576 + 529 samples skipped and the 3000 of padding, plus
        // the decoder's 529 the padding counts in.
        EXPECT_EQ(report.endSample, 2000 * 1152 - 576 - 529 - 3000 + 529);
        cuts.push_back(fixtures::ReadBytes(dir.file("out.mp3")));
    }
    EXPECT_EQ(cuts[0], cuts[1]);
    const Bytes& cut = cuts[1];
    const HeaderProbe first = ProbeHeader(cut.data(), static_cast<uint32_t>(cut.size()));
    ASSERT_TRUE(first.ok());
    const XingFrameInfo info = ReadXingFrame(cut.data(), first.totalLength(), first);
    ASSERT_TRUE(info.lame.present);
    EXPECT_EQ(info.lame.musicCrc, LameCrc16(0, cut.data() + first.totalLength(),
                                            cut.size() - static_cast<size_t>(first.totalLength())));
}

}  // namespace
