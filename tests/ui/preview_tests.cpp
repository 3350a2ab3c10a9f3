// Hearing the stretch before it is written: the preview cuts to a temporary
// file with the split command's own job, plays it from its start and removes
// it when it ends or is stopped, the source coming back where it stood; the
// two play buttons play the stretch's first and last seconds and pause at
// its edge.
#include <unistd.h>
#include <wx/button.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "tests/core/pcm_decode.h"
#include "tests/ui/command_fixture.h"

using namespace cmdtest;

namespace {

bool Playing(wxMediaCtrl* media) { return media && media->GetState() == wxMEDIASTATE_PLAYING; }

// What the process writes to its standard error while it lives, where GLib
// prints GStreamer's CRITICAL and WARNING lines.
class StandardErrorCapture {
public:
    explicit StandardErrorCapture(const std::string& path) : m_path(path)
    {
        std::fflush(stderr);
        m_saved = dup(STDERR_FILENO);
        if (std::FILE* file = std::fopen(path.c_str(), "w")) {
            dup2(fileno(file), STDERR_FILENO);
            std::fclose(file);
        }
    }
    ~StandardErrorCapture() { Stop(); }
    std::string Stop()
    {
        if (m_saved >= 0) {
            std::fflush(stderr);
            dup2(m_saved, STDERR_FILENO);
            close(m_saved);
            m_saved = -1;
        }
        const std::vector<uint8_t> bytes = fixtures::ReadBytes(m_path);
        return std::string(bytes.begin(), bytes.end());
    }

private:
    std::string m_path;
    int m_saved = -1;
};

constexpr int PREVIEW_TIMEOUT_MS = 15000;

class PreviewTest : public ExactModeTest {
protected:
    void LoadSong(double seconds)
    {
        const std::string source = Mp3("song.mp3", seconds);
        ASSERT_FALSE(source.empty());
        ChooseSource(source);
        ASSERT_TRUE(WaitReady());
    }
    double Position() const { return Player().GetCurrentPosition().value_or(-1); }
    // The player's stop button, found by its label.
    wxButton* StopButton() const
    {
        for (wxWindow* part : Player().GetChildren())
            if (auto* button = wxDynamicCast(part, wxButton))
                if (button->GetLabel() == U(PLAYER_STOP))
                    return button;
        return nullptr;
    }
};

}  // namespace

TEST_F(PreviewTest, ThePreviewIsTheCutTheSplitWritesAndGoesWhenItEnds)
{
    LoadSong(10);
    Set(IDC_TAG_TITLE, U("铃声"));
    for (bool exact : {true, false}) {
        SCOPED_TRACE(exact ? "exact" : "fixed rate");
        SetExact(exact);
        SetTimes({"0", "0", "2", "0", "0", "4"});
        Press(IDC_PREVIEW_CUT);
        const std::string preview = Utf8(dlg->GetPreviewFile());
        ASSERT_FALSE(preview.empty());
        const std::vector<uint8_t> previewed = fixtures::ReadBytes(preview);
        ASSERT_GT(previewed.size(), 10000u);

        // Played from its start, and the strip's line stands in the source's
        // time. A fixed-rate cut has no Xing frame: GStreamer learns its
        // length only by playing it.
        EXPECT_TRUE(uitest::WaitFor([&] { return Playing(Media()); }, PREVIEW_TIMEOUT_MS));
        EXPECT_TRUE(WaitStatus(U(PREVIEW_NOTE), 3000)) << Status();
        EXPECT_GE(Strip().PositionMs().value_or(0), 1900);
        EXPECT_TRUE(
            uitest::WaitFor([&] { return dlg->GetPreviewFile().empty(); }, PREVIEW_TIMEOUT_MS))
            << "the preview never ended";
        EXPECT_FALSE(std::filesystem::exists(preview));
        EXPECT_TRUE(WaitReady());
        EXPECT_TRUE(WaitStatus(U(PLAYER_READY), 3000)) << Status();

        const std::string target = dir.file(exact ? "exact.MP3" : "fixed.MP3");
        Set(IDC_TARGET_PATH, U(target));
        wxTEST_DIALOG(Press(IDC_SPLIT), wxExpectAny(wxID_OK));
        EXPECT_EQ(fixtures::ReadBytes(target), previewed);
    }
}

// GStreamer's mpg123 element asks for an empty buffer, with a CRITICAL line,
// for every frame that lies wholly within a LAME tag's delay, and an exact
// cut starts with two; other players' decoders ignore the delay and play the
// frames before the stretch. The exact preview plays the cut's gapless
// samples instead, and no decoder complains.
TEST_F(PreviewTest, AnExactPreviewPlaysTheCutsGaplessSamplesAndNoDecoderComplains)
{
    LoadSong(10);
    StandardErrorCapture log(dir.file("stderr.txt"));
    SetExact(true);
    SetTimes({"0", "0", "2", "0", "0", "5"});
    Press(IDC_PREVIEW_CUT);
    const std::string cut = Utf8(dlg->GetPreviewFile());
    const std::string played = Utf8(dlg->GetPreviewPlayFile());
    ASSERT_FALSE(cut.empty());
    EXPECT_NE(played, cut);

    const std::vector<int16_t> expected = DecodePcm(cut, Judge::Ffmpeg);
    const std::vector<int16_t> heard = DecodePcm(played, Judge::Ffmpeg);
    ASSERT_FALSE(expected.empty());
    ASSERT_EQ(heard.size(), expected.size());
    int worst = 0;
    for (size_t i = 0; i < heard.size(); ++i)
        worst = std::max(worst, std::abs(heard[i] - expected[i]));
    EXPECT_LE(worst, 8) << "ffmpeg and mpg123 round apart by a few steps at most";

    EXPECT_TRUE(uitest::WaitFor([&] { return Playing(Media()); }, PREVIEW_TIMEOUT_MS));
    EXPECT_TRUE(uitest::WaitFor([&] { return dlg->GetPreviewFile().empty(); }, PREVIEW_TIMEOUT_MS))
        << "the preview never ended";
    EXPECT_FALSE(std::filesystem::exists(played));
    const std::string logged = log.Stop();
    EXPECT_EQ(logged.find("CRITICAL"), std::string::npos) << logged;
}

TEST_F(PreviewTest, StopEndsThePreviewAndTheSourceComesBackWhereItStood)
{
    LoadSong(20);
    SetExact(true);
    SeekTo(7500);
    SetTimes({"0", "0", "2", "0", "0", "12"});
    Press(IDC_PREVIEW_CUT);
    const wxString preview = dlg->GetPreviewFile();
    ASSERT_TRUE(uitest::WaitFor([&] { return Playing(Media()); }, PREVIEW_TIMEOUT_MS));
    ASSERT_NE(StopButton(), nullptr);
    uitest::ClickAt(StopButton(), wxPoint(5, 5));
    EXPECT_TRUE(uitest::WaitFor([&] { return dlg->GetPreviewFile().empty(); }, 3000));
    EXPECT_FALSE(wxFileExists(preview));
    EXPECT_TRUE(
        uitest::WaitFor([&] { return std::fabs(Position() - 7.5) < 0.05; }, PREVIEW_TIMEOUT_MS))
        << Position();
    EXPECT_FALSE(Playing(Media()));
}

TEST_F(PreviewTest, ThePlayButtonsPlayTheStretchsEdgesAndPauseThere)
{
    // Neither without a source, nor the end's without an end.
    wxTEST_DIALOG(Press(IDC_PLAY_FROM_START),
                  ExpectMessage(dlg.get(), U(NO_SOURCE_PROMPT), wxICON_QUESTION));
    LoadSong(20);
    wxTEST_DIALOG(Press(IDC_PLAY_TO_END),
                  ExpectMessage(dlg.get(), U(NO_TIMES_PROMPT), wxICON_QUESTION));

    SetTimes({"0", "0", "5", "0", "0", "12"});
    const struct {
        int button;
        double from, until;
    } cases[] = {{IDC_PLAY_FROM_START, 5, 8}, {IDC_PLAY_TO_END, 9, 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        wxWindow* button = dlg->FindWindow(c.button);
        uitest::ClickAt(button, wxPoint(button->GetSize().x / 2, button->GetSize().y / 2));
        EXPECT_TRUE(uitest::WaitFor([&] { return Playing(Media()); }, 3000));
        EXPECT_TRUE(uitest::WaitFor([&] { return Position() > c.from; }, 3000)) << Position();
        EXPECT_LT(Position(), c.from + 1) << "it did not start at " << c.from;
        EXPECT_TRUE(uitest::WaitFor([&] { return !Playing(Media()); }, 8000));
        // Paused at the edge, give or take the checks' 20 ms and the sink's delay.
        EXPECT_NEAR(Position(), c.until, 0.3);
    }
}
