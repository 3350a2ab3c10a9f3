// The window's stretches written as parts: each at its own bounds, gaps left
// out; its own title, else the texts given numbered n/N; the track n/N; and a
// cancel that stops at once, removing the part being written while the
// parts before it stay.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include <id3v2tag.h>
#include <mpegfile.h>

#include "job/cut_job_internal.h"
#include "job/stretches_job.h"
#include "tests/support/fixtures.h"

using namespace corvane;

namespace {

constexpr int64_t RATE = 44100;

StretchesJob Job(const fixtures::TempDir& dir, const std::string& source)
{
    StretchesJob job;
    job.naming.source = source;
    job.naming.outputDir = dir.path();
    job.naming.texts = {"歌", "张三", "专辑", "备注"};
    // A ring tone and a notification sound with a gap between, and a third.
    job.stretches = {{1, RATE, 3 * RATE, "铃声", ""},
                     {2, 4 * RATE, 5 * RATE, "", ""},
                     {3, 5 * RATE, 6 * RATE, "", "李四"}};
    job.shared.check = true;
    return job;
}

std::string Title(const std::string& path)
{
    TagLib::MPEG::File file(path.c_str(), false);
    return file.ID3v2Tag() ? file.ID3v2Tag()->title().to8Bit(true) : "(no tag)";
}

TEST(StretchesJob, WritesEachStretchAtItsBoundsTaggedAsAPartOfTheList)
{
    fixtures::TempDir dir;
    const std::string source = fixtures::MakeMp3(dir, "song.mp3", 7, {"-b", "128"});
    ASSERT_FALSE(source.empty());
    const StretchesJob job = Job(dir, source);
    PartsReport report;
    ASSERT_TRUE(NameStretchTargets(job, report)) << report.error;
    std::vector<size_t> told;
    WriteStretches(job, report, [&](size_t done) { told.push_back(done); });
    ASSERT_TRUE(report.ok()) << report.error;
    EXPECT_EQ(told, (std::vector<size_t>{0, 1, 2}));
    // Their own title, else the given one as one of three; the given artist
    // unless the stretch has its own; the track n/N.
    const char* titles[] = {"铃声", "歌 (2/3)", "歌 (3/3)"};
    const char* artists[] = {"张三", "张三", "李四"};
    for (size_t i = 0; i < 3; ++i) {
        const PartOutcome& part = report.parts[i];
        EXPECT_EQ(part.target, dir.file("song-0" + std::to_string(i + 1) + ".mp3"));
        EXPECT_EQ(part.report.startSample, job.stretches[i].startSample);
        EXPECT_EQ(part.report.endSample, job.stretches[i].endSample);
        EXPECT_TRUE(part.report.checked);
        EXPECT_EQ(Title(part.target), titles[i]);
        TagLib::MPEG::File file(part.target.c_str(), false);
        ASSERT_NE(file.ID3v2Tag(), nullptr);
        EXPECT_EQ(file.ID3v2Tag()->artist().to8Bit(true), artists[i]);
        EXPECT_EQ(file.ID3v2Tag()->album().to8Bit(true), "专辑");
        EXPECT_EQ(file.ID3v2Tag()->track(), i + 1);
    }
}

TEST(StretchesJob, TwoStretchesNamedAlikeAreRefusedBeforeAnythingIsWritten)
{
    fixtures::TempDir dir;
    const std::string source = fixtures::MakeMp3(dir, "song.mp3", 7, {"-b", "128"});
    StretchesJob job = Job(dir, source);
    job.naming.nameTemplate = "{artist}";  // the first two are both 张三's
    const auto files = [&] {
        return std::distance(std::filesystem::directory_iterator(dir.path()), {});
    };
    const auto before = files();
    PartsReport report;
    EXPECT_FALSE(NameStretchTargets(job, report));
    EXPECT_NE(report.error.find("two parts"), std::string::npos) << report.error;
    EXPECT_EQ(files(), before);
}

TEST(StretchesJob, CancelRemovesThePartBeingWrittenAndKeepsThoseBefore)
{
    fixtures::TempDir dir;
    const std::string source = fixtures::MakeMp3(dir, "song.mp3", 7, {"-b", "128"});
    StretchesJob job = Job(dir, source);
    std::atomic<bool> cancel{false};
    job.shared.cancel = &cancel;
    // The second part written, its check about to begin: the user cancels.
    int checks = 0;
    SetBeforeCheck([&](const std::string&) {
        if (++checks == 2)
            cancel = true;
    });
    PartsReport report;
    ASSERT_TRUE(NameStretchTargets(job, report));
    WriteStretches(job, report);
    SetBeforeCheck(nullptr);
    EXPECT_EQ(report.failure, PartsFailure::CutFailed);
    EXPECT_TRUE(report.parts[0].report.ok());
    EXPECT_EQ(report.parts[1].report.result, CutResult::Cancelled);
    EXPECT_TRUE(std::filesystem::exists(report.parts[0].target));
    EXPECT_FALSE(std::filesystem::exists(report.parts[1].target)) << "what was being written";
    EXPECT_FALSE(std::filesystem::exists(report.parts[2].target)) << "nothing after it";

    // Cancelled before it starts, a job writes nothing at all.
    std::filesystem::remove(report.parts[0].target);
    ASSERT_TRUE(NameStretchTargets(job, report));
    WriteStretches(job, report);
    EXPECT_EQ(report.parts[0].report.result, CutResult::Cancelled);
    for (const PartOutcome& part : report.parts)
        EXPECT_FALSE(std::filesystem::exists(part.target));
}

}  // namespace
