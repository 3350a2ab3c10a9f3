// The pauses in a recording, where a split into parts falls: stretches whose
// level stays below a threshold for at least a shortest length, found to the
// sample by decoding the audio with libmpg123, on the cutter's time line
// (sample 0 is the first a gapless player plays; without a LAME tag, the
// first the frames decode to). Silence at the very start or end is no pause
// between parts.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace corvane {

// What a pause may lose at each edge and still count as long as the
// silence that was encoded: a Layer III granule's window reaches a granule
// (576 samples) past the sound it codes, so the sound on either side of a
// pause decodes up to that far into it. Never more than a quarter of the
// shortest pause, though: at least half of it must decode silent, or the
// brief dips of sound through the level would count as pauses.
constexpr int64_t PAUSE_EDGE_GRACE = 576;

struct Pause {
    int64_t start = 0;  // samples from time 0
    int64_t end = 0;    // exclusive
    int64_t middle() const { return start + (end - start) / 2; }
};

// Pauses from the audio's levels, as runs of samples: pure, for tables.
class PauseTracker {
public:
    // A sample whose level (full scale 1; the loudest of its channels) lies
    // below `levelDb` is silent. A silent run counts once it is at least
    // `shortest` samples less the grace at each edge.
    PauseTracker(double levelDb, int64_t shortest);
    // The next `samples` samples, each at `peak`.
    void Add(float peak, int64_t samples);
    // Ends the audio; a silence running to it is no pause.
    const std::vector<Pause>& Finish();

private:
    float m_threshold;
    int64_t m_counted;  // the shortest silent run that counts
    int64_t m_at = 0;
    int64_t m_silentFrom = -1;  // start of the silence under way, or -1
    std::vector<Pause> m_pauses;
};

struct PauseSearch {
    std::vector<Pause> pauses;
    int32_t sampleRate = 0;
    std::string error;       // empty when the file decoded
    bool cancelled = false;  // stopped because `cancel` turned true
};

// The pauses of the file at `path` (UTF-8). Stops between two blocks once
// `cancel`, when given, turns true.
PauseSearch FindPauses(const std::string& path, double levelDb, int64_t shortestMs,
                       const std::atomic<bool>* cancel = nullptr);

}  // namespace corvane
