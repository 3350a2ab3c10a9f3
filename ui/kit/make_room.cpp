/*
 * Widens boxes from left to right, pushing their right-hand neighbours along, then stretches the
 * frames around the result. The original rectangles decide the order and which boxes a frame
 * holds, while pushes use the current positions, so shifts add up.
 */
#include "ui/kit/make_room.h"

#include <algorithm>
#include <numeric>

namespace corvane {

namespace {

// Strict comparisons: boxes that only touch, one ending at y 10 and the other starting there, are
// not beside each other.
bool Beside(const RoomBox& a, const RoomBox& b) { return a.y < b.y + b.h && b.y < a.y + a.h; }

bool Holds(const RoomBox& frame, const RoomBox& box)
{
    return box.x >= frame.x && box.y >= frame.y && box.x + box.w <= frame.x + frame.w &&
           box.y + box.h <= frame.y + frame.h;
}

int RightEdge(const std::vector<RoomBox>& boxes)
{
    int right = 0;
    for (const RoomBox& box : boxes)
        right = std::max(right, box.x + box.w);
    return right;
}

}  // namespace

int MakeRoom(std::vector<RoomBox>& boxes)
{
    const std::vector<RoomBox> before = boxes;
    std::vector<std::size_t> order(boxes.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return before[a].x < before[b].x; });

    for (const std::size_t i : order) {
        RoomBox& box = boxes[i];
        if (box.need <= box.w)
            continue;
        const int grow = box.need - box.w;
        // The edge before widening; measured afterwards, neighbours now overlapped would not be
        // moved.
        const int right = box.x + box.w;
        box.w = box.need;
        for (std::size_t j = 0; j < boxes.size(); ++j)
            if (j != i && !boxes[j].frame && boxes[j].x >= right && Beside(boxes[j], box))
                boxes[j].x += grow;
    }

    // A frame keeps the margin it had right of the boxes it held.
    for (std::size_t f = 0; f < boxes.size(); ++f) {
        if (!boxes[f].frame)
            continue;
        const int margin = before[f].x + before[f].w;
        for (std::size_t j = 0; j < boxes.size(); ++j)
            if (j != f && !boxes[j].frame && Holds(before[f], before[j])) {
                // A frame ending at 100 around a box ending at 90 keeps 10: if the box now ends at
                // 110, the frame must reach 120.
                const int wanted = boxes[j].x + boxes[j].w + (margin - (before[j].x + before[j].w));
                boxes[f].w = std::max(boxes[f].w, wanted - boxes[f].x);
            }
    }
    return std::max(0, RightEdge(boxes) - RightEdge(before));
}

}  // namespace corvane
