// A long job's progress as its caller is told it: how far of a total fixed
// at the start, never going back, and only once the work has moved on by a
// step worth showing, not on every frame.
#pragma once

#include <cstdint>
#include <functional>

namespace corvane {

// Steps a whole job is told in at most: a progress bar's pixels.
constexpr int64_t PROGRESS_STEPS = 200;

class ProgressTeller {
public:
    // Tells `tell` (when set) of `total` units of work, more than 0.
    ProgressTeller(std::function<void(int64_t done, int64_t total)> tell, int64_t total);

    // The work done so far, `done` units: told when it is a step on from
    // what was told last, or the whole; a smaller one than told is ignored.
    void At(int64_t done);
    // The same at the end of a phase: told whenever it is more than was.
    void Mark(int64_t done);
    int64_t total() const { return m_total; }
    // The least rise told, but at a phase's end.
    int64_t step() const { return m_step; }

private:
    std::function<void(int64_t, int64_t)> m_tell;
    int64_t m_total;
    int64_t m_step;
    int64_t m_told = -1;
};

}  // namespace corvane
