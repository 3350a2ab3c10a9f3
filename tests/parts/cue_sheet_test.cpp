// Cue sheets as rippers write them: UTF-8 with and without a byte-order
// mark, GBK, CRLF lines, commands the cut passes over, and the faults that
// must stop a split before anything is written.
#include <gtest/gtest.h>

#include <string>

#include "parts/cue_sheet.h"
#include "tags/gbk_codec.h"

using namespace corvane;

namespace {

// 铃声 and 张三 in UTF-8.
const std::string RING = "\xE9\x93\x83\xE5\xA3\xB0";
// Both names are spelled as bytes, so the expected text does not depend on the encoding the
// compiler assumes for this file.
const std::string ZHANG = "\xE5\xBC\xA0\xE4\xB8\x89";

// Builds a two-track sheet around the two texts under test. PERFORMER before the first TRACK
// belongs to the disc, and track 1 names none of its own, so it must take the disc's. Track 2 has
// its own PERFORMER and both INDEX 00 and INDEX 01, so a parser that took the first index would
// begin it at 03:58:50.
std::string Album(const std::string& title, const std::string& performer)
{
    return "REM GENRE Pop\r\n"
           "PERFORMER \"" +
           performer +
           "\"\r\n"
           "TITLE \"Album\"\r\n"
           "FILE \"album.mp3\" MP3\r\n"
           "  TRACK 01 AUDIO\r\n"
           "    TITLE \"" +
           title +
           "\"\r\n"
           "    INDEX 01 00:00:00\r\n"
           "  TRACK 02 AUDIO\r\n"
           "    TITLE \"Second\"\r\n"
           "    PERFORMER \"Guest\"\r\n"
           "    INDEX 00 03:58:50\r\n"
           "    INDEX 01 04:00:37\r\n";
}

// The GBK case is converted from the same UTF-8 text, so one set of expectations serves every
// encoding: whatever the input bytes, the parsed texts must come out as UTF-8.
TEST(CueSheet, ReadsTracksInEachEncoding)
{
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"UTF-8", Album(RING, ZHANG)},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + Album(RING, ZHANG)},
        {"GBK", Utf8ToGbk(Album(RING, ZHANG))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CueSheet sheet;
        CueError error;
        // A refusal here ends the whole test, so the later encodings are not tried and the fields
        // of an unparsed sheet are not compared.
        ASSERT_TRUE(ParseCueSheet(c.bytes, sheet, error)) << error.message;
        EXPECT_EQ(sheet.title, "Album");
        EXPECT_EQ(sheet.performer, ZHANG);
        // Must hold before tracks[0] and tracks[1] are read below.
        ASSERT_EQ(sheet.tracks.size(), 2u);
        EXPECT_EQ(sheet.tracks[0].number, 1);
        EXPECT_EQ(sheet.tracks[0].title, RING);
        EXPECT_EQ(sheet.tracks[0].performer, ZHANG) << "the disc's performer";
        EXPECT_EQ(sheet.tracks[0].startFrames, 0);
        EXPECT_EQ(sheet.tracks[1].title, "Second");
        EXPECT_EQ(sheet.tracks[1].performer, "Guest");
        // INDEX 01, not INDEX 00: 4 min 0 s and 37 frames.
        EXPECT_EQ(sheet.tracks[1].startFrames, 240 * 75 + 37);
    }
}

TEST(CueSheet, RefusesWhatCannotBeSplitNamingTheLine)
{
    const struct {
        const char* name;
        std::string text;
        int32_t line;
        const char* message;
    } cases[] = {
        {"no tracks", "TITLE \"x\"\n", 0, "the cue sheet has no TRACK"},
        {"a track without INDEX 01",
         "TRACK 01 AUDIO\n INDEX 01 00:00:00\nTRACK 02 AUDIO\n INDEX 00 01:00:00\nTRACK 03 AUDIO\n"
         " INDEX 01 02:00:00\n",
         3, "TRACK 02 has no INDEX 01"},
        {"the last track without INDEX 01", "TRACK 01 AUDIO\n TITLE \"a\"\n", 1,
         "TRACK 01 has no INDEX 01"},
        {"seconds of 60", "TRACK 01 AUDIO\n INDEX 01 00:60:00\n", 2,
         "\"00:60:00\" is not a time mm:ss:ff"},
        {"frames of 75", "TRACK 01 AUDIO\n INDEX 01 00:00:75\n", 2,
         "\"00:00:75\" is not a time mm:ss:ff"},
        {"starts that do not rise",
         "TRACK 01 AUDIO\n INDEX 01 01:00:00\nTRACK 02 AUDIO\n INDEX 01 01:00:00\n", 4,
         "TRACK 02 does not begin after the track before it"},
        {"a track without a number", "TRACK AUDIO\n", 1, "TRACK needs a number from 1 to 99"},
        // Each file's times start from zero: refused before they read as out of order.
        {"two files",
         "FILE \"a.mp3\" MP3\nTRACK 01 AUDIO\n INDEX 01 00:00:00\nFILE \"b.mp3\" MP3\n"
         "TRACK 02 AUDIO\n INDEX 01 00:00:00\n",
         4, "the cue sheet names 2 files; one source is split at a time"},
        {"three files, one of them in lower case",
         "FILE a.mp3 MP3\nTRACK 01 AUDIO\n INDEX 01 00:00:00\nfile b.mp3 MP3\n"
         "TRACK 02 AUDIO\n INDEX 01 00:00:00\nFILE c.mp3 MP3\n",
         4, "the cue sheet names 3 files; one source is split at a time"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CueSheet sheet;
        CueError error;
        EXPECT_FALSE(ParseCueSheet(c.text, sheet, error));
        EXPECT_EQ(error.line, c.line);
        // The text is compared whole, since it must quote the faulty value or track number as well
        // as name the right rule.
        EXPECT_EQ(error.message, c.message);
    }
}

}  // namespace
