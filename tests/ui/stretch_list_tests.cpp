// The list of stretches in the real window: a cue sheet given beside the
// source on the command line fills it and Ctrl+Enter writes every stretch
// beside the source, whose decodes laid end to end are the source's and
// whose titles are the sheet's (UTF-8 and GBK); pauses fill it at their
// middles; adding, splitting at the player's position, removing, undo and
// redo change the list and the strip's bands; a saved cue sheet reopens to
// the same list and corvane-cut --cue writes the same files from it; a long
// job can be cancelled, leaving only the parts it finished; with the list
// greyed the fixed-rate cut is as it always was; and the ring-tone presets
// set the length and the shaping, the user's own kept between runs; the
// list cut out of its source or joined, and dropped files joined, are what
// corvane-cut writes.
#include <wx/filedlg.h>
#include <wx/choice.h>
#include <wx/gauge.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>
#include <wx/timer.h>

#include <id3v2tag.h>
#include <mpegfile.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/walk/stream_time.h"
#include "res/ui_texts.h"
#include "tags/gbk_codec.h"
#include "tests/core/pcm_decode.h"
#include "tests/support/case_name.h"
#include "tests/ui/command_fixture.h"
#include "ui/window/settings.h"
#include "ui/window/stretch_panel.h"

using namespace corvane;

using namespace cmdtest;

namespace {

using Edge = std::pair<int64_t, int64_t>;
using Bounds = std::vector<Edge>;

constexpr int32_t RATE = 44100;
// One cue frame (1/75 s) at 44.1 kHz.
constexpr int64_t CUE_FRAME = RATE / 75;

// Answers the next file dialog with `path` and the filter `filter`.
class AnswerCueDialog : public wxExpectModalBase<wxFileDialog, AnswerCueDialog> {
public:
    AnswerCueDialog(const wxString& path, int filter) : m_path(path), m_filter(filter) {}

protected:
    int OnInvoked(wxFileDialog* dialog) const override
    {
        EXPECT_NE(dialog->GetWildcard().Find(".cue"), wxNOT_FOUND);
        dialog->SetFilterIndex(m_filter);
        dialog->SetPath(m_path);
        EXPECT_TRUE(uitest::WaitFor([&] { return dialog->GetPath() == m_path; }, 5000));
        return wxID_OK;
    }
    wxString GetDefaultDescription() const override { return "cue sheet dialog " + m_path; }

private:
    wxString m_path;
    int m_filter;
};

// Answers the next message box with OK, keeping its text in `*text`.
class KeepMessage : public wxExpectModalBase<wxMessageDialog, KeepMessage> {
public:
    explicit KeepMessage(wxString* text) : m_text(text) {}

protected:
    int OnInvoked(wxMessageDialog* box) const override
    {
        *m_text = box->GetMessage();
        return wxID_OK;
    }
    wxString GetDefaultDescription() const override { return "any message box"; }

private:
    wxString* m_text;
};

std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class StretchListTest : public ExactModeTest {
protected:
    StretchPanel* Panel() const { return dlg->GetStretchPanel(); }
    const std::vector<PlannedPart>& Items() const { return dlg->Stretches().Items(); }

    Bounds ListBounds() const
    {
        Bounds bounds;
        for (const PlannedPart& part : Items())
            bounds.emplace_back(part.startSample, part.endSample);
        return bounds;
    }

    // The strip's bands are the list's stretches, in its order and numbers,
    // the selected one with them.
    void ExpectBandsAreTheList() const
    {
        const auto& bands = Strip().Bands();
        ASSERT_EQ(bands.size(), Items().size());
        for (size_t i = 0; i < bands.size(); ++i) {
            EXPECT_EQ(bands[i].number, static_cast<int32_t>(i + 1));
            EXPECT_EQ(bands[i].startMs, SamplesToMilliseconds(Items()[i].startSample, RATE));
            EXPECT_EQ(bands[i].endMs, SamplesToMilliseconds(Items()[i].endSample, RATE));
        }
        EXPECT_EQ(Strip().SelectedBand(), dlg->Stretches().Selected());
        EXPECT_EQ(Panel()->List()->GetItemCount(), static_cast<int>(Items().size()));
    }

    // The window as `corvane SOURCE SHEET` opens it.
    void OpenWith(const std::string& source, const std::string& cue)
    {
        dlg->Hide();
        dlg.reset();
        UseUserSettings();
        dlg = std::make_unique<CCutterDlg>();
        dlg->SetStartupSource(U(source));
        dlg->SetStartupCue(U(cue));
        ASSERT_TRUE(dlg->CreateFromTemplate());
        dlg->Show();
        ASSERT_TRUE(uitest::WaitFor([this] { return dlg->IsShownOnScreen(); }, 3000));
    }

    // Writes every stretch as Ctrl+Enter does; the message it ends with.
    wxString WriteAll()
    {
        wxString message;
        uitest::FocusOn(dlg.get());
        wxTEST_DIALOG(uitest::PressKey(WXK_RETURN, wxMOD_CONTROL), KeepMessage(&message));
        return message;
    }
};

struct CueCase {
    const char* name;
    bool gbk;
};

class CueOnTheCommandLine : public StretchListTest, public testing::WithParamInterface<CueCase> {};

TEST_P(CueOnTheCommandLine, FillsTheListAndCtrlEnterWritesTheTracksBesideTheSource)
{
    const std::string source = Mp3("专辑.mp3", 9);
    ASSERT_FALSE(source.empty());
    // Tracks at 0, 3 s and 5.5 s (412.5 frames: 412), the last to the end.
    const std::string text =
        "PERFORMER \"张三\"\nFILE \"专辑.mp3\" MP3\n"
        "  TRACK 01 AUDIO\n    TITLE \"第一首\"\n    INDEX 01 00:00:00\n"
        "  TRACK 02 AUDIO\n    TITLE \"铃声\"\n    INDEX 01 00:03:00\n"
        "  TRACK 03 AUDIO\n    TITLE \"第三首\"\n    INDEX 01 00:05:37\n";
    const std::string cue = dir.file("专辑.cue");
    const std::string bytes = GetParam().gbk ? Utf8ToGbk(text) : "\xEF\xBB\xBF" + text;
    fixtures::WriteBytes(cue, std::vector<uint8_t>(bytes.begin(), bytes.end()));
    OpenWith(source, cue);
    ASSERT_TRUE(uitest::WaitFor([this] { return Items().size() == 3; }, LOAD_TIMEOUT_MS));
    ASSERT_NE(Panel(), nullptr);
    EXPECT_TRUE(ExactBox()->GetValue()) << "filling the list turns exact mode on";
    EXPECT_TRUE(Panel()->IsEnabled());
    EXPECT_TRUE(WaitStatus(wxString::Format(U(LIST_FILLED_NOTE), 3))) << Status();
    EXPECT_EQ(ListBounds()[1].first, 225 * CUE_FRAME);
    EXPECT_EQ(ListBounds()[2].first, 412 * CUE_FRAME);
    EXPECT_EQ(Utf8(Panel()->List()->GetItemText(1, 4)), "铃声");
    ExpectBandsAreTheList();

    const wxString message = WriteAll();
    EXPECT_TRUE(message.StartsWith(U("全部写入完成！"))) << Utf8(message);
    const std::vector<std::string> names = {"专辑-01.mp3", "专辑-02.mp3", "专辑-03.mp3"};
    std::vector<int16_t> joined;
    const char* titles[] = {"第一首", "铃声", "第三首"};
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string part = dir.file(names[i]);
        ASSERT_TRUE(std::filesystem::exists(part)) << names[i];
        const std::vector<int16_t> pcm = DecodePcm(part, Judge::Ffmpeg);
        joined.insert(joined.end(), pcm.begin(), pcm.end());
        TagLib::MPEG::File file(part.c_str());
        ASSERT_NE(file.ID3v2Tag(), nullptr) << names[i];
        EXPECT_EQ(file.ID3v2Tag()->title().to8Bit(true), titles[i]);
        EXPECT_EQ(file.ID3v2Tag()->artist().to8Bit(true), "张三");
        EXPECT_EQ(file.ID3v2Tag()->track(), i + 1);
    }
    EXPECT_TRUE(joined == DecodePcm(source, Judge::Ffmpeg))
        << "the tracks laid end to end decode as the source";
}

const CueCase CUE_CASES[] = {{"utf8_with_bom", false}, {"gbk", true}};

INSTANTIATE_TEST_SUITE_P(Encodings, CueOnTheCommandLine, testing::ValuesIn(CUE_CASES),
                         fixtures::CaseName());

TEST_F(StretchListTest, HandEditsSplitsAndUndoChangeTheListAndTheBands)
{
    LoadSong();
    ASSERT_TRUE(WaitSurveyed());
    EXPECT_EQ(Panel(), nullptr) << "the list is made only when first shown";
    SetExact(true);
    ASSERT_NE(Panel(), nullptr);
    uitest::Pump(100);

    Press(IDC_STRETCH_ADD);  // 2 s to 10 s, from the fields
    SetTimes({"0", "0", "12", "0", "0", "15"});
    EXPECT_EQ(ListBounds(), (Bounds{{2 * RATE, 10 * RATE}})) << "a new stretch takes no edits";
    Press(IDC_STRETCH_ADD);
    EXPECT_EQ(ListBounds(), (Bounds{{2 * RATE, 10 * RATE}, {12 * RATE, 15 * RATE}}));
    ExpectBandsAreTheList();

    // Choosing a row puts its points in the fields; editing them edits it.
    Panel()->List()->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    uitest::Pump(50);
    EXPECT_EQ(dlg->Stretches().Selected(), std::optional<size_t>(0));
    EXPECT_EQ(Times(), (std::array<std::string, 6>{"0", "0", "2", "0", "0", "10"}));
    Set(IDC_END_SEC, "9");
    EXPECT_EQ(ListBounds()[0], Edge(2 * RATE, 9 * RATE));
    ExpectBandsAreTheList();

    // A double click renames a stretch in place; Enter keeps the name, Esc
    // drops an edit.
    uitest::FocusOn(Control(IDC_STRETCH_LIST));
    wxRect cell;
    ASSERT_TRUE(Panel()->List()->GetSubItemRect(1, 4, cell));
    uitest::ClickAt(Panel()->List(), cell.GetPosition() + wxPoint(8, cell.height / 2));
    uitest::Xdotool("click --repeat 2 1");
    ASSERT_TRUE(
        uitest::WaitFor([] { return wxDynamicCast(wxWindow::FindFocus(), wxTextCtrl); }, 3000))
        << "the focus is on "
        << (wxWindow::FindFocus() ? wxWindow::FindFocus()->GetClassInfo()->GetClassName()
                                  : L"nothing");
    uitest::TypeText("ring");
    uitest::PressKey(WXK_RETURN);
    uitest::Pump(100);
    EXPECT_EQ(Items()[1].title, "ring");
    EXPECT_EQ(Utf8(Panel()->List()->GetItemText(1, 4)), "ring");
    Panel()->EditTitle(0);
    uitest::TypeText("x");
    uitest::PressKey(WXK_ESCAPE);
    uitest::Pump(100);
    EXPECT_EQ(Items()[0].title, "");
    EXPECT_TRUE(dlg->IsShown()) << "Esc in the field is the field's";
    uitest::PressKey('Z', wxMOD_CONTROL);  // the name
    EXPECT_EQ(Items()[1].title, "");
    uitest::PressKey('Y', wxMOD_CONTROL);
    Panel()->List()->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    uitest::Pump(50);

    // S splits the stretch under the player's position there.
    const int64_t at = SeekTo(5000);
    uitest::FocusOn(Control(IDC_STRETCH_LIST));
    uitest::PressKey('S');
    ASSERT_EQ(Items().size(), 3u);
    EXPECT_EQ(ListBounds()[0].second, MillisecondsToSamples(at, RATE));
    EXPECT_EQ(ListBounds()[1], Edge(MillisecondsToSamples(at, RATE), 9 * RATE));
    EXPECT_EQ(dlg->Stretches().Selected(), std::optional<size_t>(1)) << "the second half";
    ExpectBandsAreTheList();

    uitest::PressKey(WXK_DELETE);
    EXPECT_EQ(ListBounds(),
              (Bounds{{2 * RATE, MillisecondsToSamples(at, RATE)}, {12 * RATE, 15 * RATE}}));
    ExpectBandsAreTheList();

    uitest::PressKey('Z', wxMOD_CONTROL);  // the removal
    EXPECT_EQ(Items().size(), 3u);
    uitest::PressKey('Z', wxMOD_CONTROL);  // the split
    EXPECT_EQ(ListBounds(), (Bounds{{2 * RATE, 9 * RATE}, {12 * RATE, 15 * RATE}}));
    ExpectBandsAreTheList();
    uitest::PressKey('Y', wxMOD_CONTROL);
    EXPECT_EQ(Items().size(), 3u);
    ExpectBandsAreTheList();

    // With exact mode off the list is greyed and the strip shows no bands.
    SetExact(false);
    EXPECT_FALSE(Panel()->IsEnabled());
    EXPECT_TRUE(Strip().Bands().empty());
}

TEST_F(StretchListTest, PausesFillItAtTheirMiddlesAndASavedSheetReopensAndSplitsTheSame)
{
    // Tone 0-2 s, pause 2-4 s, tone 4-6 s, pause 6-6.5 s (too short), tone 6.5-8 s.
    const std::string source = dir.file("talk.mp3");
    const std::string wav = dir.file("talk.wav");
    ASSERT_EQ(fixtures::RunCommand(
                  "ffmpeg -v error -y -f lavfi -i "
                  "'aevalsrc=0.3*sin(2*PI*440*t)*(lt(t\\,2)+between(t\\,4\\,6)+gt(t\\,6.5))"
                  ":s=44100:d=8' " +
                  fixtures::ShellQuote(wav) + " && lame --quiet -b 128 " +
                  fixtures::ShellQuote(wav) + " " + fixtures::ShellQuote(source)),
              0);
    SetExact(true);
    ChooseSource(source);
    ASSERT_TRUE(WaitReady());
    ASSERT_NE(Panel(), nullptr);
    Set(IDC_PAUSE_SHORTEST, "1.0");
    Press(IDC_STRETCH_PAUSES);
    ASSERT_EQ(Items().size(), 2u) << "the short pause does not split";
    EXPECT_NEAR(static_cast<double>(ListBounds()[1].first), 3.0 * RATE, 2 * 576)
        << "the middle of 2-4 s";
    ExpectBandsAreTheList();

    // Saved as GBK, and opened again: the same stretches, to the cue frame.
    const Bounds before = ListBounds();
    const std::string cue = dir.file("talk.cue");
    wxTEST_DIALOG(Press(IDC_STRETCH_SAVE_CUE), AnswerCueDialog(U(cue), 1));
    ASSERT_TRUE(std::filesystem::exists(cue));
    dlg->OpenCueSheet(U(cue));
    ASSERT_EQ(Items().size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_NEAR(static_cast<double>(ListBounds()[i].first), before[i].first, CUE_FRAME / 2);
        EXPECT_NEAR(static_cast<double>(ListBounds()[i].second), before[i].second, CUE_FRAME / 2);
    }

    // Written into step 3's folder, as corvane-cut --cue writes the sheet.
    std::filesystem::create_directory(dir.file("window"));
    std::filesystem::create_directory(dir.file("cli"));
    Set(IDC_TARGET_PATH, U(dir.file("window/ring.mp3")));
    const wxString message = WriteAll();
    EXPECT_TRUE(message.StartsWith(U("全部写入完成！"))) << Utf8(message);
    ASSERT_EQ(RunCorvaneCut({"--cue", cue, "-d", dir.file("cli"), source}), 0);
    const std::vector<std::string> names = FilesIn(dir.file("window"));
    EXPECT_EQ(names, (std::vector<std::string>{"talk-01.mp3", "talk-02.mp3"}));
    EXPECT_EQ(FilesIn(dir.file("cli")), names);
    for (const std::string& name : names)
        EXPECT_TRUE(fixtures::ReadBytes(dir.file("window/" + name)) ==
                    fixtures::ReadBytes(dir.file("cli/" + name)))
            << name << " differs from corvane-cut's";
}

TEST_F(StretchListTest, ALongJobCanBeCancelledAndLeavesOnlyTheFinishedParts)
{
    // Ten minutes in twenty stretches, each measured for a loudness target
    // and checked after writing: long enough to stop part way.
    const std::string source = fixtures::MakeMp3(dir, "long.mp3", 600, {"-b", "64"}, 22050);
    ASSERT_FALSE(source.empty());
    SetExact(true);
    ChooseSource(source);
    ASSERT_TRUE(WaitReady());
    ASSERT_NE(Panel(), nullptr);
    Set(IDC_STRETCH_COUNT, "20");
    Press(IDC_STRETCH_EQUAL);
    ASSERT_EQ(Items().size(), 20u);
    Set(IDC_LOUDNESS_TARGET, "-14");
    Control<wxCheckBox>(IDC_LOUDNESS)->SetValue(true);
    std::filesystem::create_directory(dir.file("out"));
    Set(IDC_TARGET_PATH, U(dir.file("out/x.mp3")));

    // While the job runs the window answers: a timer of its own fires, sees
    // the progress move past the first part, and presses cancel.
    auto* gauge = Control<wxGauge>(IDC_JOB_PROGRESS);
    int ticks = 0;
    int progressSeen = 0;
    // The longest the window went without answering its timer: what
    // bench/window_answer reports (no figure is asserted here).
    auto last = std::chrono::steady_clock::now();
    std::chrono::steady_clock::duration longest{};
    wxTimer watcher;
    watcher.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        const auto now = std::chrono::steady_clock::now();
        if (ticks > 0)
            longest = std::max(longest, now - last);
        last = now;
        ++ticks;
        if (!dlg->JobRunning() || gauge->GetValue() < 2 || progressSeen)
            return;
        progressSeen = gauge->GetValue();
        Press(IDC_JOB_CANCEL);
    });
    watcher.Start(20);
    wxString message;
    wxTEST_DIALOG(Press(IDC_WRITE_ALL), KeepMessage(&message));
    watcher.Stop();
    EXPECT_GT(ticks, 2) << "the window's own events ran during the job";
    if (const char* log = std::getenv("CORVANE_ANSWER_LOG")) {
        std::ofstream out(log, std::ios::app);
        out << std::chrono::duration_cast<std::chrono::milliseconds>(longest).count() << ' '
            << ticks << '\n';
    }
    ASSERT_GE(progressSeen, 2);
    const std::vector<std::string> names = FilesIn(dir.file("out"));
    ASSERT_GE(names.size(), static_cast<size_t>(progressSeen));
    ASSERT_LT(names.size(), 20u) << "cancel stopped the job";
    EXPECT_EQ(Utf8(message),
              Utf8(wxString::Format(U(WRITE_ALL_CANCELLED), static_cast<int>(names.size()))));
    for (size_t i = 0; i < names.size(); ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "long-%02zu.mp3", i + 1);
        EXPECT_EQ(names[i], name) << "only whole parts, in order, and no temporary file";
        EXPECT_EQ(DecodePcm(dir.file("out/" + names[i]), Judge::Ffmpeg).size(),
                  static_cast<size_t>(Items()[i].endSample - Items()[i].startSample));
    }
    EXPECT_FALSE(dlg->JobRunning());
    EXPECT_TRUE(Control(IDC_WRITE_ALL)->IsEnabled());
}

// The list cut out of the source, the list joined, and two files dropped on
// the window and joined: each is the file corvane-cut --remove or --join
// writes with the same stretches, byte for byte.
TEST_F(StretchListTest, TheListCutOutJoinedAndDroppedFilesJoinedAreWhatCorvaneCutWrites)
{
    LoadSong();
    ASSERT_TRUE(WaitSurveyed());
    SetExact(true);
    ASSERT_NE(Panel(), nullptr);
    Press(IDC_STRETCH_ADD);  // 2 s to 10 s
    SetTimes({"0", "0", "12", "0", "0", "15"});
    Press(IDC_STRETCH_ADD);
    ASSERT_EQ(ListBounds(), (Bounds{{2 * RATE, 10 * RATE}, {12 * RATE, 15 * RATE}}));
    std::filesystem::create_directory(dir.file("window"));
    std::filesystem::create_directory(dir.file("cli"));

    struct Case {
        int button;
        const char* name;
        std::vector<std::string> cli;  // corvane-cut's arguments before the source
    };
    const Case cases[] = {
        {IDC_LIST_KEEP_REST, "rest.mp3", {"--remove", "2-10,12-15"}},
        // The stretches kept are the gaps around them taken out.
        {IDC_LIST_JOIN, "joined.mp3", {"--remove", "0-2,10-12,15-100"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Set(IDC_TARGET_PATH, U(dir.file("window/") + c.name));
        wxString message;
        wxTEST_DIALOG(Press(c.button), KeepMessage(&message));
        EXPECT_TRUE(message.StartsWith(U("完成！"))) << Utf8(message);
        std::vector<std::string> args = c.cli;
        args.push_back(song);
        args.push_back(dir.file("cli/") + c.name);
        ASSERT_EQ(RunCorvaneCut(args), 0);
        EXPECT_TRUE(fixtures::ReadBytes(dir.file("window/") + c.name) ==
                    fixtures::ReadBytes(dir.file("cli/") + c.name))
            << "differs from corvane-cut's";
    }
    EXPECT_EQ(Items().size(), 2u) << "the list stays as it was";

    // Two files dropped: asked about, then joined into step 3's file.
    const std::string second = dir.file("second.mp3");
    std::filesystem::copy_file(song, second);
    Set(IDC_TARGET_PATH, U(dir.file("window/both.mp3")));
    wxArrayString dropped;
    dropped.Add(U(song));
    dropped.Add(U(second));
    wxString message;
    wxTEST_DIALOG(dlg->JoinFiles(dropped), wxExpectModal<wxMessageDialog>(wxYES),
                  KeepMessage(&message));
    EXPECT_TRUE(message.StartsWith(U("完成！"))) << Utf8(message);
    ASSERT_EQ(RunCorvaneCut({"--join", song, second, dir.file("cli/both.mp3")}), 0);
    EXPECT_TRUE(fixtures::ReadBytes(dir.file("window/both.mp3")) ==
                fixtures::ReadBytes(dir.file("cli/both.mp3")));

    // A file that cannot be joined to the others: refused by name, nothing written.
    const std::string other = dir.file("other.mp3");
    ASSERT_EQ(fixtures::RunCommand("ffmpeg -v error -y -f lavfi -i sine=f=300:d=3:r=22050 "
                                   "-c:a libmp3lame -b:a 64k " +
                                   fixtures::ShellQuote(other)),
              0);
    Set(IDC_TARGET_PATH, U(dir.file("window/mixed.mp3")));
    dropped.Clear();
    dropped.Add(U(song));
    dropped.Add(U(other));
    wxTEST_DIALOG(dlg->JoinFiles(dropped), wxExpectModal<wxMessageDialog>(wxYES),
                  KeepMessage(&message));
    EXPECT_TRUE(message.StartsWith(U("写入失败！"))) << Utf8(message);
    EXPECT_NE(message.Find("other.mp3"), wxNOT_FOUND) << Utf8(message);
    EXPECT_FALSE(std::filesystem::exists(dir.file("window/mixed.mp3")));
    EXPECT_EQ(FilesIn(dir.file("window")),
              (std::vector<std::string>{"both.mp3", "joined.mp3", "rest.mp3"}));
}

TEST_F(StretchListTest, WithTheListGreyedTheFixedRateCutIsAsItWas)
{
    ExactBox()->SetValue(false);
    LoadSong();
    SetExact(true);
    Press(IDC_STRETCH_ADD);
    SetExact(false);
    ASSERT_FALSE(Panel()->IsEnabled());
    const std::string target = dir.file("fixed.mp3");
    const std::string reference = dir.file("reference.mp3");
    ChooseTarget(target);
    SetTimes({"0", "0", "2", "0", "0", "10"});
    Split(CUT_DONE_MESSAGE, wxICON_INFORMATION);
    ASSERT_EQ(RunCorvaneCut({song, reference, "0:02", "0:10"}), 0);
    EXPECT_TRUE(fixtures::ReadBytes(target) == fixtures::ReadBytes(reference))
        << "the window's fixed-rate cut is corvane-cut's default cut";
}

}  // namespace

namespace {

// Answers the next text entry dialog with `answer`.
class AnswerText : public wxExpectModalBase<wxTextEntryDialog, AnswerText> {
public:
    explicit AnswerText(const wxString& answer) : m_answer(answer) {}

protected:
    int OnInvoked(wxTextEntryDialog* dialog) const override
    {
        dialog->SetValue(m_answer);
        return wxID_OK;
    }
    wxString GetDefaultDescription() const override { return "text entry " + m_answer; }

private:
    wxString m_answer;
};

class PresetTest : public StretchListTest {
protected:
    wxChoice* Presets() const { return Control<wxChoice>(IDC_SHAPE_PRESET); }
    void Choose(const wxString& name)
    {
        const int at = Presets()->FindString(name);
        ASSERT_NE(at, wxNOT_FOUND) << Utf8(name);
        Presets()->SetSelection(at);
        wxCommandEvent chosen(wxEVT_CHOICE, IDC_SHAPE_PRESET);
        chosen.SetEventObject(Presets());
        chosen.SetInt(at);
        Presets()->ProcessWindowEvent(chosen);
    }
    // The end's fields and the row: fade-in, fade-out, gain, loudness ticked, target.
    std::vector<std::string> Row() const
    {
        return {Times()[3] + ":" + Times()[4] + ":" + Times()[5],
                Utf8(Text(IDC_FADE_IN)),
                Utf8(Text(IDC_FADE_OUT)),
                Utf8(Text(IDC_GAIN)),
                Control<wxCheckBox>(IDC_LOUDNESS)->GetValue() ? "on" : "off",
                Utf8(Text(IDC_LOUDNESS_TARGET))};
    }
};

}  // namespace

TEST_F(PresetTest, APresetSetsTheLengthAndTheShapingAndTheUsersOwnIsKept)
{
    LoadSong();  // 2 s to 10 s
    EXPECT_EQ(Presets(), nullptr) << "made with the list";
    SetExact(true);
    ASSERT_NE(Presets(), nullptr);
    EXPECT_TRUE(Presets()->IsEnabled());

    Choose(U(PRESET_RING_TONE));
    EXPECT_EQ(Row(), (std::vector<std::string>{"0:0:32", "1.0", "2.0", "", "on", "-14"}));
    EXPECT_FALSE(Control(IDC_GAIN)->IsEnabled()) << "the loudness target sets the volume";
    Choose(U(PRESET_NOTIFICATION));
    EXPECT_EQ(Row(), (std::vector<std::string>{"0:0:7", "", "0.5", "", "off", "-14"}));
    Choose(U(PRESET_ALARM));
    EXPECT_EQ(Row(), (std::vector<std::string>{"0:1:2", "5.0", "", "", "off", "-14"}));

    // The values stay editable; the row and a length of 4 s kept as one's own.
    Set(IDC_FADE_OUT, "1.5");
    Set(IDC_GAIN, "-3");
    SetTimes({"0", "0", "2", "0", "0", "6"});
    wxTEST_DIALOG(Choose(U(PRESET_KEEP)), AnswerText(U("短铃")));
    EXPECT_EQ(Utf8(Presets()->GetStringSelection()), "短铃");

    // Remembered, as the row is: a new run lists it, chosen, and it sets
    // what was kept.
    Reopen();
    SetExact(true);
    ASSERT_NE(Presets(), nullptr);
    EXPECT_EQ(Utf8(Presets()->GetStringSelection()), "短铃");
    Choose(U(PRESET_RING_TONE));
    SetTimes({"0", "0", "10", "0", "0", "11"});
    Choose(U("短铃"));
    EXPECT_EQ(Row(), (std::vector<std::string>{"0:0:14", "5.0", "1.5", "-3", "off", "-14"}));

    SetExact(false);
    EXPECT_FALSE(Presets()->IsEnabled()) << "greyed with the row";
}
