// The waveform strip in the real window, driven with the pointer through
// xdotool: it spans the player's file, its points follow the time fields and
// the fields follow its points, a click seeks, the wheel zooms, the arrow
// keys step a selected point, the fixed-rate cut's landing shows in fixed
// mode, and the envelope it is given is drawn column by column.
#include <wx/scrolbar.h>

#include <cmath>

#include "tests/ui/command_fixture.h"

using namespace cmdtest;

namespace {

// xdotool's pointer position for client point `at` of `window`.
std::string ScreenPoint(wxWindow* window, const wxPoint& at)
{
    const wxPoint screen = window->ClientToScreen(at);
    return std::to_string(screen.x) + " " + std::to_string(screen.y);
}

bool ScrollBarShown(WaveStrip& strip)
{
    for (wxWindow* child : strip.GetChildren())
        if (wxDynamicCast(child, wxScrollBar))
            return child->IsShown();
    return false;
}

class StripTest : public ExactModeTest {
protected:
    // The middle of the waveform at the column of `ms`.
    wxPoint At(int64_t ms) const
    {
        return wxPoint(Strip().XOf(ms), Strip().WaveArea().GetHeight() / 2);
    }
    // Presses on the point at `fromMs` and lets go at the column of `toMs`.
    void Drag(int64_t fromMs, int64_t toMs)
    {
        // Each step is let arrive before the next, as a hand's would.
        const wxPoint to = At(toMs);
        ASSERT_TRUE(uitest::Xdotool("mousemove " + ScreenPoint(&Strip(), At(fromMs))));
        ASSERT_TRUE(uitest::Xdotool("mousedown 1"));
        ASSERT_TRUE(uitest::Xdotool("mousemove " + ScreenPoint(&Strip(), to - wxPoint(20, 0))));
        ASSERT_TRUE(uitest::Xdotool("mousemove " + ScreenPoint(&Strip(), to)));
        ASSERT_TRUE(uitest::Xdotool("mouseup 1"));
    }
};

}  // namespace

TEST_F(StripTest, DraggingAPointMovesItsFieldsToTheSecondOrTheMillisecond)
{
    LoadSong();
    EXPECT_EQ(Strip().PointMs(StripPoint::Start), 2000);
    EXPECT_EQ(Strip().PointMs(StripPoint::End), 10000);

    // Fixed mode: the whole second nearest the pointer.
    Drag(2000, 5700);
    EXPECT_TRUE(uitest::WaitFor([this] { return Times()[2] == "6"; }, 3000)) << Times()[2];
    EXPECT_EQ(Strip().PointMs(StripPoint::Start), 6000);
    EXPECT_EQ(Strip().SelectedPoint(), StripPoint::Start);

    // Exact mode: the millisecond under the pointer, which the cut then takes.
    SetExact(true);
    Drag(10000, 13700);
    ASSERT_TRUE(uitest::WaitFor([this] { return Times()[5] == "13"; }, 3000)) << Times()[5];
    const int64_t endMs = Strip().PointMs(StripPoint::End).value_or(0);
    EXPECT_NEAR(endMs, 13700, Strip().View().msPerPixel());
    EXPECT_NE(endMs % 1000, 0);
    Set(IDC_TARGET_PATH, U(dir.file("cut.MP3")));
    Split(ExactDone(6000, endMs), wxICON_INFORMATION);
}

TEST_F(StripTest, TypingAndSteppingTheFieldsMoveThePoints)
{
    LoadSong();
    auto* seconds = Control<wxTextCtrl>(IDC_START_SEC);
    uitest::FocusOn(seconds);
    seconds->SelectAll();
    uitest::TypeText("7");
    EXPECT_TRUE(uitest::WaitFor([&] { return Strip().PointMs(StripPoint::Start) == 7000; }, 3000));
    uitest::PressKey(WXK_UP);
    EXPECT_TRUE(uitest::WaitFor([&] { return Strip().PointMs(StripPoint::Start) == 8000; }, 3000));
    // No end yet: it waits, faint, at the audio's end.
    Set(IDC_END_SEC, "0");
    EXPECT_EQ(Strip().PointMs(StripPoint::End), static_cast<int64_t>(Strip().View().duration()));
}

TEST_F(StripTest, AClickSeeksThePlayerAndTheLineFollows)
{
    LoadSong();
    ASSERT_TRUE(uitest::Xdotool("mousemove " + ScreenPoint(&Strip(), At(14000)) + " click 1"));
    const double slack = Strip().View().msPerPixel() + 30;
    EXPECT_TRUE(uitest::WaitFor(
        [&] { return std::fabs(Player().GetCurrentPosition().value_or(0) * 1000 - 14000) < slack; },
        5000))
        << Player().GetCurrentPosition().value_or(-1);
    EXPECT_TRUE(uitest::WaitFor(
        [&] { return std::abs(Strip().PositionMs().value_or(0) - 14000) < slack; }, 3000));
    EXPECT_EQ(Strip().SelectedPoint(), std::nullopt);
}

TEST_F(StripTest, TheWheelZoomsAroundThePointerDownToGranules)
{
    LoadSong();
    const double whole = Strip().View().visibleMs();
    EXPECT_FALSE(ScrollBarShown(Strip()));
    const wxPoint pointer = At(5000);
    ASSERT_TRUE(uitest::Xdotool("mousemove " + ScreenPoint(&Strip(), pointer) + " click 4"));
    EXPECT_TRUE(uitest::WaitFor([&] { return Strip().View().zoomed(); }, 3000));
    EXPECT_NEAR(Strip().View().visibleMs(), whole / 1.5, 1);
    EXPECT_NEAR(Strip().MsAt(pointer.x), 5000, 2 * Strip().View().msPerPixel());
    EXPECT_TRUE(ScrollBarShown(Strip()));

    // As close as it goes: a granule (576 samples at 44.1 kHz) over 16 pixels.
    ASSERT_TRUE(uitest::Xdotool("click --repeat 30 --delay 20 4"));
    EXPECT_TRUE(uitest::WaitFor(
        [&] { return std::fabs(Strip().View().msPerPixel() - 576000.0 / 44100 / 16) < 1e-6; },
        3000))
        << Strip().View().msPerPixel();
    EXPECT_NEAR(Strip().MsAt(pointer.x), 5000, 1);

    ASSERT_TRUE(uitest::Xdotool("click --repeat 40 --delay 20 5"));
    EXPECT_TRUE(uitest::WaitFor([&] { return !Strip().View().zoomed(); }, 3000));
    EXPECT_FALSE(ScrollBarShown(Strip()));
}

TEST_F(StripTest, ArrowKeysStepTheSelectedPointByAGranuleOrASecond)
{
    LoadSong();
    // Selected by a press on it, which also gives the strip the focus.
    ASSERT_TRUE(uitest::Xdotool("mousemove " + ScreenPoint(&Strip(), At(2000)) + " click 1"));
    ASSERT_TRUE(
        uitest::WaitFor([&] { return Strip().SelectedPoint() == StripPoint::Start; }, 3000));
    uitest::PressKey(WXK_RIGHT);
    EXPECT_TRUE(uitest::WaitFor([&] { return Times()[2] == "3"; }, 3000)) << Times()[2];

    SetExact(true);
    // 576 samples at 44.1 kHz: 13.06 ms a granule, to the nearest millisecond.
    uitest::PressKey(WXK_RIGHT);
    EXPECT_TRUE(uitest::WaitFor([&] { return Strip().PointMs(StripPoint::Start) == 3013; }, 3000));
    uitest::PressKey(WXK_LEFT);
    uitest::PressKey(WXK_LEFT);
    EXPECT_TRUE(uitest::WaitFor([&] { return Strip().PointMs(StripPoint::Start) == 2987; }, 3000));
    EXPECT_EQ(Times()[2], "2");
    // Tab still leaves the strip.
    uitest::PressKey(WXK_TAB);
    EXPECT_TRUE(uitest::WaitFor([&] { return !Strip().HasFocus(); }, 3000));
}

// A 48 kHz source: the fixed-rate cut lands early, and the strip shows where
// while the mode is fixed.
TEST_F(StripTest, TheFixedRateCutsLandingShowsInFixedModeOnly)
{
    const std::string source = fixtures::MakeMp3(dir, "48k.mp3", 20, {"-b", "128"}, 48000);
    ASSERT_FALSE(source.empty());
    ChooseSource(source);
    ASSERT_TRUE(WaitSurveyed());
    SetTimes({"0", "0", "10", "0", "0", "15"});
    EXPECT_EQ(Strip().LandingMs(StripPoint::Start), 9145);
    EXPECT_TRUE(Strip().LandingMs(StripPoint::End).has_value());
    SetExact(true);
    EXPECT_EQ(Strip().LandingMs(StripPoint::Start), std::nullopt);
    EXPECT_EQ(Strip().LandingMs(StripPoint::End), std::nullopt);
}

namespace {

// The strip as drawn on screen has ink away from its middle line in the
// columns of [fromMs, toMs) and none in those outside it (a column of slack
// either side).
void ExpectInkOnlyBetween(WaveStrip& strip, int64_t fromMs, int64_t toMs)
{
    // The pointer away, so that no tooltip covers the strip.
    ASSERT_TRUE(uitest::Xdotool("mousemove 0 0"));
    uitest::Pump(300);
    const wxRect area = strip.WaveArea();
    const wxImage image =
        uitest::ScreenImage(wxRect(strip.ClientToScreen(area.GetPosition()), area.GetSize()));
    ASSERT_TRUE(image.IsOk());
    // The waveform's dark blue (not a point's green or red, nor the black
    // position line), rows away from the middle line.
    const auto inkedRows = [&](int x) {
        int rows = 0;
        for (int y = 0; y < area.height; ++y) {
            const int r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
            if (std::abs(y - area.height / 2) > 3 && r < 100 && g < 120 && b > 100 && b > g)
                ++rows;
        }
        return rows;
    };
    const int toneFrom = strip.XOf(fromMs), toneTo = strip.XOf(toMs);
    for (int x = 0; x < area.width; ++x) {
        if (x > toneFrom + 1 && x < toneTo - 1) {
            EXPECT_GT(inkedRows(x), area.height / 4) << "column " << x << " of the tone";
        } else if (x < toneFrom - 1 || x > toneTo + 1) {
            EXPECT_EQ(inkedRows(x), 0) << "column " << x << " of the silence";
        }
    }
}

}  // namespace

// The envelope as drawn: one second of silence, one of a loud tone, one of
// silence.
TEST_F(CommandTest, TheStripDrawsItsEnvelopeColumnByColumn)
{
    WaveStrip& strip = Strip();
    strip.SetDuration(3000);
    strip.Envelope().Reset(44100);
    const int64_t perSecond = 44100 / PEAK_SAMPLES;
    strip.Envelope().Append(std::vector<WavePeak>(perSecond, WavePeak{0, 0}));
    strip.Envelope().Append(std::vector<WavePeak>(perSecond, WavePeak{-100, 100}));
    strip.Envelope().Append(std::vector<WavePeak>(perSecond + 1, WavePeak{0, 0}));
    strip.EnvelopeChanged();
    uitest::Pump(200);
    ExpectInkOnlyBetween(strip, 1000, 2000);
}

// A source made here, decoded by the window itself: silence, a tone, silence.
TEST_F(StripTest, AChosenSourcesWaveformShowsItsToneAndNotItsSilences)
{
    const std::string source = fixtures::MakeMp3FromSamples(
        dir, "tone.mp3", fixtures::SilenceToneSilence(3, 4, 3), {"-b", "128"});
    ASSERT_FALSE(source.empty());
    ChooseSource(source);
    ASSERT_TRUE(uitest::WaitFor([&] { return Strip().Envelope().samples() >= 10 * 44100; },
                                LOAD_TIMEOUT_MS));
    ASSERT_TRUE(WaitReady());
    // Clear of the points and the position line at 0 and at the end.
    uitest::Pump(300);
    ExpectInkOnlyBetween(Strip(), 3000, 7000);
}

TEST_F(StripTest, ASourceTheDecoderRefusesLeavesTheReasonInTheStrip)
{
    const std::string notes = dir.file("notes.mp3");
    fixtures::WriteBytes(notes, std::vector<uint8_t>(20000, 'a'));
    ChooseSource(notes);
    const wxString expected = wxString::Format(U(STRIP_CANNOT_DRAW), U(WAVE_NO_AUDIO));
    EXPECT_TRUE(uitest::WaitFor([&] { return Strip().Message() == expected; }, 5000))
        << Utf8(Strip().Message());
    EXPECT_EQ(Strip().Envelope().peakCount(), 0);
}

// A new source cancels the decode of the one before: only its own peaks
// arrive, at its own rate.
TEST_F(StripTest, ANewSourceTakesTheStripFromTheOneBefore)
{
    const std::string slow = fixtures::MakeMp3(dir, "long.mp3", 120, {"-b", "320"});
    const std::string quick = fixtures::MakeMp3(dir, "short.mp3", 3, {"-b", "64"}, 22050);
    ASSERT_FALSE(slow.empty() || quick.empty());
    ChooseSource(slow);
    ASSERT_TRUE(uitest::WaitFor([&] { return Strip().Envelope().peakCount() > 0; }, 5000));
    ChooseSource(quick);
    ASSERT_TRUE(uitest::WaitFor(
        [&] {
            return Strip().Envelope().sampleRate() == 22050 &&
                   Strip().Envelope().samples() >= 3 * 22050;
        },
        LOAD_TIMEOUT_MS));
    uitest::Pump(500);  // anything of the first decode still under way would land here
    EXPECT_EQ(Strip().Envelope().sampleRate(), 22050);
    EXPECT_LE(Strip().Envelope().samples(), 3 * 22050 + PEAK_SAMPLES);
}
