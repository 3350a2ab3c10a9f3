// Many parts from one source, judged by real decoders: the parts' decodes
// laid end to end are the source's, sample for sample; a cue sheet's times,
// titles and performers land in the parts' tags and names; pauses split
// where they are; and every fault is found before anything is written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <id3v1tag.h>
#include <id3v2tag.h>
#include <mpegfile.h>

#include "cli/cli_options.h"
#include "job/cut_job_internal.h"
#include "job/parts_job.h"
#include "tags/gbk_codec.h"
#include "tags/tag_record.h"
#include "tests/support/fixtures.h"

using namespace corvane;

namespace {

using Bytes = std::vector<uint8_t>;
using fixtures::ShellQuote;

// One row of the gapless test's table. It is filled by position, so the order of the fields
// matters, and a row that leaves out the last one takes the default length of 7 s.
struct Source {
    const char* name;
    // A shell command in which Encode puts the quoted paths of the WAV and the MP3 for $IN and
    // $OUT.
    const char* encode;
    // When false, the parts are judged by mpg123 alone; when true, by ffmpeg and then mpg123.
    bool ffmpegDecodes;
    // Long sources: most of their frames are walked in runs, which end at
    // each part's first frame.
    double seconds = 7.0;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Source. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const Source& s, std::ostream* os) { *os << s.name; }

// The first row also serves the cue, pause, check and refusal tests as SOURCES[0]. Those count on
// 44.1 kHz, so a row of another rate must not be put ahead of it: the cue test, for one, expects
// its split at a multiple of 588 samples.
const Source SOURCES[] = {
    {"Cbr44", "lame --quiet -b 128 $IN $OUT", true},
    {"Vbr48", "lame --quiet -V 2 --resample 48 $IN $OUT", true},
    {"Mpeg25At8k", "lame --quiet -m m -b 16 --resample 8 $IN $OUT", true},
    {"FreeFormat", "lame --quiet --freeformat -b 320 $IN $OUT", false},
    {"LongCbrMono", "lame --quiet -m m -b 192 $IN $OUT", true, 90.0},
    {"LongVbrJoint", "lame --quiet -V 0 $IN $OUT", true, 90.0},
};

// Replaces every occurrence of the key. Each search starts again at the front of the text, so the
// value must not contain the key, or the loop would never end.
std::string Replace(std::string text, const std::string& key, const std::string& value)
{
    // No step expression is needed: the condition itself moves `at` to the next match and ends the
    // loop when there is none.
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
    // EXPECT and not ASSERT here: ASSERT returns without a value, which a function returning a
    // string cannot do. A failed command is recorded and the function still returns the path, so
    // callers go on with whatever is there.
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

// Gives 16-bit samples, low byte first from ffmpeg. The raw file is written beside the MP3 as path
// + ".pcm" and replaced by the next decode of the same path, so a folder whose parts have been
// decoded holds more files than the job wrote.
Bytes Decode(const std::string& path, bool ffmpeg)
{
    const std::string pcm = path + ".pcm";
    const std::string command =
        ffmpeg ? "ffmpeg -v error -y -i " + ShellQuote(path) + " -f s16le " + ShellQuote(pcm)
               : "mpg123 -q -s " + ShellQuote(path) + " > " + ShellQuote(pcm);
    EXPECT_EQ(fixtures::RunCommand(command), 0) << command;
    return fixtures::ReadBytes(pcm);
}

// Counts the entries directly inside the folder. A subfolder counts as one and its contents are
// not looked into.
size_t FilesIn(const std::string& folder)
{
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++count;
    return count;
}

class GaplessParts : public testing::TestWithParam<Source> {};

// Cuts each source into 2, 3 and 17 parts, decodes every part on its own and compares the joined
// samples with a decode of the whole. The counts put splits at uneven places: 7 s at 44.1 kHz is
// 308700 samples, a third of that is 102900, or 89.3 frames of 1152, and 17 does not divide it at
// all, so the parts cannot all be equally long.
TEST_P(GaplessParts, DecodeEndToEndAsTheSource)
{
    const Source& s = GetParam();
    fixtures::TempDir dir;
    const std::string source =
        Encode(dir, "source", s.encode, "0.3*sin(2*PI*440*t)+0.03*(random(0)-0.5)", s.seconds);
    // A source that ffmpeg does not decode leaves only mpg123, whose comparison below is the
    // looser one.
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
            // The samples are joined in the order of the report, so this also requires the report
            // to list the parts in playing order.
            for (const PartOutcome& part : report.parts) {
                const Bytes pcm = Decode(part.target, ffmpeg);
                joined.insert(joined.end(), pcm.begin(), pcm.end());
            }
            const Bytes whole = Decode(source, ffmpeg);
            // This has to be an ASSERT: the loop below takes its bounds from `whole` and reads
            // `joined` at the same places, so a shorter `joined` would be read past its end.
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
                // The low byte comes first, and the cast to int16_t restores the sign: FF FF gives
                // 65535, then -1. The values are kept as int, so the difference of two extreme
                // samples does not overflow.
                const int a = int16_t(whole[i] | whole[i + 1] << 8);
                const int b = int16_t(joined[i] | joined[i + 1] << 8);
                differ += a != b;
                worst = std::max(worst, std::abs(a - b));
            }
            EXPECT_LE(worst, 1);
            // Fewer than one sample in a thousand may differ. The byte count is halved to get
            // samples: 7 s of mono at 8 kHz is 112000 bytes, 56000 samples, so at most 55 may be
            // off.
            EXPECT_LT(differ, whole.size() / 2 / 1000) << "samples that differ";
        }
    }
}

// The generator makes readable test names, such as
// Sources/GaplessParts.DecodeEndToEndAsTheSource/Cbr44. GoogleTest takes only letters, digits and
// underscores there, and each name once, which binds the names in SOURCES.
INSTANTIATE_TEST_SUITE_P(Sources, GaplessParts, testing::ValuesIn(SOURCES),
                         [](const testing::TestParamInfo<Source>& info) {
                             return std::string(info.param.name);
                         });

// 铃声, 张三 and 专辑 in UTF-8.
const std::string RING = "\xE9\x93\x83\xE5\xA3\xB0";
const std::string ZHANG = "\xE5\xBC\xA0\xE4\xB8\x89";
const std::string ALBUM = "\xE4\xB8\x93\xE8\xBE\x91";

// Runs one cue sheet through the job twice, as UTF-8 and as GBK, and expects the same names, times
// and tags from both. Track 1 has no PERFORMER and so takes the disc's, while track 2 brings its
// own. Its INDEX 01 of 00:02:37 is sample 88200 + 21756 = 109956.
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
        // Each pass gets its own folder, since both write parts with the same names. The cue
        // sheet's path is shared and its text is replaced on each pass.
        const std::string folder = dir.file(gbk ? "gbk" : "utf8");
        std::filesystem::create_directory(folder);
        const std::string cue = dir.file("album.cue");
        // The UTF-8 text starts with a byte order mark, the GBK text with no mark at all. Nothing
        // set in the job says which encoding it is, so that has to be found from the sheet's
        // bytes.
        const std::string text = gbk ? Utf8ToGbk(sheet) : "\xEF\xBB\xBF" + sheet;
        fixtures::WriteBytes(cue, Bytes(text.begin(), text.end()));
        PartsJob job;
        job.source = source;
        job.request.by = PartsBy::Cue;
        job.cueFile = cue;
        job.outputDir = folder;
        // The number comes out with two digits and the extension is added to the result: part 2
        // becomes "02 Two.mp3".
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
        // The title in this record is in GBK, unlike the texts from ReadRichTagTexts, so it is
        // converted before it is compared with the UTF-8 constant.
        const std::unique_ptr<TagRecord> v1 = ReadFileTag(report.parts[0].target);
        ASSERT_NE(v1, nullptr);
        EXPECT_EQ(GbkToUtf8(v1->title), RING);
        const Bytes part = fixtures::ReadBytes(report.parts[1].target);
        const std::string bytes(part.begin(), part.end());
        // The bytes sought are 32 00 2F 00 32, "2/2" in little-endian UTF-16 without its last zero
        // byte. The length of 5 is given because the text holds zero bytes, at the first of which
        // a plain C string would end. The literal is split so that the 2 is not read as part of
        // the octal escape before it.
        EXPECT_NE(bytes.find(std::string("2\0/\0"
                                         "2",
                                         5)),
                  std::string::npos)
            << "track 2/2 in UTF-16";
    }
}

// Each part's tags read back with TagLib: the source's title, artist and
// album unless the cue sheet or the user gives them, the title numbered
// "(n/N)", and the track n in the ID3v2 tag and the ID3v1.1 tag alike.
TEST(PartTags, TheSourcesTextsUnlessTheCueSheetOrTheUserGivesThem)
{
    fixtures::TempDir dir;
    const std::vector<std::string> texts = {"--tt", "Song", "--ta", "Singer", "--tl", "Record"};
    // Builds the encoder's arguments from a copy: the bitrate first, then the three texts, then
    // the case's own options saying which tags to write.
    const auto tagged = [&](std::vector<std::string> args) {
        args.insert(args.begin(), texts.begin(), texts.end());
        args.insert(args.begin(), {"-b", "128"});
        return args;
    };
    const std::string cue = dir.file("disc.cue");
    // The sheet's FILE is x.mp3, which is not the name of the source it is used with, and the job
    // is still expected to succeed. Track 2 has no TITLE, so that the fallback to the source's
    // title is covered.
    const std::string sheet =
        "TITLE \"Disc\"\nFILE \"x.mp3\" MP3\nTRACK 01 AUDIO\n TITLE \"One\"\n"
        " INDEX 01 00:00:00\nTRACK 02 AUDIO\n INDEX 01 00:02:00\n";
    fixtures::WriteBytes(cue, Bytes(sheet.begin(), sheet.end()));
    const struct {
        const char* name;
        std::vector<std::string> lame;
        PartsBy by;
        // What the user gives, with title, artist and album first. An empty text means not given:
        // the third case leaves the album empty and expects the source's "Record". A title given
        // here goes into every part as it stands, without "(n/N)".
        TagTexts given;
        // One title for each part expected, so the length of this list is also the expected number
        // of parts.
        std::vector<std::string> titles;
        std::string artist;
        std::string album;
    } cases[] = {
        {"an ID3v2 tag",
         tagged({"--id3v2-only"}),
         PartsBy::EqualParts,
         {},
         {"Song (1/3)", "Song (2/3)", "Song (3/3)"},
         "Singer",
         "Record"},
        {"an ID3v1 tag",
         tagged({"--id3v1-only"}),
         PartsBy::EqualParts,
         {},
         {"Song (1/3)", "Song (2/3)", "Song (3/3)"},
         "Singer",
         "Record"},
        {"the user's title and artist",
         tagged({"--add-id3v2"}),
         PartsBy::EqualParts,
         {"Mine", "Me", "", ""},
         {"Mine", "Mine", "Mine"},
         "Me",
         "Record"},
        // Track 2 has no TITLE: the source's, numbered.
        {"a cue sheet",
         tagged({"--add-id3v2"}),
         PartsBy::Cue,
         {"", "Me", "", ""},
         {"One", "Song (2/2)"},
         "Me",
         "Disc"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string source =
            fixtures::MakeMp3(dir, "tagged" + std::to_string(++n) + ".mp3", 4, c.lame);
        ASSERT_FALSE(source.empty());
        const std::string folder = dir.file("parts" + std::to_string(n));
        std::filesystem::create_directory(folder);
        PartsJob job;
        job.source = source;
        // The count and the cue sheet are set for every case, though each way of splitting uses
        // just one of them: equal parts keep the titles of the source, and the cue case gives two
        // parts despite the count of 3.
        job.request.by = c.by;
        job.request.count = 3;
        job.cueFile = cue;
        job.outputDir = folder;
        job.texts = c.given;
        const PartsReport report = RunPartsJob(job);
        ASSERT_TRUE(report.ok()) << report.error;
        ASSERT_EQ(report.parts.size(), c.titles.size());
        for (size_t i = 0; i < c.titles.size(); ++i) {
            SCOPED_TRACE("part " + std::to_string(i + 1));
            // The false skips the audio properties, as only the tags are read. The tag pointers
            // taken below belong to this object and are valid only while it lives.
            TagLib::MPEG::File part(report.parts[i].target.c_str(), false);
            ASSERT_TRUE(part.isValid());
            const TagLib::ID3v2::Tag* v2 = part.ID3v2Tag();
            ASSERT_NE(v2, nullptr);
            // to8Bit(true) gives UTF-8; without the argument it would give Latin-1.
            EXPECT_EQ(v2->title().to8Bit(true), c.titles[i]);
            EXPECT_EQ(v2->artist().to8Bit(true), c.artist);
            EXPECT_EQ(v2->album().to8Bit(true), c.album);
            EXPECT_EQ(v2->track(), i + 1);
            const TagLib::ID3v1::Tag* v1 = part.ID3v1Tag();
            ASSERT_NE(v1, nullptr);
            EXPECT_EQ(v1->title().to8Bit(true), c.titles[i]);
            EXPECT_EQ(v1->artist().to8Bit(true), c.artist);
            EXPECT_EQ(v1->track(), i + 1) << "ID3v1.1";
        }
    }
}

// The comparisons in the expression give 1 or 0, so their sum switches the tone on and off. Their
// commas are escaped because ffmpeg would otherwise take them as separators between filters. With
// a shortest pause of 1000 ms only the one from 2 to 4 s counts, and its middle is sample 132300.
// The 1152 samples allowed either way are about 26 ms.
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

// A source with pauses of digital silence exactly as long as the two
// presets' shortest: tone 1 s, silence 0.7 s, tone 1 s, silence 2 s, tone 1 s.
std::vector<int16_t> TwoPauses(int rate)
{
    const double pi = std::acos(-1.0);
    std::vector<int16_t> samples;
    // One second holds 440 whole periods, so each tone ends about where it began and meets the
    // silence without a jump. The peak is half of full scale.
    const auto tone = [&] {
        for (int i = 0; i < rate; ++i)
            samples.push_back(static_cast<int16_t>(16384 * std::sin(2 * pi * 440.0 * i / rate)));
    };
    // Resizing keeps the samples so far and appends zeros. The product is taken before the
    // division, or 700 / 1000 would come to 0: 700 ms at 44.1 kHz is 700 * 44100 / 1000 = 30870
    // samples.
    const auto silence = [&](int64_t ms) { samples.resize(samples.size() + ms * rate / 1000, 0); };
    tone();
    silence(SILENCE_SPEECH.shortestMs);
    tone();
    silence(SILENCE_MUSIC.shortestMs);
    tone();
    return samples;
}

// The middles of the silent runs inside the audio (neither at its start nor
// at its end) that last at least `atLeast` samples, from ffmpeg's decode.
std::vector<int64_t> PauseMiddles(const Bytes& pcm, double levelDb, int64_t atLeast)
{
    // Turns decibels below full scale into a sample value: -50 dB gives about 0.00316 * 32768 =
    // 103.6, so samples from -103 to 103 count as silent.
    const double threshold = std::pow(10.0, levelDb / 20.0) * 32768.0;
    // Every two bytes count as one sample, so the positions are right only for a decode with one
    // channel.
    const int64_t count = static_cast<int64_t>(pcm.size() / 2);
    std::vector<int64_t> middles;
    // The start of the current silent run, or -1 outside of one.
    int64_t silentFrom = -1;
    for (int64_t i = 0; i < count; ++i) {
        const int sample = int16_t(pcm[2 * i] | pcm[2 * i + 1] << 8);
        if (std::abs(sample) < threshold) {
            if (silentFrom < 0)
                silentFrom = i;
            continue;
        }
        // A run is judged when a loud sample ends it, so one that lasts to the end of the audio is
        // never added. The test for more than 0 drops a run that starts at sample 0, and the -1 as
        // well. A run from 44100 that ends at 74970 is 30870 long and gives 44100 + 15435 = 59535.
        if (silentFrom > 0 && i - silentFrom >= atLeast)
            middles.push_back(silentFrom + (i - silentFrom) / 2);
        silentFrom = -1;
    }
    return middles;
}

// A pause exactly as long as a preset's shortest splits, in its middle to
// within the decoders' rounding, on the cutter's time line: sample 0 where
// it is for a source without a LAME tag too (its encoder's delay then lies in
// the audio, for the finder, the cutter and every player alike).
TEST(SilenceParts, PausesAsLongAsThePresetsSplitInTheirMiddles)
{
    // ffmpeg's decoder and libmpg123 round apart: a sample near the level
    // may fall either side of it.
    constexpr int64_t TOLERANCE = 2;
    // The three rates cover MPEG-1, MPEG-2 and MPEG-2.5, each with and without the LAME tag, which
    // lame's -t leaves out.
    const struct {
        const char* name;
        int rate;
        std::vector<std::string> lame;
    } sources[] = {
        {"44.1 kHz", 44100, {"-b", "128"}},
        {"44.1 kHz without a LAME tag", 44100, {"-b", "128", "-t"}},
        {"22.05 kHz mono", 22050, {"-m", "m", "-b", "32"}},
        {"22.05 kHz mono without a LAME tag", 22050, {"-m", "m", "-b", "32", "-t"}},
        {"8 kHz", 8000, {"-m", "m", "-b", "16"}},
        {"8 kHz without a LAME tag", 8000, {"-m", "m", "-b", "16", "-t"}},
    };
    const struct {
        const char* name;
        SilenceOptions preset;
        // An index into the list of middles, which holds both pauses for either preset. It also
        // sets the expected number of parts: 1 + 2 - 0 = 3 for speech and 1 + 2 - 1 = 2 for music.
        size_t firstPause;  // the pauses that split: the short one too, or only the long one
    } presets[] = {{"speech", SILENCE_SPEECH, 0}, {"music", SILENCE_MUSIC, 1}};
    fixtures::TempDir dir;
    int n = 0;
    for (const auto& s : sources) {
        SCOPED_TRACE(s.name);
        const std::string source = fixtures::MakeMp3FromSamples(
            dir, "pauses" + std::to_string(++n) + ".mp3", TwoPauses(s.rate), s.lame, s.rate);
        ASSERT_FALSE(source.empty());
        const Bytes decoded = Decode(source, true);
        for (const auto& p : presets) {
            SCOPED_TRACE(p.name);
            // The judge asks for only half of the shorter preset's pause, 350 ms or 15435 samples
            // at 44.1 kHz, whichever preset is tried. Both pauses are thus found even if the
            // encoding has eaten into their edges, and firstPause then picks those that should
            // split.
            const std::vector<int64_t> middles =
                PauseMiddles(decoded, p.preset.levelDb, SILENCE_SPEECH.shortestMs * s.rate / 2000);
            ASSERT_EQ(middles.size(), 2u) << "the judge finds both pauses";
            const std::string folder = dir.file(std::to_string(n) + p.name);
            std::filesystem::create_directory(folder);
            PartsJob job;
            job.source = source;
            job.request.by = PartsBy::Silence;
            job.silenceLevelDb = p.preset.levelDb;
            job.shortestPauseMs = p.preset.shortestMs;
            job.outputDir = folder;
            job.tagged = false;
            const PartsReport report = RunPartsJob(job);
            ASSERT_TRUE(report.ok()) << report.error;
            ASSERT_EQ(report.parts.size(), 1 + middles.size() - p.firstPause);
            // Part 0 starts with the audio, so the first pause that splits belongs to part 1: for
            // music, i = 1 is compared with parts[1 + 1 - 1].
            for (size_t i = p.firstPause; i < middles.size(); ++i) {
                EXPECT_NEAR(report.parts[1 + i - p.firstPause].part.startSample, middles[i],
                            TOLERANCE)
                    << "pause " << i + 1;
            }
            // The cutter's time line is the judge's: the first part decodes to
            // the source's samples up to the split.
            EXPECT_EQ(static_cast<int64_t>(Decode(report.parts[0].target, true).size() / 2),
                      report.parts[0].part.endSample);
        }
    }
}

// A part whose decode is not its stretch of the source fails the job by its
// number, with the check's reason; every part stays to be looked at, and
// the others are checked too.
TEST(PartsCheck, APartThatDiffersFailsTheJobAndEveryPartStays)
{
    fixtures::TempDir dir;
    const std::string source = Encode(dir, "song", SOURCES[0].encode, "0.3*sin(2*PI*440*t)", 4.0);
    PartsJob job;
    job.source = source;
    job.request.by = PartsBy::EqualParts;
    job.request.count = 3;
    job.outputDir = dir.path();
    job.check = true;
    // The hook gets the path of a part already written but not yet checked, and damages the second
    // one alone. The size is tested first because size() - 7 would wrap around for a shorter path.
    SetBeforeCheck([](const std::string& target) {
        if (target.size() > 7 && target.compare(target.size() - 7, 7, "-02.mp3") == 0) {
            Bytes bytes = fixtures::ReadBytes(target);
            // At 128 kbit/s a frame is about 418 bytes, so 1024 bytes take more than two frames
            // off the end, even if a 128-byte ID3v1 tag stands there.
            bytes.resize(bytes.size() - 1024);
            fixtures::WriteBytes(target, bytes);
        }
    });
    const PartsReport report = RunPartsJob(job);
    // The hook stays set until it is replaced, so it is cleared before any check that could leave
    // the test; otherwise it would also shorten the second part of a later test's job.
    SetBeforeCheck(nullptr);
    EXPECT_EQ(report.failure, PartsFailure::CutFailed);
    // rfind with position 0 looks for a match at the very start only, so this asks whether the
    // error begins with the text. The decoded length that follows is left open.
    EXPECT_EQ(report.error.rfind("part 2 (" + dir.file("song-02.mp3") +
                                     ") failed: the cut written does not decode to the stretch "
                                     "asked for (it decodes to ",
                                 0),
              0u)
        << report.error;
    EXPECT_NE(report.error.find("; left in place)"), std::string::npos) << report.error;
    ASSERT_EQ(report.parts.size(), 3u);
    for (const PartOutcome& part : report.parts) {
        SCOPED_TRACE(part.target);
        EXPECT_TRUE(std::filesystem::exists(part.target));
        EXPECT_TRUE(part.report.checked);
        EXPECT_EQ(part.report.ok(), part.part.number != 2);
    }
}

// Each case holds a request that must be refused, with the kind of failure and a piece of the
// message. Faults of the request itself are BadRequest, while an unusable cue sheet or a missing
// folder is BadInput.
TEST(PartsRefusals, NothingIsWrittenBeforeEveryPartIsChecked)
{
    fixtures::TempDir dir;
    const std::string source = Encode(dir, "song", SOURCES[0].encode, "0.3*sin(2*PI*440*t)", 4.0);
    const std::string noIndex = dir.file("no-index.cue");
    // TRACK 02 stands on the sheet's third line and has a title but no index, hence the ":3:" in
    // the expected error.
    const std::string sheet = "TRACK 01 AUDIO\n INDEX 01 00:00:00\nTRACK 02 AUDIO\n TITLE \"x\"\n";
    fixtures::WriteBytes(noIndex, Bytes(sheet.begin(), sheet.end()));
    const std::string folder = dir.file("out");
    std::filesystem::create_directory(folder);

    struct Case {
        const char* name;
        PartsBy by;
        // In milliseconds: 1000 is shown as 0:01.000 in the errors. The source lasts 4 s, so 9000
        // lies past its end.
        std::vector<int64_t> points;
        int32_t count;
        std::string cue;
        std::string folder;
        // A template without {n} gives every part the same name, which "same" relies on. With
        // "song" in the source's folder both parts would be song.mp3 too, yet the error expected
        // is the one about the source, so that has to be reported ahead of the clash between the
        // parts.
        std::string nameTemplate;
        PartsFailure failure;
        // Looked for anywhere in the message, so the paths around it need not be spelled out.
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
        // Counted after the source, the cue sheet and the output folder have been made, so that
        // only what the job adds would change it. The output folder is counted apart, as FilesIn
        // does not look into subfolders.
        const size_t before = FilesIn(dir.path());
        const PartsReport report = RunPartsJob(job);
        EXPECT_EQ(report.failure, c.failure);
        EXPECT_NE(report.error.find(c.error), std::string::npos) << report.error;
        EXPECT_EQ(FilesIn(folder), 0u) << "nothing written";
        EXPECT_EQ(FilesIn(dir.path()), before);
    }
}

}  // namespace
