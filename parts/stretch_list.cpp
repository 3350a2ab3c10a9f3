/*
 * Edits a list of stretches by whole snapshots. A change checks its arguments, copies the present
 * state, edits the copy, lets Order sort and renumber it where starts or membership may have
 * changed, and hands it to Commit. A refused change returns before Commit, so both histories stay
 * as they were. Undo and redo move entire states, selection included, between two stacks.
 */
#include "parts/stretch_list.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace corvane {

void StretchList::Order(State& state, std::optional<size_t> selectedPart)
{
    // Indices are sorted instead of the items, so the selected one can be followed to its new
    // place. Starts 300, 100, 200 give the order 1, 2, 0; a selected part 0 ends up at 2.
    std::vector<size_t> order(state.items.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return state.items[a].startSample < state.items[b].startSample;
    });
    std::vector<PlannedPart> sorted;
    sorted.reserve(order.size());
    state.selected.reset();
    for (size_t i = 0; i < order.size(); ++i) {
        sorted.push_back(std::move(state.items[order[i]]));
        sorted.back().number = static_cast<int32_t>(i + 1);
        if (selectedPart && order[i] == *selectedPart)
            state.selected = i;
    }
    state.items = std::move(sorted);
}

void StretchList::Commit(State next)
{
    // The present state is moved out before `next` replaces it. The redo states go, as they
    // continued from a list that this change departs from.
    m_undo.push_back(std::move(m_state));
    m_redo.clear();
    m_state = std::move(next);
}

bool StretchList::Add(int64_t startSample, int64_t endSample, const std::string& title,
                      const std::string& performer)
{
    if (startSample < 0 || endSample <= startSample)
        return false;
    State next = m_state;
    PlannedPart part;
    part.startSample = startSample;
    part.endSample = endSample;
    part.title = title;
    part.performer = performer;
    next.items.push_back(part);
    // The new stretch is still last here, which is the index Order needs and also what puts it
    // after others with an equal start.
    Order(next, next.items.size() - 1);
    Commit(std::move(next));
    return true;
}

bool StretchList::Remove(size_t index)
{
    if (index >= size())
        return false;
    State next = m_state;
    next.items.erase(next.items.begin() + static_cast<std::ptrdiff_t>(index));
    if (next.items.empty())
        next.selected.reset();
    else
        next.selected = std::min(index, next.items.size() - 1);
    Order(next, next.selected);
    Commit(std::move(next));
    return true;
}

bool StretchList::Rename(size_t index, const std::string& title)
{
    // An unchanged title is refused so that Undo gets no step without effect. Starts stay put, so
    // Order is not needed.
    if (index >= size() || m_state.items[index].title == title)
        return false;
    State next = m_state;
    next.items[index].title = title;
    Commit(std::move(next));
    return true;
}

bool StretchList::SetBounds(size_t index, int64_t startSample, int64_t endSample)
{
    if (index >= size() || startSample < 0 || endSample <= startSample)
        return false;
    const PlannedPart& now = m_state.items[index];
    if (now.startSample == startSample && now.endSample == endSample)
        return false;
    State next = m_state;
    next.items[index].startSample = startSample;
    next.items[index].endSample = endSample;
    Order(next, index);
    Commit(std::move(next));
    return true;
}

bool StretchList::SplitAt(int64_t sample)
{
    const auto holds = [sample](const PlannedPart& part) {
        // Strict at both edges, since a split there would leave one half empty.
        return part.startSample < sample && sample < part.endSample;
    };
    std::optional<size_t> at;
    if (m_state.selected && holds(m_state.items[*m_state.selected]))
        at = m_state.selected;
    // `!at` skips the search when the selected stretch holds the sample, and otherwise stops it at
    // the first hit; stretches may overlap.
    for (size_t i = 0; !at && i < size(); ++i)
        if (holds(m_state.items[i]))
            at = i;
    if (!at)
        return false;
    State next = m_state;
    PlannedPart second;
    second.startSample = sample;
    // The old end must be read before the next line overwrites it.
    second.endSample = next.items[*at].endSample;
    next.items[*at].endSample = sample;
    next.items.push_back(second);
    Order(next, next.items.size() - 1);
    Commit(std::move(next));
    return true;
}

bool StretchList::Replace(std::vector<PlannedPart> parts)
{
    // All are checked before anything changes. An empty `parts` passes and clears the list as a
    // step that can be undone.
    for (const PlannedPart& part : parts)
        if (part.startSample < 0 || part.endSample <= part.startSample)
            return false;
    State next;
    next.items = std::move(parts);
    Order(next, std::nullopt);
    Commit(std::move(next));
    return true;
}

bool StretchList::Select(std::optional<size_t> index)
{
    if (index && *index >= size())
        return false;
    // Written into the present state directly, so the next Commit stores this selection and Undo
    // brings it back.
    m_state.selected = index;
    return true;
}

bool StretchList::Step(std::vector<State>& from, std::vector<State>& to)
{
    if (from.empty())
        return false;
    // `from` and `to` must be different stacks; Undo and Redo pass the same two in opposite roles,
    // so each step can be reversed.
    to.push_back(std::move(m_state));
    m_state = std::move(from.back());
    from.pop_back();
    return true;
}

bool StretchList::Undo() { return Step(m_undo, m_redo); }

bool StretchList::Redo() { return Step(m_redo, m_undo); }

}  // namespace corvane
