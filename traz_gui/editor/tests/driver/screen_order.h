// Whether an order of controls follows the screen: top to bottom, and left
// to right along a row.  The GUI test driver holds each window's Tab order
// to it, with the controls' places as the screen shows them.
#pragma once

#include <string>
#include <vector>

namespace screen_order {

// A control's place on the screen, right and bottom outside it.
struct Place {
    std::string name;  // for reports
    long left = 0, top = 0, right = 0, bottom = 0;
};

// Whether b comes after a on the screen by itself: b lies below a, sharing
// columns with it, or right of a, sharing rows with it.
bool ComesAfter(const Place &a, const Place &b);

// The places of a Tab cycle (the control Tab reaches from the last is the
// first), with the window's other controls (labels, tables) whose places
// order them too: a field right of a label comes after what lies above
// the label.  Controls ordered neither so nor through others (a column of
// fields beside a taller list, and a button under the list) may come in
// either order.  Empty when the cycle, begun at one of its controls, never
// goes back against the screen; else the breaches of the beginning that
// has the fewest, one a line.
std::string Breaches(const std::vector<Place> &cycle, const std::vector<Place> &others = {});

}  // namespace screen_order
