// The window's list of stretches: each change as a table of steps on a list
// of known stretches, with the list, its numbers and its selection after
// each, and undo and redo taking every change back and making it again.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "parts/stretch_list.h"
#include "tests/support/case_name.h"

using namespace corvane;

namespace {

// A stretch as "start-end:title", numbers checked apart.
std::string Text(const StretchList& list)
{
    std::string text;
    for (size_t i = 0; i < list.size(); ++i) {
        const PlannedPart& part = list.Items()[i];
        EXPECT_EQ(part.number, static_cast<int32_t>(i + 1));
        text += (text.empty() ? "" : " ") + std::to_string(part.startSample) + "-" +
                std::to_string(part.endSample) + (part.title.empty() ? "" : ":" + part.title);
    }
    return text;
}

// Three stretches with a gap between the second and third; the second selected.
StretchList Three()
{
    StretchList list;
    list.Add(0, 100, "a");
    list.Add(100, 200, "b");
    list.Add(300, 400, "c");
    list.Select(1);
    return list;
}

struct ChangeCase {
    const char* name;
    std::function<bool(StretchList&)> change;
    bool changed;
    std::string after;  // the list as Text gives it
    std::optional<size_t> selected;
};

class StretchListChange : public testing::TestWithParam<ChangeCase> {};

TEST_P(StretchListChange, ChangesTheListAndUndoesAndRedoesIt)
{
    const ChangeCase& c = GetParam();
    StretchList list = Three();
    const std::string before = Text(list);
    ASSERT_EQ(before, "0-100:a 100-200:b 300-400:c");
    EXPECT_EQ(c.change(list), c.changed);
    EXPECT_EQ(Text(list), c.after);
    EXPECT_EQ(list.Selected(), c.selected);
    if (!c.changed) {
        // A refused change is no step: undo takes back the last Add.
        ASSERT_TRUE(list.Undo());
        EXPECT_EQ(Text(list), "0-100:a 100-200:b");
        return;
    }
    ASSERT_TRUE(list.Undo());
    EXPECT_EQ(Text(list), before);
    EXPECT_EQ(list.Selected(), std::optional<size_t>(1));
    ASSERT_TRUE(list.Redo());
    EXPECT_EQ(Text(list), c.after);
    EXPECT_EQ(list.Selected(), c.selected);
    EXPECT_FALSE(list.Redo());
}

const ChangeCase CHANGE_CASES[] = {
    // Added between the first two by its start, after the one it starts with.
    {"add_in_order", [](StretchList& l) { return l.Add(100, 150, "n"); }, true,
     "0-100:a 100-200:b 100-150:n 300-400:c", 2},
    {"add_in_the_gap", [](StretchList& l) { return l.Add(220, 280); }, true,
     "0-100:a 100-200:b 220-280 300-400:c", 2},
    {"add_empty_refused", [](StretchList& l) { return l.Add(50, 50); }, false,
     "0-100:a 100-200:b 300-400:c", 1},
    {"add_backwards_refused", [](StretchList& l) { return l.Add(60, 50); }, false,
     "0-100:a 100-200:b 300-400:c", 1},
    // The one after the removed is selected; the last removed selects the one before.
    {"remove_middle", [](StretchList& l) { return l.Remove(1); }, true, "0-100:a 300-400:c", 1},
    {"remove_last", [](StretchList& l) { return l.Remove(2); }, true, "0-100:a 100-200:b", 1},
    {"remove_beyond_refused", [](StretchList& l) { return l.Remove(3); }, false,
     "0-100:a 100-200:b 300-400:c", 1},
    {"rename", [](StretchList& l) { return l.Rename(2, "铃声"); }, true,
     "0-100:a 100-200:b 300-400:铃声", 1},
    {"rename_same_is_no_step", [](StretchList& l) { return l.Rename(0, "a"); }, false,
     "0-100:a 100-200:b 300-400:c", 1},
    // Moved past the third, it is reordered and stays selected.
    {"bounds_reorder", [](StretchList& l) { return l.SetBounds(1, 450, 500); }, true,
     "0-100:a 300-400:c 450-500:b", 2},
    {"bounds_empty_refused", [](StretchList& l) { return l.SetBounds(1, 150, 150); }, false,
     "0-100:a 100-200:b 300-400:c", 1},
    // Inside the selected stretch: the second half has no title and is selected.
    {"split_selected", [](StretchList& l) { return l.SplitAt(130); }, true,
     "0-100:a 100-130:b 130-200 300-400:c", 2},
    // Not in the selected one: the stretch that holds it.
    {"split_other", [](StretchList& l) { return l.SplitAt(350); }, true,
     "0-100:a 100-200:b 300-350:c 350-400", 3},
    // At an edge, or in the gap, nothing is split.
    {"split_at_edge_refused", [](StretchList& l) { return l.SplitAt(100); }, false,
     "0-100:a 100-200:b 300-400:c", 1},
    {"split_in_gap_refused", [](StretchList& l) { return l.SplitAt(250); }, false,
     "0-100:a 100-200:b 300-400:c", 1},
    {"replace",
     [](StretchList& l) {
         return l.Replace({{7, 500, 900, "y", ""}, {9, 0, 500, "x", "p"}});
     },
     true, "0-500:x 500-900:y", std::nullopt},
    {"replace_bad_refused",
     [](StretchList& l) {
         return l.Replace({{1, 10, 10, "", ""}});
     },
     false, "0-100:a 100-200:b 300-400:c", 1},
};

INSTANTIATE_TEST_SUITE_P(Changes, StretchListChange, testing::ValuesIn(CHANGE_CASES),
                         fixtures::CaseName());

TEST(StretchList, UndoAndRedoWalkEveryStepAndANewChangeDropsTheRedo)
{
    StretchList list;
    EXPECT_FALSE(list.CanUndo());
    EXPECT_FALSE(list.Undo());
    list.Add(0, 10);
    list.Add(10, 20);
    list.Rename(0, "t");
    ASSERT_TRUE(list.Undo());
    ASSERT_TRUE(list.Undo());
    EXPECT_EQ(Text(list), "0-10");
    EXPECT_TRUE(list.CanRedo());
    list.Add(30, 40);  // a new change: what was undone cannot come back
    EXPECT_FALSE(list.CanRedo());
    EXPECT_EQ(Text(list), "0-10 30-40");
    ASSERT_TRUE(list.Undo());
    ASSERT_TRUE(list.Undo());
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(list.Undo());
}

TEST(StretchList, SelectionIsNoStepAndMustNameAStretch)
{
    StretchList list = Three();
    EXPECT_FALSE(list.Select(3));
    EXPECT_EQ(list.Selected(), std::optional<size_t>(1));
    EXPECT_TRUE(list.Select(std::nullopt));
    EXPECT_FALSE(list.Selected());
    ASSERT_TRUE(list.Undo());  // the last Add, not the selection
    EXPECT_EQ(Text(list), "0-100:a 100-200:b");
}

}  // namespace
