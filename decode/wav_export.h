// A file's samples as a gapless player plays them, written out as a 16-bit
// PCM WAVE file: what a player hears from it without leaning on the player's
// own MP3 decoder, which may ignore the LAME tag's delay and padding or
// mishandle frames that lie wholly within them.
#pragma once

#include <cstdint>
#include <string>

namespace corvane {

// Decodes `mp3Path` (UTF-8) whole and writes its samples to `wavPath`
// (UTF-8), replacing any file there. Refuses audio longer than `maxSeconds`
// before decoding it, so a long stretch never fills the disk. Returns an
// empty string when written, else why not; a file begun is removed.
std::string WriteGaplessWav(const std::string& mp3Path, const std::string& wavPath,
                            int64_t maxSeconds);

}  // namespace corvane
