// The tiles of a grid's nodes that a map drawing takes its strides and its
// view's cells from, made once for the nodes shown.
#include "node_tiles.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "visarea_internal.h"

namespace {

// Starts at 1 while a Kept starts at 0, so each accessor sums up on its first call;
// GE_NodesChanged bumps it, which makes both kept summaries stale at once.
uint64_t g_generation = 1;

// A summary and what it was made from.
struct Kept {
    GE_NodeTiles tiles;
    uint64_t generation = 0;
    const void *key[4] = {nullptr, nullptr, nullptr, nullptr};
};

// The kept summary is reused only when the generation, mmax, nmax and the addresses of all four
// arrays match; addresses are compared, not contents, so a change made in place is seen only
// through GE_NodesChanged.
const GE_NodeTiles &KeptFor(Kept &kept, int32_t mmax, int32_t nmax, const float *x, const float *y,
                            GE_ValidNodes valid, const float *depth)
{
    const void *key[4] = {x, y, valid.data(), depth};
    if (kept.generation != g_generation || kept.tiles.mmax != mmax || kept.tiles.nmax != nmax ||
        !std::equal(key, key + 4, kept.key)) {
        GE_SumUpNodes(mmax, nmax, x, y, valid, depth, &kept.tiles);
        kept.generation = g_generation;
        std::copy(key, key + 4, kept.key);
    }
    return kept.tiles;
}

}  // namespace

void GE_SumUpNodes(int32_t mmax, int32_t nmax, const float *x, const float *y, GE_ValidNodes valid,
                   const float *depth, GE_NodeTiles *out)
{
    GE_NodeTiles &t = *out;
    // Reset first, so that the early return below leaves an empty summary with mmax and nmax 0 and
    // no boxes.
    t = GE_NodeTiles{};
    if (mmax < 1 || nmax < 1 || !x || !y || !valid.data())
        return;
    t.mmax = mmax;
    t.nmax = nmax;
    // Tiles count cells, one fewer than nodes: mmax 33 gives (32 + 15) / 16 = 2 columns, mmax 34
    // gives 3, and mmax 1 gives 0, raised to 1.
    t.columns = std::max<int32_t>(1, (mmax - 1 + kNodeTile - 1) / kNodeTile);
    t.rows = std::max<int32_t>(1, (nmax - 1 + kNodeTile - 1) / kNodeTile);
    // Each box starts inverted so the first node widens it to that node; a NaN coordinate leaves
    // it as it is, since std::min and std::max keep their first argument when the comparison with
    // NaN is false.
    t.boxes.assign(static_cast<size_t>(t.columns) * static_cast<size_t>(t.rows),
                   GE_NodeTiles::Box{FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX});
    auto accepted = [&](size_t k) { return valid[k] != 0 && (!depth || depth[k] > -999.0f); };
    auto widen = [&](GE_NodeTiles::Box &b, float px, float py) {
        b.x0 = std::min(b.x0, px);
        b.x1 = std::max(b.x1, px);
        b.y0 = std::min(b.y0, py);
        b.y1 = std::max(b.y1, py);
    };
    auto step = [](GE_NodeTiles::Steps &s, double dx, double dy) {
        if (std::isnan(dx))
            return;
        s.dx = std::max(s.dx, std::abs(dx));
        if (!std::isnan(dy))
            s.dy = std::max(s.dy, std::abs(dy));
    };
    for (int32_t i = 0; i < nmax; ++i) {
        // A node on a tile's border row or column belongs to both tiles.
        const int32_t r1 = std::min(i / kNodeTile, t.rows - 1);
        // With kNodeTile 16, node row 16 gives r0 0 and r1 1, so it widens both tile rows; with
        // nmax 17 there is one tile row and r1 is clamped to 0.
        const int32_t r0 = i % kNodeTile == 0 && i > 0 ? i / kNodeTile - 1 : r1;
        for (int32_t j = 0; j < mmax; ++j) {
            const size_t k = static_cast<size_t>(i) * static_cast<size_t>(mmax) + static_cast<size_t>(j);
            const int32_t c1 = std::min(j / kNodeTile, t.columns - 1);
            const int32_t c0 = j % kNodeTile == 0 && j > 0 ? j / kNodeTile - 1 : c1;
            for (int32_t r = r0; r <= r1; ++r)
                for (int32_t c = c0; c <= c1; ++c)
                    widen(t.boxes[static_cast<size_t>(r) * static_cast<size_t>(t.columns) + static_cast<size_t>(c)],
                          x[k], y[k]);
            // Boxes take every node, valid or not; only the steps are limited to accepted nodes
            // and their accepted neighbour to the right (k + 1) and below (k + mmax).
            if (!accepted(k))
                continue;
            if (j + 1 < mmax && accepted(k + 1))
                step(t.alongM, static_cast<double>(x[k + 1]) - x[k], static_cast<double>(y[k + 1]) - y[k]);
            if (i + 1 < nmax && accepted(k + static_cast<size_t>(mmax)))
                step(t.alongN, static_cast<double>(x[k + mmax]) - x[k], static_cast<double>(y[k + mmax]) - y[k]);
        }
    }
}

void GE_NodesChanged()
{
    ++g_generation;
}

const GE_NodeTiles &GE_GridNodeTiles()
{
    // Each accessor keeps its own summary; the model grid passes no depths, so its valid flags
    // alone decide which nodes are accepted.
    static Kept kept;
    const GE_GridState &g = global_windata.grid;
    return KeptFor(kept, g.mmax, g.nmax, g.xcoord, g.ycoord, g.valid_point, nullptr);
}

const GE_NodeTiles &GE_DepthNodeTiles()
{
    static Kept kept;
    const GE_DepthState &d = global_windata.depth;
    return KeptFor(kept, d.mmax, d.nmax, d.xcoord, d.ycoord, d.valid_point, d.depth);
}
