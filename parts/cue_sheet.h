// Cue sheets: the tracks an album rip is cut into, where each begins
// (INDEX 01, at 75 frames a second) and its title and performer, with the
// disc's own as the fallback. Texts come out as UTF-8 whether the sheet was
// written in UTF-8 (with or without a byte-order mark) or in GBK.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace corvane {

constexpr int32_t CUE_FRAMES_PER_SECOND = 75;

struct CueTrack {
    int32_t number = 0;
    int64_t startFrames = 0;  // INDEX 01, in 1/75 s
    std::string title;
    std::string performer;
    int32_t line = 0;  // of its TRACK command, for messages
    // INDEX 00, in 1/75 s: where the gap before the track begins, the track
    // before ending there; -1 when the sheet gives none. Splits lay tracks
    // end to end and pass it over; the window's list ends a stretch there.
    int64_t gapFrames = -1;
};

struct CueSheet {
    std::string title;
    std::string performer;
    std::vector<CueTrack> tracks;
};

struct CueError {
    int32_t line = 0;     // 0: the sheet as a whole
    std::string message;  // what is wrong, e.g. "TRACK 03 has no INDEX 01"
};

// Parses `text`, the sheet's bytes. False, with `error` set, when it names
// more than one FILE, a track has no INDEX 01, a time is not mm:ss:ff, the
// starts do not rise, or there are no tracks; commands the cut has no use for
// (FILE's name, REM, FLAGS, INDEX 00, ISRC, ...) are passed over.
bool ParseCueSheet(const std::string& text, CueSheet& sheet, CueError& error);

// The sheet's bytes as UTF-8: a UTF-8 byte-order mark dropped; text that is
// not valid UTF-8 read as GBK.
std::string CueTextAsUtf8(const std::string& bytes);

}  // namespace corvane
