// corvane-cut as a user runs it: exit codes, messages, the bytes it writes
// and its --info report, on files that lame makes at test time.
#include "core/mpeg/frame_header.h"
#include "core/walk/stream_time.h"
#include "core/fixed_rate/segment_cutter.h"
#include "tags/gbk_codec.h"
#include "tags/rich_tags.h"
#include "tags/tag_record.h"
#include "tags/tag_text.h"
#include "tags/tag_text_internal.h"
#include "tests/support/fixtures.h"
#include "tests/support/tag_block.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace corvane;

namespace {

namespace fs = std::filesystem;
using fixtures::ReadBytes;
using fixtures::TempDir;
using Bytes = std::vector<uint8_t>;

// 铃声 and 张三 in GBK.
const std::string RING_UTF8 = "铃声";
const std::string RING_GBK = "\xC1\xE5\xC9\xF9";
const std::string ZHANG_UTF8 = "张三";
const std::string ZHANG_GBK = "\xD5\xC5\xC8\xFD";

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

std::string ReadText(const std::string& path)
{
    const Bytes bytes = ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// Runs the program inside `dir`, so operands may be plain names there.
Outcome RunCut(const TempDir& dir, const std::vector<std::string>& args)
{
    std::string command =
        "cd " + fixtures::ShellQuote(dir.path()) + " && " + fixtures::ShellQuote(CORVANE_CUT_PATH);
    for (const std::string& arg : args) {
        command += " " + fixtures::ShellQuote(arg);
    }
    const std::string outPath = dir.file("stdout.txt");
    const std::string errPath = dir.file("stderr.txt");
    command += " >" + fixtures::ShellQuote(outPath) + " 2>" + fixtures::ShellQuote(errPath);
    Outcome outcome;
    outcome.status = fixtures::RunCommand(command);
    outcome.out = ReadText(outPath);
    outcome.err = ReadText(errPath);
    return outcome;
}

std::string Joined(const std::vector<std::string>& args)
{
    std::string text;
    for (const std::string& arg : args) {
        text += " [" + arg + "]";
    }
    return text;
}

// The 128-byte tag block a cut should end with: empty year, genre 0.
Bytes TagBlock(const std::string& title, const std::string& artist, const std::string& album,
               const std::string& comment)
{
    return tagblock::Make(title, artist, album, "", comment, 0);
}

// The lame-made sources the tests share; made once, as encoding takes time.
class CliProgram : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_mp3Dir = std::make_unique<TempDir>();
        s_mp3 = fixtures::MakeMp3(*s_mp3Dir, "song.mp3", 10.0, {"-b", "128"});
    }

    static void TearDownTestSuite() { s_mp3Dir.reset(); }

    void SetUp() override
    {
        ASSERT_FALSE(s_mp3.empty());
        m_source = ReadBytes(s_mp3);
        // lame writes its first frame at byte 0: FF FB, 128 kbit/s, 44.1 kHz.
        ASSERT_GT(m_source.size(), 100000u);
        ASSERT_EQ(m_source[0], 0xFF);
        ASSERT_EQ(m_source[1], 0xFB);
        fs::copy_file(s_mp3, m_dir.file("in.mp3"));
    }

    // The source bytes [start + block sync, end + block sync) that a cut of
    // a 417-byte-frame source copies, found independently of the cutter.
    Bytes SourceSlice(int32_t startSeconds, int32_t endSeconds) const
    {
        const auto start = static_cast<size_t>(417 * startSeconds * FRAMES_PER_SECOND);
        const auto end = static_cast<size_t>(417 * endSeconds * FRAMES_PER_SECOND);
        size_t sync = start;
        while (!(m_source[sync] == 0xFF && (m_source[sync + 1] & 1) != 0)) {
            ++sync;
        }
        return Bytes(m_source.begin() + static_cast<std::ptrdiff_t>(sync),
                     m_source.begin() + static_cast<std::ptrdiff_t>(end + sync - start));
    }

    static std::unique_ptr<TempDir> s_mp3Dir;
    static std::string s_mp3;
    TempDir m_dir;
    Bytes m_source;
};

std::unique_ptr<TempDir> CliProgram::s_mp3Dir;
std::string CliProgram::s_mp3;

// ---------------------------------------------------------------------------
// Exit codes and messages.

struct ExitCase {
    std::vector<std::string> args;
    int status;
    // The whole stderr line after "corvane-cut: ", or a part of it when
    // `wholeLine` is false; empty: stderr stays empty.
    std::string message;
    bool wholeLine;
    // A part of stdout; empty: stdout stays empty.
    std::string out;
};

std::string Reason(CutResult result, const std::string& path)
{
    return std::string(DescribeCutResult(result)) + ": " + path;
}

std::vector<ExitCase> ExitCases()
{
    const std::string version = "corvane-cut " CORVANE_VERSION "\n";
    return {
        // Usage errors: exit 2.
        {{}, 2, "expected SOURCE TARGET START END, got 0 arguments", false, ""},
        {{"in.mp3", "out.mp3", "10"},
         2,
         "expected SOURCE TARGET START END, got 3 arguments",
         false,
         ""},
        {{"in.mp3", "out.mp3", "1", "2", "3"}, 2, "got 5 arguments", false, ""},
        {{"--bogus", "in.mp3", "out.mp3", "1", "2"}, 2, "unknown option '--bogus'", false, ""},
        {{"-t", "x", "in.mp3", "out.mp3", "1", "2"}, 2, "unknown option '-t'", false, ""},
        {{"in.mp3", "out.mp3", "1", "2", "--title"}, 2, "option --title needs a value", true, ""},
        {{"--no-tag=yes", "in.mp3", "out.mp3", "1", "2"},
         2,
         "option --no-tag takes no value",
         true,
         ""},
        {{"--no-tag", "--album", "A", "in.mp3", "out.mp3", "1", "2"},
         2,
         "--no-tag cannot be combined with --album",
         true,
         ""},
        {{"in.mp3", "out.mp3", "1:-5", "2"}, 2, "invalid start time '1:-5'", false, ""},
        {{"in.mp3", "out.mp3", "-5", "2"}, 2, "invalid start time '-5'", false, ""},
        {{"in.mp3", "out.mp3", "", "2"}, 2, "invalid start time ''", false, ""},
        {{"in.mp3", "out.mp3", "0", "1:"}, 2, "invalid end time '1:'", false, ""},
        {{"in.mp3", "out.mp3", "0", "ten"}, 2, "invalid end time 'ten'", false, ""},
        {{"in.mp3", "out.mp3", "0", "1:75"}, 2, "invalid end time '1:75'", false, ""},
        {{"in.mp3", "out.mp3", "0", "2147483648"}, 2, "invalid end time '2147483648'", false, ""},
        {{"in.mp3", "out.mp3", "0:20", "0:10"},
         2,
         "end time 0:10 (0:00:10) is not after start time 0:20 (0:00:20)",
         true,
         ""},
        {{"in.mp3", "out.mp3", "75", "1:15"}, 2, "is not after start time", false, ""},
        {{"--info"}, 2, "--info expects exactly one SOURCE, got 0 arguments", false, ""},
        {{"--info", "in.mp3", "out.mp3"},
         2,
         "--info expects exactly one SOURCE, got 2 arguments",
         false,
         ""},
        {{"--info", "--title", "T", "in.mp3"}, 2, "--info takes no tag options", true, ""},
        // The cut or the report fails: exit 1, naming the offending file.
        {{"missing.mp3", "out.mp3", "0", "2"},
         1,
         Reason(CutResult::SourceUnreadable, "missing.mp3") + ": no such file or directory",
         true,
         ""},
        {{"notes.txt", "out.mp3", "0", "2"}, 1, Reason(CutResult::NoFrame, "notes.txt"), true, ""},
        {{"in.mp3", "in.mp3", "0", "2"}, 1, Reason(CutResult::TargetIsSource, "in.mp3"), true, ""},
        {{"in.mp3", "./sub/../in.mp3", "0", "2"},
         1,
         Reason(CutResult::TargetIsSource, "./sub/../in.mp3"),
         true,
         ""},
        {{"in.mp3", "no-such-folder/out.mp3", "0", "2"},
         1,
         Reason(CutResult::TargetUnwritable, "no-such-folder/out.mp3") +
             ": no such file or directory",
         true,
         ""},
        {{"in.mp3", "out.mp3", "1:00:00", "2:00:00"},
         1,
         Reason(CutResult::NothingToCopy, "in.mp3"),
         true,
         ""},
        {{"--info", "missing.mp3"},
         1,
         "cannot open the source: missing.mp3: no such file or directory",
         true,
         ""},
        {{"--info", "notes.txt"}, 1, "no usable MPEG frame at the start", false, "frame length:"},
        // A FIFO with no writer would block the open; the test's TIMEOUT catches that.
        {{"--info", "pipe.mp3"}, 1, "the source is not a regular file: pipe.mp3", true, ""},
        {{"pipe.mp3", "out.mp3", "0", "2"},
         1,
         Reason(CutResult::SourceUnreadable, "pipe.mp3"),
         true,
         ""},
        // A name or an argument that holds a newline still makes one line.
        {{"a\nb.mp3", "out.mp3", "0", "2"},
         1,
         Reason(CutResult::SourceUnreadable, "a\\nb.mp3") + ": no such file or directory",
         true,
         ""},
        {{"in.mp3", "out.mp3", "1\n", "2"}, 2, "invalid start time '1\\n'", false, ""},
        // Success: exit 0, silent on stderr.
        {{"--help"}, 0, "", false, "Usage: corvane-cut [OPTIONS] SOURCE TARGET START END"},
        {{"-h"}, 0, "", false, "--info SOURCE"},
        {{"in.mp3", "--help", "--bogus"}, 0, "", false, "Usage: corvane-cut"},
        {{"--version"}, 0, "", false, version},
        {{"in.mp3", "out.mp3", "0", "2"}, 0, "", false, ""},
        {{"--", "-in.mp3", "out.mp3", "0", "2"}, 0, "", false, ""},
        // The exact engine: fractions only with it, its own reasons, its -v line.
        {{"in.mp3", "out.mp3", "1.5", "3"}, 2, "fractions of a second need --exact", false, ""},
        {{"-v", "in.mp3", "out.mp3", "1", "3"}, 2, "--verbose needs --exact", true, ""},
        {{"--exact", "in.mp3", "out.mp3", "0.1234", "3"},
         2,
         "invalid start time '0.1234'",
         false,
         ""},
        {{"--exact", "in.mp3", "out.mp3", "1.5", "1.25"},
         2,
         "end time 1.25 (0:00:01.250) is not after start time 1.5 (0:00:01.500)",
         true,
         ""},
        {{"--exact", "in.mp3", "out.mp3", "1:00:00", "2:00:00"},
         1,
         Reason(CutResult::StartBeyondEnd, "in.mp3"),
         true,
         ""},
        {{"--exact", "notes.txt", "out.mp3", "0", "2"},
         1,
         Reason(CutResult::NoAudioFrames, "notes.txt") + " (no MPEG audio frames in 3 KB)",
         true,
         ""},
        {{"--exact", "in.mp3", "out.mp3", "0:00:00.5", "1.25"}, 0, "", false, ""},
        {{"--exact", "-v", "in.mp3", "out.mp3", "0:00:00.5", "1.25"},
         0,
         "",
         false,
         // Frames 19 to 48 after lame's 1105 samples, and the two made ones.
         "cut 0:00:00.500 to 0:00:01.250 (0.750 s, 33075 samples at 44100 Hz), 32 frames "
         "written\nchecked: the cut decodes to 33075 samples, the source's own\n"},
        {{"--exact", "in.mp3", "out.mp3", "9", "20"},
         0,
         "the end lies beyond the audio's end; cut to 0:00:10.000",
         true,
         ""},
        // Joins and removals: a list out of order or overlapping, or
        // operands that do not fit, are usage errors; what the files make
        // impossible fails with 1; nothing is written either way.
        {{"--remove", "2-3,1-1.5", "in.mp3", "out.mp3"},
         2,
         "the stretch '1-1.5' in --remove comes before the one ahead of it: give the stretches "
         "in order and apart",
         true,
         ""},
        {{"--remove", "1-3,2-4", "in.mp3", "out.mp3"}, 2, "overlaps the one before", false, ""},
        {{"--remove", "3-2", "in.mp3", "out.mp3"}, 2, "does not end after it starts", false, ""},
        {{"--remove", "1-x", "in.mp3", "out.mp3"}, 2, "invalid stretch '1-x'", false, ""},
        {{"--remove", "1-2", "in.mp3"}, 2, "--remove expects LIST SOURCE TARGET", false, ""},
        {{"--join", "in.mp3", "out.mp3"}, 2, "--join expects SOURCE1 SOURCE2", false, ""},
        {{"--join", "--remove", "1-2", "in.mp3", "in.mp3", "out.mp3"},
         2,
         "ask for two different files",
         false,
         ""},
        {{"--frame-seams", "in.mp3", "out.mp3", "1", "2"},
         2,
         "--frame-seams needs --join or --remove",
         true,
         ""},
        {{"--join", "--gain", "3", "in.mp3", "in.mp3", "out.mp3"},
         2,
         "--join takes no fades, gain or loudness",
         true,
         ""},
        {{"--remove", "0-5,5-10", "in.mp3", "out.mp3"},
         1,
         "nothing is left to keep: in.mp3 (the stretches taken out cover all its audio)",
         true,
         ""},
        {{"--remove", "11-12", "in.mp3", "out.mp3"},
         1,
         Reason(CutResult::StartBeyondEnd, "in.mp3"),
         false,
         ""},
        {{"--join", "in.mp3", "notes.txt", "out.mp3"},
         1,
         Reason(CutResult::NoAudioFrames, "notes.txt"),
         false,
         ""},
        {{"--join", "in.mp3", "in.mp3", "pipe.mp3"},
         1,
         Reason(CutResult::TargetUnwritable, "pipe.mp3") + " (not a regular file",
         false,
         ""},
        {{"--join", "in.mp3", "in.mp3", "in.mp3"},
         1,
         Reason(CutResult::TargetIsSource, "in.mp3"),
         true,
         ""},
        // The seam where the first piece ends, at 1 s; the later piece moved
        // onto its frame grid; the check of every sample.
        {{"--remove", "1-2", "-v", "in.mp3", "out.mp3"},
         0,
         "",
         false,
         "seam 1 at 0:00:01.000 (sample 44100): "},
        {{"--join", "-v", "in.mp3", "in.mp3", "out.mp3"},
         0,
         "",
         false,
         "seam 1 at 0:00:10.000 (sample 441000): "},
        {{"--remove", "1-2", "--frame-seams", "-v", "in.mp3", "out.mp3"},
         0,
         "",
         false,
         "on a frame boundary"},
    };
}

TEST_F(CliProgram, ExitCodesAndMessages)
{
    fixtures::WriteBytes(m_dir.file("notes.txt"), Bytes(3000, 'x'));
    fs::create_directory(m_dir.file("sub"));
    ASSERT_EQ(mkfifo(m_dir.file("pipe.mp3").c_str(), 0600), 0);
    fs::copy_file(s_mp3, m_dir.file("-in.mp3"));
    const std::string version = "corvane-cut " CORVANE_VERSION "\n";
    ASSERT_EQ(version, "corvane-cut 1.0.0\n");

    for (const ExitCase& c : ExitCases()) {
        SCOPED_TRACE(Joined(c.args));
        fs::remove(m_dir.file("out.mp3"));
        const Outcome outcome = RunCut(m_dir, c.args);
        EXPECT_EQ(outcome.status, c.status);
        if (c.message.empty()) {
            EXPECT_EQ(outcome.err, "");
        } else if (c.wholeLine) {
            EXPECT_EQ(outcome.err, "corvane-cut: " + c.message + "\n");
        } else {
            // One line, saying who speaks and why.
            EXPECT_EQ(outcome.err.rfind("corvane-cut: ", 0), 0u) << outcome.err;
            EXPECT_EQ(outcome.err.find('\n'), outcome.err.size() - 1) << outcome.err;
            EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
        }
        if (c.out.empty()) {
            EXPECT_EQ(outcome.out, "");
        } else if (c.out == version) {
            EXPECT_EQ(outcome.out, version);
        } else {
            EXPECT_NE(outcome.out.find(c.out), std::string::npos) << outcome.out;
        }
        // Only a successful cut writes a target, and nothing touches the source.
        EXPECT_EQ(fs::exists(m_dir.file("out.mp3")), c.status == 0 && c.args.size() >= 4);
        EXPECT_EQ(ReadBytes(m_dir.file("in.mp3")), m_source);
    }
}

// Output that cannot be written is a failure, whatever was printed: one line
// on stderr and exit 1. /dev/full takes no byte.
TEST_F(CliProgram, OutputThatCannotBeWrittenFails)
{
    if (!fs::is_character_file("/dev/full"))
        GTEST_SKIP() << "no /dev/full here";
    fixtures::WriteBytes(m_dir.file("notes.txt"), Bytes(3000, 'x'));
    const std::vector<std::vector<std::string>> cases = {
        {"--help"}, {"--version"}, {"--info", "in.mp3"}, {"--info", "notes.txt"}};
    for (const std::vector<std::string>& args : cases) {
        SCOPED_TRACE(Joined(args));
        std::string command = "cd " + fixtures::ShellQuote(m_dir.path()) + " && " +
                              fixtures::ShellQuote(CORVANE_CUT_PATH);
        for (const std::string& arg : args) {
            command += " " + fixtures::ShellQuote(arg);
        }
        command += " >/dev/full 2>" + fixtures::ShellQuote(m_dir.file("stderr.txt"));
        EXPECT_EQ(fixtures::RunCommand(command), 1);
        EXPECT_EQ(ReadText(m_dir.file("stderr.txt")),
                  "corvane-cut: cannot write the output: no space left on device\n");
    }
}

// ---------------------------------------------------------------------------
// What a cut writes.

TEST_F(CliProgram, CutEqualsTheLibrarysCutAndTheSourceSlice)
{
    const std::vector<std::string> args = {"--title", RING_UTF8, "--artist",  ZHANG_UTF8,
                                           "--album", "Album",   "--comment", "made by a test",
                                           "in.mp3",  "out.mp3", "2",         "0:06"};
    const Outcome outcome = RunCut(m_dir, args);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    const Bytes written = ReadBytes(m_dir.file("out.mp3"));

    const Id3v1Block tag =
        MakeCutTag(Utf8ToGbk(RING_UTF8), Utf8ToGbk(ZHANG_UTF8), "Album", "made by a test").Block();
    ASSERT_EQ(CutSegmentWithReason(m_dir.file("in.mp3"), m_dir.file("library.mp3"), 2, 6, &tag),
              CutResult::Ok);
    EXPECT_EQ(written, ReadBytes(m_dir.file("library.mp3")));

    Bytes expected = SourceSlice(2, 6);
    const Bytes block = TagBlock(RING_GBK, ZHANG_GBK, "Album", "made by a test");
    expected.insert(expected.end(), block.begin(), block.end());
    EXPECT_EQ(written.size(), expected.size());
    EXPECT_EQ(written, expected);
}

TEST_F(CliProgram, NoTagWritesTheSliceAlone)
{
    const Outcome outcome = RunCut(m_dir, {"--no-tag", "in.mp3", "out.mp3", "1", "0:00:05"});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const Bytes written = ReadBytes(m_dir.file("out.mp3"));
    EXPECT_EQ(written, SourceSlice(1, 5));
    ASSERT_EQ(CutSegmentWithReason(m_dir.file("in.mp3"), m_dir.file("library.mp3"), 1, 5, nullptr),
              CutResult::Ok);
    EXPECT_EQ(written, ReadBytes(m_dir.file("library.mp3")));
}

struct TagCase {
    std::vector<std::string> options;
    // Expected bytes of the four fields, in GBK.
    std::string title, artist, album, comment;
};

std::vector<TagCase> TagCases()
{
    const std::string a29(29, 'A');
    const std::string b30(30, 'B');
    return {
        // No option: a tag all the same, with empty fields.
        {{}, "", "", "", ""},
        // Each option lands in its own field, Chinese as GBK.
        {{"--title", RING_UTF8, "--artist", ZHANG_UTF8, "--album", "Alb", "--comment", "Com"},
         RING_GBK,
         ZHANG_GBK,
         "Alb",
         "Com"},
        {{"--comment=" + RING_UTF8}, "", "", "", RING_GBK},
        // 30 bytes fit whole; 29 + one double-byte character make 31 GBK
        // bytes (32 in UTF-8): the character stays out whole.
        {{"--album", b30}, "", "", b30, ""},
        {{"--title", a29 + RING_UTF8.substr(0, 3)}, a29, "", "", ""},
        // Blanks are the user's and are kept.
        {{"--artist", " x "}, "", " x ", "", ""},
    };
}

TEST_F(CliProgram, TagTextsLandAsGbkCutTo30Bytes)
{
    for (const TagCase& c : TagCases()) {
        SCOPED_TRACE(Joined(c.options));
        std::vector<std::string> args = c.options;
        args.insert(args.end(), {"in.mp3", "out.mp3", "0", "3"});
        const Outcome outcome = RunCut(m_dir, args);
        ASSERT_EQ(outcome.status, 0) << outcome.err;
        const Bytes written = ReadBytes(m_dir.file("out.mp3"));
        const Bytes slice = SourceSlice(0, 3);
        ASSERT_EQ(written.size(), slice.size() + ID3V1_SIZE);
        EXPECT_TRUE(std::equal(slice.begin(), slice.end(), written.begin()));
        EXPECT_EQ(Bytes(written.end() - ID3V1_SIZE, written.end()),
                  TagBlock(c.title, c.artist, c.album, c.comment));
    }
}

// ---------------------------------------------------------------------------
// The --info report.

// "key: value" lines; nested keys lose their indent, values only the spaces
// that align them, so a blank the report should have trimmed still shows.
std::map<std::string, std::string> ParseReport(const std::string& text)
{
    std::map<std::string, std::string> fields;
    size_t begin = 0;
    while (begin < text.size()) {
        size_t end = text.find('\n', begin);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string line = text.substr(begin, end - begin);
        const size_t colon = line.find(':');
        if (colon != std::string::npos) {
            const size_t value = line.find_first_not_of(' ', colon + 1);
            fields[TrimTagText(line.substr(0, colon))] =
                value == std::string::npos ? "" : line.substr(value);
        }
        begin = end + 1;
    }
    return fields;
}

struct InfoCase {
    const char* name;
    std::vector<std::string> lameArgs;
    int sampleRate;
    const char* version;
    const char* bitrate;
    const char* rate;
    int32_t frameLength;
};

const InfoCase INFO_CASES[] = {
    {"44k.mp3", {"-b", "128"}, 44100, "1", "128 kbit/s", "44100 Hz", 417},
    {"48k.mp3", {"-b", "192"}, 48000, "1", "192 kbit/s", "48000 Hz", 576},
    {"22k.mp3", {"-b", "64", "--resample", "22.05"}, 44100, "2", "64 kbit/s", "22050 Hz", 208},
    {"8k.mp3", {"-b", "32", "--resample", "8"}, 44100, "2.5", "32 kbit/s", "8000 Hz", 288},
    // 100 kbit/s at 44.1 kHz: 100 x 2880 / 882 = 326.
    {"free.mp3", {"--freeformat", "-b", "100"}, 44100, "1", "free format", "44100 Hz", 326},
};

// An exact cut opens with an ID3v2.3 tag of the texts given, keeping the
// source's cover art, year and genre, and its ID3v1 tag keeps that year and
// genre; --no-tag writes neither tag.
TEST_F(CliProgram, ExactCutWritesBothTagsAndNoTagWritesNeither)
{
    const std::string icon = CORVANE_RES_DIR "/icons/corvane-48.png";
    ASSERT_FALSE(fixtures::MakeMp3(m_dir, "tagged.mp3", 3.0,
                                   {"--id3v2-only", "--id3v2-utf16", "--tt", "Old", "--tl", "Old",
                                    "--ty", "2020", "--tg", "Rock", "--ti", icon})
                     .empty());
    const Outcome tagged = RunCut(m_dir, {"--exact", "--title", RING_UTF8, "--artist", ZHANG_UTF8,
                                          "tagged.mp3", "out.mp3", "0.5", "2"});
    ASSERT_EQ(tagged.status, 0) << tagged.err;
    const Bytes out = ReadBytes(m_dir.file("out.mp3"));
    ASSERT_GT(out.size(), 10u);
    EXPECT_EQ(std::string(out.begin(), out.begin() + 4), std::string("ID3\x03", 4));
    const std::optional<TagTexts> texts = ReadRichTagTexts(m_dir.file("out.mp3"));
    ASSERT_TRUE(texts.has_value());
    EXPECT_EQ(texts->title, RING_UTF8);
    EXPECT_EQ(texts->artist, ZHANG_UTF8);
    EXPECT_EQ(texts->album, "");  // left out: not the source's old album
    const Bytes png = ReadBytes(icon);
    EXPECT_NE(std::search(out.begin(), out.end(), png.begin(), png.end()), out.end())
        << "the cover art is kept";
    const std::unique_ptr<TagRecord> v1 = ReadFileTag(m_dir.file("out.mp3"));
    ASSERT_NE(v1, nullptr);
    EXPECT_EQ(std::string(v1->title), RING_GBK);
    EXPECT_STREQ(v1->year, "2020");
    EXPECT_EQ(v1->genre, 17);

    const Outcome bare =
        RunCut(m_dir, {"--exact", "--no-tag", "tagged.mp3", "bare.mp3", "0.5", "2"});
    ASSERT_EQ(bare.status, 0) << bare.err;
    const Bytes plain = ReadBytes(m_dir.file("bare.mp3"));
    ASSERT_FALSE(plain.empty());
    EXPECT_EQ(plain[0], 0xFF) << "the Xing frame comes first";
    EXPECT_EQ(ReadFileTag(m_dir.file("bare.mp3")), nullptr);
    EXPECT_FALSE(ReadRichTagTexts(m_dir.file("bare.mp3")).has_value());
}

TEST_F(CliProgram, InfoDescribesWhatTheCutterSees)
{
    for (const InfoCase& c : INFO_CASES) {
        SCOPED_TRACE(c.name);
        const std::string path = fixtures::MakeMp3(m_dir, c.name, 3.0, c.lameArgs, c.sampleRate);
        ASSERT_FALSE(path.empty());
        const Bytes bytes = ReadBytes(path);
        const Outcome outcome = RunCut(m_dir, {"--info", c.name});
        ASSERT_EQ(outcome.status, 0) << outcome.err;
        EXPECT_EQ(outcome.err, "");
        auto report = ParseReport(outcome.out);
        EXPECT_EQ(report["source"], c.name);
        EXPECT_EQ(report["size"], std::to_string(bytes.size()) + " bytes");
        EXPECT_EQ(report["first sync"], "offset 0");
        EXPECT_EQ(report["MPEG version"], c.version);
        EXPECT_EQ(report["layer"], "III");
        EXPECT_EQ(report["bitrate"], c.bitrate);
        EXPECT_EQ(report["sample rate"], c.rate);
        EXPECT_EQ(report["CRC"], "no");
        EXPECT_EQ(report["padding"], (bytes[2] & 0x02) != 0 ? "yes" : "no");
        EXPECT_EQ(report["frame length"].rfind(std::to_string(c.frameLength) + " bytes", 0), 0u)
            << report["frame length"];
        EXPECT_EQ(report["ID3v1 tag"], "none");
        // The frame walk: three seconds of lame's audio, time 0 after its delay.
        EXPECT_EQ(report["real duration"].rfind("0:00:03.000 (", 0), 0u) << report["real duration"];
        EXPECT_EQ(report["LAME tag"].rfind("LAME3.100, delay 576, padding ", 0), 0u)
            << report["LAME tag"];
        EXPECT_EQ(report["bitrate mode"].rfind("CBR, average ", 0), 0u) << report["bitrate mode"];
        // Every frame's bitrate counts in the average, those walked in runs too.
        const std::string stated = c.bitrate;
        if (stated != "free format") {
            EXPECT_EQ(report["bitrate mode"],
                      "CBR, average " + stated.substr(0, stated.find(' ')) + ".0 kbit/s");
        }
        EXPECT_EQ(report["leading tags"], "none");
        EXPECT_EQ(report["fixed-rate mode"].rfind("reckons the end, ", 0), 0u);
    }
}

TEST_F(CliProgram, InfoShowsTheSyncAfterAnId3v2TagAndLamesId3v1Tag)
{
    const std::string path = fixtures::MakeMp3(
        m_dir, "v2.mp3", 3.0,
        {"-b", "128", "--add-id3v2", "--tt", "Lame Title", "--ta", "Lame Artist", "--ty", "2024"});
    ASSERT_FALSE(path.empty());
    const Bytes bytes = ReadBytes(path);
    ASSERT_EQ(std::string(bytes.begin(), bytes.begin() + 3), "ID3");
    // The ID3v2 size is four 7-bit bytes after a 10-byte header.
    const int32_t tagEnd = 10 + (bytes[6] << 21 | bytes[7] << 14 | bytes[8] << 7 | bytes[9]);
    ASSERT_LT(tagEnd, 990);
    ASSERT_EQ(bytes[static_cast<size_t>(tagEnd)], 0xFF);

    const Outcome outcome = RunCut(m_dir, {"--info", "v2.mp3"});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    auto report = ParseReport(outcome.out);
    EXPECT_EQ(report["first sync"], "offset " + std::to_string(tagEnd));
    EXPECT_EQ(report["bitrate"], "128 kbit/s");
    EXPECT_EQ(report["frame length"].rfind("417 bytes", 0), 0u);
    EXPECT_EQ(report["ID3v1 tag"], "yes");
    EXPECT_EQ(report["title"], "Lame Title");
    EXPECT_EQ(report["artist"], "Lame Artist");
    EXPECT_EQ(report["year"], "2024");
}

TEST_F(CliProgram, InfoShowsAGbkTagTrimmedAsUtf8)
{
    Bytes tagged = m_source;
    Bytes block = TagBlock("\t " + RING_GBK + "  ", ZHANG_GBK, std::string(30, 'C'), "\tnote\r\n");
    const char year[] = "1999";
    std::copy(year, year + 4, block.begin() + 93);
    block[127] = 12;
    tagged.insert(tagged.end(), block.begin(), block.end());
    fixtures::WriteBytes(m_dir.file("tagged.mp3"), tagged);

    const Outcome outcome = RunCut(m_dir, {"--info", "tagged.mp3"});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    auto report = ParseReport(outcome.out);
    EXPECT_EQ(report["size"], std::to_string(tagged.size()) + " bytes");
    EXPECT_EQ(report["ID3v1 tag"], "yes");
    EXPECT_EQ(report["title"], RING_UTF8);
    EXPECT_EQ(report["artist"], ZHANG_UTF8);
    EXPECT_EQ(report["album"], std::string(30, 'C'));
    EXPECT_EQ(report["year"], "1999");
    EXPECT_EQ(report["comment"], "note");
    EXPECT_EQ(report["genre"], "12");
}

// Samples a decoder plays from `path`, mixed to one channel.
int64_t DecodedSamples(const TempDir& dir, const std::string& path, bool mpg123)
{
    const std::string pcm = dir.file("decoded.raw");
    const std::string command = mpg123 ? "mpg123 -q -m -s " + fixtures::ShellQuote(path) + " > " +
                                             fixtures::ShellQuote(pcm) + " 2>/dev/null"
                                       : "ffmpeg -v error -y -i " + fixtures::ShellQuote(path) +
                                             " -ac 1 -f s16le " + fixtures::ShellQuote(pcm) +
                                             " 2>/dev/null";
    fixtures::RunCommand(command);
    return static_cast<int64_t>(ReadBytes(pcm).size() / 2);
}

// Files as users get them: --info tells the samples that ffmpeg and mpg123
// play (one frame fewer than ffmpeg where the last frame is cut short) and
// exits 0 whenever the exact engine can cut the file.
TEST_F(CliProgram, InfoTellsTheLengthDecodersPlay)
{
    const std::string vbr = fixtures::MakeMp3(m_dir, "vbr.mp3", 3.0, {"-V", "2"});
    const std::string cbr = fixtures::MakeMp3(m_dir, "cbr.mp3", 3.0, {"-b", "128"});
    const std::string plain = fixtures::MakeMp3(m_dir, "plain.mp3", 0.3, {"-t", "-b", "128"});
    ASSERT_FALSE(vbr.empty() || cbr.empty() || plain.empty());
    const Bytes vbrBytes = ReadBytes(vbr), cbrBytes = ReadBytes(cbr), plainBytes = ReadBytes(plain);
    // A first header whose bitrate index reads 0 with nothing of its kind after it.
    Bytes damaged = plainBytes;
    damaged[2] &= 0x0F;
    // An ID3v2 tag of 4000 bytes of padding ahead of a plain stream.
    Bytes longTag = {'I', 'D', '3', 3, 0, 0, 0, 0, 0x1F, 0x16};
    longTag.resize(4000, 0);
    longTag.insert(longTag.end(), plainBytes.begin(), plainBytes.end());
    // ffmpeg's stream copy writes a LAME tag with padding 0, under the decoder's 529.
    ASSERT_EQ(fixtures::RunCommand("ffmpeg -v error -y -i " + fixtures::ShellQuote(vbr) +
                                   " -ss 0.5 -t 1 -c copy " +
                                   fixtures::ShellQuote(m_dir.file("copy.mp3"))),
              0);
    const struct {
        const char* name;
        Bytes bytes;
        const char* durationNote;  // what the real duration says after its count
    } cases[] = {
        {"three frames of a VBR download", Bytes(vbrBytes.begin(), vbrBytes.begin() + 1500),
         "encoder delay left out; the stream ends after"},
        {"a CBR download stopped mid-frame", Bytes(cbrBytes.begin(), cbrBytes.begin() + 3000),
         "encoder delay left out; the stream ends after"},
        {"a lone free-format header ahead of real frames", damaged, ")"},
        {"a long ID3v2 tag ahead of a plain stream", longTag, ")"},
        {"padding under the decoder's delay", ReadBytes(m_dir.file("copy.mp3")),
         "encoder delay and padding left out"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fixtures::WriteBytes(m_dir.file("case.mp3"), c.bytes);
        const Outcome outcome = RunCut(m_dir, {"--info", "case.mp3"});
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        auto report = ParseReport(outcome.out);
        EXPECT_EQ(report["exact engine"], "can cut this file, to the sample");
        const std::string duration = report["real duration"];
        const size_t open = duration.find('(');
        ASSERT_NE(open, std::string::npos) << duration;
        const int64_t samples = std::stoll(duration.substr(open + 1));
        EXPECT_NE(duration.find(c.durationNote), std::string::npos) << duration;
        const int64_t byMpg123 = DecodedSamples(m_dir, m_dir.file("case.mp3"), true);
        const int64_t byFfmpeg = DecodedSamples(m_dir, m_dir.file("case.mp3"), false);
        EXPECT_EQ(samples, byMpg123);
        EXPECT_TRUE(samples == byFfmpeg || samples == byFfmpeg - 1152)
            << samples << " samples; ffmpeg plays " << byFfmpeg;
        // The exact cut reckons the end the same way: a cut to far past it ends there.
        const Outcome cut = RunCut(m_dir, {"--exact", "-v", "case.mp3", "out.mp3", "0", "99"});
        ASSERT_EQ(cut.status, 0) << cut.err;
        EXPECT_EQ(DecodedSamples(m_dir, m_dir.file("out.mp3"), true), samples);
    }
}

// Headers the cutter cannot take a length from: the report says why, and
// both --info and a cut fail.
TEST_F(CliProgram, InfoOnAFrameWithoutAUsableLengthExplainsAndFails)
{
    const std::string noSync = "; the cutter tries offset 0";
    const struct {
        Bytes bytes;
        size_t size;  // zero bytes added up to this size
        std::string reason;
        std::string firstSync;
    } cases[] = {
        {{0xFF, 0xFB, 0x9C, 0x00}, 600, "reserved sample rate", "offset 0"},
        {{0xFF, 0xFB, 0xF0, 0x00}, 600, "forbidden bitrate index", "offset 0"},
        {{0xFF, 0xF9, 0x90, 0x00}, 600, "reserved layer", "offset 0"},
        // The search covers the first block, or all of a shorter file.
        {{0xFF, 0xFB, 0x00, 0x00},
         5000,
         "free format, and no frame length confirmed within the first 1000 bytes",
         "offset 0"},
        {{0xFF, 0xFB, 0x00, 0x00},
         600,
         "free format, and no frame length confirmed within all 600 bytes of the file",
         "offset 0"},
        {{0x00, 0xFF, 0xFB, 0x90}, 4, "fewer than 4 bytes at offset 1", "offset 1"},
        {{}, 0, "fewer than 4 bytes at offset 0", "none in all 0 bytes of the file" + noSync},
        {{0x00}, 1500, "no MPEG frame header at offset 0", "none in the first 1000 bytes" + noSync},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        Bytes bytes = c.bytes;
        bytes.resize(c.size, 0);
        fixtures::WriteBytes(m_dir.file("bad.mp3"), bytes);
        const Outcome outcome = RunCut(m_dir, {"--info", "bad.mp3"});
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.err, "corvane-cut: no usable MPEG frame at the start (" +
                                   std::string(c.reason) + "): bad.mp3\n");
        auto report = ParseReport(outcome.out);
        EXPECT_EQ(report["frame length"], "none: " + std::string(c.reason) + "; a cut would fail");
        EXPECT_EQ(report["first sync"], c.firstSync);
        EXPECT_EQ(report["size"], std::to_string(bytes.size()) + " bytes");
        // A cut of the same file fails the same way.
        const Outcome cut = RunCut(m_dir, {"bad.mp3", "out.mp3", "0", "1"});
        EXPECT_EQ(cut.status, 1);
        EXPECT_EQ(cut.err, "corvane-cut: " + Reason(CutResult::NoFrame, "bad.mp3") + "\n");
    }
}

// -v with parts checks every part written against its stretch of the
// source and says so for each, as a single exact cut's -v does: the counts
// it reports add up to the source's decode.
TEST_F(CliProgram, VerboseSplitChecksEveryPart)
{
    fs::create_directory(m_dir.file("parts"));
    const Outcome outcome = RunCut(m_dir, {"--parts", "3", "-v", "-d", "parts", "in.mp3"});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    int64_t checked = 0;
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE("part " + std::to_string(n));
        const std::string head = "checked: part " + std::to_string(n) + " decodes to ";
        const size_t at = outcome.out.find(head);
        ASSERT_NE(at, std::string::npos) << outcome.out;
        const size_t end = outcome.out.find('\n', at);
        const std::string line = outcome.out.substr(at, end - at);
        EXPECT_NE(line.find(" samples, the source's own"), std::string::npos) << line;
        const int64_t samples = std::stoll(line.substr(head.size()));
        EXPECT_EQ(
            samples,
            DecodedSamples(m_dir, m_dir.file("parts/in-0" + std::to_string(n) + ".mp3"), false));
        checked += samples;
    }
    EXPECT_EQ(checked, DecodedSamples(m_dir, m_dir.file("in.mp3"), false));
    // A dry run writes nothing, so checks nothing.
    const Outcome dry = RunCut(m_dir, {"--parts", "3", "-v", "--dry-run", "in.mp3"});
    EXPECT_EQ(dry.status, 0) << dry.err;
    EXPECT_EQ(dry.out.find("checked:"), std::string::npos) << dry.out;
}

// Splits that would leave a part shorter than a frame (1152 samples here):
// a point given is refused with that reason; a remainder of --every joins
// the part before it, with a note. A cue sheet of two files is refused by
// name.
TEST_F(CliProgram, SplitsRefuseOrFoldPartsShorterThanAFrame)
{
    const std::string sheet =
        "FILE \"in.mp3\" MP3\nTRACK 01 AUDIO\n INDEX 01 00:00:00\n"
        "FILE \"more.mp3\" MP3\nTRACK 02 AUDIO\n INDEX 01 00:00:00\n";
    fixtures::WriteBytes(m_dir.file("two.cue"), Bytes(sheet.begin(), sheet.end()));
    const struct {
        const char* name;
        std::vector<std::string> args;
        int status;
        std::string err;
        size_t parts;  // written
    } cases[] = {
        {"a last part of 10 ms",
         {"--split-at", "5,9.99", "in.mp3"},
         2,
         "corvane-cut: split point 0:09.990 makes part 3 441 samples long, shorter than one "
         "frame of the source (1152 samples)\n",
         0},
        {"parts of 10 ms",
         {"--every", "0.01", "in.mp3"},
         2,
         "corvane-cut: a part length of 0:00.010 is shorter than one frame of the source "
         "(1152 samples)\n",
         0},
        {"more parts than frames",
         {"--parts", "500", "in.mp3"},
         2,
         "corvane-cut: 500 parts: give 1 to 382, each at least one frame of the source "
         "(1152 samples)\n",
         0},
        // 10 s less twice 4.999 s: 88 samples.
        {"a remainder of 88 samples",
         {"--every", "4.999", "in.mp3"},
         0,
         "corvane-cut: the last 88 samples are shorter than one frame of the source (1152 "
         "samples): they join part 2\n",
         2},
        {"two files in the cue sheet",
         {"--cue", "two.cue", "in.mp3"},
         1,
         "corvane-cut: two.cue:4: the cue sheet names 2 files; one source is split at a time\n",
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = RunCut(m_dir, c.args);
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_EQ(outcome.err, c.err);
        size_t written = 0;
        for (const auto& entry : fs::directory_iterator(m_dir.path())) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("in-", 0) == 0) {
                ++written;
                fs::remove(entry.path());
            }
        }
        EXPECT_EQ(written, c.parts);
    }
}

}  // namespace
