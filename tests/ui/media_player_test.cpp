// The preview player in a real window: opening files (good, replaced, with a
// Chinese path, unplayable), reading the position, its transport controls,
// the dialog's buttons inside it, and its destruction with the window.
#include "tests/ui/ui_test_support.h"

#include <wx/mediactrl.h>
#include <wx/uiaction.h>

#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "tests/support/fixtures.h"
#include "res/ui_texts.h"
#include "tests/ui/dialog_fixture.h"
#include "tests/ui/player_host.h"
#include "ui/window/cutter_dlg.h"
#include "ui/kit/template_builder.h"
#include "ui/kit/template_builder_internal.h"

using namespace corvane;

// Lets GoogleTest show rectangles in its messages.
static void PrintTo(const wxRect& r, std::ostream* os)
{
    *os << r.x << "," << r.y << " " << r.width << "x" << r.height;
}

using playertest::PlayerHost;

namespace {

// In milliseconds. It bounds both the wait for a file to become ready and the wait for a refusal
// to show, since neither is assumed to have happened when Open returns.
constexpr int LOAD_TIMEOUT_MS = 20000;

// Paths and texts are held as UTF-8 bytes. The explicit conversion keeps Chinese names intact
// whatever the locale, which a plain narrow-string conversion would depend on.
wxString Path(const std::string& utf8) { return wxString::FromUTF8(utf8); }
wxString U(const char* utf8) { return wxString::FromUTF8(utf8); }

// Matches any part of the player's texts, so a test can check the total alone ("/ 0:00:05") or a
// whole "position / total" pair.
bool HasText(const CMediaplayer& player, const wxString& fragment)
{
    return playertest::PlayerTexts(player).Contains(fragment);
}

// Each test gets a fresh host window, while the folder of encoded files is shared by the whole
// suite.
class PlayerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_dir = std::make_unique<fixtures::TempDir>(); }
    static void TearDownTestSuite() { s_dir.reset(); }

    // The test files, encoded by lame on first use: ctest runs each test in a
    // process of its own.
    static wxString Mp3(const char* name, double seconds)
    {
        // The name alone decides whether a file is reused: `seconds` counts only when the file is
        // first made, so each name must keep to one length.
        const std::string path = s_dir->file(name);
        if (!std::filesystem::exists(path)) {
            // A name may carry a folder, as the Chinese one does, so the folder is made before
            // encoding.
            std::filesystem::create_directories(std::filesystem::path(path).parent_path());
            // An ASSERT cannot be used in a function that returns a value. A failed encoding is
            // recorded here and the path is still returned, so the test goes on to fail at its own
            // waits too.
            EXPECT_EQ(fixtures::MakeMp3(*s_dir, name, seconds, {"-b", "128"}), path);
        }
        return Path(path);
    }
    // 90 seconds is the 0:01:30 and the slider maximum of 90 that the tests look for, so changing
    // the length means changing those as well.
    static wxString LongMp3() { return Mp3("long.mp3", 90); }
    static wxString ShortMp3() { return Mp3("short.mp3", 30); }
    // Short enough to play through in a test, yet long enough for a position past 1.0 second to be
    // seen on the way.
    static wxString BriefMp3() { return Mp3("brief.mp3", 3); }
    static wxString ChineseMp3() { return Mp3("歌曲/铃声 一.mp3", 5); }

    void SetUp() override
    {
        // A plain pointer, because a wxWidgets top-level window is deleted by its own Destroy; a
        // smart pointer would delete it a second time.
        m_host = new PlayerHost();
        m_host->Show();
        uitest::Pump(100);
    }
    void TearDown() override
    {
        // Destroy on a top-level window only schedules the deletion. The event loop has to run
        // afterwards, which the Pump below does, or the window would linger into the next test.
        if (m_host)
            m_host->Destroy();
        uitest::Pump(50);
    }

    CMediaplayer& player() { return *m_host->player; }
    // Depends on the order of the player's own buttons: play/pause first, stop second. They are
    // looked up afresh on each call, and at() throws if one is missing.
    wxButton* playPause() { return playertest::OwnButtons(player()).at(0); }
    wxButton* stop() { return playertest::OwnButtons(player()).at(1); }

    // Hands the event straight to the button, so the handlers have run by the time this returns.
    // Neither the pointer nor the enabled state plays a part, which is why tests check IsEnabled
    // separately and use simulated mouse clicks where hit testing matters.
    static void Click(wxButton* button)
    {
        wxCommandEvent click(wxEVT_BUTTON, button->GetId());
        click.SetEventObject(button);
        button->ProcessWindowEvent(click);
    }

    // Seeks the media control itself, as a player's own display would.
    void SeekMedia(long ms) { playertest::MediaControl(player())->Seek(ms); }

    // Waits until the position is within `tolerance` of `seconds`, ends included: 61.0 with 0.03
    // accepts 60.97 to 61.03. A player with no position counts as not there yet.
    bool WaitPosition(double seconds, double tolerance, int timeoutMs = 5000)
    {
        return uitest::WaitFor(
            [&] {
                // Read once per poll, so the check for a value and the comparison use the same
                // reading.
                const auto pos = player().GetCurrentPosition();
                return pos && std::fabs(*pos - seconds) <= tolerance;
            },
            timeoutMs);
    }

    static std::unique_ptr<fixtures::TempDir> s_dir;
    // Null until SetUp has made the window; owned by wxWidgets, not by the fixture.
    PlayerHost* m_host = nullptr;
};

std::unique_ptr<fixtures::TempDir> PlayerTest::s_dir;

TEST(PlayerWithoutWindow, HasNoPositionAndOpensNothing)
{
    // Constructed but never given a window by Create, the state a player held as a member is in
    // before its dialog is built.
    CMediaplayer unbound;
    EXPECT_FALSE(unbound.GetCurrentPosition().has_value());
    unbound.Open("/nonexistent.mp3");  // no window, no message, no crash
    EXPECT_FALSE(unbound.GetCurrentPosition().has_value());
}

TEST_F(PlayerTest, HasNoPositionBeforeAnyOpen)
{
    // The media layer starts with the first file, not with the window.
    EXPECT_FALSE(player().HasMediaControl());
    // The media control as the test support finds it must agree with the player's own answer
    // above.
    EXPECT_EQ(playertest::MediaControl(player()), nullptr);
    EXPECT_FALSE(player().GetCurrentPosition().has_value());
    EXPECT_FALSE(playPause()->IsEnabled());
    EXPECT_FALSE(playertest::SeekSlider(player())->IsEnabled());
}

// 83.9 is chosen so that a position cut to 83 or rounded to 84 would miss by 0.9 or 0.1 second,
// both well outside the 0.026 allowed.
TEST_F(PlayerTest, SeekKeepsTheFractionOfASecond)
{
    player().Open(LongMp3());
    ASSERT_TRUE(playertest::WaitReady(player(), LOAD_TIMEOUT_MS));
    EXPECT_TRUE(uitest::WaitFor([&] { return HasText(player(), "0:00:00 / 0:01:30"); }, 2000))
        << playertest::PlayerTexts(player());

    // Goes round the player's slider, so the text and the slider can only be right if the player
    // follows the media control's position.
    SeekMedia(83900);
    // One MPEG frame (26 ms) is the finest a seek can land on.
    ASSERT_TRUE(WaitPosition(83.9, 0.026)) << player().GetCurrentPosition().value_or(-1);
    // The display truncates to whole seconds, as the set-point buttons do.
    EXPECT_TRUE(uitest::WaitFor([&] { return HasText(player(), "0:01:23 / 0:01:30"); }, 2000))
        << playertest::PlayerTexts(player());
    // The slider counts whole seconds and truncates like the text: 83.9 gives 83, which is
    // 0:01:23.
    EXPECT_TRUE(
        uitest::WaitFor([&] { return playertest::SeekSlider(player())->GetValue() == 83; }, 2000));
}

TEST_F(PlayerTest, PlayAdvancesPauseHoldsStopReturnsToStart)
{
    player().Open(LongMp3());
    ASSERT_TRUE(playertest::WaitReady(player(), LOAD_TIMEOUT_MS));
    ASSERT_TRUE(playPause()->IsEnabled());
    EXPECT_EQ(playPause()->GetLabel(), U(PLAYER_PLAY));
    EXPECT_NEAR(*player().GetCurrentPosition(), 0.0, 0.001) << "a new file waits at its start";

    Click(playPause());
    // The label names what the next click does, so it reads "pause" while playing and "play" while
    // paused or stopped.
    EXPECT_TRUE(uitest::WaitFor([&] { return playPause()->GetLabel() == U(PLAYER_PAUSE); }, 3000));
    EXPECT_TRUE(
        uitest::WaitFor([&] { return player().GetCurrentPosition().value_or(0) > 0.6; }, 5000))
        << "position " << player().GetCurrentPosition().value_or(-1);

    Click(playPause());
    EXPECT_TRUE(uitest::WaitFor([&] { return playPause()->GetLabel() == U(PLAYER_PLAY); }, 3000));
    // Gives the pause time to settle before the reference position is taken, so that any last
    // movement is not counted against it.
    uitest::Pump(100);
    const double paused = player().GetCurrentPosition().value_or(-1);
    // Playback still running would advance about 0.6 second here, twelve times the tolerance
    // below.
    uitest::Pump(600);
    EXPECT_NEAR(player().GetCurrentPosition().value_or(-1), paused, 0.05)
        << "paused playback moved";

    Click(stop());
    EXPECT_TRUE(WaitPosition(0.0, 0.03));
    EXPECT_TRUE(playPause()->IsEnabled()) << "stop keeps the file ready";
}

TEST_F(PlayerTest, SliderSeeksToTheChosenSecond)
{
    player().Open(LongMp3());
    ASSERT_TRUE(playertest::WaitReady(player(), LOAD_TIMEOUT_MS));
    wxSlider* slider = playertest::SeekSlider(player());
    // The range must have reached the file's length first; a slider with a smaller maximum could
    // not hold the 61 set below.
    ASSERT_TRUE(uitest::WaitFor([&] { return slider->GetMax() == 90; }, 2000)) << slider->GetMax();

    // Dragging shows the target without moving playback; letting go seeks.
    slider->SetValue(61);
    // SetValue sends no event of its own, so the drag is played out by hand: the value first, then
    // the event a moving thumb would send.
    wxScrollEvent track(wxEVT_SCROLL_THUMBTRACK, slider->GetId(), 61);
    track.SetEventObject(slider);
    slider->ProcessWindowEvent(track);
    EXPECT_TRUE(HasText(player(), "0:01:01 / 0:01:30"));
    // Leaves time for an unwanted seek to show before the position is checked to be still at the
    // start.
    uitest::Pump(300);
    EXPECT_NEAR(player().GetCurrentPosition().value_or(-1), 0.0, 0.001);

    // The event wxWidgets sends once the thumb has come to rest, and here the one that must cause
    // the seek.
    wxScrollEvent changed(wxEVT_SCROLL_CHANGED, slider->GetId(), 61);
    changed.SetEventObject(slider);
    slider->ProcessWindowEvent(changed);
    EXPECT_TRUE(WaitPosition(61.0, 0.03));
}

// The slider's tooltip promises 10 s a page, whatever the file's length (GTK
// sets a tenth of the range). Page Down goes forward, as on Windows.
TEST_F(PlayerTest, PageKeysOnTheSliderMoveTenSeconds)
{
    player().Open(LongMp3());
    ASSERT_TRUE(playertest::WaitReady(player(), LOAD_TIMEOUT_MS));
    EXPECT_TRUE(player().HasMediaControl());
    wxSlider* slider = playertest::SeekSlider(player());
    ASSERT_TRUE(uitest::WaitFor([&] { return slider->GetMax() == 90; }, 2000));
    // Simulated keys go to whichever window has the focus.
    uitest::FocusOn(slider);
    // The steps build on each other: 0 + 10 = 10, 10 + 10 = 20, 20 - 10 = 10. With a page of a
    // tenth of the range, the first would land on 9 and fail.
    for (const auto& [key, seconds] : {std::pair{WXK_PAGEDOWN, 10.0}, std::pair{WXK_PAGEDOWN, 20.0},
                                       std::pair{WXK_PAGEUP, 10.0}}) {
        uitest::PressKey(key);
        EXPECT_TRUE(WaitPosition(seconds, 0.03))
            << seconds << ": " << player().GetCurrentPosition().value_or(-1);
    }
}

TEST_F(PlayerTest, PlayingToTheEndRewindsToTheStart)
{
    player().Open(BriefMp3());
    ASSERT_TRUE(playertest::WaitReady(player(), LOAD_TIMEOUT_MS));
    Click(playPause());
    // Playback must be seen under way first. The condition waited for next, a "play" label and a
    // position near 0, also holds before playback begins and would pass at once.
    ASSERT_TRUE(
        uitest::WaitFor([&] { return player().GetCurrentPosition().value_or(0) > 1.0; }, 5000));
    EXPECT_TRUE(uitest::WaitFor(
        [&] {
            // The fallback 9 makes a missing position count as not rewound; above, the fallback 0
            // makes it count as not yet playing.
            return playPause()->GetLabel() == U(PLAYER_PLAY) &&
                   player().GetCurrentPosition().value_or(9) < 0.1;
        },
        8000))
        << "position " << player().GetCurrentPosition().value_or(-1);
    EXPECT_TRUE(playPause()->IsEnabled()) << "the file stays ready to play again";
}

TEST_F(PlayerTest, SecondOpenReplacesTheFirst)
{
    player().Open(LongMp3());
    ASSERT_TRUE(playertest::WaitReady(player(), LOAD_TIMEOUT_MS));
    // 50 seconds lies beyond the end of the 30-second file opened next, so a position left over
    // from the first file cannot pass for one in the second.
    SeekMedia(50000);
    ASSERT_TRUE(WaitPosition(50.0, 0.03));

    player().Open(ShortMp3());
    // Checked with no event loop run in between: Open itself has to drop the old position, not a
    // later media event.
    EXPECT_FALSE(player().GetCurrentPosition().has_value())
        << "the earlier file's position is gone";
    ASSERT_TRUE(playertest::WaitReady(player(), LOAD_TIMEOUT_MS));
    EXPECT_NEAR(*player().GetCurrentPosition(), 0.0, 0.001);
    EXPECT_TRUE(uitest::WaitFor([&] { return HasText(player(), "0:00:00 / 0:00:30"); }, 2000))
        << playertest::PlayerTexts(player());
}

TEST_F(PlayerTest, OpensAPathWithChineseCharacters)
{
    // Both the folder and the file name are Chinese, and the file name holds a space as well.
    player().Open(ChineseMp3());
    ASSERT_TRUE(playertest::WaitReady(player(), LOAD_TIMEOUT_MS))
        << playertest::PlayerTexts(player());
    EXPECT_TRUE(uitest::WaitFor([&] { return HasText(player(), "/ 0:00:05"); }, 2000))
        << playertest::PlayerTexts(player());
}

// Files the player cannot play: each leaves the reason in the player's text,
// no position, no message box, and the earlier file gone.
enum class Kind { File, Missing, Folder, Pipe };
// One row of the table below; `kind` decides what is put at the path, and `contents` is null for
// all kinds but File.
struct Unplayable {
    const char* name;
    Kind kind;
    const char* contents;  // of a File
    const char* reason;    // the reason the player shows
};
// Names must differ, as all rows share one folder. Contents are read up to the first zero byte, so
// none may hold one. The space after \x03 is needed: a hex escape takes every hex digit that
// follows, and the b of "binary" is one.
constexpr Unplayable UNPLAYABLE[] = {
    {"notes.mp3", Kind::File, "These are notes, not music.\n", PLAYER_UNDECODABLE},
    {"random.mp3", Kind::File, "\x13\x37\xc0\xde\x7f\x01\x02\x03 binary bytes \xfe\xed",
     PLAYER_UNDECODABLE},
    {"empty.mp3", Kind::File, "", PLAYER_EMPTY},
    {"missing.mp3", Kind::Missing, nullptr, PLAYER_MISSING},
    {"folder.mp3", Kind::Folder, nullptr, PLAYER_IS_FOLDER},
    // GStreamer would wait for a writer for ever.
    {"pipe.mp3", Kind::Pipe, nullptr, PLAYER_NOT_A_FILE},
};

TEST_F(PlayerTest, UnplayableFilesShowWhyAndDropTheEarlierFile)
{
    for (const Unplayable& c : UNPLAYABLE) {
        SCOPED_TRACE(c.name);
        // Each round starts from a file that is ready, so the lost position and the disabled
        // button below are changes caused by the refused file, not leftovers of the round before.
        player().Open(ShortMp3());
        ASSERT_TRUE(playertest::WaitReady(player(), LOAD_TIMEOUT_MS));

        const std::string path = s_dir->file(c.name);
        // Nothing is created for Kind::Missing: none of these branches applies and the path stays
        // unused.
        if (c.kind == Kind::File) {
            const std::string text(c.contents);
            fixtures::WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
        }
        if (c.kind == Kind::Folder)
            std::filesystem::create_directory(path);
        if (c.kind == Kind::Pipe) {
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        }
        player().Open(Path(path));
        // The reason is formatted into the general failure text, so the match covers both the
        // wording and the right cause.
        const wxString failure = wxString::Format(U(PLAYER_FAILED), U(c.reason));
        EXPECT_TRUE(uitest::WaitFor([&] { return HasText(player(), failure); }, LOAD_TIMEOUT_MS))
            << playertest::PlayerTexts(player());
        EXPECT_TRUE(
            uitest::WaitFor([&] { return !player().GetCurrentPosition().has_value(); }, 2000));
        EXPECT_TRUE(uitest::WaitFor([&] { return !playPause()->IsEnabled(); }, 2000));
    }
}

TEST_F(PlayerTest, OwnPartsLeaveTheDialogButtonsFree)
{
    // Starts at (0, 0), in the player's client coordinates. GetRect of a child is relative to its
    // parent's client area, so the two can be compared directly.
    const wxRect inside(player().GetClientSize());
    for (wxButton* foreign : {m_host->setStart, m_host->setEnd}) {
        SCOPED_TRACE(foreign->GetLabel().utf8_string());
        EXPECT_TRUE(foreign->IsShownOnScreen());
        EXPECT_TRUE(inside.Contains(foreign->GetRect()));
        for (wxWindow* part : playertest::OwnParts(player())) {
            EXPECT_FALSE(part->GetRect().Intersects(foreign->GetRect()))
                << wxString(part->GetClassInfo()->GetClassName()).utf8_string() << " at "
                << part->GetRect().x << "," << part->GetRect().y << " " << part->GetRect().width
                << "x" << part->GetRect().height;
        }
    }
    for (wxWindow* part : playertest::OwnParts(player())) {
        EXPECT_TRUE(part->IsShownOnScreen())
            << wxString(part->GetClassInfo()->GetClassName()).utf8_string();
        EXPECT_TRUE(inside.Contains(part->GetRect()))
            << wxString(part->GetClassInfo()->GetClassName()).utf8_string() << " is clipped";
    }
}

TEST_F(PlayerTest, DialogButtonsInsideThePlayerTakeRealClicks)
{
    player().Open(LongMp3());
    ASSERT_TRUE(playertest::WaitReady(player(), LOAD_TIMEOUT_MS));
    // A simulated click goes to whatever window is on top at that point of the screen, so the host
    // has to be in front.
    m_host->Raise();
    uitest::Pump(200);

    wxUIActionSimulator mouse;
    for (wxButton* foreign : {m_host->setStart, m_host->setEnd}) {
        // The simulator works in screen coordinates, unlike the parent-relative GetRect used for
        // the layout checks.
        const wxRect screen = foreign->GetScreenRect();
        mouse.MouseMove(screen.GetPosition() + wxPoint(screen.width / 2, screen.height / 2));
        uitest::Pump(50);
        mouse.MouseClick();
        EXPECT_TRUE(uitest::WaitFor(
            [&] {
                return (foreign == m_host->setStart ? m_host->setStartClicks
                                                    : m_host->setEndClicks) >= 1;
            },
            3000));
    }
    uitest::Pump(100);  // a second click from one press would land here
    // Exactly one click each, read only after both buttons were pressed, so a press that reached
    // the wrong button would show as well.
    EXPECT_EQ(m_host->setStartClicks, 1);
    EXPECT_EQ(m_host->setEndClicks, 1);
    EXPECT_EQ(playPause()->GetLabel(), U(PLAYER_PLAY)) << "a dialog button started playback";
}

// The main dialog holds its player as a member, destroyed before the dialog's
// own window; the stand-in host holds it as a child window on the heap.
class MemberHost : public wxDialog {
public:
    MemberHost() : wxDialog(nullptr, wxID_ANY, "member host")
    {
        new wxButton(this, wxID_OK, "OK");  // more than one child: no stretching
        // The member already exists when this body runs, but without a window; Create attaches it
        // now that the dialog can be its parent.
        player.Create(this, IDC_PLAYER,
                      TemplateRectToPixels(*this, playertest::MainDialogControl(IDC_PLAYER)));
    }
    // Its destructor runs before wxDialog's and takes it off the dialog's list of children, so the
    // dialog does not try to delete it again.
    CMediaplayer player;
};

// Destroying the dialog destroys the player with it, whatever the media
// control is doing; nothing of the player runs afterwards.
TEST_F(PlayerTest, DestroyingTheDialogDestroysThePlayer)
{
    struct Case {
        const char* name;
        bool member;
        bool play;
    };
    // With `play` false the dialog is destroyed straight after Open, without waiting for the file
    // to be ready; with it true, only once the position has passed 0.3 second.
    constexpr Case CASES[] = {
        {"child, while loading", false, false},
        {"child, while playing", false, true},
        {"member, while playing", true, true},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        wxDialog* host = nullptr;
        CMediaplayer* player = nullptr;
        if (c.member) {
            auto* memberHost = new MemberHost();
            host = memberHost;
            player = &memberHost->player;
        } else {
            auto* childHost = new PlayerHost();
            host = childHost;
            player = childHost->player;
        }
        host->Show();
        bool playerGone = false;
        player->Bind(wxEVT_DESTROY, [&](wxWindowDestroyEvent& e) {
            // Destroy events are command events and travel up to parents, so the player's own
            // parts report here too; only the player's own event counts.
            if (e.GetEventObject() == player)
                playerGone = true;
            // Lets the event go on to any other handlers, so that watching the destruction does
            // not alter it.
            e.Skip();
        });
        player->Open(LongMp3());
        if (c.play) {
            ASSERT_TRUE(playertest::WaitReady(*player, LOAD_TIMEOUT_MS));
            Click(playertest::OwnButtons(*player).at(0));
            ASSERT_TRUE(uitest::WaitFor(
                [&] { return player->GetCurrentPosition().value_or(0) > 0.3; }, 5000));
        }
        // `host` and `player` may be dangling once the event loop runs again. From here on only
        // the flag is read.
        host->Destroy();
        EXPECT_TRUE(uitest::WaitFor([&] { return playerGone; }, 2000));
        uitest::Pump(800);  // timers and media events would land here
    }
}

// The real main dialog: its player sits at control 1019's rectangle and holds
// the set-point buttons, which stay visible and take real clicks.
TEST(PlayerInMainDialog, SitsAtControl1019AndHoldsTheSetPointButtons)
{
    // Declared before the dialog so that it is destroyed after it: the file is still there while
    // the player has it open.
    fixtures::TempDir dir;
    const std::string mp3 = fixtures::MakeMp3(dir, "song.mp3", 10, {"-b", "128"});
    ASSERT_FALSE(mp3.empty());

    auto dlg = std::make_unique<CCutterDlg>();
    ASSERT_TRUE(dlg->CreateFromTemplate());
    dlg->Show();
    uitest::Pump(200);

    // Gives null both when no control has this number and when the control is of another class, so
    // the check below covers either.
    auto* player = dynamic_cast<CMediaplayer*>(dlg->FindWindow(IDC_PLAYER));
    ASSERT_NE(player, nullptr);
    const ControlTemplate& c = playertest::MainDialogControl(IDC_PLAYER);
    // Dialog units depend on the dialog's font, so the expected rectangle is worked out by the
    // same dialog rather than written down in pixels.
    const wxRect expected(dlg->ConvertDialogToPixels(wxPoint(c.x, c.y)),
                          dlg->ConvertDialogToPixels(wxSize(c.w, c.h)));
    EXPECT_EQ(player->GetRect(), expected);

    player->Open(Path(mp3));
    ASSERT_TRUE(playertest::WaitReady(*player, LOAD_TIMEOUT_MS))
        << playertest::PlayerTexts(*player);

    int clicks[2] = {0, 0};
    const int ids[2] = {IDC_SET_START, IDC_SET_END};
    wxUIActionSimulator mouse;
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(ids[i]);
        wxWindow* button = dlg->FindWindow(ids[i]);
        ASSERT_NE(button, nullptr);
        // With the player as parent, the button's rectangle is in the player's client coordinates,
        // which the two checks below rely on.
        EXPECT_EQ(button->GetParent(), player);
        EXPECT_TRUE(button->IsShownOnScreen());
        EXPECT_TRUE(wxRect(player->GetClientSize()).Contains(button->GetRect()));
        for (wxWindow* part : playertest::OwnParts(*player))
            EXPECT_FALSE(part->GetRect().Intersects(button->GetRect()))
                << wxString(part->GetClassInfo()->GetClassName()).utf8_string();

        // The click travels up from the button through the player to the dialog. This handler runs
        // before those the dialog already has and does not skip the event, so the dialog's own
        // action stays out of the test. `i` is captured by value because the loop changes it.
        dlg->Bind(
            wxEVT_BUTTON, [&clicks, i](wxCommandEvent&) { ++clicks[i]; }, ids[i]);
        const wxRect screen = button->GetScreenRect();
        mouse.MouseMove(screen.GetPosition() + wxPoint(screen.width / 2, screen.height / 2));
        uitest::Pump(50);
        mouse.MouseClick();
        EXPECT_TRUE(uitest::WaitFor([&] { return clicks[i] == 1; }, 2000));
    }
}

}  // namespace
