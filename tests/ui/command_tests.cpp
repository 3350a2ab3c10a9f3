// The main dialog's commands in a real window: the split command's prompts in
// their order, the two file dialogs, the tag texts both ways, cuts from the
// window compared with the cutter's own output, and the set-point buttons
// with the real player.
#include <wx/checkbox.h>
#include <wx/confbase.h>
#include <wx/dnd.h>
#include <wx/file.h>
#include <wx/filedlg.h>
#include <wx/mediactrl.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>

#include <attachedpictureframe.h>
#include <id3v2tag.h>
#include <mpegfile.h>

#include <dlfcn.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <optional>

#include "core/fixed_rate/segment_cutter.h"
#include "core/fixed_rate/segment_cutter_internal.h"
#include "res/ui_texts.h"
#include "tags/rich_tags.h"
#include "tags/tag_record.h"
#include "tags/tag_text.h"
#include "tests/support/fixtures.h"
#include "tests/support/scratch_mount.h"
#include "tests/support/tag_block.h"
#include "tests/ui/command_fixture.h"
#include "ui/window/settings.h"
#include "ui/window/settings_internal.h"

using namespace corvane;

using namespace cmdtest;

namespace {

namespace fs = std::filesystem;

// The window's own field tables.
constexpr auto& TIME_FIELDS = CCutterDlg::TIME_FIELDS;
constexpr auto& TAG_FIELDS = CCutterDlg::TAG_FIELDS;

// GBK bytes of the Chinese texts used here, written out so that the tests do
// not lean on the codec they check.
constexpr const char* GBK_CHINESE_TITLE = "\xD6\xD0\xCE\xC4\xB1\xEA\xCC\xE2";  // 中文标题
constexpr const char* GBK_ZHONG = "\xD6\xD0";                                  // 中
constexpr const char* GBK_COMMENT = "\xB1\xB8\xD7\xA2";                        // 备注
constexpr const char* GBK_SINGER = "\xB8\xE8\xCA\xD6";                         // 歌手

// GTK's own verdict on whether the dialog's current filter lists a file named
// `name`, and the filter's name as GTK shows it. GTK's headers are not on the
// build machine; these are stable GTK 3 functions, loaded with wxWidgets.
struct GtkFilterInfo {
    int contains;
    const char* filename;
    const char* uri;
    const char* display_name;
    const char* mime_type;
};
constexpr int GTK_FILTER_DISPLAY_NAME = 1 << 2;

void* GtkCurrentFilter(wxFileDialog& dialog)
{
    using GetFilter = void* (*)(void*);
    auto getFilter =
        reinterpret_cast<GetFilter>(dlsym(RTLD_DEFAULT, "gtk_file_chooser_get_filter"));
    if (!getFilter)
        return nullptr;
    return getFilter(dialog.GetHandle());
}

bool GtkFilterLists(wxFileDialog& dialog, const char* name)
{
    using Filter = int (*)(void*, const GtkFilterInfo*);
    auto filter = reinterpret_cast<Filter>(dlsym(RTLD_DEFAULT, "gtk_file_filter_filter"));
    void* current = GtkCurrentFilter(dialog);
    if (!filter || !current) {
        ADD_FAILURE() << "no GTK 3 file filter to ask";
        return false;
    }
    const GtkFilterInfo info{GTK_FILTER_DISPLAY_NAME, nullptr, nullptr, name, nullptr};
    return filter(current, &info) != 0;
}

std::string GtkFilterName(wxFileDialog& dialog)
{
    using GetName = const char* (*)(void*);
    auto getName = reinterpret_cast<GetName>(dlsym(RTLD_DEFAULT, "gtk_file_filter_get_name"));
    void* current = GtkCurrentFilter(dialog);
    const char* name = getName && current ? getName(current) : nullptr;
    return name ? name : "";
}

void Append(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::vector<uint8_t> all = fixtures::ReadBytes(path);
    all.insert(all.end(), bytes.begin(), bytes.end());
    fixtures::WriteBytes(path, all);
}

std::vector<uint8_t> Bytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

std::vector<uint8_t> LastTag(const std::vector<uint8_t>& file)
{
    if (file.size() < static_cast<size_t>(ID3V1_SIZE))
        return {};
    return std::vector<uint8_t>(file.end() - ID3V1_SIZE, file.end());
}

// --- The split command's checks ---------------------------------------------

struct PromptCase {
    const char* what;
    bool source;
    bool target;
    std::array<const char*, 6> times;  // start h, m, s, end h, m, s
    const char* message;
};

const PromptCase PROMPT_CASES[] = {
    {"nothing chosen", false, false, {"", "", "", "", "", ""}, NO_SOURCE_PROMPT},
    {"no source, the rest set", false, true, {"0", "0", "0", "0", "0", "5"}, NO_SOURCE_PROMPT},
    {"times as a new source leaves them",
     true,
     true,
     {"0", "0", "0", "0", "0", "0"},
     NO_TIMES_PROMPT},
    {"end 0 after a start of 0:1:0", true, true, {"0", "1", "0", "0", "0", "0"}, NO_TIMES_PROMPT},
    {"end equal to the start", true, true, {"0", "0", "10", "0", "0", "10"}, NO_TIMES_PROMPT},
    {"end before the start", true, true, {"0", "1", "0", "0", "0", "30"}, NO_TIMES_PROMPT},
    {"a field beyond 32 bits",
     true,
     true,
     {"0", "0", "0", "0", "0", "2147483648"},
     NO_TIMES_PROMPT},
    {"a time beyond 32 bits", true, true, {"0", "0", "0", "600000", "0", "0"}, NO_TIMES_PROMPT},
    {"the times before the target", true, false, {"0", "0", "0", "0", "0", "0"}, NO_TIMES_PROMPT},
    {"no target", true, false, {"0", "0", "0", "0", "0", "1"}, NO_TARGET_PROMPT},
};

}  // namespace

TEST_F(CommandTest, SplitPromptsForWhatIsMissingInOrder)
{
    const std::string source = dir.file("song.mp3");
    fixtures::WriteBytes(source, Bytes("not read: the checks stop first"));
    const std::string target = dir.file("cut.MP3");
    for (const PromptCase& c : PROMPT_CASES) {
        SCOPED_TRACE(c.what);
        Set(IDC_SOURCE_PATH, c.source ? U(source) : wxString());
        Set(IDC_TARGET_PATH, c.target ? U(target) : wxString());
        SetTimes(c.times);
        const auto before = Fields();
        wxTEST_DIALOG(Press(IDC_SPLIT), ExpectMessage(dlg.get(), U(c.message), wxICON_QUESTION));
        EXPECT_EQ(Fields(), before);
        EXPECT_FALSE(fs::exists(target)) << "a prompt touched the target";
    }
}

TEST_F(CommandTest, StartZeroEndOneSecondPassesTheChecks)
{
    const std::string source = Mp3("song.mp3", 3);
    ASSERT_FALSE(source.empty());
    const std::string target = dir.file("cut.MP3");
    Set(IDC_SOURCE_PATH, U(source));
    Set(IDC_TARGET_PATH, U(target));
    SetTimes({"0", "0", "0", "0", "0", "1"});
    Split(CUT_DONE_MESSAGE, wxICON_INFORMATION);
    EXPECT_GT(fs::file_size(target), 2000u + ID3V1_SIZE);
}

// The six fields in their places, read by the atoi rule: each case's stretch
// is the one the cutter makes for the given seconds.
TEST_F(CommandTest, TimeFieldsReachTheCutterByTheAtoiRule)
{
    const std::string source = Mp3("song.mp3", 30);
    ASSERT_FALSE(source.empty());
    const struct {
        std::array<const char*, 6> times;
        int32_t start;
        int32_t end;
    } cases[] = {
        {{"0", "0", "007", "0", "0", "12abc"}, 7, 12},
        {{"abc", "1", " -50", "+0", "1", "-35"}, 10, 25},
        {{"", "", "3", "0", "0", "20"}, 3, 20},
    };
    const std::string target = dir.file("cut.MP3");
    const std::string reference = dir.file("reference.MP3");
    Set(IDC_SOURCE_PATH, U(source));
    Set(IDC_TARGET_PATH, U(target));
    const Id3v1Block emptyTag = MakeCutTag("", "", "", "").Block();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " to " << c.end);
        SetTimes(c.times);
        Split(CUT_DONE_MESSAGE, wxICON_INFORMATION);
        ASSERT_TRUE(CutSegment(source, reference, c.start, c.end, &emptyTag));
        EXPECT_EQ(fixtures::ReadBytes(target), fixtures::ReadBytes(reference));
    }
}

// --- The file dialogs -----------------------------------------------------------

TEST_F(CommandTest, CancelInEitherFileDialogChangesNothing)
{
    FillEveryField();
    const auto before = Fields();
    wxTEST_DIALOG(Press(IDC_BROWSE_SOURCE), AnswerFileDialog(dlg.get(), OPEN_STYLE, wxString()));
    EXPECT_EQ(Fields(), before);
    wxTEST_DIALOG(Press(IDC_BROWSE_TARGET), AnswerFileDialog(dlg.get(), SAVE_STYLE, wxString()));
    EXPECT_EQ(Fields(), before);
}

TEST_F(CommandTest, BothFileDialogsListMp3FilesInAnyLetterCase)
{
    const auto look = [](wxFileDialog& dialog) {
        EXPECT_EQ(GtkFilterName(dialog), MP3_FILTER_NAME);
        for (const char* name : {"song.mp3", "SONG.MP3", "Song.Mp3", "铃声.mP3"})
            EXPECT_TRUE(GtkFilterLists(dialog, name)) << name;
        for (const char* name : {"song.mp4", "song.mp3.txt", "mp3", "song.wav"})
            EXPECT_FALSE(GtkFilterLists(dialog, name)) << name;
    };
    wxTEST_DIALOG(Press(IDC_BROWSE_SOURCE),
                  AnswerFileDialog(dlg.get(), OPEN_STYLE, wxString(), look));
    wxTEST_DIALOG(Press(IDC_BROWSE_TARGET),
                  AnswerFileDialog(dlg.get(), SAVE_STYLE, wxString(), look));
}

TEST_F(CommandTest, SaveDialogOpensInTheSourceFolderAndAddsTheExtension)
{
    fs::create_directories(dir.file("歌曲"));
    Set(IDC_SOURCE_PATH, U(dir.file("歌曲/源.mp3")));
    const auto look = [this](wxFileDialog& dialog) {
        EXPECT_EQ(Utf8(dialog.GetDirectory()), dir.file("歌曲"));
        EXPECT_EQ(Utf8(dialog.GetFilename()), "");
    };
    wxTEST_DIALOG(Press(IDC_BROWSE_TARGET),
                  AnswerFileDialog(dlg.get(), SAVE_STYLE, U(dir.file("歌曲/铃声")), look));
    EXPECT_EQ(Utf8(Text(IDC_TARGET_PATH)), dir.file("歌曲/铃声.MP3"));

    // A name typed with an extension stays as typed.
    ChooseTarget(dir.file("歌曲/ring.mp3"));
    EXPECT_EQ(Utf8(Text(IDC_TARGET_PATH)), dir.file("歌曲/ring.mp3"));
    // Only the target changes.
    EXPECT_EQ(Utf8(Text(IDC_SOURCE_PATH)), dir.file("歌曲/源.mp3"));
}

// The dialog asked about the name it returned; the name with its extension
// added is another file, and replacing it needs a yes of its own.
TEST_F(CommandTest, AnExtendedNameOfAnExistingFileIsAskedAbout)
{
    const std::string existing = dir.file("old.MP3");
    fixtures::WriteBytes(existing, Bytes("an earlier cut"));
    const wxString question = wxString::Format(U(REPLACE_QUESTION), "old.MP3");
    const long yesNo = wxYES | wxNO;

    Set(IDC_TARGET_PATH, "unchanged");
    wxTEST_DIALOG(Press(IDC_BROWSE_TARGET),  // no, then cancel
                  AnswerFileDialog(dlg.get(), SAVE_STYLE, U(dir.file("old"))),
                  ExpectMessage(dlg.get(), question, wxICON_QUESTION, yesNo, wxID_NO),
                  AnswerFileDialog(dlg.get(), SAVE_STYLE, wxString()));
    EXPECT_EQ(Text(IDC_TARGET_PATH), "unchanged");

    wxTEST_DIALOG(Press(IDC_BROWSE_TARGET),  // no, then another name
                  AnswerFileDialog(dlg.get(), SAVE_STYLE, U(dir.file("old"))),
                  ExpectMessage(dlg.get(), question, wxICON_QUESTION, yesNo, wxID_NO),
                  AnswerFileDialog(dlg.get(), SAVE_STYLE, U(dir.file("fresh"))));
    EXPECT_EQ(Utf8(Text(IDC_TARGET_PATH)), dir.file("fresh.MP3"));

    wxTEST_DIALOG(Press(IDC_BROWSE_TARGET),  // yes
                  AnswerFileDialog(dlg.get(), SAVE_STYLE, U(dir.file("old"))),
                  ExpectMessage(dlg.get(), question, wxICON_QUESTION, yesNo, wxID_YES));
    EXPECT_EQ(Utf8(Text(IDC_TARGET_PATH)), existing);

    // Typed whole, the name was the dialog's own question: not asked again.
    Set(IDC_TARGET_PATH, "unchanged");
    ChooseTarget(existing);
    EXPECT_EQ(Utf8(Text(IDC_TARGET_PATH)), existing);
    // Choosing is not cutting: the file is as it was.
    EXPECT_EQ(fixtures::ReadBytes(existing), Bytes("an earlier cut"));
}

// --- The source's tag in, the fields' texts out ----------------------------------

TEST_F(CommandTest, ChoosingASourceStartsANewJobWithItsTag)
{
    const std::string source = Mp3("源 文件.mp3", 5, "歌曲");
    ASSERT_FALSE(source.empty());
    Append(source,
           tagblock::Make(GBK_CHINESE_TITLE, "Artist \t  ", " \t Album", "1999", GBK_COMMENT, 17));
    FillEveryField();

    ChooseSource(source);
    EXPECT_EQ(Utf8(Text(IDC_SOURCE_PATH)), source);
    EXPECT_EQ(Utf8(Text(IDC_TARGET_PATH)), "");
    for (int id : TIME_FIELDS)
        EXPECT_EQ(Text(id), "0") << id;
    EXPECT_EQ(Utf8(Text(IDC_TAG_TITLE)), "中文标题");
    EXPECT_EQ(Utf8(Text(IDC_TAG_ARTIST)), "Artist");
    EXPECT_EQ(Utf8(Text(IDC_TAG_ALBUM)), "Album");
    EXPECT_EQ(Utf8(Text(IDC_TAG_COMMENT)), "备注");
    // The player has the file.
    EXPECT_TRUE(uitest::WaitFor([this] { return Player().GetCurrentPosition().has_value(); },
                                LOAD_TIMEOUT_MS));
}

TEST_F(CommandTest, BlankOrMissingTagTextsShowEmpty)
{
    const std::vector<uint8_t> audio(2000, 'x');  // no audio: the tag is all that is read
    const struct {
        const char* what;
        std::vector<uint8_t> tag;
        std::array<const char*, 4> shown;  // title, artist, album, comment
    } cases[] = {
        {"blank texts",
         tagblock::Make("   \t  ", "  x  ", "", "", std::string(30, ' '), 0),
         {"", "x", "", ""}},
        {"30 bytes, no terminator",
         tagblock::Make(std::string(30, 'T'), "", "", "", "", 0),
         {"TTTTTTTTTTTTTTTTTTTTTTTTTTTTTT", "", "", ""}},
        {"no tag", {}, {"", "", "", ""}},
        {"a lower-case tag", Bytes("tag" + std::string(125, 'a')), {"", "", "", ""}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string source = dir.file("source" + std::to_string(++n) + ".mp3");
        fixtures::WriteBytes(source, audio);
        Append(source, c.tag);
        FillEveryField();
        ChooseSource(source);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(Utf8(Text(TAG_FIELDS[i])), c.shown[i]) << TAG_FIELDS[i];
    }
}

TEST_F(CommandTest, TheNewTagHoldsTheFirst30BytesOfEachField)
{
    const std::string source = Mp3("song.mp3", 5);
    ASSERT_FALSE(source.empty());
    Append(source, tagblock::Make("old", "old", "old", "1999", "old", 17));
    ChooseSource(source);
    const std::string target = dir.file("cut.MP3");
    Set(IDC_TARGET_PATH, U(target));
    SetTimes({"0", "0", "1", "0", "0", "3"});

    std::string title = "a";  // then 15 two-byte characters: 31 bytes
    std::string titleGbk = "a";
    for (int i = 0; i < 15; ++i) {
        title += "中";
        titleGbk += GBK_ZHONG;
    }
    Set(IDC_TAG_TITLE, U(title));
    Set(IDC_TAG_ARTIST, "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234");
    Set(IDC_TAG_ALBUM, "");
    Set(IDC_TAG_COMMENT, U("中文标题"));
    Split(CUT_DONE_MESSAGE, wxICON_INFORMATION);

    // The last character does not fit whole and stays out; the year is empty, genre 0.
    const std::vector<uint8_t> expected = tagblock::Make(
        titleGbk.substr(0, 29), "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", "", "", GBK_CHINESE_TITLE, 0);
    EXPECT_EQ(LastTag(fixtures::ReadBytes(target)), expected);
}

// --- Cuts -----------------------------------------------------------------------

TEST_F(CommandTest, CutFromTheWindowIsTheCuttersStretchAndTag)
{
    const std::string source = Mp3("源.mp3", 20, "歌曲");
    ASSERT_FALSE(source.empty());
    ChooseSource(source);
    SetTimes({"0", "0", "3", "0", "0", "9"});
    Set(IDC_TAG_TITLE, U("中文标题"));
    Set(IDC_TAG_ARTIST, U("歌手"));
    ChooseTarget(dir.file("歌曲/铃声"));
    const std::string target = dir.file("歌曲/铃声.MP3");
    ASSERT_EQ(Utf8(Text(IDC_TARGET_PATH)), target);

    const auto before = Fields();
    Split(CUT_DONE_MESSAGE, wxICON_INFORMATION);
    EXPECT_EQ(Fields(), before) << "the cut changed a field";

    const std::string reference = dir.file("reference.MP3");
    const Id3v1Block tag = MakeCutTag(GBK_CHINESE_TITLE, GBK_SINGER, "", "").Block();
    ASSERT_TRUE(CutSegment(source, reference, 3, 9, &tag));
    const std::vector<uint8_t> cut = fixtures::ReadBytes(target);
    EXPECT_EQ(cut, fixtures::ReadBytes(reference));
    // lame's 417-byte frames, 38.28125 of them a second: 3 s at byte 47 889,
    // 9 s at byte 143 669.
    EXPECT_EQ(cut.size(), 143669u - 47889u + ID3V1_SIZE);
    EXPECT_EQ(LastTag(cut), tagblock::Make(GBK_CHINESE_TITLE, GBK_SINGER, "", "", "", 0));

    // Again with the same fields: a second cut and a second message.
    fs::remove(target);
    Split(CUT_DONE_MESSAGE, wxICON_INFORMATION);
    EXPECT_EQ(fixtures::ReadBytes(target), cut);
}

TEST_F(CommandTest, ASourceWithoutFramesFailsAndKeepsTheTarget)
{
    const std::string source = dir.file("text.mp3");
    fixtures::WriteBytes(source, Bytes(std::string(3000, 'a')));
    const std::string target = dir.file("cut.MP3");
    fixtures::WriteBytes(target, Bytes("an earlier cut"));
    ChooseSource(source);
    SetTimes({"0", "0", "0", "0", "0", "5"});
    Set(IDC_TARGET_PATH, U(target));
    Split(Failed(WHY_NO_AUDIO), wxICON_EXCLAMATION);
    EXPECT_EQ(fixtures::ReadBytes(target), Bytes("an earlier cut"));
}

TEST_F(CommandTest, ATargetNamingTheSourceFailsAndKeepsTheSource)
{
    const std::string source = Mp3("song.mp3", 5);
    ASSERT_FALSE(source.empty());
    const std::vector<uint8_t> original = fixtures::ReadBytes(source);
    ChooseSource(source);
    SetTimes({"0", "0", "1", "0", "0", "3"});
    ChooseTarget(source);
    Split(Failed(WHY_TARGET_IS_SOURCE), wxICON_EXCLAMATION);
    EXPECT_EQ(fixtures::ReadBytes(source), original);
}

// --- The set-point buttons --------------------------------------------------------

TEST_F(CommandTest, SetPointButtonsTakeThePlayersPosition)
{
    // No file in the player: no position, the fields stay.
    SetTimes({"7", "8", "9", "10", "11", "12"});
    Press(IDC_SET_START);
    Press(IDC_SET_END);
    EXPECT_EQ(Times(), (std::array<std::string, 6>{"7", "8", "9", "10", "11", "12"}));

    const std::string source = Mp3("long.mp3", 70);
    ASSERT_FALSE(source.empty());
    ChooseSource(source);
    ASSERT_TRUE(uitest::WaitFor([this] { return Player().GetCurrentPosition().has_value(); },
                                LOAD_TIMEOUT_MS));
    ASSERT_NE(Media(), nullptr);

    // Real clicks on the buttons inside the player, at positions half-way
    // through a second.
    const auto clickAt = [this](int button, long positionMs) {
        SeekTo(positionMs, 100);
        wxWindow* control = dlg->FindWindow(button);
        const wxSize size = control->GetClientSize();
        uitest::ClickAt(control, wxPoint(size.x / 2, size.y / 2));
    };
    clickAt(IDC_SET_START, 65500);
    EXPECT_TRUE(uitest::WaitFor([this] { return Times()[2] == "5"; }, 2000));
    EXPECT_EQ(Times(), (std::array<std::string, 6>{"0", "1", "5", "0", "0", "0"}));

    clickAt(IDC_SET_END, 8500);
    EXPECT_TRUE(uitest::WaitFor([this] { return Times()[5] == "8"; }, 2000));
    EXPECT_EQ(Times(), (std::array<std::string, 6>{"0", "1", "5", "0", "0", "8"}));
}

// --- Exact mode, the source's look and tags, open-with and drop --------------------

namespace {

// lame's options for a source whose only tag is an ID3v2 tag with Chinese
// texts, year, genre and cover art, kilobytes of it ahead of the audio.
std::vector<std::string> Id3v2OnlyArgs()
{
    return {"-b",           "128",
            "--id3v2-only", "--id3v2-utf16",
            "--tt",         "中文标题",
            "--ta",         "歌手",
            "--tl",         "专辑",
            "--tc",         "注释",
            "--ty",         "1999",
            "--tg",         "Rock",
            "--ti",         CORVANE_SOURCE_DIR "/res/icons/corvane-256.png"};
}

std::vector<uint8_t> Concat(std::vector<uint8_t> a, const std::vector<uint8_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

TEST_F(ExactModeTest, TheCheckBoxIsOffAtFirstAndRemembered)
{
    ASSERT_NE(ExactBox(), nullptr);
    EXPECT_FALSE(ExactBox()->GetValue());
    const auto click = [this] {
        uitest::ClickAt(ExactBox(), wxPoint(8, ExactBox()->GetSize().y / 2));
    };
    click();
    ASSERT_TRUE(uitest::WaitFor([this] { return ExactBox()->GetValue(); }, 2000));
    Reopen();
    EXPECT_TRUE(ExactBox()->GetValue());
    // In the user's config folder, which the tests point elsewhere.
    wxString settings;
    ASSERT_TRUE(wxFileExists(UserSettingsPath())) << Utf8(UserSettingsPath());
    EXPECT_TRUE(wxFile(UserSettingsPath()).ReadAll(&settings));
    EXPECT_NE(settings.Find("ExactMode=1"), wxNOT_FOUND) << Utf8(settings);

    click();
    ASSERT_TRUE(uitest::WaitFor([this] { return !ExactBox()->GetValue(); }, 2000));
    Reopen();
    EXPECT_FALSE(ExactBox()->GetValue());
}

// The set-point buttons give the exact cut the player's milliseconds; the
// cut equals corvane-cut --exact's for the same stretch, closed with the
// window's ID3v1 tag (the source has none: year empty, genre 255).
TEST_F(ExactModeTest, CutEqualsCorvaneCutExactToTheMillisecond)
{
    const std::string source = Mp3("song.mp3", 20);
    ASSERT_FALSE(source.empty());
    ChooseSource(source);
    ASSERT_TRUE(WaitReady());
    SetExact(true);
    const int64_t startMs = SetPointAt(IDC_SET_START, 3250);
    const int64_t endMs = SetPointAt(IDC_SET_END, 9500);
    EXPECT_EQ(Times(), (std::array<std::string, 6>{"0", "0", "3", "0", "0", "9"}));
    const std::string target = dir.file("cut.MP3");
    Set(IDC_TARGET_PATH, U(target));
    Split(ExactDone(startMs, endMs), wxICON_INFORMATION);

    const std::string reference = dir.file("reference.mp3");
    ASSERT_EQ(RunCorvaneCut({"--exact", "--no-tag", source, reference, ClockMs(startMs).substr(2),
                             ClockMs(endMs).substr(2)}),
              0);
    const std::vector<uint8_t> window = fixtures::ReadBytes(target);
    EXPECT_EQ(window,
              Concat(fixtures::ReadBytes(reference), tagblock::Make("", "", "", "", "", 255)));

    // Editing a time drops its fraction; the other keeps its own.
    Set(IDC_START_SEC, "3");
    Split(ExactDone(3000, endMs), wxICON_INFORMATION);
}

// An ID3v2-only source with cover art: its texts fill the fields, the status
// line asks for exact mode, the fixed-rate cut fails saying what it found, and the
// exact cut opens with an ID3v2.3 tag that TagLib reads back.
TEST_F(ExactModeTest, Id3v2OnlySourceWithCoverArt)
{
    const std::string source = fixtures::MakeMp3(dir, "源.mp3", 8, Id3v2OnlyArgs());
    ASSERT_FALSE(source.empty());
    ChooseSource(source);
    EXPECT_EQ(Utf8(Text(IDC_TAG_TITLE)), "中文标题");
    EXPECT_EQ(Utf8(Text(IDC_TAG_ARTIST)), "歌手");
    EXPECT_EQ(Utf8(Text(IDC_TAG_ALBUM)), "专辑");
    EXPECT_EQ(Utf8(Text(IDC_TAG_COMMENT)), "注释");
    const wxString hint = wxString::Format(U(FIXED_RATE_HINT), U(ISSUE_LEADING_DATA));
    EXPECT_TRUE(WaitStatus(hint)) << Status();

    SetTimes({"0", "0", "1", "0", "0", "4"});
    const std::string target = dir.file("cut.MP3");
    Set(IDC_TARGET_PATH, U(target));
    Set(IDC_TAG_ALBUM, "Album");
    // What the fixed-rate cut found in its first block, not that there is no audio.
    Split(U(CUT_FAILED_MESSAGE) + "\n" + wxString::Format(U(WHY_FIXED_RATE_NO_FRAME), 1000) + "\n" +
              hint,
          wxICON_EXCLAMATION);
    EXPECT_FALSE(fs::exists(target));

    SetExact(true);
    Split(ExactDone(1000, 4000), wxICON_INFORMATION);
    const std::vector<uint8_t> cut = fixtures::ReadBytes(target);
    ASSERT_GT(cut.size(), 10u);
    EXPECT_EQ(std::string(cut.begin(), cut.begin() + 4), std::string("ID3\x03", 4));
    const std::optional<TagTexts> texts = ReadRichTagTexts(target);
    ASSERT_TRUE(texts.has_value());
    EXPECT_EQ(texts->title, "中文标题");
    EXPECT_EQ(texts->artist, "歌手");
    EXPECT_EQ(texts->album, "Album");
    EXPECT_EQ(texts->comment, "注释");
    TagLib::MPEG::File file(target.c_str());
    ASSERT_NE(file.ID3v2Tag(), nullptr);
    EXPECT_FALSE(file.ID3v2Tag()->frameListMap()["APIC"].isEmpty()) << "the cover art is gone";
    EXPECT_EQ(file.ID3v2Tag()->year(), 1999u);
    // The ID3v1 tag: the fields in GBK, the source's year and genre (Rock, 17).
    EXPECT_EQ(LastTag(cut), tagblock::Make(GBK_CHINESE_TITLE, GBK_SINGER, "Album", "1999",
                                           "\xD7\xA2\xCA\xCD", 17));  // 注释
}

TEST_F(ExactModeTest, TheHintNamesA48kHzSourceAndNotA44kHzOne)
{
    const struct {
        const char* name;
        int rate;
        wxString status;
    } cases[] = {
        {"44k.mp3", 44100, U(PLAYER_READY)},
        {"48k.mp3", 48000,
         wxString::Format(U(FIXED_RATE_HINT), wxString::Format(U(ISSUE_SAMPLE_RATE), 48000))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string source = fixtures::MakeMp3(dir, c.name, 20, {"-b", "128"}, c.rate);
        ASSERT_FALSE(source.empty());
        ChooseSource(source);
        // Once the walk is done, the status line is final when the file is ready.
        ASSERT_TRUE(WaitSurveyed());
        EXPECT_TRUE(WaitStatus(c.status)) << Status();
    }
}

TEST_F(ExactModeTest, ASourceWithoutAudioIsRefusedAtOnce)
{
    std::vector<uint8_t> wave = Bytes("RIFF\x24\x71\x02\x00WAVEfmt ");
    wave.resize(160000, 0);
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* why;
    } cases[] = {
        {"picture.mp3", fixtures::ReadBytes(CORVANE_SOURCE_DIR "/res/icons/corvane-256.png"),
         PLAYER_NO_AUDIO},
        {"wave.mp3", wave, PLAYER_NO_AUDIO},
        {"empty.mp3", {}, PLAYER_EMPTY},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string source = dir.file(c.name);
        fixtures::WriteBytes(source, c.bytes);
        ChooseSource(source);
        EXPECT_TRUE(WaitStatus(wxString::Format(U(PLAYER_FAILED), U(c.why)), 2000)) << Status();
        EXPECT_EQ(Utf8(Text(IDC_SOURCE_PATH)), source);
    }
    EXPECT_FALSE(Player().HasMediaControl()) << "a file without audio reached the media layer";
}

TEST_F(ExactModeTest, CorvaneFileAndADropSetTheSource)
{
    const std::string source = Mp3("歌.mp3", 5);
    ASSERT_FALSE(source.empty());
    Append(source, tagblock::Make("dropped", "", "", "", "", 0));

    auto* drop = dynamic_cast<wxFileDropTarget*>(dlg->GetDropTarget());
    ASSERT_NE(drop, nullptr);
    FillEveryField();
    wxArrayString files;
    files.Add(U(source));
    EXPECT_TRUE(drop->OnDropFiles(20, 20, files));
    EXPECT_EQ(Utf8(Text(IDC_SOURCE_PATH)), source);
    EXPECT_EQ(Utf8(Control(IDC_SOURCE_PATH)->GetToolTipText()), source);
    EXPECT_EQ(Text(IDC_TARGET_PATH), "");
    EXPECT_EQ(Text(IDC_TAG_TITLE), "dropped");
    EXPECT_TRUE(WaitReady());

    // `corvane FILE`: the window starts with the file as its source.
    Reopen(U(source));
    EXPECT_TRUE(uitest::WaitFor([&] { return Utf8(Text(IDC_SOURCE_PATH)) == source; }, 2000));
    EXPECT_EQ(Text(IDC_TAG_TITLE), "dropped");
    EXPECT_TRUE(WaitReady());

    // A file that cannot be opened: what choosing it would say.
    const std::string missing = dir.file("missing.mp3");
    Reopen(U(missing));
    EXPECT_TRUE(WaitStatus(wxString::Format(U(PLAYER_FAILED), U(PLAYER_MISSING)), 2000))
        << Status();
    EXPECT_EQ(Utf8(Text(IDC_SOURCE_PATH)), missing);
}

// Every failed cut says why on its second line, in either mode.
TEST_F(ExactModeTest, FailedCutsSayWhy)
{
    const std::string source = Mp3("song.mp3", 5);
    ASSERT_FALSE(source.empty());
    const std::string gone = dir.file("gone.mp3");  // chosen once, since removed
    const struct {
        const char* what;
        std::string source;
        std::string target;
        std::array<const char*, 6> times;
        const char* why;
        const char* cause;  // the system's reason, when it gave one
    } cases[] = {
        {"target folder missing",
         source,
         dir.file("no folder/cut.MP3"),
         {"0", "0", "1", "0", "0", "2"},
         WHY_TARGET_FOLDER_MISSING,
         CAUSE_FOLDER_MISSING},
        {"target a folder",
         source,
         dir.path(),
         {"0", "0", "1", "0", "0", "2"},
         WHY_TARGET_UNWRITABLE,
         CAUSE_TARGET_IS_FOLDER},
        {"source gone",
         gone,
         dir.file("cut.MP3"),
         {"0", "0", "1", "0", "0", "2"},
         WHY_SOURCE_GONE,
         CAUSE_FILE_MISSING},
        {"start beyond the end",
         source,
         dir.file("cut.MP3"),
         {"0", "1", "0", "0", "2", "0"},
         WHY_START_BEYOND_END,
         nullptr},
        {"target is the source",
         source,
         source,
         {"0", "0", "1", "0", "0", "2"},
         WHY_TARGET_IS_SOURCE,
         nullptr},
    };
    for (bool exact : {false, true}) {
        SetExact(exact);
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << (exact ? ", exact" : ", fixed rate"));
            Set(IDC_SOURCE_PATH, U(c.source));
            Set(IDC_TARGET_PATH, U(c.target));
            SetTimes(c.times);
            Split(Failed(c.why, c.cause), wxICON_EXCLAMATION);
        }
    }
}

// A full disk, and a folder no file can be made in, each in the window's
// words under the reason; nothing of the cut is left. Root, whom permission
// bits do not stop, gets a read-only mount.
TEST_F(ExactModeTest, CutsTheDiskRefusesSayTheSystemsReason)
{
    const std::string source = Mp3("song.mp3", 5);
    ASSERT_FALSE(source.empty());
    const std::string small = dir.file("small");
    const std::string locked = dir.file("locked");
    fs::create_directory(small);
    fs::create_directory(locked);
    fixtures::ScratchMount full(small, 16 * 1024, false);
    if (!full.mounted())
        GTEST_SKIP() << full.why();
    fixtures::ScratchMount readOnly(locked, 16 * 1024, true);
    ASSERT_TRUE(readOnly.mounted()) << readOnly.why();
    const struct {
        const char* what;
        std::string target;
        const char* why;
        const char* cause;
    } cases[] = {
        {"disk full", small + "/cut.MP3", WHY_DISK_FULL, CAUSE_NO_SPACE},
        {"read-only", locked + "/cut.MP3", WHY_TARGET_FOLDER_LOCKED, CAUSE_READ_ONLY},
    };
    for (bool exact : {false, true}) {
        SetExact(exact);
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << (exact ? ", exact" : ", fixed rate"));
            Set(IDC_SOURCE_PATH, U(source));
            Set(IDC_TARGET_PATH, U(c.target));
            SetTimes({"0", "0", "0", "0", "0", "5"});
            Split(Failed(c.why, c.cause), wxICON_EXCLAMATION);
            EXPECT_TRUE(fs::is_empty(small));
        }
    }
}

TEST_F(ExactModeTest, FileDialogsStartInTheFoldersLastUsed)
{
    const std::string source = Mp3("song.mp3", 2, "songs");
    ASSERT_FALSE(source.empty());
    fs::create_directories(dir.file("rings"));
    const auto startsIn = [](const std::string& folder) {
        return [folder](wxFileDialog& dialog) { EXPECT_EQ(Utf8(dialog.GetDirectory()), folder); };
    };
    ChooseSource(source);
    // No target folder yet: the source's.
    wxTEST_DIALOG(Press(IDC_BROWSE_TARGET),
                  AnswerFileDialog(dlg.get(), SAVE_STYLE, U(dir.file("rings/a.MP3")),
                                   startsIn(dir.file("songs"))));
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "same window" : "next run");
        // Another source elsewhere does not move either dialog.
        Set(IDC_SOURCE_PATH, U(dir.file("elsewhere.mp3")));
        wxTEST_DIALOG(Press(IDC_BROWSE_TARGET), AnswerFileDialog(dlg.get(), SAVE_STYLE, wxString(),
                                                                 startsIn(dir.file("rings"))));
        wxTEST_DIALOG(Press(IDC_BROWSE_SOURCE), AnswerFileDialog(dlg.get(), OPEN_STYLE, wxString(),
                                                                 startsIn(dir.file("songs"))));
        Reopen();
    }
}

namespace {

// `corvane FILE` started as the desktop entry starts it, with SIGTERM and
// SIGHUP at their defaults.
pid_t StartCorvane(const std::string& file)
{
    const pid_t pid = fork();
    if (pid == 0) {
        signal(SIGTERM, SIG_DFL);
        signal(SIGHUP, SIG_DFL);
        execl(CORVANE_PATH, "corvane", file.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

bool Holds(pid_t pid, const std::string& file)
{
    const fs::path fds = "/proc/" + std::to_string(pid) + "/fd";
    std::error_code error;
    for (const auto& fd : fs::directory_iterator(fds, error))
        if (fs::read_symlink(fd.path(), error) == file)
            return true;
    return false;
}

// Checked now and then until the player has `file`; the child's end stops
// the wait. Still held a moment later: the player's, not the source's look.
bool WaitTillItHolds(pid_t pid, const std::string& file)
{
    int status = 0;
    const bool opened = uitest::WaitFor(
        [&] { return Holds(pid, file) || waitpid(pid, &status, WNOHANG) == pid; }, LOAD_TIMEOUT_MS);
    uitest::Pump(500);
    return opened && Holds(pid, file);
}

}  // namespace

// The program itself: `corvane FILE` hands FILE to the player, which holds
// it open.
TEST(CorvaneProgram, OpensTheFileNamedOnItsCommandLine)
{
    fixtures::TempDir dir;
    const std::string song = fixtures::MakeMp3(dir, "命令行.mp3", 5, {"-b", "128"});
    ASSERT_FALSE(song.empty());
    const pid_t pid = StartCorvane(song);
    ASSERT_GE(pid, 0);
    const bool held = WaitTillItHolds(pid, song);
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    EXPECT_TRUE(held) << "corvane never opened " << song;
}

// Ended by a signal (the session's end, a kill), the window goes through the
// removal of a half-written cut, which exits with 128 + the signal; the
// system's own ending would leave a named temporary file behind.
TEST(CorvaneProgram, ASignalEndsItThroughTheRemovalOfHalfWrittenFiles)
{
    fixtures::TempDir dir;
    const std::string song = fixtures::MakeMp3(dir, "song.mp3", 5, {"-b", "128"});
    ASSERT_FALSE(song.empty());
    for (const int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        const pid_t pid = StartCorvane(song);
        ASSERT_GE(pid, 0);
        EXPECT_TRUE(WaitTillItHolds(pid, song));
        kill(pid, signal);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
    }
}
