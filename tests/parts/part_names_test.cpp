// Part file names: the template's fields, and tag text made into names that
// every system can hold.
#include <gtest/gtest.h>

#include "parts/part_names.h"

using namespace corvane;

namespace {

// The number is padded to the digits of the count, but to at least two: 7 of 17 gives 07, 7 of 120
// gives 007, 7 of 5 still gives 07. A slash in the template stays as a folder, while one inside a
// field becomes an underscore. The extension is added unless the template already ends in it, in
// either case.
TEST(PartNames, FillsTheTemplate)
{
    PartNameFields fields;
    fields.number = 7;
    fields.count = 17;
    fields.title = "Song: Live?";
    fields.artist = "AC/DC";
    fields.album = "Album";
    fields.source = "album";
    const struct {
        const char* templ;
        int32_t count;
        const char* name;
    } cases[] = {
        {DEFAULT_PART_TEMPLATE, 17, "album-07.mp3"},
        {DEFAULT_PART_TEMPLATE, 120, "album-007.mp3"},
        {DEFAULT_PART_TEMPLATE, 5, "album-07.mp3"},
        {"{n} {artist} - {title}", 17, "07 AC_DC - Song_ Live_.mp3"},
        {"{album}/{n}.MP3", 17, "Album/07.MP3"},
        {"{unknown} {n}", 17, "{unknown} 07.mp3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.templ);
        fields.count = c.count;
        EXPECT_EQ(PartFileName(c.templ, fields), c.name);
    }
}

// Device names get their underscore before the extension, so nul.txt becomes nul_.txt. Only whole
// names count: CONSOLE stays. Text with nothing left after trimming becomes a single underscore,
// never an empty name.
TEST(PartNames, MakesTagTextSafeOnEverySystem)
{
    const struct {
        const char* text;
        const char* name;
    } cases[] = {
        {"a/b\\c", "a_b_c"},
        {"x:y*z?\"<>|", "x_y_z_____"},
        {"tab\there\x01", "tab_here_"},
        {"ends with dots...", "ends with dots"},
        {"  . ", "_"},
        {"", "_"},
        {"CON", "CON_"},
        {"nul.txt", "nul_.txt"},
        {"com1", "com1_"},
        {"LPT9.mp3", "LPT9_.mp3"},
        {"COM0", "COM0"},
        {"CONSOLE", "CONSOLE"},
        {"\xE9\x93\x83\xE5\xA3\xB0", "\xE9\x93\x83\xE5\xA3\xB0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SafeFileName(c.text), c.name);
    }
}

}  // namespace
