// The check after writing, from the window: an exact cut is decoded again and
// "分割完成！" says how many samples were checked; a cut spoiled between
// writing and checking fails with how it differs, and stays in place.
#include <filesystem>

#include "job/cut_job_internal.h"
#include "tests/ui/command_fixture.h"

using namespace corvane;

using namespace cmdtest;

namespace {

// Answers the next message box after checking that it begins with `start`.
class ExpectMessageStart : public wxExpectModalBase<wxMessageDialog, ExpectMessageStart> {
public:
    explicit ExpectMessageStart(const wxString& start) : m_start(start) {}

protected:
    int OnInvoked(wxMessageDialog* box) const override
    {
        EXPECT_TRUE(box->GetMessage().StartsWith(m_start)) << Utf8(box->GetMessage());
        EXPECT_EQ(box->GetMessageDialogStyle() & wxICON_MASK, wxICON_EXCLAMATION);
        return wxID_OK;
    }
    wxString GetDefaultDescription() const override { return "message box \"" + m_start + "…\""; }

private:
    wxString m_start;
};

}  // namespace

TEST_F(ExactModeTest, AnExactCutIsCheckedAfterWritingAndASpoiledOneFailsInPlace)
{
    const std::string source = Mp3("song.mp3", 10);
    ASSERT_FALSE(source.empty());
    Set(IDC_SOURCE_PATH, U(source));
    const std::string target = dir.file("cut.MP3");
    Set(IDC_TARGET_PATH, U(target));
    SetTimes({"0", "0", "1", "0", "0", "4"});
    SetExact(true);
    Split(ExactDone(1000, 4000), wxICON_INFORMATION);

    // Made short on its way to the check: fewer samples than the stretch's.
    int spoiled = 0;
    SetBeforeCheck([&](const std::string& written) {
        std::vector<uint8_t> bytes = fixtures::ReadBytes(written);
        bytes.resize(bytes.size() / 2);
        fixtures::WriteBytes(written, bytes);
        ++spoiled;
    });
    wxTEST_DIALOG(Press(IDC_SPLIT),
                  ExpectMessageStart(Failed(WHY_CHECK_FAILED) + "\n" + U("新文件解码为 ")));
    EXPECT_EQ(spoiled, 1);
    EXPECT_TRUE(std::filesystem::exists(target));
    EXPECT_GT(std::filesystem::file_size(target), 10000u);

    // Fixed-rate cuts are not checked.
    SetExact(false);
    Split(CUT_DONE_MESSAGE, wxICON_INFORMATION);
    EXPECT_EQ(spoiled, 1);
    SetBeforeCheck(nullptr);
}
