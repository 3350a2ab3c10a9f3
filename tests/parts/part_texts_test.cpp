// Which text each part's tag gets: the user's, the cue sheet's, or the
// source's, the source's title numbered as one part of many.
#include "parts/part_texts.h"

#include <gtest/gtest.h>

using namespace corvane;

namespace {

// Each field is settled by itself, so a user's title can stand beside the source's artist. Only a
// title taken from the source is numbered, and without one no bare number is written. The source's
// comment is not carried over: "ripped" appears in no result.
TEST(PartTexts, TheUsersWinThenTheCueSheetsThenTheSources)
{
    // The order is title, artist, album, comment, here and in the tables below.
    const TagTexts source{"Song", "Singer", "Record", "ripped"};
    PlannedPart plain;
    plain.number = 2;
    // Copied after the number is set, so both are part 2 and differ only in their texts.
    PlannedPart track = plain;
    track.title = "Second";
    track.performer = "Guest";
    const struct {
        const char* name;
        TagTexts given;
        PlannedPart part;
        std::string cueAlbum;
        TagTexts source;
        TagTexts texts;
    } cases[] = {
        {"the source's, the title numbered",
         {},
         plain,
         "",
         source,
         {"Song (2/5)", "Singer", "Record", ""}},
        {"the cue sheet's over the source's",
         {},
         track,
         "Disc",
         source,
         {"Second", "Guest", "Disc", ""}},
        {"a track without a TITLE: the source's, numbered",
         {},
         plain,
         "Disc",
         source,
         {"Song (2/5)", "Singer", "Disc", ""}},
        {"the user's over all",
         {"Mine", "Me", "Own", "note"},
         track,
         "Disc",
         source,
         {"Mine", "Me", "Own", "note"}},
        {"the user's title alone, as typed",
         {"Mine", "", "", ""},
         plain,
         "",
         source,
         {"Mine", "Singer", "Record", ""}},
        {"a source without tags", {}, plain, "", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The 5 is the number of parts, which with part 2 gives the (2/5) in the expected titles.
        const TagTexts texts = PartTexts(c.given, c.part, c.cueAlbum, c.source, 5);
        // Compared field by field, so a failure shows which text came from the wrong place.
        EXPECT_EQ(texts.title, c.texts.title);
        EXPECT_EQ(texts.artist, c.texts.artist);
        EXPECT_EQ(texts.album, c.texts.album);
        EXPECT_EQ(texts.comment, c.texts.comment);
    }
}

}  // namespace
