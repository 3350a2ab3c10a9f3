/*
 * Puts a cut's outcome into words: a fixed English line for the result, and the system's own text
 * for an error number, shaped to follow that line after a colon.
 */
#include "core/cut_result.h"

#include <cctype>
#include <cstring>

namespace corvane {

// The line is a string literal, so callers need not copy it; main.cpp passes it to Tr, and a new
// wording here changes what Tr is given.
const char* DescribeCutResult(CutResult result)
{
    // No default, so that a compiler can warn when a new result has no line; the return after the
    // switch catches values outside the enum.
    switch (result) {
    case CutResult::Ok:
        return "cut written";
    case CutResult::SourceUnreadable:
        return "the source file cannot be opened";
    case CutResult::NoFrame:
        return "no MPEG audio frame found at the start of the source";
    case CutResult::TargetIsSource:
        return "the target is the source file itself";
    case CutResult::TargetUnwritable:
        return "the target file cannot be written";
    case CutResult::NothingToCopy:
        return "nothing to copy: the start lies before the file or beyond its end";
    case CutResult::ReadFailed:
        return "reading the source failed";
    case CutResult::WriteFailed:
        return "writing the target failed";
    case CutResult::NoAudioFrames:
    case CutResult::FreeFormatMismatch:
    case CutResult::DelayOutOfRange:
    case CutResult::MadeFrameFailed:
        return "no MPEG audio frames found in the source";
    case CutResult::StartBeyondEnd:
        return "the start lies at or beyond the end of the audio";
    case CutResult::EmptyRange:
        return "the end is not after the start";
    case CutResult::CannotShape:
        return "cannot shape the sound of this cut";
    case CutResult::CannotJoin:
        return "cannot join to the sample";
    case CutResult::CheckFailed:
        return "the cut written does not decode to the stretch asked for";
    case CutResult::Cancelled:
        return "cancelled";
    }
    return "unknown result";
}

std::string DescribeSystemError(int error)
{
    // Copied at once, since a later strerror call may overwrite the text. "No space left" then
    // starts small, while "I/O error" stays because '/' is no small letter.
    std::string text = std::strerror(error);
    // "I/O error" and the like keep their capitals: only a capital before a
    // small letter begins a sentence.
    if (text.size() > 1 && std::isupper(static_cast<unsigned char>(text[0])) &&
        std::islower(static_cast<unsigned char>(text[1])))
        text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

}  // namespace corvane
