// Many parts from one source, judged by real decoders: the parts' decodes
// laid end to end are the source's, sample for sample; a cue sheet's times,
// titles and performers land in the parts' tags and names; pauses split
// where they are; and every fault is found before anything is written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "job/parts_job.h"
#include "tags/gbk_codec.h"
#include "tags/tag_record.h"
#include "tests/support/fixtures.h"

namespace {

using Bytes = std::vector<uint8_t>;
using fixtures::ShellQuote;

struct Source {
    const char* name;
    const char* encode;
    bool ffmpegDecodes;
    // Long sources: most of their frames are walked in runs, which end at
    // each part's first frame.
    double seconds = 7.0;
};

void PrintTo(const Source& s, std::ostream* os) { *os << s.name; }

const Source SOURCES[] = {
    {"Cbr44", "lame --quiet -b 128 $IN $OUT", true},
    {"Vbr48", "lame --quiet -V 2 --resample 48 $IN $OUT", true},
    {"Mpeg25At8k", "lame --quiet -m m -b 16 --resample 8 $IN $OUT", true},
    {"FreeFormat", "lame --quiet --freeformat -b 320 $IN $OUT", false},
    {"LongCbrMono", "lame --quiet -m m -b 192 $IN $OUT", true, 90.0},
    {"LongVbrJoint", "lame --quiet -V 0 $IN $OUT", true, 90.0},
};

std::string Replace(std::string text, const std::string& key, const std::string& value)
{
    for (size_t at; (at = text.find(key)) != std::string::npos;)
        text.replace(at, key.size(), value);
    return text;
}

// Tones with a little noise, so that no two frames are alike; `expression`
// as ffmpeg's aevalsrc takes it.
std::string Encode(const fixtures::TempDir& dir, const std::string& name, const char* encode,
                   const std::string& expression, double seconds)
{
    const std::string wav = dir.file(name + ".wav");
    const std::string mp3 = dir.file(name + ".mp3");
    EXPECT_EQ(fixtures::RunCommand(
                  "ffmpeg -v error -y -f lavfi -i " +
                  ShellQuote("aevalsrc=" + expression + ":s=44100:d=" + std::to_string(seconds)) +
                  " " + ShellQuote(wav)),
              0);
    const std::string command =
        Replace(Replace(encode, "$IN", ShellQuote(wav)), "$OUT", ShellQuote(mp3));
    EXPECT_EQ(fixtures::RunCommand(command), 0) << command;
    return mp3;
}

Bytes Decode(const std::string& path, bool ffmpeg)
{
    const std::string pcm = path + ".pcm";
    const std::string command =
        ffmpeg ? "ffmpeg -v error -y -i " + ShellQuote(path) + " -f s16le " + ShellQuote(pcm)
               : "mpg123 -q -s " + ShellQuote(path) + " > " + ShellQuote(pcm);
    EXPECT_EQ(fixtures::RunCommand(command), 0) << command;
    return fixtures::ReadBytes(pcm);
}

size_t FilesIn(const std::string& folder)
{
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++count;
    return count;
}

class GaplessParts : public testing::TestWithParam<Source> {};

TEST_P(GaplessParts, DecodeEndToEndAsTheSource)
{
    const Source& s = GetParam();
    fixtures::TempDir dir;
    const std::string source =
        Encode(dir, "source", s.encode, "0.3*sin(2*PI*440*t)+0.03*(random(0)-0.5)", s.seconds);
    const std::vector<bool> judges =
        s.ffmpegDecodes ? std::vector<bool>{true, false} : std::vector<bool>{false};
    for (const int count : {2, 3, 17}) {
        SCOPED_TRACE(std::to_string(count) + " parts");
        const std::string folder = dir.file("parts" + std::to_string(count));
        std::filesystem::create_directory(folder);
        PartsJob job;
        job.source = source;
        job.request.by = PartsBy::EqualParts;
        job.request.count = count;
        job.outputDir = folder;
        job.tagged = false;
        const PartsReport report = RunPartsJob(job);
        ASSERT_TRUE(report.ok()) << report.error;
        ASSERT_EQ(report.parts.size(), static_cast<size_t>(count));
        for (const bool ffmpeg : judges) {
            SCOPED_TRACE(ffmpeg ? "ffmpeg" : "mpg123");
            Bytes joined;
            for (const PartOutcome& part : report.parts) {
                const Bytes pcm = Decode(part.target, ffmpeg);
                joined.insert(joined.end(), pcm.begin(), pcm.end());
            }
            const Bytes whole = Decode(source, ffmpeg);
            ASSERT_EQ(joined.size(), whole.size());
            if (ffmpeg) {
                EXPECT_TRUE(joined == whole) << "the parts laid end to end are the source";
                continue;
            }
            // mpg123's float synthesis rounds by where its filter's ring
            // stands, which the frames ahead of a part shift: a sample here
            // and there may differ by one step, never more.
            size_t differ = 0;
            int worst = 0;
            for (size_t i = 0; i + 1 < whole.size(); i += 2) {
                const int a = int16_t(whole[i] | whole[i + 1] << 8);
                const int b = int16_t(joined[i] | joined[i + 1] << 8);
                differ += a != b;
                worst = std::max(worst, std::abs(a - b));
            }
            EXPECT_LE(worst, 1);
            EXPECT_LT(differ, whole.size() / 2 / 1000) << "samples that differ";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sources, GaplessParts, testing::ValuesIn(SOURCES),
                         [](const testing::TestParamInfo<Source>& info) {
                             return std::string(info.param.name);
                         });

// 铃声, 张三 and 专辑 in UTF-8.
const std::string RING = "\xE9\x93\x83\xE5\xA3\xB0";
const std::string ZHANG = "\xE5\xBC\xA0\xE4\xB8\x89";
const std::string ALBUM = "\xE4\xB8\x93\xE8\xBE\x91";

TEST(CueParts, TitlesAndTimesLandInTagsAndNames)
{
    fixtures::TempDir dir;
    const std::string source = Encode(dir, "album", SOURCES[0].encode, "0.3*sin(2*PI*440*t)", 5.0);
    const std::string sheet = "TITLE \"" + ALBUM + "\"\r\nPERFORMER \"" + ZHANG +
                              "\"\r\nFILE \"album.mp3\" MP3\r\n  TRACK 01 AUDIO\r\n    TITLE \"" +
                              RING +
                              "\"\r\n    INDEX 01 00:00:00\r\n  TRACK 02 AUDIO\r\n"
                              "    TITLE \"Two\"\r\n    PERFORMER \"Guest\"\r\n"
                              "    INDEX 01 00:02:37\r\n";
    for (const bool gbk : {false, true}) {
        SCOPED_TRACE(gbk ? "GBK" : "UTF-8");
        const std::string folder = dir.file(gbk ? "gbk" : "utf8");
        std::filesystem::create_directory(folder);
        const std::string cue = dir.file("album.cue");
        const std::string text = gbk ? Utf8ToGbk(sheet) : "\xEF\xBB\xBF" + sheet;
        fixtures::WriteBytes(cue, Bytes(text.begin(), text.end()));
        PartsJob job;
        job.source = source;
        job.request.by = PartsBy::Cue;
        job.cueFile = cue;
        job.outputDir = folder;
        job.nameTemplate = "{n} {title}";
        const PartsReport report = RunPartsJob(job);
        ASSERT_TRUE(report.ok()) << report.error;
        ASSERT_EQ(report.parts.size(), 2u);
        // 2 s and 37 frames of 1/75 s at 44.1 kHz.
        EXPECT_EQ(report.parts[1].part.startSample, 2 * 44100 + 37 * 588);
        EXPECT_EQ(report.parts[0].target, folder + "/01 " + RING + ".mp3");
        EXPECT_EQ(report.parts[1].target, folder + "/02 Two.mp3");
        const std::optional<TagTexts> first = ReadRichTagTexts(report.parts[0].target);
        ASSERT_TRUE(first.has_value());
        EXPECT_EQ(first->title, RING);
        EXPECT_EQ(first->artist, ZHANG) << "the disc's performer";
        EXPECT_EQ(first->album, ALBUM);
        const std::optional<TagTexts> second = ReadRichTagTexts(report.parts[1].target);
        ASSERT_TRUE(second.has_value());
        EXPECT_EQ(second->artist, "Guest");
        const std::unique_ptr<TagRecord> v1 = ReadFileTag(report.parts[0].target);
        ASSERT_NE(v1, nullptr);
        EXPECT_EQ(GbkToUtf8(v1->title), RING);
        const Bytes part = fixtures::ReadBytes(report.parts[1].target);
        const std::string bytes(part.begin(), part.end());
        EXPECT_NE(bytes.find(std::string("2\0/\0"
                                         "2",
                                         5)),
                  std::string::npos)
            << "track 2/2 in UTF-16";
    }
}

TEST(SilenceParts, SplitsInTheMiddleOfEachLongEnoughPause)
{
    fixtures::TempDir dir;
    // Tone 0-2 s, pause 2-4 s, tone 4-6 s, pause 6-6.5 s (too short), tone 6.5-8 s.
    const std::string source =
        Encode(dir, "talk", SOURCES[0].encode,
               "0.3*sin(2*PI*440*t)*(lt(t\\,2)+between(t\\,4\\,6)+gt(t\\,6.5))", 8.0);
    PartsJob job;
    job.source = source;
    job.request.by = PartsBy::Silence;
    job.silenceLevelDb = -50;
    job.shortestPauseMs = 1000;
    job.outputDir = dir.path();
    job.dryRun = true;
    const PartsReport report = RunPartsJob(job);
    ASSERT_TRUE(report.ok()) << report.error;
    ASSERT_EQ(report.parts.size(), 2u) << "the short pause does not split";
    EXPECT_NEAR(report.parts[1].part.startSample, 3 * 44100, 2 * 576) << "the middle of 2-4 s";
}

TEST(PartsRefusals, NothingIsWrittenBeforeEveryPartIsChecked)
{
    fixtures::TempDir dir;
    const std::string source = Encode(dir, "song", SOURCES[0].encode, "0.3*sin(2*PI*440*t)", 4.0);
    const std::string noIndex = dir.file("no-index.cue");
    const std::string sheet = "TRACK 01 AUDIO\n INDEX 01 00:00:00\nTRACK 02 AUDIO\n TITLE \"x\"\n";
    fixtures::WriteBytes(noIndex, Bytes(sheet.begin(), sheet.end()));
    const std::string folder = dir.file("out");
    std::filesystem::create_directory(folder);

    struct Case {
        const char* name;
        PartsBy by;
        std::vector<int64_t> points;
        int32_t count;
        std::string cue;
        std::string folder;
        std::string nameTemplate;
        PartsFailure failure;
        const char* error;
    } cases[] = {
        {"unsorted",
         PartsBy::SplitPoints,
         {2000, 1000},
         0,
         "",
         folder,
         "",
         PartsFailure::BadRequest,
         "split point 0:01.000 lies before the point before it"},
        {"repeated",
         PartsBy::SplitPoints,
         {1000, 1000},
         0,
         "",
         folder,
         "",
         PartsFailure::BadRequest,
         "split point 0:01.000 repeats the point before it: the part between is empty"},
        {"past the end",
         PartsBy::SplitPoints,
         {1000, 9000},
         0,
         "",
         folder,
         "",
         PartsFailure::BadRequest,
         "split point 0:09.000 lies at or past the audio's end"},
        {"zero-length part",
         PartsBy::SplitPoints,
         {0},
         0,
         "",
         folder,
         "",
         PartsFailure::BadRequest,
         "split point 0:00.000 leaves the first part empty"},
        {"cue without INDEX 01",
         PartsBy::Cue,
         {},
         0,
         noIndex,
         folder,
         "",
         PartsFailure::BadInput,
         ":3: TRACK 02 has no INDEX 01"},
        {"two parts with one name",
         PartsBy::EqualParts,
         {},
         3,
         "",
         folder,
         "same",
         PartsFailure::BadRequest,
         "two parts would both be written to "},
        {"a part over the source",
         PartsBy::EqualParts,
         {},
         2,
         "",
         dir.path(),
         "song",
         PartsFailure::BadRequest,
         "part 1 would overwrite the source"},
        {"no such folder",
         PartsBy::EqualParts,
         {},
         2,
         "",
         dir.file("missing"),
         "",
         PartsFailure::BadInput,
         "no such folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PartsJob job;
        job.source = source;
        job.request.by = c.by;
        job.request.pointsMs = c.points;
        job.request.count = c.count;
        job.cueFile = c.cue;
        job.outputDir = c.folder;
        job.nameTemplate = c.nameTemplate;
        const size_t before = FilesIn(dir.path());
        const PartsReport report = RunPartsJob(job);
        EXPECT_EQ(report.failure, c.failure);
        EXPECT_NE(report.error.find(c.error), std::string::npos) << report.error;
        EXPECT_EQ(FilesIn(folder), 0u) << "nothing written";
        EXPECT_EQ(FilesIn(dir.path()), before);
    }
}

}  // namespace
