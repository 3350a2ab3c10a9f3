// The main window's keys with a real player: Space plays and pauses, [ and ]
// set the start and the end, and none of them takes a key that a field, the
// check box or the slider needs; the status line's hint goes with the tick.
#include <wx/slider.h>

#include "tests/ui/command_fixture.h"

using namespace cmdtest;

namespace {

bool Playing(wxMediaCtrl* media) { return media && media->GetState() == wxMEDIASTATE_PLAYING; }

}  // namespace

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
