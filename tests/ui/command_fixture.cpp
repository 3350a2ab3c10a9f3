/*
 * Drives the main dialog for the command tests: it sends control events by hand, answers the modal
 * boxes they bring up and reads the results back from the fields and the player. Most actions go
 * through Press, which runs the dialog's handler before it returns, so a modal box opened there
 * has to be met by a wxTEST_DIALOG expectation around the press. Loading, seeking and surveying
 * finish later and are polled with uitest::WaitFor. The exact-mode helpers build on this in order:
 * choose a source, wait until the player reports a position, then seek and set points.
 */
#include "tests/ui/command_fixture.h"

#include <wx/stattext.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "ui/window/settings.h"

using namespace corvane;

namespace cmdtest {

namespace {

// The flags compared in AnswerFileDialog. The mask leaves out other window style bits, while a
// wanted flag that is missing or an extra one among these four still fails.
constexpr long FILE_DIALOG_FLAGS =
    wxFD_OPEN | wxFD_SAVE | wxFD_OVERWRITE_PROMPT | wxFD_FILE_MUST_EXIST;

}  // namespace

wxString U(const char* utf8) { return wxString::FromUTF8(utf8); }
wxString U(const std::string& utf8) { return wxString::FromUTF8(utf8); }
std::string Utf8(const wxString& text) { return text.utf8_string(); }

int ExpectMessage::OnInvoked(wxMessageDialog* box) const
{
    EXPECT_EQ(Utf8(box->GetMessage()), Utf8(m_text));
    EXPECT_EQ(Utf8(box->GetCaption()), CORVANE_CAPTION);
    EXPECT_EQ(box->GetMessageDialogStyle() & (wxOK | wxCANCEL | wxYES_NO | wxICON_MASK),
              m_buttons | m_icon)
        << Utf8(m_text);
    EXPECT_EQ(box->GetParent(), m_owner);
    EXPECT_FALSE(wxIsBusy()) << "the busy cursor outlasts the cut";
    return m_answer;
}

int AnswerFileDialog::OnInvoked(wxFileDialog* dialog) const
{
    EXPECT_EQ(dialog->GetParent(), m_owner);
    EXPECT_EQ(dialog->GetWindowStyle() & FILE_DIALOG_FLAGS, m_style);
    const wxString filter = dialog->GetWildcard();
    // A wildcard is a name and a pattern joined by '|', so one bar means a single filter entry.
    EXPECT_EQ(filter.Freq('|'), 1u) << Utf8(filter);
    EXPECT_EQ(Utf8(filter.BeforeFirst('|')), MP3_FILTER_NAME);
    if (m_look)
        m_look(*dialog);
    // Cancelling comes after the checks, so a cancelled dialog is verified as fully as an answered
    // one.
    if (m_path.empty())
        return wxID_CANCEL;
    dialog->SetPath(m_path);
    // GTK's chooser takes the name from its folder listing, a moment later.
    EXPECT_TRUE(uitest::WaitFor([&] { return dialog->GetPath() == m_path; }, 5000))
        << Utf8(m_path) << " reads " << Utf8(dialog->GetPath());
    return wxID_OK;
}

int RunCorvaneCut(const std::vector<std::string>& args)
{
    std::string line = fixtures::ShellQuote(CORVANE_CUT_PATH);
    for (const std::string& arg : args)
        line += " " + fixtures::ShellQuote(arg);
    return fixtures::RunCommand(line);
}

std::string ClockMs(int64_t ms)
{
    char text[32];
    // 3723004 ms gives "1:02:03.004"; the hours are neither padded nor wrapped.
    std::snprintf(text, sizeof text, "%d:%02d:%02d.%03d", int(ms / 3600000), int(ms / 60000 % 60),
                  int(ms / 1000 % 60), int(ms % 1000));
    return text;
}

wxString ExactDone(int64_t startMs, int64_t endMs)
{
    // Adding 500 before the division rounds to the nearest sample, halves up: 15 ms is 661.5
    // samples and becomes 662. Each end is rounded by itself and the length is their difference,
    // so 1000 to 4000 ms gives 44100 to 176400, which is 132300 samples or "3.0" seconds.
    const int64_t startSample = (startMs * 44100 + 500) / 1000;
    const int64_t endSample = (endMs * 44100 + 500) / 1000;
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f", double(endSample - startSample) / 44100);
    // The check after writing decodes the stretch's every sample.
    return U(std::string(CUT_DONE_MESSAGE) + "\n" + ClockMs(startMs) + " – " + ClockMs(endMs) +
             "（" + seconds + " 秒）\n已校验：" + std::to_string(endSample - startSample) +
             " 个采样");
}

}  // namespace cmdtest

using namespace cmdtest;

void CommandTest::Press(int id)
{
    wxWindow* button = dlg->FindWindow(id);
    // A failed assertion leaves only this function; the calling test runs on.
    ASSERT_NE(button, nullptr) << id;
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->ProcessWindowEvent(click);
}

void CommandTest::SetTimes(const std::array<const char*, 6>& texts)
{
    for (size_t i = 0; i < texts.size(); ++i)
        Set(CCutterDlg::TIME_FIELDS[i], U(texts[i]));
}

std::array<std::string, 6> CommandTest::Times() const
{
    std::array<std::string, 6> texts;
    for (size_t i = 0; i < texts.size(); ++i)
        texts[i] = Utf8(Text(CCutterDlg::TIME_FIELDS[i]));
    return texts;
}

std::map<int, std::string> CommandTest::Fields() const
{
    std::map<int, std::string> fields;
    for (int id : {IDC_SOURCE_PATH, IDC_TARGET_PATH})
        fields[id] = Utf8(Text(id));
    for (int id : CCutterDlg::TIME_FIELDS)
        fields[id] = Utf8(Text(id));
    for (int id : CCutterDlg::TAG_FIELDS)
        fields[id] = Utf8(Text(id));
    return fields;
}

void CommandTest::FillEveryField()
{
    // Every text is different, so a field that ended up with another's text shows in Fields(). The
    // two paths are only names; no files are made for them.
    Set(IDC_SOURCE_PATH, U(dir.file("earlier.mp3")));
    Set(IDC_TARGET_PATH, U(dir.file("earlier-cut.MP3")));
    SetTimes({"1", "2", "3", "4", "5", "6"});
    Set(IDC_TAG_TITLE, "title");
    Set(IDC_TAG_ARTIST, "artist");
    Set(IDC_TAG_ALBUM, "album");
    Set(IDC_TAG_COMMENT, "comment");
}

CMediaplayer& CommandTest::Player() const
{
    return *dynamic_cast<CMediaplayer*>(dlg->FindWindow(IDC_PLAYER));
}

WaveStrip& CommandTest::Strip() const
{
    return *dynamic_cast<WaveStrip*>(dlg->FindWindow(IDC_WAVE_STRIP));
}

wxMediaCtrl* CommandTest::Media() const
{
    // Looks at the player's direct children only and gives null when none is a media control, so
    // SeekTo needs one to be there already.
    for (wxWindow* child : Player().GetChildren())
        if (auto* media = dynamic_cast<wxMediaCtrl*>(child))
            return media;
    return nullptr;
}

std::string CommandTest::Mp3(const std::string& name, double seconds, const std::string& folder)
{
    const std::string relative = folder.empty() ? name : folder + "/" + name;
    if (!folder.empty())
        std::filesystem::create_directories(dir.file(folder));
    return fixtures::MakeMp3(dir, relative, seconds, {"-b", "128"});
}

std::string CommandTest::Status() const
{
    for (wxWindow* child : Player().GetChildren())
        if (auto* text = wxDynamicCast(child, wxStaticText))
            if (text->HasFlag(wxST_ELLIPSIZE_END))
                return Utf8(text->GetLabel());
    ADD_FAILURE() << "the player has no status line";
    return {};
}

bool CommandTest::WaitStatus(const wxString& expected, int timeoutMs) const
{
    // The label is read afresh on each poll, since the player may change it while events are
    // handled.
    return uitest::WaitFor([&] { return Status() == Utf8(expected); }, timeoutMs);
}

void CommandTest::ChooseSource(const std::string& path)
{
    wxTEST_DIALOG(Press(IDC_BROWSE_SOURCE), AnswerFileDialog(dlg.get(), OPEN_STYLE, U(path)));
}

void CommandTest::ChooseTarget(const std::string& path)
{
    wxTEST_DIALOG(Press(IDC_BROWSE_TARGET), AnswerFileDialog(dlg.get(), SAVE_STYLE, U(path)));
}

void CommandTest::Split(const wxString& message, long icon)
{
    wxTEST_DIALOG(Press(IDC_SPLIT), ExpectMessage(dlg.get(), message, icon));
}

wxString CommandTest::Failed(const char* why, const char* cause)
{
    wxString text = U(CUT_FAILED_MESSAGE) + "\n" + U(why);
    if (cause)
        text += "\n" + wxString::Format(U(FAILURE_CAUSE), U(cause));
    return text;
}

void ExactModeTest::SetExact(bool on)
{
    ExactBox()->SetValue(on);
    // SetValue changes the box without sending an event, so the click is sent separately, with the
    // new state as its int, which is what IsChecked() reads.
    wxCommandEvent click(wxEVT_CHECKBOX, IDC_EXACT_MODE);
    click.SetEventObject(ExactBox());
    click.SetInt(on);
    ExactBox()->ProcessWindowEvent(click);
}

void ExactModeTest::Reopen(const wxString& startupSource)
{
    dlg->Hide();
    // The old dialog is gone before the settings are set up again, and the new one is constructed
    // only after that. The startup source is handed over before the controls are created.
    dlg.reset();
    UseUserSettings();
    dlg = std::make_unique<CCutterDlg>();
    dlg->SetStartupSource(startupSource);
    ASSERT_TRUE(dlg->CreateFromTemplate());
    dlg->Show();
    ASSERT_TRUE(uitest::WaitFor([this] { return dlg->IsShownOnScreen(); }, 3000));
    uitest::Pump(100);
}

int64_t CommandTest::SeekTo(long ms, int toleranceMs)
{
    Media()->Seek(ms);
    EXPECT_TRUE(uitest::WaitFor(
        [&] {
            // The position is in seconds and may be absent, which counts as not there yet. For
            // 2000 ms, a position of 2.012 s is 12 ms off and passes the default tolerance of 30.
            const auto pos = Player().GetCurrentPosition();
            return pos && std::abs(*pos * 1000 - ms) < toleranceMs;
        },
        5000))
        << "the player never got to " << ms << " ms";
    // Returns where the player really is, not what was asked for, so callers can expect 2012
    // rather than 2000. Without a position the result is 0, after the failure above.
    return std::lround(Player().GetCurrentPosition().value_or(0) * 1000);
}

int64_t ExactModeTest::SetPointAt(int button, long ms)
{
    // Read before the press, so it is the position the button is expected to take.
    const int64_t taken = SeekTo(ms);
    Press(button);
    return taken;
}

bool ExactModeTest::WaitReady()
{
    return uitest::WaitFor([this] { return Player().GetCurrentPosition().has_value(); },
                           LOAD_TIMEOUT_MS);
}

void ExactModeTest::LoadSong()
{
    song = Mp3("song.mp3", 20);
    ASSERT_FALSE(song.empty());
    ChooseSource(song);
    ASSERT_TRUE(WaitReady());
    // The strip gets its duration separately from the player's position, so it is awaited too. The
    // limit is a second below the 20000 ms asked of the encoder, as the encoded length need not
    // match exactly.
    ASSERT_TRUE(uitest::WaitFor([this] { return Strip().View().duration() > 19000; }, 5000));
    SetTimes({"0", "0", "2", "0", "0", "10"});
}

bool ExactModeTest::WaitSurveyed()
{
    return uitest::WaitFor([this] { return dlg->GetSourceFacts().walked; }, LOAD_TIMEOUT_MS);
}
