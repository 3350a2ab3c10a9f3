// What the window reckons without a window: the look at a source and what
// the fixed-rate cut would get wrong on it (real files made by lame), the
// reasons of failed cuts by the system's error, and the file `corvane FILE`
// names.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <wx/filefn.h>

#include "core/fixed_rate/segment_cutter.h"
#include "res/ui_texts.h"
#include "tests/support/fixtures.h"
#include "tests/support/tag_block.h"
#include "ui/window/cut_messages.h"
#include "ui/window/cut_messages_internal.h"
#include "ui/app/cutter_app.h"
#include "ui/app/cutter_app_internal.h"
#include "job/fixed_landing.h"
#include "job/source_facts.h"
#include "ui/kit/ui_text.h"

using namespace corvane;

namespace {

SourceFacts Examine(const std::string& path, bool* firstLookSeen = nullptr)
{
    const std::atomic<bool> cancel{false};
    return ExamineSource(path, cancel, [&](const SourceFacts& first) {
        if (firstLookSeen)
            *firstLookSeen = true;
        EXPECT_FALSE(first.walked) << "the first look comes before the walk";
    });
}

// An ID3v2.3 tag of `size` zero bytes: no frame sync in it anywhere.
std::vector<uint8_t> ZeroTag(uint32_t size)
{
    return tagblock::Id3v2(std::vector<uint8_t>(size, 0));
}

struct IssueCase {
    const char* name;
    std::vector<std::string> lameArgs;
    int sampleRate;
    uint32_t leadingZeroTag;  // bytes of a tag put ahead of lame's output
    FixedRateIssue expected;
};

}  // namespace

TEST(SourceFacts, NameWhatTheFixedRateCutGetsWrong)
{
    const IssueCase cases[] = {
        {"44.1 kHz CBR", {"-b", "128"}, 44100, 0, FixedRateIssue::None},
        // 576 samples at 22.05 kHz: the same 38.28125 frames a second.
        {"22.05 kHz MPEG-2", {"-b", "64"}, 22050, 0, FixedRateIssue::None},
        {"a small leading tag", {"-b", "128"}, 44100, 300, FixedRateIssue::None},
        {"48 kHz", {"-b", "128"}, 48000, 0, FixedRateIssue::SampleRate},
        {"32 kHz", {"-b", "128"}, 32000, 0, FixedRateIssue::SampleRate},
        {"VBR", {"-V", "2"}, 44100, 0, FixedRateIssue::VariableBitrate},
        {"CRC", {"-b", "128", "-p"}, 44100, 0, FixedRateIssue::Crc},
        {"free format", {"-b", "320", "--freeformat"}, 44100, 0, FixedRateIssue::FreeFormat},
        {"a leading tag past the first block",
         {"-b", "128"},
         44100,
         4000,
         FixedRateIssue::LeadingData},
    };
    fixtures::TempDir dir;
    int n = 0;
    for (const IssueCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path =
            fixtures::MakeMp3(dir, "s" + std::to_string(++n) + ".mp3", 6, c.lameArgs, c.sampleRate);
        ASSERT_FALSE(path.empty());
        if (c.leadingZeroTag) {
            std::vector<uint8_t> bytes = ZeroTag(c.leadingZeroTag);
            const std::vector<uint8_t> audio = fixtures::ReadBytes(path);
            bytes.insert(bytes.end(), audio.begin(), audio.end());
            fixtures::WriteBytes(path, bytes);
        }
        bool firstLook = false;
        const SourceFacts facts = Examine(path, &firstLook);
        EXPECT_TRUE(firstLook);
        EXPECT_TRUE(facts.found);
        EXPECT_TRUE(facts.walked);
        EXPECT_EQ(facts.sampleRate, c.sampleRate);
        EXPECT_GT(facts.frames, 100);
        EXPECT_EQ(FixedRateIssueOf(facts), c.expected);
        EXPECT_EQ(FixedRateHint(facts).empty(), c.expected == FixedRateIssue::None);
    }
}

TEST(SourceFacts, NoAudioAndUnreadableSourcesAreToldApart)
{
    fixtures::TempDir dir;
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;  // none: the file is not made
        bool exists;
        bool readable;
    } cases[] = {
        {"text.mp3", std::vector<uint8_t>(3000, 'a'), true, true},
        {"empty.mp3", {}, true, true},
        {"tag only.mp3", ZeroTag(2000), true, true},
        {"picture.mp3", fixtures::ReadBytes(CORVANE_SOURCE_DIR "/res/icons/corvane-256.png"), true,
         true},
        {"missing.mp3", {}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(c.name);
        if (c.exists)
            fixtures::WriteBytes(path, c.bytes);
        const SourceFacts facts = Examine(path);
        EXPECT_EQ(facts.readable, c.readable);
        EXPECT_FALSE(facts.found);
        EXPECT_EQ(facts.systemError, c.readable ? 0 : ENOENT);
        EXPECT_EQ(FixedRateIssueOf(facts), FixedRateIssue::None);
    }
}

// The reasons that hang on the system's error number; the others are seen
// in the window tests.
TEST(FailureReason, FollowsTheSystemsError)
{
    const struct {
        CutResult result;
        int error;
        const char* why;
    } cases[] = {
        {CutResult::WriteFailed, ENOSPC, WHY_DISK_FULL},
        {CutResult::WriteFailed, EDQUOT, WHY_DISK_FULL},
        {CutResult::WriteFailed, EIO, WHY_WRITE_FAILED},
        {CutResult::TargetUnwritable, ENOSPC, WHY_DISK_FULL},
        {CutResult::TargetUnwritable, EACCES, WHY_TARGET_FOLDER_LOCKED},
        {CutResult::TargetUnwritable, EROFS, WHY_TARGET_FOLDER_LOCKED},
        {CutResult::TargetUnwritable, ENOTDIR, WHY_TARGET_FOLDER_MISSING},
        {CutResult::SourceUnreadable, ENOENT, WHY_SOURCE_GONE},
        {CutResult::SourceUnreadable, EACCES, WHY_SOURCE_UNREADABLE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        EXPECT_EQ(FailureReason(c.result, c.error).utf8_string(), c.why);
    }
}

// A failed fixed-rate cut, as the engine itself fails it on real files: a
// tag too big for its first block hides audio that is there, and the reason
// says what the cut found within its reach; a source without audio, or one
// whose frames it cannot reckon, keeps the reason it always had.
TEST(FixedRateFailedText, SaysWhatTheCutFoundBehindABigLeadingTag)
{
    fixtures::TempDir dir;
    const std::string lame = fixtures::MakeMp3(dir, "lame.mp3", 4, {"-b", "128"});
    const std::string free = fixtures::MakeMp3(dir, "free.mp3", 4, {"-b", "320", "--freeformat"});
    ASSERT_FALSE(lame.empty());
    ASSERT_FALSE(free.empty());
    const auto tagged = [&](const std::string& name, uint32_t tagSize) {
        std::vector<uint8_t> bytes = ZeroTag(tagSize);
        const std::vector<uint8_t> audio = fixtures::ReadBytes(lame);
        bytes.insert(bytes.end(), audio.begin(), audio.end());
        fixtures::WriteBytes(dir.file(name), bytes);
        return dir.file(name);
    };
    fixtures::WriteBytes(dir.file("text.mp3"), std::vector<uint8_t>(3000, 'a'));
    const wxString failed = wxString::FromUTF8(CUT_FAILED_MESSAGE) + "\n";
    const auto hint = [](const char* issue) {
        return "\n" +
               wxString::Format(wxString::FromUTF8(FIXED_RATE_HINT), wxString::FromUTF8(issue));
    };
    const struct {
        const char* name;
        std::string path;
        wxString expected;
    } cases[] = {
        {"a tag of 4000 bytes", tagged("cover.mp3", 4000),
         failed + wxString::Format(wxString::FromUTF8(WHY_FIXED_RATE_NO_FRAME), 1000) +
             hint(ISSUE_LEADING_DATA)},
        {"a tag of 100 kB", tagged("big cover.mp3", 100000),
         failed + wxString::Format(wxString::FromUTF8(WHY_FIXED_RATE_NO_FRAME), 1000) +
             hint(ISSUE_LEADING_DATA)},
        {"no audio", dir.file("text.mp3"), failed + wxString::FromUTF8(WHY_NO_AUDIO)},
        {"free format", free, failed + wxString::FromUTF8(WHY_NO_AUDIO) + hint(ISSUE_FREE_FORMAT)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CutReport report;
        report.result = CutSegmentWithReason(c.path, dir.file("cut.mp3"), 1, 3, nullptr);
        ASSERT_EQ(report.result, CutResult::NoFrame);
        EXPECT_EQ(FixedRateFailedText(report, Examine(c.path)).utf8_string(),
                  c.expected.utf8_string());
    }
}

// The line under the reason: the system's own, in the window's words for
// the common ones and the system's text for the rest.
TEST(FailureCause, SaysTheSystemsReasonInTheWindowsWords)
{
    const struct {
        CutResult result;
        int error;
        const char* cause;  // nullptr: strerror's text
    } cases[] = {
        {CutResult::WriteFailed, ENOSPC, CAUSE_NO_SPACE},
        {CutResult::TargetUnwritable, EACCES, CAUSE_NO_WRITE_PERMISSION},
        {CutResult::TargetUnwritable, EPERM, CAUSE_NO_WRITE_PERMISSION},
        {CutResult::TargetUnwritable, EROFS, CAUSE_READ_ONLY},
        {CutResult::TargetUnwritable, ENOENT, CAUSE_FOLDER_MISSING},
        {CutResult::TargetUnwritable, ENOTDIR, CAUSE_NOT_A_FOLDER},
        {CutResult::TargetUnwritable, EISDIR, CAUSE_TARGET_IS_FOLDER},
        {CutResult::WriteFailed, EDQUOT, CAUSE_QUOTA},
        {CutResult::WriteFailed, EFBIG, CAUSE_FILE_TOO_BIG},
        {CutResult::WriteFailed, EIO, CAUSE_DEVICE_ERROR},
        {CutResult::TargetUnwritable, ENAMETOOLONG, CAUSE_NAME_TOO_LONG},
        // The source's side: its file missing, not its folder; reading refused.
        {CutResult::SourceUnreadable, ENOENT, CAUSE_FILE_MISSING},
        {CutResult::SourceUnreadable, EACCES, CAUSE_NO_READ_PERMISSION},
        {CutResult::ReadFailed, EIO, CAUSE_DEVICE_ERROR},
        {CutResult::WriteFailed, EXDEV, nullptr},
        {CutResult::TargetUnwritable, EMFILE, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        const wxString cause = c.cause ? wxString::FromUTF8(c.cause) : wxString(strerror(c.error));
        EXPECT_EQ(FailureCause(c.result, c.error), wxString::Format(UiText(FAILURE_CAUSE), cause));
    }
    EXPECT_EQ(FailureCause(CutResult::NoAudioFrames, 0), wxString());
}

// "分割失败！" stays the first line as it always was; the reason, the
// system's reason and the hint follow, each on a line of its own.
TEST(CutFailedText, PutsTheSystemsReasonUnderTheReason)
{
    CutReport full;
    full.result = CutResult::WriteFailed;
    full.systemError = ENOSPC;
    EXPECT_EQ(CutFailedText(full, "HINT").utf8_string(), std::string(CUT_FAILED_MESSAGE) + "\n" +
                                                             WHY_DISK_FULL + "\n原因：" +
                                                             CAUSE_NO_SPACE + "\nHINT");
    CutReport noAudio;
    noAudio.result = CutResult::NoAudioFrames;
    EXPECT_EQ(CutFailedText(noAudio, wxString()).utf8_string(),
              std::string(CUT_FAILED_MESSAGE) + "\n" + WHY_NO_AUDIO);
}

// The exact engine's refusals of a stream it found were all NoAudioFrames
// once: the window still says what it said then.
TEST(CutFailedText, RefusalsOfAFoundStreamSayThereIsNoAudio)
{
    for (CutResult result :
         {CutResult::FreeFormatMismatch, CutResult::DelayOutOfRange, CutResult::MadeFrameFailed}) {
        CutReport report;
        report.result = result;
        EXPECT_EQ(CutFailedText(report, wxString()).utf8_string(),
                  std::string(CUT_FAILED_MESSAGE) + "\n" + WHY_NO_AUDIO)
            << static_cast<int>(result);
    }
}

TEST(StartupSourceArgument, TakesTheFirstFileAsAnAbsolutePath)
{
    const std::string cwd = wxGetCwd().utf8_string();
    const struct {
        std::vector<const char*> args;
        std::string expected;
    } cases[] = {
        {{}, ""},
        {{"/music/歌.mp3"}, "/music/歌.mp3"},
        {{"song.mp3", "other.mp3"}, cwd + "/song.mp3"},
        {{"--sync", "song.mp3"}, cwd + "/song.mp3"},
        {{"--", "-dash.mp3"}, cwd + "/-dash.mp3"},
        {{"-x"}, ""},
    };
    for (const auto& c : cases) {
        wxArrayString args;
        for (const char* arg : c.args)
            args.Add(wxString::FromUTF8(arg));
        EXPECT_EQ(StartupSourceArgument(args).utf8_string(), c.expected)
            << wxJoin(args, ' ').utf8_string();
    }
}

TEST(StartupCueArgument, TakesTheCueSheetBesideTheSourceInEitherOrder)
{
    const std::string cwd = wxGetCwd().utf8_string();
    const struct {
        std::vector<const char*> args;
        std::string source;
        std::string cue;
    } cases[] = {
        {{"song.mp3", "album.cue"}, cwd + "/song.mp3", cwd + "/album.cue"},
        {{"/a/album.CUE", "/a/song.mp3"}, "/a/song.mp3", "/a/album.CUE"},
        {{"album.cue"}, "", cwd + "/album.cue"},
        {{"song.mp3", "--", "-x.cue"}, cwd + "/song.mp3", cwd + "/-x.cue"},
        {{"song.mp3", "cue"}, cwd + "/song.mp3", ""},  // a name, not an extension
    };
    for (const auto& c : cases) {
        wxArrayString args;
        for (const char* arg : c.args)
            args.Add(wxString::FromUTF8(arg));
        EXPECT_EQ(StartupSourceArgument(args).utf8_string(), c.source)
            << wxJoin(args, ' ').utf8_string();
        EXPECT_EQ(StartupCueArgument(args).utf8_string(), c.cue) << wxJoin(args, ' ').utf8_string();
    }
}

// Where the fixed-rate cut lands, worked out by hand for lame's CBR files:
// an Info frame, then frames of one length, lame's delay of 576 samples and
// the decoder's 529 before time 0.
TEST(FixedRateLanding, IsTheFirstFrameAtTheByteTheCutReckons)
{
    fixtures::TempDir dir;
    const struct {
        const char* name;
        int rate;
        int32_t seconds;
        int64_t landingMs;
        bool shown;  // more than a frame from what was asked
    } cases[] = {
        // Frames of 417.96 bytes on average (padded now and then) at 44.1 kHz,
        // reckoned as 417: 9 s at byte 143 670, frame 343 after the Info
        // frame, 343 x 1152 - 1105 samples in: 8.935 s, 2.5 frames early.
        {"44k.mp3", 44100, 9, 8935, true},
        // 384-byte frames at 48 kHz: 10 s at byte 147 000, frame 382 after the
        // Info frame's 384 bytes, 382 x 1152 - 1105 samples in: 9.145 s.
        {"48k.mp3", 48000, 10, 9145, true},
        {"48k.mp3", 48000, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " at " << c.seconds << " s");
        const std::string path = dir.file(c.name);
        if (!wxFileExists(path)) {
            ASSERT_EQ(fixtures::MakeMp3(dir, c.name, 20, {"-b", "128"}, c.rate), path);
        }
        bool sawFirst = false;
        const std::atomic<bool> cancel{false};
        const SourceFacts facts = ExamineSource(path, cancel, [&](const SourceFacts& first) {
            sawFirst = true;
            EXPECT_FALSE(FixedRateLandingMs(first, c.seconds)) << "known before the walk";
        });
        ASSERT_TRUE(sawFirst && facts.walked);
        EXPECT_EQ(FixedRateLandingMs(facts, c.seconds), c.landingMs);
        EXPECT_EQ(FixedRateMissMs(facts, c.seconds).has_value(), c.shown);
    }
}
