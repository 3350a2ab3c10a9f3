// Room for translated texts: a template's controls widened where a text
// needs more width than its rectangle gives, and what stands right of them
// moved along. Pure arithmetic on rectangles, apart from any window.
#pragma once

#include <vector>

namespace corvane {

struct RoomBox {
    int x, y, w, h;
    int need = 0;        // the width its text needs; 0 when it has none to fit
    bool frame = false;  // a group box: it grows to keep framing what it framed
};

// Widens each box to its need, left to right; a box wholly right of a widened
// one and beside it (their heights overlap) moves right by as much, and a
// frame grows to keep its margin around the boxes it held. Returns how much
// wider the layout became (0 when every text fitted).
int MakeRoom(std::vector<RoomBox>& boxes);

}  // namespace corvane
