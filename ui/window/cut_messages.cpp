/*
 * Turns the results, error numbers and measurements of cuts, joins and decoding into text for the
 * user. An error number goes two ways: together with the result it picks the reason sentence, and
 * it also gives a separate cause line. The failure texts stack these line by line, while the
 * success texts add a line only for what the report holds. Nothing is kept between calls, but a
 * result and an error number must come from the same report, since the result decides how the
 * number is read.
 */
#include "ui/window/cut_messages_internal.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <wx/arrstr.h>

#include "core/shape/gain_steps.h"
#include "core/walk/stream_time.h"
#include "res/ui_texts.h"
#include "ui/kit/ui_text.h"

namespace corvane {

namespace {

// ENOTDIR belongs here too: some part of the path is a file, so the folder asked for cannot exist.
bool FolderMissing(int error) { return error == ENOENT || error == ENOTDIR; }
bool NotAllowed(int error) { return error == EACCES || error == EPERM || error == EROFS; }
bool DiskFull(int error)
{
#ifdef EDQUOT  // Windows' C runtime has no quota error
    if (error == EDQUOT)
        return true;
#endif
    return error == ENOSPC;
}

const char* TargetReason(int error)
{
    // The groups of error numbers do not overlap, so the order of these tests is free. Any other
    // number, 0 included, ends as the general "unwritable" sentence.
    if (FolderMissing(error))
        return WHY_TARGET_FOLDER_MISSING;
    if (NotAllowed(error))
        return WHY_TARGET_FOLDER_LOCKED;
    return DiskFull(error) ? WHY_DISK_FULL : WHY_TARGET_UNWRITABLE;
}

const char* ReasonText(CutResult result, int error)
{
    // There is no default label, so a compiler that warns about switches can point out a result
    // added later without a sentence. The error number matters only for an unwritable target, an
    // unreadable source and a failed write.
    switch (result) {
    case CutResult::Ok:
        return "";
    case CutResult::TargetIsSource:
        return WHY_TARGET_IS_SOURCE;
    case CutResult::TargetUnwritable:
        return TargetReason(error);
    case CutResult::SourceUnreadable:
        return FolderMissing(error) ? WHY_SOURCE_GONE : WHY_SOURCE_UNREADABLE;
    case CutResult::NoFrame:
    case CutResult::NoAudioFrames:
    case CutResult::FreeFormatMismatch:
    case CutResult::DelayOutOfRange:
    case CutResult::MadeFrameFailed:
        // FixedRateFailedText replaces this sentence for NoFrame when leading data is the source's
        // issue.
        return WHY_NO_AUDIO;
    case CutResult::NothingToCopy:
    case CutResult::StartBeyondEnd:
        return WHY_START_BEYOND_END;
    case CutResult::EmptyRange:
        return WHY_EMPTY_RANGE;
    case CutResult::CannotShape:
        return WHY_CANNOT_SHAPE;
    case CutResult::CannotJoin:
        return WHY_CANNOT_JOIN;
    case CutResult::CheckFailed:
        return WHY_CHECK_FAILED;
    case CutResult::Cancelled:
        return WHY_CANCELLED;
    case CutResult::ReadFailed:
        return WHY_READ_FAILED;
    case CutResult::WriteFailed:
        // Only a full disk is singled out once writing has begun; for EACCES, say, the sentence
        // stays general and the cause line names the permission.
        return DiskFull(error) ? WHY_DISK_FULL : WHY_WRITE_FAILED;
    }
    return "";
}

bool ReadsTheSource(CutResult result)
{
    // Tells which side an error number is about: the source being read or the target being
    // written.
    return result == CutResult::SourceUnreadable || result == CutResult::ReadFailed;
}

// The common reasons in the window's own words; nullptr for the rest.
const char* CauseWords(CutResult result, int error)
{
    // Must come before the switch, which reads the same numbers as being about the target. ENOENT
    // with SourceUnreadable means a missing file, but with WriteFailed a missing folder. Numbers
    // not caught here, such as EIO, go on to the switch for both sides.
    if (ReadsTheSource(result)) {
        if (error == ENOENT)
            return CAUSE_FILE_MISSING;
        if (error == EACCES || error == EPERM)
            return CAUSE_NO_READ_PERMISSION;
    }
    switch (error) {
    case ENOSPC:
        return CAUSE_NO_SPACE;
    case EACCES:
    case EPERM:
        return CAUSE_NO_WRITE_PERMISSION;
    case EROFS:
        return CAUSE_READ_ONLY;
    case ENOENT:
        return CAUSE_FOLDER_MISSING;
    case ENOTDIR:
        return CAUSE_NOT_A_FOLDER;
    case EISDIR:
        return CAUSE_TARGET_IS_FOLDER;
#ifdef EDQUOT  // Windows' C runtime has no quota error
    case EDQUOT:
        return CAUSE_QUOTA;
#endif
    case EFBIG:
        return CAUSE_FILE_TOO_BIG;
    case EIO:
        return CAUSE_DEVICE_ERROR;
    case ENAMETOOLONG:
        return CAUSE_NAME_TOO_LONG;
    default:
        return nullptr;
    }
}

wxString IssueText(FixedRateIssue issue, const SourceFacts& facts)
{
    switch (issue) {
    case FixedRateIssue::None:
        // Ends in the empty string, which FixedRateHint takes to mean that no hint is due.
        break;
    case FixedRateIssue::LeadingData:
        return UiText(ISSUE_LEADING_DATA);
    case FixedRateIssue::FreeFormat:
        return UiText(ISSUE_FREE_FORMAT);
    case FixedRateIssue::SampleRate:
        return wxString::Format(UiText(ISSUE_SAMPLE_RATE), facts.sampleRate);
    case FixedRateIssue::VariableBitrate:
        return UiText(ISSUE_VARIABLE_BITRATE);
    case FixedRateIssue::Crc:
        return UiText(ISSUE_CRC);
    case FixedRateIssue::FirstFrame:
        return UiText(ISSUE_FIRST_FRAME);
    }
    return {};
}

// How the written file differs from the stretch asked for.
wxString CheckFailedDetail(const CutReport& report)
{
    // The count is compared first, then the recorded difference, where a negative value means
    // there is none to report. With a start of 44100 and an end of 88200, 44100 samples are
    // expected; if 44000 were checked, the text names both numbers and goes no further.
    const int64_t expected = report.endSample - report.startSample;
    if (report.checkedSamples != expected)
        return wxString::Format(UiText(CHECK_COUNT_DIFFERS),
                                static_cast<long long>(report.checkedSamples),
                                static_cast<long long>(expected));
    if (report.checkDifference >= 0)
        return wxString::Format(UiText(CHECK_SAMPLE_DIFFERS),
                                static_cast<long long>(report.checkDifference));
    return UiText(CHECK_UNREADABLE);
}

// "分割失败！", `reason`, how a failed check differs, then `hint`.
wxString FailedText(const CutReport& report, const wxString& reason, const wxString& hint)
{
    // The reason is passed in because FixedRateFailedText may word its own; the cause is worked
    // out here, so both kinds of cut get it alike.
    wxString text = UiText(CUT_FAILED_MESSAGE) + "\n" + reason;
    if (const wxString cause = FailureCause(report.result, report.systemError); !cause.empty())
        text += "\n" + cause;
    if (report.result == CutResult::CheckFailed)
        text += "\n" + CheckFailedDetail(report);
    if (!hint.empty())
        text += "\n" + hint;
    return text;
}

}  // namespace

wxString FailureReason(CutResult result, int systemError)
{
    return UiText(ReasonText(result, systemError));
}

wxString FailureCause(CutResult result, int systemError)
{
    // Without this, strerror(0) would put a text meaning success under a failure.
    if (systemError == 0)
        return {};
    const char* words = CauseWords(result, systemError);
    // The system's own text, in the language the C library speaks here.
    const wxString cause = words ? UiText(words) : wxString(std::strerror(systemError));
    return wxString::Format(UiText(FAILURE_CAUSE), cause);
}

wxString FixedRateHint(const SourceFacts& facts)
{
    const wxString issue = IssueText(FixedRateIssueOf(facts), facts);
    return issue.empty() ? issue : wxString::Format(UiText(FIXED_RATE_HINT), issue);
}

wxString ClockWithMilliseconds(int64_t ms)
{
    // Whole seconds are split by remainders, so `ms` must not be negative. 65250 gives s = 65 and
    // "0:01:05.250"; hours are not wrapped at a day, so 90000000 gives "25:00:00.000".
    const int64_t s = ms / 1000;
    return wxString::Format("%lld:%02lld:%02lld.%03lld", static_cast<long long>(s / 3600),
                            static_cast<long long>(s / 60 % 60), static_cast<long long>(s % 60),
                            static_cast<long long>(ms % 1000));
}

wxString ExactCutRange(const CutReport& report)
{
    if (report.sampleRate <= 0)
        return {};
    const int64_t startMs = SamplesToMilliseconds(report.startSample, report.sampleRate);
    const int64_t endMs = SamplesToMilliseconds(report.endSample, report.sampleRate);
    // The length comes from the report's own seconds, not from endMs - startMs, so it is free of
    // the whole-millisecond steps of the two clock times.
    return wxString::Format(UiText(CUT_DONE_RANGE), ClockWithMilliseconds(startMs),
                            ClockWithMilliseconds(endMs),
                            report.endSeconds() - report.startSeconds());
}

wxString ShapeDoneText(const CutReport& report, bool volumeAsked)
{
    if (!report.shaped)
        return {};
    wxArrayString parts;
    if (report.fadeInSeconds > 0)
        parts.Add(wxString::Format(UiText(SHAPE_DONE_FADE_IN), report.fadeInSeconds));
    if (report.fadeOutSeconds > 0)
        parts.Add(wxString::Format(UiText(SHAPE_DONE_FADE_OUT), report.fadeOutSeconds));
    // The gain is named even at 0 steps when the limit lowered it, so that a volume brought down
    // to nothing is still explained.
    if (report.gainSteps != 0 || report.gainLowered || volumeAsked) {
        const double db = DecibelsOfSteps(report.gainSteps);
        // The typeset minus, as the row's tip and docs/window.md write it.
        const wxString sign = report.gainSteps < 0   ? wxString::FromUTF8("−")
                              : report.gainSteps > 0 ? wxString("+")
                                                     : wxString();
        // The sign is a text of its own, so the number goes in without one: -2 steps of 1.5 dB
        // give "−" and 3.0. At 0 steps there is no sign.
        wxString gain = wxString::Format(UiText(SHAPE_DONE_GAIN), sign, std::fabs(db));
        if (report.gainLowered)
            gain += UiText(SHAPE_DONE_LOWERED);
        parts.Add(gain);
    }
    // The whole joint, not its first character: a translation's may be ", ".
    wxString text;
    // The joint goes before each part but the first, which is known by `text` still being empty.
    for (const wxString& part : parts)
        text += (text.empty() ? wxString() : UiText(SHAPE_DONE_JOIN)) + part;
    return text;
}

wxString CutDoneText(const CutReport& report, bool volumeAsked)
{
    wxString text = UiText(CUT_DONE_MESSAGE);
    // ExactCutRange tests the rate as well, but its empty result would leave a bare line break
    // here.
    if (report.sampleRate > 0)
        text += "\n" + ExactCutRange(report);
    if (const wxString shape = ShapeDoneText(report, volumeAsked); !shape.empty())
        text += "\n" + shape;
    if (report.checked)
        text += "\n" + wxString::Format(UiText(CUT_CHECKED),
                                        static_cast<long long>(report.checkedSamples));
    return text;
}

wxString CutFailedText(const CutReport& report, const wxString& hint)
{
    return FailedText(report, FailureReason(report.result, report.systemError), hint);
}

wxString FixedRateFailedText(const CutReport& report, const SourceFacts& facts)
{
    wxString reason = FailureReason(report.result, report.systemError);
    // Both conditions are needed: NoFrame on a source with another issue, or with none, keeps the
    // usual sentence.
    if (report.result == CutResult::NoFrame &&
        FixedRateIssueOf(facts) == FixedRateIssue::LeadingData)
        reason = wxString::Format(UiText(WHY_FIXED_RATE_NO_FRAME), facts.fixedRateReach);
    return FailedText(report, reason, FixedRateHint(facts));
}

wxString JoinDoneText(const JoinReport& report, const wxString& name)
{
    long long made = 0;
    long long shift = 0;
    for (const SeamReport& seam : report.seams) {
        made += seam.framesMade;
        // Only the farthest distance is kept, whichever way it lies: shifts of -300 and 120 give
        // 300.
        shift = std::max<long long>(shift, std::llabs(seam.shift));
    }
    // Multiplying before dividing keeps the milliseconds: 441000 samples at 44100 give 10000,
    // shown as "0:00:10.000". An unknown rate shows a length of zero rather than dividing by it.
    const int64_t ms = report.sampleRate > 0 ? report.length * 1000 / report.sampleRate : 0;
    wxString text = wxString::Format(UiText(JOIN_DONE), name, ClockWithMilliseconds(ms),
                                     static_cast<int>(report.seams.size()), made,
                                     static_cast<long long>(report.framesCopied));
    if (shift > 0)
        text += "\n" + wxString::Format(UiText(JOIN_SHIFT_NOTE), shift);
    return text;
}

wxString JoinFailedText(const JoinReport& report)
{
    wxString text =
        UiText(JOIN_FAILED_MESSAGE) + "\n" + FailureReason(report.result, report.systemError);
    // The file stands before the cause here, so that the system's reason follows the name it is
    // about.
    if (!report.path.empty())
        text += "\n" + wxString::Format(UiText(JOIN_FAILED_FILE), wxString::FromUTF8(report.path));
    if (const wxString cause = FailureCause(report.result, report.systemError); !cause.empty())
        text += "\n" + cause;
    if (!report.resultReason.empty())
        text += "\n(" + wxString::FromUTF8(report.resultReason) + ")";
    return text;
}

wxString WaveProblemText(DecodeFailure failure)
{
    switch (failure) {
    case DecodeFailure::None:
        break;
    case DecodeFailure::Unavailable:
        return UiText(WAVE_DECODER_UNAVAILABLE);
    case DecodeFailure::CannotOpen:
        return UiText(WAVE_CANNOT_OPEN);
    case DecodeFailure::NoAudio:
        return UiText(WAVE_NO_AUDIO);
    case DecodeFailure::CannotSeek:
    case DecodeFailure::Corrupt:
        return UiText(WAVE_BROKEN);
    case DecodeFailure::FormatChanged:
        return UiText(WAVE_FORMAT_CHANGED);
    }
    return {};
}

}  // namespace corvane
