// Cuts a stretch of an MP3 file, given in whole seconds, into a new file,
// byte for byte, and closes it with a 128-byte ID3v1 tag.
#pragma once

#include <cstdint>
#include <string>

struct TagRecord;

// Bytes of the tag block appended to the target.
constexpr int32_t TAG_SIZE = 128;
// Frames per second assumed for every source: 44100 / 1152, exactly 1225/32.
constexpr double FRAMES_PER_SECOND = 38.28125;

// Offset of the first pair 0xFF + odd byte among the first `count` bytes of
// `block`; 0 when there is none (so 0 also stands for a pair at offset 0).
int32_t FindFrameSync(const uint8_t* block, int32_t count);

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

// Cuts and tells why a cut failed. `tag` may be null: then no tag is appended.
// `systemError`, when given, receives the system's error number behind a
// failure to open, read or write (0 when there is none, or it is unknown).
CutResult CutSegmentWithReason(const std::string& sourcePath, const std::string& targetPath,
                               int32_t startSeconds, int32_t endSeconds, const TagRecord* tag,
                               int* systemError = nullptr);

// True when the target holds the stretch (and the tag, when one is given).
bool CutSegment(std::string sourcePath, std::string targetPath, int32_t startSeconds,
                int32_t endSeconds, const TagRecord* tag);
