// ID3v2 and APE tags through TagLib: the four texts read from a source, the
// ID3v2.3 tag written for an exact cut, and the year and genre it keeps.
#include <gtest/gtest.h>

#include <attachedpictureframe.h>
#include <id3v2tag.h>
#include <mpegfile.h>
#include <textidentificationframe.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tags/rich_tags.h"
#include "tests/support/case_name.h"
#include "tests/support/fixtures.h"
#include "tests/support/tag_block.h"

using namespace corvane;

namespace {

using Bytes = std::vector<uint8_t>;

// The macro is a string literal joined to the path at compile time. The same file is given to lame
// as cover art and later compared with the picture in the rendered tag.
const std::string ICON = CORVANE_RES_DIR "/icons/corvane-48.png";

// lame's tag options for a source with Chinese texts, cover art, year, genre,
// track, and two frames a cut must not keep (a length and a user text).
std::vector<std::string> RichTagArgs()
{
    // With --id3v2-only lame adds no ID3v1 block, so a case that wants one appends its own. Each
    // --tv sets a frame as id=value; the TXXX one holds the description "mood" and the value
    // "calm".
    return {"--id3v2-only", "--id3v2-utf16", "--tt", "标题",          "--ta", "歌手",
            "--tl",         "专辑",          "--tc", "注释",          "--ty", "2020",
            "--tg",         "Rock",          "--tn", "3/9",           "--ti", ICON,
            "--tv",         "TLEN=1000",     "--tv", "TXXX=mood=calm"};
}

// Rewrites the file with `tail` as its last bytes, which is where ID3v1 and footer-only APE tags
// are looked for.
void Append(const std::string& path, const Bytes& tail)
{
    Bytes all = fixtures::ReadBytes(path);
    all.insert(all.end(), tail.begin(), tail.end());
    fixtures::WriteBytes(path, all);
}

// Lowest byte first, as APE tags store numbers: 2000 is 0x7D0 and goes out as D0 07 00 00.
void PutLe32(Bytes& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// An APEv2 tag (items, then a 32-byte footer), laid out by hand.
Bytes ApeTag(const std::vector<std::pair<std::string, std::string>>& items)
{
    Bytes body;
    for (const auto& [key, value] : items) {
        // This length counts the value alone, without the key and its closing zero. "Title" with a
        // six-byte value takes 4 + 4 + 5 + 1 + 6 = 20 bytes in all.
        PutLe32(body, static_cast<uint32_t>(value.size()));
        PutLe32(body, 0);  // UTF-8 text item
        body.insert(body.end(), key.begin(), key.end());
        body.push_back(0);
        body.insert(body.end(), value.begin(), value.end());
    }
    // The items are copied, not moved, because the footer still needs the size of `body`.
    Bytes tag = body;
    const std::string preamble = "APETAGEX";
    tag.insert(tag.end(), preamble.begin(), preamble.end());
    PutLe32(tag, 2000);
    // The size covers the items and the footer: a lone "Album" = "A" is 15 bytes, so 47 is
    // written.
    PutLe32(tag, static_cast<uint32_t>(body.size() + 32));
    PutLe32(tag, static_cast<uint32_t>(items.size()));
    PutLe32(tag, 0);  // flags: a footer, no header
    // Eight reserved bytes bring the footer to its 32: 8 for the preamble, 16 for four numbers, 8
    // here.
    tag.insert(tag.end(), 8, 0);
    return tag;
}

struct ReadCase {
    const char* name;
    // Makes the file at dir/"in.mp3" (or leaves it out).
    std::function<void(const fixtures::TempDir&)> make;
    // When false, the result must be an empty optional and `expected` is not looked at.
    bool expectTexts;
    TagTexts expected;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

// ASSERT_FALSE needs a function that returns void. On failure it leaves only this helper, and the
// caller carries on with the failure recorded.
void Lame(const fixtures::TempDir& dir, const std::vector<std::string>& args)
{
    ASSERT_FALSE(fixtures::MakeMp3(dir, "in.mp3", 0.5, args).empty());
}

class ReadRichTags : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadRichTags, FillsTheFourTextsFromId3v2ElseApe)
{
    fixtures::TempDir dir;
    GetParam().make(dir);
    const std::optional<TagTexts> texts = ReadRichTagTexts(dir.file("in.mp3"));
    ASSERT_EQ(texts.has_value(), GetParam().expectTexts);
    if (texts) {
        EXPECT_EQ(texts->title, GetParam().expected.title);
        EXPECT_EQ(texts->artist, GetParam().expected.artist);
        EXPECT_EQ(texts->album, GetParam().expected.album);
        EXPECT_EQ(texts->comment, GetParam().expected.comment);
    }
}

// A text that the source lacks is expected as an empty string beside the others, as in
// Id3v2Latin1. Only a source without any usable tag gives no result at all.
INSTANTIATE_TEST_SUITE_P(
    Sources, ReadRichTags,
    testing::Values(
        ReadCase{"Id3v2ChineseWithCoverArt",
                 [](const auto& d) { Lame(d, RichTagArgs()); },
                 true,
                 {"标题", "歌手", "专辑", "注释"}},
        ReadCase{"Id3v2Latin1",
                 [](const auto& d) {
                     Lame(d, {"--id3v2-only", "--tt", "Song", "--ta", "Singer"});
                 },
                 true,
                 {"Song", "Singer", "", ""}},
        ReadCase{"ApeOnly",
                 [](const auto& d) {
                     // No tag options are passed, so the APE tag appended next is the only place
                     // the texts can come from.
                     Lame(d, {});
                     Append(d.file("in.mp3"),
                            ApeTag({{"Title", "铃声"}, {"Artist", "张三"}, {"Album", "A"}}));
                 },
                 true,
                 {"铃声", "张三", "A", ""}},
        // ID3v1 is read by the tag reader of its own; here it counts as none.
        ReadCase{"Id3v1Only",
                 [](const auto& d) {
                     Lame(d, {});
                     Append(d.file("in.mp3"), tagblock::Make("Old", "", "", "", "", 0));
                 },
                 false,
                 {}},
        ReadCase{"NoTagAtAll", [](const auto& d) { Lame(d, {}); }, false, {}},
        ReadCase{"MissingFile", [](const auto&) {}, false, {}},
        ReadCase{"Folder",
                 [](const auto& d) { std::filesystem::create_directory(d.file("in.mp3")); },
                 false,
                 {}},
        ReadCase{"NotAudio",
                 [](const auto& d) { fixtures::WriteBytes(d.file("in.mp3"), Bytes(5000, 0x41)); },
                 false,
                 {}}),
    fixtures::CaseName());

// The frames of an ID3v2 tag rendered into bytes, parsed back by TagLib from
// a file that starts with them.
class RenderedTag {
public:
    // Writes `tag` and then the whole of `audioSource` to out.mp3, because TagLib is given a file
    // to parse. `audioSource` should have no ID3v2 tag of its own, or two would stand in a row.
    RenderedTag(const fixtures::TempDir& dir, const Bytes& tag, const std::string& audioSource)
        : m_path(dir.file("out.mp3"))
    {
        Bytes file = tag;
        const Bytes audio = fixtures::ReadBytes(audioSource);
        file.insert(file.end(), audio.begin(), audio.end());
        fixtures::WriteBytes(m_path, file);
        // The false skips reading the audio properties; only the tag matters here.
        m_file = std::make_unique<TagLib::MPEG::File>(m_path.c_str(), false);
    }
    // TagLib's ID3v2Tag() returns an object even for a file without such a tag, so hasID3v2Tag()
    // has to be asked first. The pointer belongs to m_file and must not outlive this object.
    TagLib::ID3v2::Tag* tag() const { return m_file->hasID3v2Tag() ? m_file->ID3v2Tag() : nullptr; }
    // Does not check tag() for null, so a test asserts that first. An id with no frames gives an
    // empty list, which the checks for dropped frames rely on.
    const TagLib::ID3v2::FrameList& frames(const char* id) const
    {
        return tag()->frameListMap()[id];
    }

private:
    std::string m_path;
    std::unique_ptr<TagLib::MPEG::File> m_file;
};

// The true asks for UTF-8; TagLib's default is Latin-1, which cannot hold the Chinese texts.
std::string Utf8(const TagLib::String& s) { return s.to8Bit(true); }

TEST(RenderCutId3v2, HoldsTheTextsInUtf16AndKeepsWhatDescribesTheWork)
{
    fixtures::TempDir dir;
    Lame(dir, RichTagArgs());
    // Untagged audio to put behind the rendered tag; in.mp3 would bring its own tag along.
    ASSERT_FALSE(fixtures::MakeMp3(dir, "plain.mp3", 0.5, {}).empty());

    // The album is left empty although the source has one, and the comment differs from the
    // source's, so old texts that leak through show up below.
    const Bytes bytes = RenderCutId3v2({"铃声", "张三", "", "新注释"}, dir.file("in.mp3"));
    // Ten bytes are the size of an ID3v2 header; the check also keeps the four-byte read below
    // inside the vector.
    ASSERT_GE(bytes.size(), 10u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), std::string("ID3\x03", 4));

    const RenderedTag out(dir, bytes, dir.file("plain.mp3"));
    ASSERT_NE(out.tag(), nullptr);
    EXPECT_EQ(out.tag()->header()->majorVersion(), 3u);
    EXPECT_EQ(Utf8(out.tag()->title()), "铃声");
    EXPECT_EQ(Utf8(out.tag()->artist()), "张三");
    EXPECT_EQ(Utf8(out.tag()->comment()), "新注释");
    // An empty field leaves no frame, not the source's old text.
    EXPECT_TRUE(out.frames("TALB").isEmpty());
    for (const char* id : {"TIT2", "TPE1"}) {
        SCOPED_TRACE(id);
        // Must hold before front() is called, which an empty list does not allow.
        ASSERT_EQ(out.frames(id).size(), 1u);
        // title() and artist() hand back decoded text, so the encoding can only be seen on the
        // frame itself.
        const auto* text =
            dynamic_cast<TagLib::ID3v2::TextIdentificationFrame*>(out.frames(id).front());
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->textEncoding(), TagLib::String::UTF16);
    }
    // Kept: cover art byte for byte, year, genre, track.
    ASSERT_EQ(out.frames("APIC").size(), 1u);
    const auto* picture =
        dynamic_cast<TagLib::ID3v2::AttachedPictureFrame*>(out.frames("APIC").front());
    ASSERT_NE(picture, nullptr);
    const Bytes icon = fixtures::ReadBytes(ICON);
    const TagLib::ByteVector art = picture->picture();
    // Building Bytes from the range turns each char into uint8_t, so values above 0x7F compare
    // equal to those read from the icon.
    EXPECT_EQ(Bytes(art.begin(), art.end()), icon);
    EXPECT_EQ(out.tag()->year(), 2020u);
    EXPECT_EQ(Utf8(out.tag()->genre()), "Rock");
    // lame was given "3/9"; track() reads the number before the slash.
    EXPECT_EQ(out.tag()->track(), 3u);
    // Dropped: a length that belongs to the source, a user text.
    EXPECT_TRUE(out.frames("TLEN").isEmpty());
    EXPECT_TRUE(out.frames("TXXX").isEmpty());
}

TEST(RenderCutId3v2, WithoutASourceTagHoldsOnlyTheTexts)
{
    fixtures::TempDir dir;
    Lame(dir, {});
    const Bytes bytes = RenderCutId3v2({"Ring", "", "", ""}, dir.file("in.mp3"));
    const RenderedTag out(dir, bytes, dir.file("in.mp3"));
    ASSERT_NE(out.tag(), nullptr);
    EXPECT_EQ(Utf8(out.tag()->title()), "Ring");
    // The title's frame is the only one: the three empty texts leave none, and the source has
    // nothing to add.
    EXPECT_EQ(out.tag()->frameList().size(), 1u);
    // Nothing to hold, nothing written.
    EXPECT_TRUE(RenderCutId3v2({}, dir.file("in.mp3")).empty());
    EXPECT_TRUE(RenderCutId3v2({}, dir.file("missing.mp3")).empty());
}

struct YearGenreCase {
    const char* name;
    std::function<void(const fixtures::TempDir&)> make;
    std::string year;
    int genre;
};

void PrintTo(const YearGenreCase& c, std::ostream* os) { *os << c.name; }

class YearAndGenre : public testing::TestWithParam<YearGenreCase> {};

TEST_P(YearAndGenre, ComeFromTheSourceOrSayNone)
{
    fixtures::TempDir dir;
    GetParam().make(dir);
    // The call below fills this record in place; only its year and genre are checked.
    TagRecord record;
    KeepSourceYearAndGenre(record, dir.file("in.mp3"));
    // Read as a C string, so the slot needs a zero after the four digits.
    EXPECT_EQ(std::string(record.year), GetParam().year);
    EXPECT_EQ(record.genre, GetParam().genre);
}

// In FromId3v1 the file has both tags and they disagree, 1999 and 8 against 2020 and "Rock", which
// shows that ID3v1 wins. From ID3v2 alone the name "Rock" becomes its ID3v1 number, 17. An empty
// year and genre 255 stand for none.
INSTANTIATE_TEST_SUITE_P(
    Sources, YearAndGenre,
    testing::Values(YearGenreCase{"FromId3v1",
                                  [](const auto& d) {
                                      Lame(d, RichTagArgs());
                                      Append(d.file("in.mp3"),
                                             tagblock::Make("", "", "", "1999", "", 8));
                                  },
                                  "1999", 8},
                    YearGenreCase{"FromId3v2", [](const auto& d) { Lame(d, RichTagArgs()); },
                                  "2020", 17},
                    YearGenreCase{"NoTagIsNone", [](const auto& d) { Lame(d, {}); }, "", 255},
                    YearGenreCase{"MissingFileIsNone", [](const auto&) {}, "", 255}),
    fixtures::CaseName());

}  // namespace
