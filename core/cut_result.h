// How a cut ended, for both engines, and its description in plain English.
#pragma once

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
};

// One line of plain English for the command-line cutter's messages.
const char* DescribeCutResult(CutResult result);
