// The tiles of a grid's nodes: each tile's box holds every node of its
// rows and columns (those on its borders too), and the largest steps give
// every scale the largest step in pixels that a pass over every pair of
// accepted neighbours gives, nodes that are not numbers, infinite, not
// valid or without a depth among them.
#include "node_tiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// A sheared grid of mmax x nmax nodes.
struct Nodes {
    int32_t mmax, nmax;
    std::vector<float> x, y, depth;
    std::vector<int32_t> valid;

    Nodes(int32_t m, int32_t n) : mmax(m), nmax(n)
    {
        for (int32_t i = 0; i < n; ++i)
            for (int32_t j = 0; j < m; ++j) {
                x.push_back(j * 10.0f + i * 3.0f + (j % 3) * 0.5f);
                y.push_back(i * 7.0f - j * 2.0f + (i % 5) * 0.25f);
                depth.push_back(5.0f);
                valid.push_back(1);
            }
    }
    size_t At(int32_t j, int32_t i) const { return static_cast<size_t>(i) * mmax + j; }
};

// The largest step in pixels along m (alongM) or n, pair by pair, as a
// map drawing took it before it had the tiles.
double PairByPair(const Nodes &g, bool alongM, double xs, double ys, bool withDepth)
{
    auto node = [&](size_t k) { return g.valid[k] != 0 && (!withDepth || g.depth[k] > -999.0f); };
    double most = 0.0;
    for (int32_t i = 0; i < g.nmax; ++i)
        for (int32_t j = 0; j < g.mmax; ++j) {
            const size_t a = g.At(j, i);
            if (alongM ? j + 1 >= g.mmax : i + 1 >= g.nmax)
                continue;
            const size_t b = alongM ? a + 1 : a + static_cast<size_t>(g.mmax);
            if (!node(a) || !node(b))
                continue;
            most = std::max(most, std::max(std::abs(static_cast<double>(g.x[b]) - g.x[a]) * xs,
                                           std::abs(static_cast<double>(g.y[b]) - g.y[a]) * ys));
        }
    return most;
}

double FromTiles(const GE_NodeTiles &t, bool alongM, double xs, double ys)
{
    const GE_NodeTiles::Steps &s = alongM ? t.alongM : t.alongN;
    return std::max({ 0.0, s.dx * xs, s.dy * ys });
}

TEST(NodeTilesTest, TheLargestStepsGiveEveryScaleWhatEveryPairGives)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    Nodes g(37, 21);
    // A node whose x is no number beside one with a long step in y (the
    // last of its row, so that no other pair along m has that step); one
    // whose y is no number beside a long step in x; long steps beside nodes
    // not valid, or without a depth; and, last, an infinite one.
    const int32_t last = g.mmax - 1;
    g.x[g.At(last - 1, 4)] = nan;
    g.y[g.At(last, 4)] += 500.0f;
    g.y[g.At(last - 1, 8)] = nan;
    g.x[g.At(last, 8)] += 300.0f;
    g.valid[g.At(20, 3)] = 0;
    g.x[g.At(20, 3)] += 900.0f;
    g.depth[g.At(2, 18)] = -999.0f;
    g.y[g.At(2, 18)] += 700.0f;
    for (const bool withDepth : { false, true }) {
        GE_NodeTiles t;
        GE_SumUpNodes(g.mmax, g.nmax, g.x.data(), g.y.data(), g.valid.data(), withDepth ? g.depth.data() : nullptr,
                      &t);
        for (const double xs : { 0.013, 1.0, 7.5 })
            for (const double ys : { 0.02, 1.0, 3.25 })
                for (const bool alongM : { true, false })
                    EXPECT_EQ(FromTiles(t, alongM, xs, ys), PairByPair(g, alongM, xs, ys, withDepth))
                        << "depth " << withDepth << " scales " << xs << " " << ys << " along m " << alongM;
    }
    g.x[g.At(30, 15)] = inf;
    GE_NodeTiles t;
    GE_SumUpNodes(g.mmax, g.nmax, g.x.data(), g.y.data(), g.valid.data(), nullptr, &t);
    for (const bool alongM : { true, false }) {
        EXPECT_EQ(FromTiles(t, alongM, 0.5, 2.0), PairByPair(g, alongM, 0.5, 2.0, false));
        EXPECT_EQ(FromTiles(t, alongM, 0.5, 2.0), inf);
    }
}

TEST(NodeTilesTest, EachTileBoxHoldsTheNodesOfItsRowsAndColumns)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Sizes with a last tile whole, one of a single cell and one of a single
    // node row.
    for (const auto &size : { std::pair<int32_t, int32_t>{ 33, 17 }, { 34, 18 }, { 2, 50 }, { 40, 1 } }) {
        Nodes g(size.first, size.second);
        g.x[g.At(size.first - 1, 0)] = nan;
        GE_NodeTiles t;
        GE_SumUpNodes(g.mmax, g.nmax, g.x.data(), g.y.data(), g.valid.data(), nullptr, &t);
        ASSERT_EQ(t.columns, std::max(1, (g.mmax - 1 + kNodeTile - 1) / kNodeTile));
        ASSERT_EQ(t.rows, std::max(1, (g.nmax - 1 + kNodeTile - 1) / kNodeTile));
        for (int32_t r = 0; r < t.rows; ++r)
            for (int32_t c = 0; c < t.columns; ++c) {
                const GE_NodeTiles::Box &b = t.At(r, c);
                for (int32_t i = r * kNodeTile; i <= std::min(r * kNodeTile + kNodeTile, g.nmax - 1); ++i)
                    for (int32_t j = c * kNodeTile; j <= std::min(c * kNodeTile + kNodeTile, g.mmax - 1); ++j) {
                        const float x = g.x[g.At(j, i)], y = g.y[g.At(j, i)];
                        if (std::isnan(x))
                            continue;
                        EXPECT_TRUE(x >= b.x0 && x <= b.x1 && y >= b.y0 && y <= b.y1)
                            << "node " << j << "," << i << " tile " << c << "," << r;
                    }
                EXPECT_TRUE(std::isfinite(b.x0) && std::isfinite(b.x1)) << "the box leaves the NaN out";
            }
    }
}

}  // namespace
