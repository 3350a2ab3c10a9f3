// The shaping row in the real window: it follows the exact box and is
// remembered; a cut with fades and a gain equals corvane-cut's with the same
// options, its preview too, and "分割完成！" names what was applied; a value
// the cut cannot take prompts and writes nothing; the fades show on the
// strip as ramps that follow the fields and the points.
#include <wx/file.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "res/ui_texts.h"
#include "tests/support/tag_block.h"
#include "tests/ui/command_fixture.h"
#include "ui/window/settings_internal.h"

using namespace corvane;

using namespace cmdtest;

namespace {

class ShapeRowTest : public ExactModeTest {
protected:
    bool Enabled(int id) const { return Control(id)->IsEnabled(); }
    wxCheckBox* LoudnessBox() const { return Control<wxCheckBox>(IDC_LOUDNESS); }
    void SetLoudness(bool on)
    {
        LoudnessBox()->SetValue(on);
        wxCommandEvent click(wxEVT_CHECKBOX, IDC_LOUDNESS);
        click.SetEventObject(LoudnessBox());
        click.SetInt(on);
        LoudnessBox()->ProcessWindowEvent(click);
    }
};

std::vector<uint8_t> Concat(std::vector<uint8_t> a, const std::vector<uint8_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

TEST_F(ShapeRowTest, TheRowFollowsTheExactBoxAndIsRemembered)
{
    const int fields[] = {IDC_FADE_IN, IDC_FADE_OUT, IDC_GAIN, IDC_LOUDNESS, IDC_LOUDNESS_TARGET};
    for (int id : fields)
        EXPECT_FALSE(Enabled(id)) << id << " in fixed-rate mode";
    EXPECT_EQ(Utf8(Text(IDC_LOUDNESS_TARGET)), LOUDNESS_DEFAULT);

    SetExact(true);
    EXPECT_TRUE(Enabled(IDC_FADE_IN));
    EXPECT_TRUE(Enabled(IDC_FADE_OUT));
    EXPECT_TRUE(Enabled(IDC_GAIN));
    EXPECT_TRUE(Enabled(IDC_LOUDNESS));
    EXPECT_FALSE(Enabled(IDC_LOUDNESS_TARGET)) << "until the loudness box is ticked";
    Set(IDC_FADE_IN, "2.0");
    Set(IDC_FADE_OUT, "3");
    Set(IDC_GAIN, "-3.0");
    Set(IDC_LOUDNESS_TARGET, "-16");
    SetLoudness(true);
    EXPECT_FALSE(Enabled(IDC_GAIN)) << "the loudness target sets the volume in its place";
    EXPECT_TRUE(Enabled(IDC_LOUDNESS_TARGET));

    Reopen();
    EXPECT_EQ(Utf8(Text(IDC_FADE_IN)), "2.0");
    EXPECT_EQ(Utf8(Text(IDC_FADE_OUT)), "3");
    EXPECT_EQ(Utf8(Text(IDC_GAIN)), "-3.0");
    EXPECT_EQ(Utf8(Text(IDC_LOUDNESS_TARGET)), "-16");
    EXPECT_TRUE(LoudnessBox()->GetValue());
    EXPECT_TRUE(Enabled(IDC_LOUDNESS_TARGET));
    EXPECT_FALSE(Enabled(IDC_GAIN));
    wxString settings;
    ASSERT_TRUE(wxFile(UserSettingsPath()).ReadAll(&settings));
    EXPECT_NE(settings.Find("FadeIn=2.0"), wxNOT_FOUND) << Utf8(settings);

    SetExact(false);
    for (int id : fields)
        EXPECT_FALSE(Enabled(id)) << id << " back in fixed-rate mode";
    // The texts stay for the next exact cut.
    EXPECT_EQ(Utf8(Text(IDC_FADE_IN)), "2.0");
}

// Fades and a gain from the window: the file equals corvane-cut's with the
// same options, closed with the window's tag; the preview plays the same
// bytes; the message names the fades to the granule and the gain in its
// 1.5 dB steps (-3 dB is two steps: 3.0 dB).
TEST_F(ShapeRowTest, AShapedCutEqualsCorvaneCutsAndSaysWhatWasApplied)
{
    LoadSong();
    const std::string& source = song;
    SetExact(true);
    Set(IDC_FADE_IN, "1.5");
    Set(IDC_FADE_OUT, U("2"));
    Set(IDC_GAIN, U("−3"));  // a typeset minus, as the message writes it
    const std::string target = dir.file("shaped.mp3");
    Set(IDC_TARGET_PATH, U(target));

    Press(IDC_PREVIEW_CUT);
    const std::string preview = Utf8(dlg->GetPreviewFile());
    ASSERT_FALSE(preview.empty());
    const std::vector<uint8_t> previewed = fixtures::ReadBytes(preview);

    // 1.5 s is 114.8 granules of 576 samples, so 115: 1.502 s.
    const wxString done = ExactDone(2000, 10000);
    const wxString range = done.BeforeLast('\n');
    const wxString checked = done.AfterLast('\n');
    Split(range + "\n" + U("淡入 1.5 秒、淡出 2.0 秒、音量 −3.0 dB") + "\n" + checked,
          wxICON_INFORMATION);

    const std::string reference = dir.file("reference.mp3");
    ASSERT_EQ(RunCorvaneCut({"--exact", "--no-tag", "--fade-in", "1.5", "--fade-out", "2", "--gain",
                             "-3", source, reference, "2", "10"}),
              0);
    const std::vector<uint8_t> written = fixtures::ReadBytes(target);
    EXPECT_EQ(written,
              Concat(fixtures::ReadBytes(reference), tagblock::Make("", "", "", "", "", 255)));
    EXPECT_EQ(previewed, written);
    EXPECT_NE(written, fixtures::ReadBytes(source)) << "a cut, not a copy";

    // The loudness box takes the volume's place; the message names the gain
    // it came to, which the same target gives corvane-cut.
    SetLoudness(true);
    Set(IDC_FADE_IN, "");
    Set(IDC_FADE_OUT, "0");
    Set(IDC_LOUDNESS_TARGET, "-30");
    const std::string loud = dir.file("loud.mp3");
    Set(IDC_TARGET_PATH, U(loud));
    wxTEST_DIALOG(Press(IDC_SPLIT), wxExpectAny(wxID_OK));
    ASSERT_EQ(
        RunCorvaneCut({"--exact", "--no-tag", "--loudness", "-30", source, reference, "2", "10"}),
        0);
    EXPECT_EQ(fixtures::ReadBytes(loud),
              Concat(fixtures::ReadBytes(reference), tagblock::Make("", "", "", "", "", 255)));
}

// The fixed-rate cut never takes the row, whatever it holds: its bytes are
// those of a window whose row is empty.
TEST_F(ShapeRowTest, TheFixedRateCutIgnoresTheRow)
{
    LoadSong();
    const std::string plain = dir.file("plain.mp3");
    Set(IDC_TARGET_PATH, U(plain));
    Split(CUT_DONE_MESSAGE, wxICON_INFORMATION);
    SetExact(true);
    Set(IDC_FADE_IN, "abc");
    Set(IDC_GAIN, "6");
    SetExact(false);
    const std::string fixed = dir.file("fixed.mp3");
    Set(IDC_TARGET_PATH, U(fixed));
    Split(CUT_DONE_MESSAGE, wxICON_INFORMATION);
    EXPECT_EQ(fixtures::ReadBytes(fixed), fixtures::ReadBytes(plain));
}

// A value the cut cannot take prompts, for the split and the preview alike,
// and nothing is written.
TEST_F(ShapeRowTest, AValueTheCutCannotTakePromptsAndWritesNothing)
{
    LoadSong();
    SetExact(true);
    struct Case {
        int field;
        const char* text;
        bool loudness;
        const char* prompt;
    } cases[] = {
        {IDC_FADE_IN, "abc", false, "淡入秒数应填一个数字（如 2.0 或 -3.0），而不是“abc”。"},
        {IDC_FADE_IN, "1,5", false, "淡入秒数应填一个数字（如 2.0 或 -3.0），而不是“1,5”。"},
        {IDC_FADE_OUT, "-1", false, "淡出秒数不能小于 0。"},
        {IDC_FADE_OUT, "8.5", false, "淡出秒数（8.5 秒）比所选时间段（8.0 秒）还长。"},
        {IDC_FADE_IN, "9", false, "淡入秒数（9.0 秒）比所选时间段（8.0 秒）还长。"},
        {IDC_GAIN, "400", false, "音量只能在 -382.5 到 +382.5 dB 之间。"},
        {IDC_GAIN, "3 dB", false, "音量应填一个数字（如 2.0 或 -3.0），而不是“3 dB”。"},
        {IDC_LOUDNESS_TARGET, "5", true, "响度目标应在 -70 到 0 LUFS 之间（手机铃声常用 -14）。"},
        {IDC_LOUDNESS_TARGET, "", true, "响度目标应填一个数字（如 2.0 或 -3.0），而不是“”。"},
    };
    const std::string target = dir.file("never.mp3");
    Set(IDC_TARGET_PATH, U(target));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        for (int id : {IDC_FADE_IN, IDC_FADE_OUT, IDC_GAIN})
            Set(id, "");
        SetLoudness(c.loudness);
        Set(c.field, U(c.text));
        Split(c.prompt, wxICON_QUESTION);
        wxTEST_DIALOG(Press(IDC_PREVIEW_CUT),
                      ExpectMessage(dlg.get(), U(c.prompt), wxICON_QUESTION));
        EXPECT_TRUE(dlg->GetPreviewFile().empty());
        EXPECT_FALSE(std::filesystem::exists(target));
    }
}

namespace {

// The strip's columns, each the row of its topmost pixel in the ramps'
// orange (-1 where none), read from the screen.
std::vector<int> RampRows(WaveStrip& strip)
{
    // The pointer away, so that no tooltip covers the strip.
    EXPECT_TRUE(uitest::Xdotool("mousemove 0 0"));
    uitest::Pump(300);
    const wxRect area = strip.WaveArea();
    const wxImage image =
        uitest::ScreenImage(wxRect(strip.ClientToScreen(area.GetPosition()), area.GetSize()));
    std::vector<int> rows(static_cast<size_t>(area.width), -1);
    EXPECT_TRUE(image.IsOk());
    if (!image.IsOk())
        return rows;
    for (int x = 0; x < area.width; ++x) {
        for (int y = 0; y < area.height; ++y) {
            const int r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
            if (r > 190 && g > 90 && g < 170 && b < 80) {
                rows[static_cast<size_t>(x)] = y;
                break;
            }
        }
    }
    return rows;
}

// The image column of `ms`.
int Column(WaveStrip& strip, int64_t ms) { return strip.XOf(ms) - strip.WaveArea().x; }

int Inked(const std::vector<int>& rows)
{
    return static_cast<int>(std::count_if(rows.begin(), rows.end(), [](int y) { return y >= 0; }));
}

// A ramp between the columns of `fromMs` and `toMs`: in the columns well
// inside it, its row lies on the straight line from the bottom at `fromMs`
// (silence) to the top at `toMs` (full), within a few pixels.
void ExpectRamp(WaveStrip& strip, const std::vector<int>& rows, int64_t fromMs, int64_t toMs)
{
    const wxRect area = strip.WaveArea();
    const int from = Column(strip, fromMs), to = Column(strip, toMs);
    const int low = std::min(from, to), high = std::max(from, to);
    ASSERT_GT(high - low, 20) << "too short a ramp to judge";
    for (int x = low + 3; x < high - 3; ++x) {
        const double full = double(x - from) / (to - from);  // 0 at the silent end
        const double expected = (area.height - 1) * (1 - full);
        EXPECT_NEAR(rows[static_cast<size_t>(x)], expected, 4) << "column " << x;
    }
}

}  // namespace

TEST_F(ShapeRowTest, FadesShowAsRampsThatFollowTheFieldsAndThePoints)
{
    LoadSong();
    SetExact(true);
    EXPECT_EQ(Inked(RampRows(Strip())), 0) << "no fade, no ramp";

    Set(IDC_FADE_IN, "3");
    Set(IDC_FADE_OUT, "2");
    EXPECT_EQ(Strip().FadeInMs(), 3000);
    std::vector<int> rows = RampRows(Strip());
    ExpectRamp(Strip(), rows, 2000, 5000);
    ExpectRamp(Strip(), rows, 10000, 8000);
    // Nothing of the ramps' colour outside the stretch, or between the fades.
    const int left = Column(Strip(), 2000) - 2, right = Column(Strip(), 10000) + 2;
    for (int x = 0; x < static_cast<int>(rows.size()); ++x) {
        const bool between = x > Column(Strip(), 5000) + 2 && x < Column(Strip(), 8000) - 2;
        if (x < left || x > right || between) {
            EXPECT_EQ(rows[static_cast<size_t>(x)], -1) << "column " << x;
        }
    }

    // The ramps go with the start point and the fields.
    SetTimes({"0", "0", "4", "0", "0", "10"});
    Set(IDC_FADE_OUT, "");
    rows = RampRows(Strip());
    ExpectRamp(Strip(), rows, 4000, 7000);
    EXPECT_EQ(rows[static_cast<size_t>(Column(Strip(), 9000))], -1) << "the fade-out is gone";
    EXPECT_EQ(rows[static_cast<size_t>(Column(Strip(), 3000))], -1) << "left of the new start";

    // A fade longer than the stretch ends at the other point.
    Set(IDC_FADE_IN, "30");
    rows = RampRows(Strip());
    ExpectRamp(Strip(), rows, 4000, 10000);

    // Fixed-rate mode draws none.
    SetExact(false);
    EXPECT_EQ(Inked(RampRows(Strip())), 0);
}
