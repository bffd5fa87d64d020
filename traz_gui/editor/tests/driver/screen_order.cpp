// The screen's order of controls (screen_order.h).
#include "screen_order.h"

#include <cstddef>

namespace screen_order {

namespace {

// The ranges are half-open, so ranges that only touch, such as 0–10 and 10–20, do not overlap.
bool Overlap(long lowA, long highA, long lowB, long highB) { return lowA < highB && lowB < highA; }

}  // namespace

bool ComesAfter(const Place &a, const Place &b)
{
    // Places that share neither columns nor rows, such as diagonal ones, give no order.
    const bool below = Overlap(a.left, a.right, b.left, b.right) && b.top >= a.bottom;
    const bool right = Overlap(a.top, a.bottom, b.top, b.bottom) && b.left >= a.right;
    return below || right;
}

std::string Breaches(const std::vector<Place> &cycle, const std::vector<Place> &others)
{
    // after[a][b]: b comes after a, by itself or through other places.
    std::vector<Place> all = cycle;
    all.insert(all.end(), others.begin(), others.end());
    const size_t total = all.size(), n = cycle.size();
    std::vector<std::vector<bool>> after(total, std::vector<bool>(total, false));
    for (size_t a = 0; a < total; ++a)
        for (size_t b = 0; b < total; ++b)
            after[a][b] = a != b && ComesAfter(all[a], all[b]);
    // Transitive closure: b comes after a whenever it comes after any k that comes after a.
    for (size_t k = 0; k < total; ++k)
        for (size_t a = 0; a < total; ++a)
            if (after[a][k])
                for (size_t b = 0; b < total; ++b)
                    if (after[k][b])
                        after[a][b] = true;
    std::string fewest;
    size_t fewestCount = 0;
    // Each rotation of the cycle is tried as the beginning. E.g. for top, bottom, middle the
    // rotations count 1, 3 and 1 breaches, and the first with the fewest is kept.
    for (size_t first = 0; first < n; ++first) {
        std::string found;
        size_t count = 0;
        for (size_t i = 0; i < n; ++i)
            for (size_t j = i + 1; j < n; ++j) {
                const size_t earlier = (first + i) % n, later = (first + j) % n;
                if (!after[later][earlier])
                    continue;
                ++count;
                const Place &e = cycle[earlier], &l = cycle[later];
                found += e.name + " before " + l.name + ", which comes first on the screen\n";
            }
        // A rotation without any breach ends the search with an empty result.
        if (count == 0)
            return std::string();
        if (first == 0 || count < fewestCount) {
            fewest = found;
            fewestCount = count;
        }
    }
    return fewest;
}

}  // namespace screen_order
