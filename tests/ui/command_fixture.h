// The main dialog driven as a user drives it, for the tests of its commands:
// message boxes and file dialogs answered and checked, the fields read and
// written, the player and its status line found, sources made by lame, exact
// mode set, and corvane-cut run for a reference.
#pragma once

#include <wx/checkbox.h>
#include <wx/filedlg.h>
#include <wx/mediactrl.h>
#include <wx/msgdlg.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "res/ui_texts.h"
#include "tests/support/fixtures.h"
#include "tests/ui/dialog_fixture.h"

namespace cmdtest {

constexpr long OPEN_STYLE = wxFD_OPEN | wxFD_FILE_MUST_EXIST;
constexpr long SAVE_STYLE = wxFD_SAVE | wxFD_OVERWRITE_PROMPT;

constexpr int LOAD_TIMEOUT_MS = 20000;

wxString U(const char* utf8);
wxString U(const std::string& utf8);
std::string Utf8(const wxString& text);

// Answers the next message box and checks that it is the one expected: its
// words, the caption, its buttons and icon, the main dialog as its owner, and
// no busy cursor left over from a cut.
class ExpectMessage : public wxExpectModalBase<wxMessageDialog, ExpectMessage> {
public:
    ExpectMessage(wxWindow* owner, const wxString& text, long icon, long buttons = wxOK,
                  int answer = wxID_OK)
        : m_owner(owner), m_text(text), m_icon(icon), m_buttons(buttons), m_answer(answer)
    {
    }

protected:
    int OnInvoked(wxMessageDialog* box) const override;
    wxString GetDefaultDescription() const override { return "message box \"" + m_text + "\""; }

private:
    wxWindow* m_owner;
    wxString m_text;
    long m_icon;
    long m_buttons;
    int m_answer;
};

// Answers the next file dialog with `path`, or with cancel when `path` is
// empty, after checking that the main dialog owns it, its kind and flags, and
// its one filter entry. `look` may examine the dialog first.
class AnswerFileDialog : public wxExpectModalBase<wxFileDialog, AnswerFileDialog> {
public:
    AnswerFileDialog(wxWindow* owner, long style, const wxString& path,
                     std::function<void(wxFileDialog&)> look = nullptr)
        : m_owner(owner), m_style(style), m_path(path), m_look(std::move(look))
    {
    }

protected:
    int OnInvoked(wxFileDialog* dialog) const override;
    wxString GetDefaultDescription() const override
    {
        return (m_style & wxFD_SAVE ? "save dialog answered " : "open dialog answered ") + m_path;
    }

private:
    wxWindow* m_owner;
    long m_style;
    wxString m_path;
    std::function<void(wxFileDialog&)> m_look;
};

// Runs corvane-cut with `args`; its exit status.
int RunCorvaneCut(const std::vector<std::string>& args);

// "h:mm:ss.mmm", written out here for the expected messages.
std::string ClockMs(int64_t ms);

// "分割完成！", the stretch of an exact cut of a 44.1 kHz source, and the
// samples checked after writing.
wxString ExactDone(int64_t startMs, int64_t endMs);

}  // namespace cmdtest

class CommandTest : public CutterDlgTest {
protected:
    // The button's click, as the button itself sends it up to the dialog.
    void Press(int id);

    wxString Text(int id) const { return dlg->GetDlgItemText(id); }
    void Set(int id, const wxString& text) { dlg->SetDlgItemText(id, text); }
    void SetTimes(const std::array<const char*, 6>& texts);
    std::array<std::string, 6> Times() const;

    // Every field's text, by control number.
    std::map<int, std::string> Fields() const;
    // Fields of a job under way, to see whether a command changes them.
    void FillEveryField();

    CMediaplayer& Player() const;
    wxMediaCtrl* Media() const;
    WaveStrip& Strip() const;
    // Seeks the loaded file to `ms` and waits until the player is there
    // (within `toleranceMs`); the position it took, in whole milliseconds.
    int64_t SeekTo(long ms, int toleranceMs = 30);

    // A tone of `seconds` encoded by lame at 128 kbit/s, in `folder` of the
    // scratch folder.
    std::string Mp3(const std::string& name, double seconds, const std::string& folder = "");

    wxCheckBox* ExactBox() const { return Control<wxCheckBox>(IDC_EXACT_MODE); }

    // The player's status line: its one text that ends in "..." when cut short.
    std::string Status() const;
    bool WaitStatus(const wxString& expected, int timeoutMs = cmdtest::LOAD_TIMEOUT_MS) const;

    void ChooseSource(const std::string& path);
    void ChooseTarget(const std::string& path);
    void Split(const char* message, long icon) { Split(cmdtest::U(message), icon); }
    void Split(const wxString& message, long icon);
    // "分割失败！", the reason on its second line and, when given, the
    // system's reason under it ("原因：..."; `cause` one of the CAUSE_ texts).
    static wxString Failed(const char* why, const char* cause = nullptr);

    fixtures::TempDir dir;
};

class ExactModeTest : public CommandTest {
protected:
    // The check box set as a click sets it.
    void SetExact(bool on);
    // The window closed and opened again, as by the program's next run:
    // the settings are read afresh from their file.
    void Reopen(const wxString& startupSource = wxString());
    // Seeks the loaded file to `ms`, presses a set-point button and returns
    // the position it took, in whole milliseconds.
    int64_t SetPointAt(int button, long ms);
    bool WaitReady();
    bool WaitSurveyed();
    // A 20-second source in the player, the strip spanning it, and the
    // stretch 2 s to 10 s asked for in the fields; its path in `song`.
    void LoadSong();
    std::string song;
};
