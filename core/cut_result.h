// How a cut ended, for both engines: the reason, its description in plain
// English, and the report of what was cut.
#pragma once

#include <cstdint>
#include <string>

namespace corvane {

// Why a cut ended; Ok alone means the target now holds the stretch.
enum class CutResult {
    Ok,
    SourceUnreadable,  // the source cannot be opened
    NoFrame,           // the source's first block holds no usable frame header
    TargetIsSource,    // the target names the source file itself
    TargetUnwritable,  // the target (or its temporary file) cannot be created
    NothingToCopy,     // the start lies before the file or at or beyond its end
    ReadFailed,        // reading the source failed
    WriteFailed,       // writing, flushing, closing or renaming the target failed
    // Reasons of the exact engine alone.
    NoAudioFrames,   // the frame walk found no stream of MPEG audio frames
    StartBeyondEnd,  // the start lies at or beyond the end of the audio
    EmptyRange,      // the end is not after the start (at the stream's sample rate)
    CannotShape,     // a fade or gain the stream or the stretch cannot take (resultReason says why)
    CannotJoin,      // sources that cannot be joined without re-encoding them whole, or a seam
                     // that cannot be made (resultReason says why)
    // The check after writing: the cut, written and left in place, does not
    // decode to the stretch asked for (resultReason says how).
    CheckFailed,
    // The exact engine's refusals of a stream it found but cannot cut as
    // asked. Users read NoAudioFrames' line for each, as they always have.
    FreeFormatMismatch,  // a walk of the cut would not measure its free-format frames as the
                         // source's walk did (resultReason says why)
    DelayOutOfRange,     // the new file's encoder delay or padding beyond what its LAME fields hold
    MadeFrameFailed,     // no Xing/Info frame or silent frame of the stream's kind holds what the
                         // cut starts with
    // The caller asked the cut to stop (job/cut_job.h: CutJob::cancel); what
    // it was writing is gone.
    Cancelled,
};

// One line of plain English for the command-line cutter's messages.
const char* DescribeCutResult(CutResult result);

// The system's text for the error number `error` (strerror's), its first
// letter small, to follow a colon in a message: "no space left on device".
std::string DescribeSystemError(int error);

// What a cut did. The fixed-rate engine fills the reason and the system
// error alone: it measures no samples (sampleRate stays 0).
struct CutReport {
    CutResult result = CutResult::Ok;
    int systemError = 0;  // errno behind a failure to open, read or write
    // Why `result` came about, in words, where its line does not say it all:
    // what the walk found instead of audio, why a shape or a free-format
    // stream was refused, how the check after writing failed.
    std::string resultReason;
    int32_t sampleRate = 0;
    // The stretch actually cut, in samples from time 0 (the first sample a
    // gapless player plays): exact for Layer III, whole frames otherwise.
    int64_t startSample = 0;
    int64_t endSample = 0;
    bool endClamped = false;    // END lay beyond the audio and was moved to its end
    bool sampleExact = false;   // Layer III: cut to the sample
    int64_t framesWritten = 0;  // every MPEG frame of the target, made ones included
    int64_t audioFramesCopied = 0;
    // The sound's shape as applied: fade lengths to the granule, the gain in
    // global_gain steps of 1.5 dB, and whether the peak limit lowered it.
    bool shaped = false;
    double fadeInSeconds = 0;
    double fadeOutSeconds = 0;
    int32_t gainSteps = 0;
    bool gainLowered = false;
    // The check after writing, when the job asked for it: the samples the
    // written file decodes to, and the first where it differs from the
    // source's stretch (-1: none).
    bool checked = false;
    int64_t checkedSamples = 0;
    int64_t checkDifference = -1;

    bool ok() const { return result == CutResult::Ok; }
    double startSeconds() const { return sampleRate ? double(startSample) / sampleRate : 0.0; }
    double endSeconds() const { return sampleRate ? double(endSample) / sampleRate : 0.0; }
};

}  // namespace corvane
