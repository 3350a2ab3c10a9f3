// The pauses in a recording, where a split into parts falls: stretches whose
// level stays below a threshold for at least a shortest length, found by
// decoding the audio with libmpg123. Silence at the very start or end is no
// pause between parts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Samples per measured block: one granule.
constexpr int32_t PAUSE_BLOCK_SAMPLES = 576;

struct Pause {
    int64_t start = 0;  // samples from time 0
    int64_t end = 0;    // exclusive
    int64_t middle() const { return start + (end - start) / 2; }
};

// Pauses from the blocks' peak levels, block by block: pure, for tables.
class PauseTracker {
public:
    // `shortest` samples; a block whose peak (full scale 1) lies below
    // `levelDb` is silent.
    PauseTracker(double levelDb, int64_t shortest);
    // The next block, `samples` long.
    void Add(float peak, int64_t samples);
    // Ends the audio; a silence running to it is no pause.
    const std::vector<Pause>& Finish();

private:
    float m_threshold;
    int64_t m_shortest;
    int64_t m_at = 0;
    int64_t m_silentFrom = -1;  // start of the silence under way, or -1
    std::vector<Pause> m_pauses;
};

struct PauseSearch {
    std::vector<Pause> pauses;
    int32_t sampleRate = 0;
    std::string error;  // empty when the file decoded
};

// The pauses of the file at `path` (UTF-8).
PauseSearch FindPauses(const std::string& path, double levelDb, int64_t shortestMs);
