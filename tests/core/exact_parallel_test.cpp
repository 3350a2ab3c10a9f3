// Cuts at once: each exact cut owns its buffers, so two cuts on two threads
// write what each writes alone.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "core/exact/shared_walk.h"
#include "tests/core/cut_fixture.h"
#include "tests/core/synthetic_stream.h"
#include "tests/support/fixtures.h"

using namespace corvane;

namespace {

using Bytes = std::vector<uint8_t>;

struct ParallelCut {
    std::string source;
    int64_t startMs;
    int64_t endMs;
};

CutReport CutOne(const ParallelCut& cut, const std::string& target, const Id3v1Block& tag)
{
    return CutExact(cut.source, target, cut.startMs, cut.endMs, &tag);
}

void ExpectSameReport(const CutReport& together, const CutReport& alone)
{
    EXPECT_EQ(together.result, alone.result) << DescribeCutResult(together.result);
    EXPECT_EQ(together.startSample, alone.startSample);
    EXPECT_EQ(together.endSample, alone.endSample);
    EXPECT_EQ(together.framesWritten, alone.framesWritten);
}

TEST(ExactCutsAtOnce, TwoThreadsWriteWhatEachCutWritesAlone)
{
    fixtures::TempDir dir;
    // About 8 MB each, so that both walks and copies overlap in time:
    // Layer III (a made frame ahead of the copy) and Layer II (whole frames).
    fixtures::WriteBytes(dir.file("a.mp3"),
                         synthetic::NumberedFrames(20000, synthetic::LAYER3, 0x90, 0x64));
    fixtures::WriteBytes(dir.file("b.mp2"), synthetic::NumberedFrames(20000, 0xFD, 0x80, 0x04));
    const ParallelCut cuts[2] = {{dir.file("a.mp3"), 100, 500000},
                                 {dir.file("b.mp2"), 250, 510000}};
    const Id3v1Block tag = cutfixture::SampleTag();

    CutReport alone[2];
    Bytes aloneBytes[2];
    for (int i = 0; i < 2; ++i) {
        const std::string target = dir.file("alone" + std::to_string(i) + ".mp3");
        alone[i] = CutOne(cuts[i], target, tag);
        ASSERT_TRUE(alone[i].ok()) << DescribeCutResult(alone[i].result);
        aloneBytes[i] = fixtures::ReadBytes(target);
    }

    // A few rounds: a shared buffer need not show in every one.
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        CutReport together[2];
        std::string targets[2];
        std::vector<std::thread> threads;
        for (int i = 0; i < 2; ++i) {
            targets[i] = dir.file("together" + std::to_string(i) + ".mp3");
            threads.emplace_back([&, i] { together[i] = CutOne(cuts[i], targets[i], tag); });
        }
        for (std::thread& thread : threads)
            thread.join();
        for (int i = 0; i < 2; ++i) {
            ExpectSameReport(together[i], alone[i]);
            EXPECT_TRUE(fixtures::ReadBytes(targets[i]) == aloneBytes[i]) << "cut " << i;
        }
    }
}

}  // namespace
