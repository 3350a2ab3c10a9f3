// Whether a walk of a cut measures the cut's first free-format frame at the
// length the source's walk found. It may not when the bytes after that
// frame differ from the source's (junk dropped, the cut's end): a frame's
// content can then pass for a shorter frame and its followers, and such a
// cut is refused, not written. Kept as the copied frames go by.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/walk/frame_walk.h"

namespace corvane {

class FreeLengthCheck {
public:
    // Copied frame `index` (from 0), `offset` bytes into the copied frames:
    // the first free-format one opens the check, and its bytes and its
    // followers' are kept as far as a walk looks to measure it.
    void Add(const WalkFrame& frame, size_t index, int64_t offset);
    // Whether it still keeps the bytes of frames added (a frame with a
    // stated bitrate opens nothing).
    bool Keeping() const;
    // Whether the cut's first `frames` copied frames hold the checked frame.
    bool Applies(size_t frames) const;
    // Whether a walk of the cut of `frames` copied frames, `bytes` in all,
    // measures the length found; true when the check does not apply.
    bool ReadsBack(size_t frames, int64_t bytes) const;

private:
    int64_t m_index = -1;
    int64_t m_offset = 0;  // the checked frame's, in the copied frames
    int32_t m_length = 0;
    std::vector<uint8_t> m_bytes;
};

}  // namespace corvane
