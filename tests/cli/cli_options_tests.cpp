// How corvane-cut's arguments land in its options. Refused command lines are
// checked through the program itself (cli_program_tests).
#include "cli/cli_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace corvane;

namespace {

struct OptionsCase {
    std::vector<std::string> args;
    CliOptions expected;
};

CliOptions Cut(const std::string& source, const std::string& target, int32_t start, int32_t end)
{
    CliOptions options;
    options.source = source;
    options.target = target;
    options.startSeconds = start;
    options.endSeconds = end;
    return options;
}

CliOptions WithTitle(CliOptions options, const std::string& title)
{
    options.title = title;
    return options;
}

CliOptions WithTags(CliOptions options, const std::string& title, const std::string& artist,
                    const std::string& album, const std::string& comment)
{
    options.title = title;
    options.artist = artist;
    options.album = album;
    options.comment = comment;
    return options;
}

CliOptions WithNoTag(CliOptions options)
{
    options.noTag = true;
    return options;
}

CliOptions OfMode(CliMode mode, const std::string& source = "")
{
    CliOptions options;
    options.mode = mode;
    options.source = source;
    return options;
}

std::vector<OptionsCase> Cases()
{
    return {
        {{"in.mp3", "out.mp3", "75", "1:40"}, Cut("in.mp3", "out.mp3", 75, 100)},
        {{"in.mp3", "out.mp3", "0:01:15", "1:00:00"}, Cut("in.mp3", "out.mp3", 75, 3600)},
        {{"--title", "T", "--artist", "A", "--album", "B", "--comment", "C", "s", "t", "1", "2"},
         WithTags(Cut("s", "t", 1, 2), "T", "A", "B", "C")},
        // Options between the operands, and the "=" form, even with "=" or
        // an empty text as the value.
        {{"s", "--title=a=b", "t", "--artist=", "1", "2"}, WithTitle(Cut("s", "t", 1, 2), "a=b")},
        // A value that looks like an option is still the value.
        {{"--title", "--no-tag", "s", "t", "1", "2"}, WithTitle(Cut("s", "t", 1, 2), "--no-tag")},
        // The later of two titles wins.
        {{"--title", "first", "--title", "second", "s", "t", "1", "2"},
         WithTitle(Cut("s", "t", 1, 2), "second")},
        {{"--no-tag", "s", "t", "1", "2"}, WithNoTag(Cut("s", "t", 1, 2))},
        // After "--" everything is an operand; a lone "-" always is.
        {{"--", "--in.mp3", "-", "1", "2"}, Cut("--in.mp3", "-", 1, 2)},
        {{"--info", "in.mp3"}, OfMode(CliMode::Info, "in.mp3")},
        {{"in.mp3", "--info"}, OfMode(CliMode::Info, "in.mp3")},
        // --help and --version win over whatever follows them.
        {{"s", "--help", "--bogus"}, OfMode(CliMode::Help)},
        {{"-h"}, OfMode(CliMode::Help)},
        {{"--version", "s"}, OfMode(CliMode::Version)},
    };
}

TEST(CliOptions, ParsesTheTable)
{
    for (const OptionsCase& c : Cases()) {
        std::string joined;
        for (const std::string& arg : c.args) {
            joined += " [" + arg + "]";
        }
        SCOPED_TRACE(joined);
        CliOptions options;
        std::string error;
        ASSERT_TRUE(ParseCliOptions(c.args, options, error)) << error;
        EXPECT_EQ(options.mode, c.expected.mode);
        EXPECT_EQ(options.source, c.expected.source);
        EXPECT_EQ(options.target, c.expected.target);
        EXPECT_EQ(options.startSeconds, c.expected.startSeconds);
        EXPECT_EQ(options.endSeconds, c.expected.endSeconds);
        EXPECT_EQ(options.noTag, c.expected.noTag);
        EXPECT_EQ(options.title, c.expected.title);
        EXPECT_EQ(options.artist, c.expected.artist);
        EXPECT_EQ(options.album, c.expected.album);
        EXPECT_EQ(options.comment, c.expected.comment);
    }
}

}  // namespace
