// The player's status line in the main window: every sentence the window
// writes there fits its one line, so that no reason hides behind "…".
#include <wx/stattext.h>

#include <vector>

#include "res/ui_texts.h"
#include "tests/ui/dialog_fixture.h"
#include "ui/window/cut_messages.h"

using namespace corvane;

namespace {

wxString U(const char* utf8) { return wxString::FromUTF8(utf8); }

// A source with just enough facts for each thing the fixed-rate cut gets wrong.
std::vector<SourceFacts> SourcesTheHintNames()
{
    std::vector<SourceFacts> sources;
    // Each case starts again from this clean 44.1 kHz baseline, so a fact set for one source does
    // not carry over into the next.
    const auto found = [] {
        SourceFacts facts;
        facts.readable = facts.found = facts.walked = true;
        facts.sampleRate = 44100;
        facts.samplesPerFrame = 1152;
        facts.frames = 100000;
        return facts;
    };
    SourceFacts facts = found();
    facts.freeFormat = true;
    sources.push_back(facts);
    facts = found();
    facts.fixedRateMissesStart = true;
    // The same miss is added again at the end without a byte count, so the hint is measured both
    // with and without one.
    facts.leadingBytes = 300000;
    sources.push_back(facts);
    facts = found();
    facts.crc = true;
    sources.push_back(facts);
    for (int rate : {48000, 32000, 11025, 8000}) {
        facts = found();
        facts.sampleRate = rate;
        // MPEG Layer III frames hold 1152 samples at 32 kHz and above but 576 below, so 32000 gets
        // 1152 and 11025 gets 576.
        facts.samplesPerFrame = rate < 32000 ? 576 : 1152;
        sources.push_back(facts);
    }
    facts = found();
    facts.variableBitrate = true;
    sources.push_back(facts);
    facts = found();
    facts.fixedRateMissesStart = true;
    sources.push_back(facts);
    return sources;
}

}  // namespace

TEST_F(CutterDlgTest, EveryStatusTheWindowWritesFitsItsLine)
{
    // The line is found by its ellipsize style among the player's direct children; if several had
    // it, the last would be measured.
    wxStaticText* status = nullptr;
    for (wxWindow* part : Control(IDC_PLAYER)->GetChildren())
        if (auto* text = wxDynamicCast(part, wxStaticText);
            text && text->HasFlag(wxST_ELLIPSIZE_END))
            status = text;
    ASSERT_NE(status, nullptr);

    std::vector<wxString> texts{U(PLAYER_IDLE), U(PLAYER_READY), U(PREVIEW_NOTE)};
    for (const SourceFacts& facts : SourcesTheHintNames()) {
        texts.push_back(FixedRateHint(facts));
        // An empty hint has no width and would pass the fit check below unnoticed.
        EXPECT_FALSE(texts.back().empty()) << "a source without a hint";
    }
    for (const char* why : {PLAYER_NO_FILE, PLAYER_IS_FOLDER, PLAYER_MISSING, PLAYER_NOT_A_FILE,
                            PLAYER_UNREADABLE, PLAYER_EMPTY, PLAYER_NO_AUDIO, PLAYER_UNDECODABLE,
                            PLAYER_LOAD_REFUSED, PLAYER_NO_BACKEND, PLAYER_BACKEND_FAILED})
        texts.push_back(wxString::Format(U(PLAYER_FAILED), U(why)));
    // This reason has a number of its own, filled in before the whole goes into the failure
    // sentence.
    texts.push_back(wxString::Format(U(PLAYER_FAILED), wxString::Format(U(PLAYER_TIMED_OUT), 10)));

    // Widths are in pixels, in the control's own font, and each text that is too long is reported.
    for (const wxString& text : texts)
        EXPECT_LE(status->GetTextExtent(text).x, status->GetSize().x) << text.utf8_string();
}
