// The window's list of stretches of one source: where each begins and ends,
// to the sample, and its own title and performer; which one is selected; and
// every change to it, undone and redone. Pure: no file, no window. Each
// stretch is a PlannedPart, numbered from 1 in the order of their starts, so
// that the parts' names and tags come from the same code as corvane-cut's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "parts/part_plan.h"

namespace corvane {

class StretchList {
public:
    const std::vector<PlannedPart>& Items() const { return m_state.items; }
    size_t size() const { return m_state.items.size(); }
    bool empty() const { return m_state.items.empty(); }
    // The stretch the points of the window edit; none when the list is empty
    // or the user chose none.
    std::optional<size_t> Selected() const { return m_state.selected; }

    // Each change below is one step for Undo, and false (the list as it was,
    // no step) when it would change nothing or cannot be made.

    // Adds [startSample, endSample) with its texts, in the order of the
    // starts (after those that start with it), and selects it. False for an
    // empty or negative stretch.
    bool Add(int64_t startSample, int64_t endSample, const std::string& title = {},
             const std::string& performer = {});
    // Removes stretch `index`; the one after it is selected, else the one
    // before.
    bool Remove(size_t index);
    // Gives stretch `index` its own title (empty: none).
    bool Rename(size_t index, const std::string& title);
    // Moves stretch `index`'s edges; it keeps the selection wherever the
    // order of the starts puts it. False for an empty stretch.
    bool SetBounds(size_t index, int64_t startSample, int64_t endSample);
    // Splits at `sample` the stretch that holds it inside (not at an edge):
    // the selected one if it does, else the first that does. The first half
    // keeps the texts, the second has none and is selected.
    bool SplitAt(int64_t sample);
    // The list becomes `parts` (renumbered, in the order of their starts),
    // as a fill by pauses, parts or a cue sheet makes it; nothing selected.
    bool Replace(std::vector<PlannedPart> parts);

    // Chooses the stretch the points edit; not a change to the list, so no
    // step. False when `index` names no stretch.
    bool Select(std::optional<size_t> index);

    bool CanUndo() const { return !m_undo.empty(); }
    bool CanRedo() const { return !m_redo.empty(); }
    // Takes back the last change (its selection with it), or makes again
    // the last one taken back; false when there is none.
    bool Undo();
    bool Redo();

private:
    struct State {
        std::vector<PlannedPart> items;
        std::optional<size_t> selected;
    };
    // Keeps `next` as the list, the present one as a step to undo.
    void Commit(State next);
    // Orders by start (stably), renumbers, and keeps `selectedPart`, an index
    // into `state.items` before the sort, selected.
    static void Order(State& state, std::optional<size_t> selectedPart);
    // The list becomes the last of `from`, the present one going onto `to`.
    bool Step(std::vector<State>& from, std::vector<State>& to);

    State m_state;
    std::vector<State> m_undo;
    std::vector<State> m_redo;
};

}  // namespace corvane
