// A split planned from the frame count a source's Xing/Info frame states,
// which the walk that cuts must confirm: a right count gives the very parts
// a walk of every frame first would, and a wrong one (too low or too high)
// never leaves a part cut from it, nor a stray file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/mpeg/byte_order.h"
#include "job/parts_job.h"
#include "tests/support/fixtures.h"

using namespace corvane;

namespace {

using Bytes = std::vector<uint8_t>;

struct Case {
    const char* name;
    std::vector<std::string> lameArgs;
    PartsBy by;
    int32_t count;                  // EqualParts
    int64_t everyMs;                // Every
    std::vector<int64_t> pointsMs;  // SplitPoints
    int64_t countError;             // added to the stated frame count
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const std::vector<std::string> CBR = {"-b", "128"};
const std::vector<std::string> VBR_TAGGED = {"-V", "2", "--add-id3v2", "--tt", "song"};

const Case CASES[] = {
    {"RightCountEqualParts", CBR, PartsBy::EqualParts, 3, 0, {}, 0},
    {"RightCountEvery", VBR_TAGGED, PartsBy::Every, 0, 1500, {}, 0},
    {"RightCountSplitPoints", CBR, PartsBy::SplitPoints, 0, 0, {1000, 2500}, 0},
    // Every part's bounds hang on the total.
    {"CountLowEqualParts", CBR, PartsBy::EqualParts, 3, 0, {}, -3},
    {"CountHighEqualParts", VBR_TAGGED, PartsBy::EqualParts, 3, 0, {}, 3},
    // The last part's end, and how many parts there are.
    {"CountLowEvery", VBR_TAGGED, PartsBy::Every, 0, 1000, {}, -50},
    {"CountFarTooHighEvery", CBR, PartsBy::Every, 0, 1000, {}, 400},
    // A split point past the stated end, which the audio reaches.
    {"CountLowPointPastStatedEnd", CBR, PartsBy::SplitPoints, 0, 0, {1000, 3000}, -60},
    {"CountHighSplitPoints", CBR, PartsBy::SplitPoints, 0, 0, {1000, 2500}, 2},
};

// Adds `error` to the frame count of the Xing/Info frame: the four bytes
// after its name and flags (lame always sets the count's flag).
void SpoilFrameCount(const std::string& path, int64_t error)
{
    Bytes bytes = fixtures::ReadBytes(path);
    const auto at = std::find_if(bytes.begin(), bytes.end() - 12, [&](const uint8_t& b) {
        return std::memcmp(&b, "Info", 4) == 0 || std::memcmp(&b, "Xing", 4) == 0;
    });
    ASSERT_NE(at, bytes.end() - 12) << "no Xing/Info frame";
    uint8_t* count = &*at + 8;
    ASSERT_TRUE(at[7] & 1) << "no frame count";
    const int64_t frames = int64_t{BigEndian32(count)} + error;
    ASSERT_GT(frames, 0);
    PutBigEndian32(count, static_cast<uint32_t>(frames));
    fixtures::WriteBytes(path, bytes);
}

std::map<std::string, Bytes> FilesIn(const std::string& folder)
{
    std::map<std::string, Bytes> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files[entry.path().filename().string()] = fixtures::ReadBytes(entry.path().string());
    return files;
}

class StatedLength : public testing::TestWithParam<Case> {};

TEST_P(StatedLength, PartsAreThoseOfTheFramesWalked)
{
    const Case& c = GetParam();
    fixtures::TempDir dir;
    const std::string source = fixtures::MakeMp3(dir, "source.mp3", 4.0, c.lameArgs, 44100, 2);
    ASSERT_FALSE(source.empty());
    if (c.countError != 0)
        SpoilFrameCount(source, c.countError);

    PartsJob job;
    job.source = source;
    job.request.by = c.by;
    job.request.count = c.count;
    job.request.everyMs = c.everyMs;
    job.request.pointsMs = c.pointsMs;

    // The parts of a walk of every frame first: a dry run always walks, and
    // a split that replaces files is never planned from a stated count.
    const std::string walkedFolder = dir.file("walked");
    std::filesystem::create_directory(walkedFolder);
    job.outputDir = walkedFolder;
    job.dryRun = true;
    const PartsReport dry = RunPartsJob(job);
    ASSERT_TRUE(dry.ok()) << dry.error;
    for (const PartOutcome& part : dry.parts)
        fixtures::WriteBytes(part.target, Bytes{'o', 'l', 'd'});
    job.dryRun = false;
    const PartsReport walked = RunPartsJob(job);
    ASSERT_TRUE(walked.ok()) << walked.error;

    const std::string statedFolder = dir.file("stated");
    std::filesystem::create_directory(statedFolder);
    job.outputDir = statedFolder;
    const PartsReport stated = RunPartsJob(job);
    ASSERT_TRUE(stated.ok()) << stated.error;

    ASSERT_EQ(stated.parts.size(), walked.parts.size());
    for (size_t i = 0; i < stated.parts.size(); ++i) {
        SCOPED_TRACE("part " + std::to_string(i + 1));
        EXPECT_EQ(stated.parts[i].part.startSample, walked.parts[i].part.startSample);
        EXPECT_EQ(stated.parts[i].part.endSample, walked.parts[i].part.endSample);
        EXPECT_EQ(stated.parts[i].report.endSample, walked.parts[i].report.endSample);
    }
    EXPECT_EQ(stated.note, walked.note);
    const std::map<std::string, Bytes> statedFiles = FilesIn(statedFolder);
    const std::map<std::string, Bytes> walkedFiles = FilesIn(walkedFolder);
    ASSERT_EQ(statedFiles.size(), walkedFiles.size()) << "no stray part stays";
    for (const auto& [name, bytes] : walkedFiles) {
        SCOPED_TRACE(name);
        ASSERT_EQ(statedFiles.count(name), 1u);
        EXPECT_TRUE(statedFiles.at(name) == bytes) << "the same bytes";
    }
}

INSTANTIATE_TEST_SUITE_P(Sources, StatedLength, testing::ValuesIn(CASES),
                         [](const testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
