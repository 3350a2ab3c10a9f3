// The join job as the window runs it on a worker thread: its progress rises
// to the total, neither on every frame nor in leaps; a cancel, already set or
// set from the progress part-way (in the walk, while the first frames are
// copied ahead of the plan, in the copy, in the check), stops it Cancelled
// with no file and no temporary left and an existing target as it was. And a
// long source, of more frames than the Xing frame's table keeps places for,
// is joined with a table that points at its frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <id3v2tag.h>
#include <mpegfile.h>

#include "core/walk/frame_walk.h"
#include "files/platform_files.h"
#include "job/join_job.h"
#include "job/progress_teller.h"
#include "tests/support/case_name.h"
#include "tests/job/xing_holds.h"
#include "tests/support/fixtures.h"

using namespace corvane;

namespace {

// Ten seconds of two tones from lame at 320 kbit/s without a Xing frame,
// repeated back to back `times` times, as a long recording's frames follow
// one another: 25 times is 250 s, 9575 frames.
std::string LongSource(const fixtures::TempDir& dir, const std::string& name, int times)
{
    const std::string chunk =
        fixtures::MakeMp3(dir, name + "-chunk.mp3", 10, {"-t", "-b", "320", "-m", "j"}, 44100, 2);
    if (chunk.empty())
        return "";
    const std::vector<uint8_t> bytes = fixtures::ReadBytes(chunk);
    std::vector<uint8_t> whole;
    for (int k = 0; k < times; ++k)
        whole.insert(whole.end(), bytes.begin(), bytes.end());
    const std::string path = dir.file(name + ".mp3");
    fixtures::WriteBytes(path, whole);
    std::filesystem::remove(chunk);
    return path;
}

// A job on such a source: it joined to itself, or 1.5 s from `cutAtMs`
// taken out of it.
JoinJob LongJob(const fixtures::TempDir& dir, int times, bool join, int64_t cutAtMs)
{
    JoinJob job;
    job.sources.push_back(LongSource(dir, "long", times));
    if (join) {
        job.sources.push_back(job.sources.back());
    } else {
        job.remove = true;
        job.stretchesMs = {{cutAtMs, cutAtMs + 1500}};
    }
    job.target = dir.file("out.mp3");
    return job;
}

std::set<std::string> Listing(const fixtures::TempDir& dir)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        names.insert(entry.path().filename().string());
    return names;
}

struct Told {
    int64_t done;
    int64_t total;
};

// --- Cancel and progress -----------------------------------------------------

struct ControlCase {
    const char* name;
    bool join;        // the source joined to itself, else a stretch taken out
    bool frameSeams;  // nothing encoded
    bool check;
    bool existing;  // the target already holds a file
    // Where to cancel: at the first call told at least this share of the
    // total, and at the first call at all.
    std::vector<double> shares;
};

void PrintTo(const ControlCase& c, std::ostream* os) { *os << c.name; }

const ControlCase CONTROL_CASES[] = {
    // The check is most of the work: the later cancels fall in it, before
    // the file is put in place.
    {"RemovalCheckedOverAnExistingTarget", false, false, true, true, {0.1, 0.5, 0.9}},
    // The walk and the copy are all the work: the first cancels fall in the
    // walk, as the first frames are copied ahead of the plan, the later ones
    // in the copy, down to its very end.
    {"FrameSeamJoinIntoANewTarget", true, true, false, false, {0.1, 0.3, 0.6, 0.8, 0.99}},
    {"FrameSeamRemovalOverAnExistingTarget", false, true, false, true, {0.2, 0.7, 0.99}},
};

class JoinControlTest : public testing::TestWithParam<ControlCase> {};

TEST_P(JoinControlTest, ProgressRisesToTheTotalAndACancelLeavesNothing)
{
    const ControlCase& c = GetParam();
    fixtures::TempDir dir;
    JoinJob job = LongJob(dir, 12, c.join, 60000);
    ASSERT_FALSE(job.sources.front().empty());
    job.frameSeams = c.frameSeams;
    job.check = c.check;
    const std::vector<uint8_t> before = {'k', 'e', 'e', 'p'};
    if (c.existing)
        fixtures::WriteBytes(job.target, before);
    const std::set<std::string> folder = Listing(dir);
    const auto expectUntouched = [&](const std::string& when) {
        EXPECT_EQ(Listing(dir), folder) << when << ": a file left or gone";
        if (c.existing) {
            EXPECT_EQ(fixtures::ReadBytes(job.target), before) << when;
        }
    };

    // The whole job: the total stays, each call rises, only the last (once
    // the file is in place) is the total, and the calls are a bar's steps
    // and the phases' ends, not the 4600 frames'.
    std::vector<Told> told;
    job.progress = [&](int64_t done, int64_t total) { told.push_back({done, total}); };
    const JoinReport report = RunJoinJob(job);
    ASSERT_TRUE(report.ok()) << DescribeCutResult(report.result) << ": " << report.resultReason;
    ASSERT_FALSE(told.empty());
    const int64_t total = told.front().total;
    EXPECT_GT(total, 0);
    int64_t largestStep = told.front().done;
    for (size_t k = 0; k < told.size(); ++k) {
        EXPECT_EQ(told[k].total, total) << "call " << k;
        if (k > 0) {
            EXPECT_GT(told[k].done, told[k - 1].done) << "call " << k;
            largestStep = std::max(largestStep, told[k].done - told[k - 1].done);
        }
        if (k + 1 < told.size()) {
            EXPECT_LT(told[k].done, total) << "call " << k << " of " << told.size();
        }
    }
    EXPECT_EQ(told.back().done, total);
    EXPECT_LE(told.size(), static_cast<size_t>(PROGRESS_STEPS + 4));
    EXPECT_GE(told.size(), 50u);
    // Checked, the job is told in steps of no more than a seam's frames,
    // made at once; copied, the copy goes by in stretches of megabytes.
    if (c.check) {
        EXPECT_LE(largestStep, total / 20) << "a leap of more than 5%";
    }
    std::filesystem::remove(job.target);
    if (c.existing)
        fixtures::WriteBytes(job.target, before);

    // Cancelled before it starts: nothing written, nothing told.
    std::atomic<bool> cancel{true};
    job.cancel = &cancel;
    told.clear();
    EXPECT_EQ(RunJoinJob(job).result, CutResult::Cancelled);
    EXPECT_TRUE(told.empty());
    expectUntouched("cancelled before it starts");

    // Cancelled from the progress part-way: stopped before it tells more.
    std::vector<double> shares = c.shares;
    shares.insert(shares.begin(), 0.0);
    for (double share : shares) {
        const auto at = static_cast<int64_t>(share * double(total));
        cancel = false;
        int64_t calls = 0;
        bool late = false;
        job.progress = [&](int64_t done, int64_t) {
            late = late || cancel;
            ++calls;
            if (done >= at)
                cancel = true;
        };
        const JoinReport stopped = RunJoinJob(job);
        EXPECT_EQ(stopped.result, CutResult::Cancelled) << "at " << share;
        EXPECT_FALSE(late) << "told after the cancel at " << share;
        EXPECT_GT(calls, 0);
        expectUntouched("cancelled at " + std::to_string(share));
    }
}

INSTANTIATE_TEST_SUITE_P(Jobs, JoinControlTest, testing::ValuesIn(CONTROL_CASES),
                         fixtures::CaseName());

// --- Written ahead, then anew ---------------------------------------------------

// The file is written while the source is walked after tags whose size is
// guessed from the first frame's bitrate. A VBR source that opens in a second
// of silence (32 kbit/s) and goes on in a loud chord is guessed about four
// times too long: a TLEN of 5 digits where 4 come, a tag smaller than
// guessed, and the file is written anew, as a whole, with the frames made
// for its seam.
TEST(JoinWrittenAhead, WrittenAnewWhereTheTagsTurnOutSmaller)
{
    fixtures::TempDir dir;
    std::vector<int16_t> samples(44100, 0);
    std::mt19937 random(5);
    std::uniform_int_distribution<int> noise(-1500, 1500);
    const double pi = std::acos(-1.0);
    for (int i = 0; i < 8 * 44100; ++i) {
        const double t = i / 44100.0;
        samples.push_back(static_cast<int16_t>(
            9000 * std::sin(2 * pi * 220 * t) +
            6000 * std::sin(2 * pi * 329.6 * t + 2 * std::sin(2 * pi * 5 * t)) +
            4000 * std::sin(2 * pi * 554 * t) + noise(random)));
    }
    JoinJob job;
    job.sources.push_back(
        fixtures::MakeMp3FromSamples(dir, "quiet-loud.mp3", samples, {"-V", "0"}));
    ASSERT_FALSE(job.sources.back().empty());
    job.remove = true;
    job.stretchesMs = {{4000, 5000}};
    job.target = dir.file("out.mp3");
    job.texts.title = "x";
    job.check = true;
    const JoinReport report = RunJoinJob(job);
    ASSERT_TRUE(report.ok()) << DescribeCutResult(report.result) << ": " << report.resultReason;
    EXPECT_TRUE(report.checked);
    EXPECT_EQ(report.checkDifference, -1);

    TagLib::MPEG::File tagged(job.target.c_str());
    ASSERT_TRUE(tagged.hasID3v2Tag());
    const TagLib::ID3v2::FrameList length = tagged.ID3v2Tag()->frameListMap()["TLEN"];
    ASSERT_EQ(length.size(), 1u);
    EXPECT_EQ(length.front()->toString().toInt(), report.length * 1000 / 44100);
    fixtures::ExpectXingFrameHolds(job.target, report.framesWritten);
    // After the ID3v2 tag, the frames back to back and the ID3v1 tag: nothing
    // of the file written first is left.
    std::FILE* file = std::fopen(job.target.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    const StreamSurvey survey = SurveyStream(file);
    std::fclose(file);
    EXPECT_EQ(survey.layout.skippedBytes, 0);
    EXPECT_EQ(survey.firstFrameOffset + survey.audioBytes, survey.layout.audioEnd);
    EXPECT_EQ(survey.layout.audioEnd + 128, survey.layout.size);
}

// --- A long source's Xing frame ------------------------------------------------

struct LongCase {
    const char* name;
    bool join;
};

void PrintTo(const LongCase& c, std::ostream* os) { *os << c.name; }

const LongCase LONG_CASES[] = {{"StretchTakenOut", false}, {"TwoJoined", true}};

class JoinLongSourceTest : public testing::TestWithParam<LongCase> {};

// Each of the table's 100 entries is where the frame a hundredth of the
// frames on starts, counted from the Xing frame, in 256ths of the bytes it
// states (as lame writes them); the frames copied ahead of the plan are the
// source's own.
TEST_P(JoinLongSourceTest, XingTablePointsAtItsFrames)
{
    const LongCase& c = GetParam();
    fixtures::TempDir dir;
    JoinJob job = LongJob(dir, 25, c.join, 100000);
    ASSERT_FALSE(job.sources.front().empty());
    job.check = true;
    const JoinReport report = RunJoinJob(job);
    ASSERT_TRUE(report.ok()) << DescribeCutResult(report.result) << ": " << report.resultReason;
    EXPECT_TRUE(report.checked);
    EXPECT_EQ(report.checkDifference, -1);

    std::FILE* file = std::fopen(job.target.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    FrameWalker walker(file);
    ASSERT_TRUE(walker.Open());
    std::vector<int64_t> starts;
    WalkFrame frame;
    int64_t end = 0;
    while (walker.Next(frame) == WalkStep::Frame) {
        starts.push_back(frame.offset);
        end = frame.offset + frame.length;
    }
    const XingFrameInfo xing = walker.xingFrame();
    const int64_t xingAt = walker.xingFrameOffset();
    std::fclose(file);
    ASSERT_TRUE(xing.hasFrames && xing.hasBytes && xing.hasToc);
    const int64_t frames = static_cast<int64_t>(starts.size());
    EXPECT_GT(frames, 9000);
    fixtures::ExpectXingFrameHolds(job.target, report.framesWritten);
    EXPECT_EQ(xing.bytes, end - xingAt);
    for (int64_t i = 0; i < 100; ++i) {
        const int64_t at = starts[static_cast<size_t>(i * frames / 100)] - xingAt;
        EXPECT_EQ(xing.toc[i], std::min<int64_t>(255, at * 256 / xing.bytes)) << "entry " << i;
    }
    const std::vector<uint8_t> bytes = fixtures::ReadBytes(job.target);
    const std::vector<uint8_t> source = fixtures::ReadBytes(job.sources[0]);
    // After the silent frame, the first source's frames from its first: the
    // 90 s before the seam (or before the first source's end) byte for byte.
    const size_t kept = source.size() * 90 / 250;
    ASSERT_GT(bytes.size(), static_cast<size_t>(starts[1]) + kept);
    EXPECT_TRUE(std::equal(source.begin(), source.begin() + static_cast<std::ptrdiff_t>(kept),
                           bytes.begin() + starts[1]));
}

INSTANTIATE_TEST_SUITE_P(Sources, JoinLongSourceTest, testing::ValuesIn(LONG_CASES),
                         fixtures::CaseName());

}  // namespace
