// The cut job: what each engine gets from it (the stretch, the tags and what
// they keep of the source's), and the report that comes back.
#include <gtest/gtest.h>

#include <id3v2tag.h>
#include <mpegfile.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/fixed_rate/segment_cutter.h"
#include "job/cut_job.h"
#include "job/cut_job_internal.h"
#include "tags/gbk_codec.h"
#include "tags/tag_record.h"
#include "tags/tag_text.h"
#include "tests/support/case_name.h"
#include "tests/support/fixtures.h"

using namespace corvane;

namespace {

using Bytes = std::vector<uint8_t>;

const TagTexts TEXTS{"新标题", "新歌手", "新专辑", "新注释"};
// ID3v1 genre 17.
const std::string SOURCE_GENRE = "Rock";
const std::string SOURCE_YEAR = "2020";

class CutJobTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = std::make_unique<fixtures::TempDir>();
        // Both tags, so that the ID3v1 year and genre come from the ID3v1 tag
        // and the kept ID3v2 frames from the ID3v2 tag.
        s_source = fixtures::MakeMp3(*s_dir, "in.mp3", 5.0,
                                     {"-b", "128", "--add-id3v2", "--tt", "旧标题", "--ty",
                                      SOURCE_YEAR, "--tg", SOURCE_GENRE});
    }
    static void TearDownTestSuite() { s_dir.reset(); }

    CutJob Job(CutEngine engine, const std::string& target) const
    {
        CutJob job;
        job.source = s_source;
        job.target = s_dir->file(target);
        job.engine = engine;
        job.startMs = 1500;
        job.endMs = 3999;
        job.texts = TEXTS;
        return job;
    }

    static std::unique_ptr<fixtures::TempDir> s_dir;
    static std::string s_source;
};

std::unique_ptr<fixtures::TempDir> CutJobTest::s_dir;
std::string CutJobTest::s_source;

bool StartsWithId3v2(const Bytes& file)
{
    return file.size() >= 3 && file[0] == 'I' && file[1] == 'D' && file[2] == '3';
}

// The ID3v2 tag's title and year, as a player reads them.
struct Id3v2Facts {
    std::string title;
    unsigned year = 0;
};

Id3v2Facts ReadId3v2(const std::string& path)
{
    TagLib::MPEG::File file(path.c_str(), false);
    if (!file.isValid() || !file.hasID3v2Tag())
        return {};
    TagLib::ID3v2::Tag& tag = *file.ID3v2Tag();
    return {tag.title().to8Bit(true), tag.year()};
}

struct TagCase {
    const char* name;
    CutEngine engine;
    bool tagged;
    bool keepSourceTags;
    // What the cut carries.
    bool id3v2;
    bool id3v1;
    const char* id3v1Year;
    uint8_t id3v1Genre;
    unsigned id3v2Year;
};

void PrintTo(const TagCase& c, std::ostream* os) { *os << c.name; }

class CutJobTags : public CutJobTest, public testing::WithParamInterface<TagCase> {};

TEST_P(CutJobTags, CarryTheTextsAndKeepWhatTheJobSays)
{
    const TagCase& c = GetParam();
    CutJob job = Job(c.engine, std::string(c.name) + ".mp3");
    job.tagged = c.tagged;
    job.keepSourceTags = c.keepSourceTags;
    const CutReport report = RunCutJob(job);
    ASSERT_TRUE(report.ok()) << DescribeCutResult(report.result);

    const Bytes cut = fixtures::ReadBytes(job.target);
    EXPECT_EQ(StartsWithId3v2(cut), c.id3v2);
    if (c.id3v2) {
        const Id3v2Facts v2 = ReadId3v2(job.target);
        EXPECT_EQ(v2.title, TEXTS.title);
        EXPECT_EQ(v2.year, c.id3v2Year);
    }
    const std::unique_ptr<TagRecord> v1 = ReadFileTag(job.target);
    ASSERT_EQ(v1 != nullptr, c.id3v1);
    if (!v1)
        return;
    EXPECT_EQ(std::string(v1->title), Utf8ToGbk(TEXTS.title));
    EXPECT_EQ(std::string(v1->comment), Utf8ToGbk(TEXTS.comment));
    EXPECT_STREQ(v1->year, c.id3v1Year);
    EXPECT_EQ(v1->genre, c.id3v1Genre);
}

constexpr uint8_t ROCK = 17;

INSTANTIATE_TEST_SUITE_P(
    Engines, CutJobTags,
    testing::Values(
        TagCase{"exact_keeping", CutEngine::Exact, true, true, true, true, "2020", ROCK, 2020},
        TagCase{"exact_not_keeping", CutEngine::Exact, true, false, true, true, "", 0, 0},
        TagCase{"exact_untagged", CutEngine::Exact, false, true, false, false, "", 0, 0},
        // The fixed-rate cut keeps nothing of the source's tags, asked or not.
        TagCase{"fixed_rate", CutEngine::FixedRate, true, true, false, true, "", 0, 0},
        TagCase{"fixed_rate_untagged", CutEngine::FixedRate, false, true, false, false, "", 0, 0}),
    fixtures::CaseName());

TEST_F(CutJobTest, FixedRateCutsTheWholeSecondsOfTheStretch)
{
    const CutJob job = Job(CutEngine::FixedRate, "fixed.mp3");
    const CutReport report = RunCutJob(job);
    ASSERT_TRUE(report.ok()) << DescribeCutResult(report.result);
    // It measures no samples.
    EXPECT_EQ(report.sampleRate, 0);

    // 1500 to 3999 ms: seconds 1 to 3.
    const Id3v1Block block = MakeCutTag(Utf8ToGbk(TEXTS.title), Utf8ToGbk(TEXTS.artist),
                                        Utf8ToGbk(TEXTS.album), Utf8ToGbk(TEXTS.comment))
                                 .Block();
    const std::string direct = s_dir->file("direct.mp3");
    ASSERT_EQ(CutSegmentWithReason(s_source, direct, 1, 3, &block), CutResult::Ok);
    EXPECT_EQ(fixtures::ReadBytes(job.target), fixtures::ReadBytes(direct));
}

TEST_F(CutJobTest, ExactReportSaysWhatWasCut)
{
    const CutReport report = RunCutJob(Job(CutEngine::Exact, "exact.mp3"));
    ASSERT_TRUE(report.ok()) << DescribeCutResult(report.result);
    EXPECT_EQ(report.sampleRate, 44100);
    EXPECT_TRUE(report.sampleExact);
    EXPECT_FALSE(report.endClamped);
    // 1.5 s and 3.999 s at 44.1 kHz, to the nearest sample.
    EXPECT_EQ(report.startSample, 66150);
    EXPECT_EQ(report.endSample, 176356);
    // The Xing/Info frame and the silent frame, then the copied ones.
    EXPECT_EQ(report.framesWritten, report.audioFramesCopied + 2);
}

TEST_F(CutJobTest, ExactEndPastTheAudioIsMovedToItsEnd)
{
    CutJob job = Job(CutEngine::Exact, "past.mp3");
    job.endMs = 60 * 1000;
    const CutReport report = RunCutJob(job);
    ASSERT_TRUE(report.ok()) << DescribeCutResult(report.result);
    EXPECT_TRUE(report.endClamped);
    EXPECT_LT(report.endSeconds(), 5.1);
    EXPECT_GT(report.endSeconds(), 4.9);
}

// A shaped cut is first tried with the END as asked; past the audio, it is
// made again to the audio's end, with the fade-out ending there, exactly as
// the same job asking for that end in samples.
TEST_F(CutJobTest, ShapedEndPastTheAudioIsMovedToItsEndWithItsFadeOut)
{
    struct Case {
        const char* name;
        double fadeOut;
        std::optional<double> gainDb;
        int64_t endMs;
        bool clamped;
    };
    const Case cases[] = {
        {"fade_out_past", 1.0, std::nullopt, 60 * 1000, true},
        {"gain_down_past", 0, -3.0, 60 * 1000, true},
        {"gain_up_past", 0, 3.0, 60 * 1000, true},
        {"fade_out_within", 1.0, std::nullopt, 3999, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CutJob job = Job(CutEngine::Exact, std::string(c.name) + ".mp3");
        job.fadeOutSeconds = c.fadeOut;
        job.gainDb = c.gainDb;
        job.allowClip = true;
        job.endMs = c.endMs;
        const CutReport report = RunCutJob(job);
        ASSERT_TRUE(report.ok()) << DescribeCutResult(report.result) << " " << report.resultReason;
        EXPECT_TRUE(report.shaped);
        EXPECT_EQ(report.endClamped, c.clamped);

        CutJob bySamples = job;
        bySamples.target = s_dir->file(std::string(c.name) + "-samples.mp3");
        bySamples.startSample = report.startSample;
        bySamples.endSample = report.endSample;
        const CutReport again = RunCutJob(bySamples);
        ASSERT_TRUE(again.ok()) << DescribeCutResult(again.result);
        EXPECT_FALSE(again.endClamped);
        EXPECT_EQ(fixtures::ReadBytes(job.target), fixtures::ReadBytes(bySamples.target));
    }
}

TEST_F(CutJobTest, MissingSourceIsReportedWithTheSystemsReason)
{
    for (const CutEngine engine : {CutEngine::FixedRate, CutEngine::Exact}) {
        CutJob job = Job(engine, "none-out.mp3");
        job.source = s_dir->file("none.mp3");
        const CutReport report = RunCutJob(job);
        EXPECT_EQ(report.result, CutResult::SourceUnreadable);
        EXPECT_EQ(report.systemError, ENOENT);
    }
}

}  // namespace

// The check after writing: an exact cut the job asks to check is decoded
// again; one spoiled between writing and checking fails, and stays.
TEST_F(CutJobTest, ACheckedCutIsDecodedAgainAndASpoiledOneFailsAndStays)
{
    CutJob job = Job(CutEngine::Exact, "checked.mp3");
    job.check = true;
    CutReport report = RunCutJob(job);
    ASSERT_TRUE(report.ok()) << report.resultReason;
    EXPECT_TRUE(report.checked);
    EXPECT_EQ(report.checkedSamples, report.endSample - report.startSample);
    EXPECT_EQ(report.checkDifference, -1);

    // Unasked, or in fixed-rate mode, there is no check.
    job.check = false;
    EXPECT_FALSE(RunCutJob(job).checked);
    CutJob fixed = Job(CutEngine::FixedRate, "fixed.mp3");
    fixed.check = true;
    EXPECT_FALSE(RunCutJob(fixed).checked);

    const struct {
        const char* what;
        std::function<void(Bytes&)> spoil;
        bool countDiffers;
        const char* detail;
    } cases[] = {
        {"made short", [](Bytes& b) { b.resize(b.size() - 2000); }, true, "it decodes to "},
        // A byte of main data, 100 bytes into a frame half-way through.
        {"a byte changed",
         [](Bytes& b) {
             size_t at = b.size() / 2;
             while (at + 1 < b.size() && !(b[at] == 0xFF && (b[at + 1] & 0xE0) == 0xE0))
                 ++at;
             b.at(at + 100) ^= 0x55;
         },
         false, "differs from the source's"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetBeforeCheck([&](const std::string& target) {
            Bytes bytes = fixtures::ReadBytes(target);
            c.spoil(bytes);
            fixtures::WriteBytes(target, bytes);
        });
        job.check = true;
        report = RunCutJob(job);
        SetBeforeCheck(nullptr);
        EXPECT_EQ(report.result, CutResult::CheckFailed);
        EXPECT_NE(report.resultReason.find(c.detail), std::string::npos) << report.resultReason;
        EXPECT_EQ(report.checkedSamples != report.endSample - report.startSample, c.countDiffers);
        EXPECT_TRUE(std::filesystem::exists(job.target)) << "the spoiled cut is gone";
    }
}
