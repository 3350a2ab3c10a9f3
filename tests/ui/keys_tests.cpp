// The main window's keys with a real player: Space plays and pauses, [ and ]
// set the start and the end, and none of them takes a key that a field, the
// check box or the slider needs; the status line's hint goes with the tick.
// Enter in the program as started opens the source's file dialog.
#include <wx/slider.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "tests/ui/command_fixture.h"

using namespace cmdtest;

namespace {

bool Playing(wxMediaCtrl* media) { return media && media->GetState() == wxMEDIASTATE_PLAYING; }

// Whether process `pid` shows a window named `name` (a regular expression).
bool ShowsWindow(pid_t pid, const std::string& name)
{
    return fixtures::RunCommand("xdotool search --onlyvisible --pid " + std::to_string(pid) +
                                " --name " + fixtures::ShellQuote(name) + " >/dev/null") == 0;
}

// Whether process `pid` holds `path` open.
bool Holds(pid_t pid, const std::string& path)
{
    std::error_code error;
    const std::filesystem::path fds = "/proc/" + std::to_string(pid) + "/fd";
    for (const auto& fd : std::filesystem::directory_iterator(fds, error))
        if (std::filesystem::read_symlink(fd.path(), error) == path)
            return true;
    return false;
}

}  // namespace

// The program as a user starts it, with or without a file: Enter, touching
// nothing else, opens the source's file dialog and the run goes on.
TEST(CorvaneProgram, EnterAtStartOpensTheSourceDialog)
{
    fixtures::TempDir dir;
    const std::string song = fixtures::MakeMp3(dir, "song.mp3", 3, {"-b", "128"});
    ASSERT_FALSE(song.empty());
    const std::string caption = "^" + std::string(CORVANE_CAPTION);
    for (const std::string& file : {std::string(), song}) {
        SCOPED_TRACE(file.empty() ? "no file" : "a file");
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            if (file.empty())
                execl(CORVANE_PATH, "corvane", static_cast<char*>(nullptr));
            else
                execl(CORVANE_PATH, "corvane", file.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        const auto ended = [&] { return waitpid(pid, &status, WNOHANG) == pid; };
        // Up, and with a file, that file in the player.
        const bool up = uitest::WaitFor(
            [&] {
                return ended() || (ShowsWindow(pid, caption) && (file.empty() || Holds(pid, file)));
            },
            LOAD_TIMEOUT_MS);
        bool dialog = false;
        bool running = false;
        if (up && kill(pid, 0) == 0) {
            uitest::Pump(300);
            // The keyboard follows the pointer without a window manager.
            EXPECT_TRUE(uitest::Xdotool("search --onlyvisible --pid " + std::to_string(pid) +
                                        " --name " + fixtures::ShellQuote(caption) +
                                        " mousemove --window %1 20 20 key Return"));
            dialog = uitest::WaitFor([&] { return ended() || ShowsWindow(pid, OPEN_DIALOG_TITLE); },
                                     5000) &&
                     ShowsWindow(pid, OPEN_DIALOG_TITLE);
            running = waitpid(pid, &status, WNOHANG) == 0;
            kill(pid, SIGTERM);
        }
        waitpid(pid, &status, 0);
        EXPECT_TRUE(up) << "the window never came up";
        EXPECT_TRUE(running) << "Enter ended the program";
        EXPECT_TRUE(dialog) << "Enter opened no file dialog";
    }
}

TEST_F(ExactModeTest, SpacePlaysAndPausesAndTheBracketsSetThePoints)
{
    const std::string source = Mp3("song.mp3", 20);
    ASSERT_FALSE(source.empty());
    ChooseSource(source);
    ASSERT_TRUE(WaitReady());

    // From the exit button, which has the focus at start: Space is not its press.
    uitest::FocusOn(Control(IDOK));
    uitest::PressKey(WXK_SPACE);
    EXPECT_TRUE(uitest::WaitFor([&] { return Playing(Media()); }, 3000));
    EXPECT_TRUE(
        uitest::WaitFor([&] { return Player().GetCurrentPosition().value_or(0) > 0.3; }, 5000));
    uitest::PressKey(WXK_SPACE);
    EXPECT_TRUE(uitest::WaitFor([&] { return !Playing(Media()); }, 3000));
    EXPECT_TRUE(dlg->IsShown());

    // The brackets take the player's milliseconds, as the buttons do.
    SetExact(true);
    const int64_t startMs = SeekTo(3250);
    uitest::PressKey('[');
    const int64_t endMs = SeekTo(9500);
    uitest::PressKey(']');
    EXPECT_EQ(Times(), (std::array<std::string, 6>{"0", "0", "3", "0", "0", "9"}));
    Set(IDC_TARGET_PATH, U(dir.file("cut.MP3")));
    Split(ExactDone(startMs, endMs), wxICON_INFORMATION);
}

TEST_F(ExactModeTest, FieldsTheCheckBoxAndTheSliderKeepTheirKeys)
{
    const std::string source = Mp3("song.mp3", 30);
    ASSERT_FALSE(source.empty());
    ChooseSource(source);
    ASSERT_TRUE(WaitReady());
    SetTimes({"0", "0", "1", "0", "0", "2"});

    auto* title = Control<wxTextCtrl>(IDC_TAG_TITLE);
    uitest::FocusOn(title);
    uitest::TypeText("a b[c]");
    EXPECT_TRUE(uitest::WaitFor([&] { return title->GetValue() == "a b[c]"; }, 3000))
        << Utf8(title->GetValue());
    EXPECT_FALSE(Playing(Media()));
    EXPECT_EQ(Times(), (std::array<std::string, 6>{"0", "0", "1", "0", "0", "2"}));

    uitest::FocusOn(ExactBox());
    const bool ticked = ExactBox()->GetValue();
    uitest::PressKey(WXK_SPACE);
    EXPECT_TRUE(uitest::WaitFor([&] { return ExactBox()->GetValue() != ticked; }, 3000));
    EXPECT_FALSE(Playing(Media()));

    wxSlider* slider = nullptr;
    for (wxWindow* part : Player().GetChildren())
        if (auto* found = wxDynamicCast(part, wxSlider))
            slider = found;
    ASSERT_NE(slider, nullptr);
    uitest::FocusOn(slider);
    uitest::PressKey(WXK_PAGEDOWN);
    EXPECT_TRUE(uitest::WaitFor(
        [&] { return std::abs(Player().GetCurrentPosition().value_or(0) - 10.0) < 0.05; }, 5000))
        << Player().GetCurrentPosition().value_or(-1);
}

// A source the fixed-rate cut gets wrong: the status line asks for the box
// only while it is not ticked.
TEST_F(ExactModeTest, TheHintLeavesTheStatusLineOnceTheBoxIsTicked)
{
    const std::string source = fixtures::MakeMp3(dir, "48k.mp3", 10, {"-b", "128"}, 48000);
    ASSERT_FALSE(source.empty());
    ChooseSource(source);
    ASSERT_TRUE(WaitSurveyed());
    const wxString hint =
        wxString::Format(U(FIXED_RATE_HINT), wxString::Format(U(ISSUE_SAMPLE_RATE), 48000));
    ASSERT_TRUE(WaitStatus(hint)) << Status();

    const auto click = [this] {
        uitest::ClickAt(ExactBox(), wxPoint(8, ExactBox()->GetSize().y / 2));
    };
    click();
    EXPECT_TRUE(WaitStatus(U(PLAYER_READY), 3000)) << Status();
    click();
    EXPECT_TRUE(WaitStatus(hint, 3000)) << Status();
}
