#include "ui/kit/make_room.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/case_name.h"

using namespace corvane;

namespace {

// Boxes before and after making room, and how much wider the layout grew;
// each worked out by hand from the rule: widen to the need, move what is
// wholly right of it on its row, keep a frame's right margin.
struct RoomCase {
    const char* name;
    std::vector<RoomBox> boxes;
    std::vector<RoomBox> expected;
    int wider;
};

bool SameBox(const RoomBox& a, const RoomBox& b)
{
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

const RoomCase ROOM_CASES[] = {
    {"everything_fits",
     {{10, 10, 50, 20, 40}, {70, 10, 30, 20, 0}},
     {{10, 10, 50, 20}, {70, 10, 30, 20}},
     0},
    // The label needs 20 more: the field right of it moves 20; the one on the
    // next row and the one left of it stay.
    {"row_moves_along",
     {{10, 10, 40, 20}, {60, 10, 20, 20, 40}, {90, 10, 30, 20}, {90, 40, 30, 20}},
     {{10, 10, 40, 20}, {60, 10, 40, 20}, {110, 10, 30, 20}, {90, 40, 30, 20}},
     20},
    // Two widened in one row: the second moves by the first's growth, then
    // grows itself, and what follows moves by both (10 + 5).
    {"growths_add_up",
     {{0, 0, 20, 10, 30}, {30, 0, 20, 10, 25}, {60, 0, 10, 10}},
     {{0, 0, 30, 10}, {40, 0, 25, 10}, {75, 0, 10, 10}},
     15},
    // A frame around a row keeps its 10-pixel margin right of the moved field;
    // a box that only touches the row's height at its edge is not beside it.
    {"frame_keeps_its_margin",
     {{0, 0, 100, 50, 0, true}, {10, 10, 30, 20, 50}, {50, 10, 40, 20}, {50, 30, 40, 20}},
     {{0, 0, 120, 50}, {10, 10, 50, 20}, {70, 10, 40, 20}, {50, 30, 40, 20}},
     20},
    // A group box whose own caption needs more grows by itself.
    {"frame_caption",
     {{0, 0, 100, 50, 130, true}, {10, 10, 30, 20}},
     {{0, 0, 130, 50}, {10, 10, 30, 20}},
     30},
};

class MakeRoomFor : public testing::TestWithParam<RoomCase> {};

TEST_P(MakeRoomFor, WidensAndMovesAlong)
{
    const RoomCase& c = GetParam();
    std::vector<RoomBox> boxes = c.boxes;
    EXPECT_EQ(MakeRoom(boxes), c.wider);
    ASSERT_EQ(boxes.size(), c.expected.size());
    for (std::size_t i = 0; i < boxes.size(); ++i)
        EXPECT_TRUE(SameBox(boxes[i], c.expected[i]))
            << "box " << i << ": " << boxes[i].x << "," << boxes[i].y << " " << boxes[i].w << "x"
            << boxes[i].h;
}

INSTANTIATE_TEST_SUITE_P(Layouts, MakeRoomFor, testing::ValuesIn(ROOM_CASES), fixtures::CaseName());

}  // namespace
