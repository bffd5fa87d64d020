// Transforms between pixels and world coordinates, and the cell lookup: the
// index answers exactly as the literal scan on curvilinear grids with holes,
// degenerate cells, corners, edges and points outside.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <random>
#include <utility>

#include "visarea_test_support.h"

namespace {

using vatest::GridFixture;

class LookupTest : public vatest::LibraryTest {};

TEST(Transforms, WorldToPixelRoundsClampsAndTruncates)
{
    struct Case {
        float x, y, xs, ys;
        int16_t px, py;
    } cases[] = {
        {0.0f, 0.0f, 2.0f, 2.0f, 400, 299},        // the world centre: pixel centre (py - 0.5 truncated)
        {10.0f, 5.0f, 2.0f, 2.0f, 420, 289},
        {-10.0f, -5.0f, 2.0f, 2.0f, 380, 309},
        {1e9f, -1e9f, 1.0f, 1.0f, 32767, 32767},   // limited to the 16-bit range
        {-1e9f, 1e9f, 1.0f, 1.0f, -32767, -32767},
        {0.2f, 0.0f, 1.0f, 1.0f, 400, 299},        // 400.7 truncates to 400
    };
    for (const Case &c : cases) {
        int16_t px = 0, py = 0;
        GE_WorldToPixel(400, 300, 0.0f, 0.0f, c.x, c.y, c.xs, c.ys, &px, &py);
        EXPECT_EQ(px, c.px) << c.x << " " << c.y;
        EXPECT_EQ(py, c.py) << c.x << " " << c.y;
    }
    float x = 0, y = 0;
    GE_PixelToWorld(400, 300, 1000.0f, 2000.0f, 420, 290, 2.0f, 4.0f, &x, &y);
    EXPECT_FLOAT_EQ(x, 1010.0f);
    EXPECT_FLOAT_EQ(y, 2002.5f);
    // Spherical coordinates narrow x by the cosine of the latitude.
    EXPECT_FLOAT_EQ(GE_ScaleX(1, 3.0f, 60.0f), 3.0f);
    EXPECT_NEAR(GE_ScaleX(0, 3.0f, 60.0f), 1.5f, 1e-6);
}

TEST_F(LookupTest, FitScaleWithAndWithoutAWorld)
{
    // Nothing loaded: 0.9 x the smaller side less 22.
    EXPECT_FLOAT_EQ(GE_FitScale(622, 422), 0.9f * 400.0f);
    GridFixture grid(11, 6);  // 100 x 50 world units
    GE_SetGrid(&grid.input, "");
    EXPECT_FLOAT_EQ(GE_FitScale(622, 422), 0.9f * std::min(600.0f / 100.0f, 400.0f / 50.0f));
}

TEST_F(LookupTest, CellsAreNamedByTheirUpperCorner)
{
    GridFixture grid(4, 3);  // nodes 10 apart, all inner cells active
    GE_SetGrid(&grid.input, "");
    struct Case {
        float x, y;
        int32_t m, n;
    } cases[] = {
        {5.0f, 5.0f, 2, 2},
        {25.0f, 15.0f, 4, 3},
        {10.05f, 10.05f, 2, 2},  // within the corner tolerance: the first cell having that corner
        {35.0f, 5.0f, -1, -1},   // outside the grid
        {-5.0f, 5.0f, -1, -1},
    };
    for (const Case &c : cases) {
        int32_t m = 0, n = 0;
        const int found = GE_FindCell(nullptr, 0, 0, 3, 2, 1, c.x, c.y, &m, &n);
        EXPECT_EQ(found != 0, c.m > 0) << c.x << " " << c.y;
        EXPECT_EQ(m, c.m) << c.x << " " << c.y;
        EXPECT_EQ(n, c.n) << c.x << " " << c.y;
    }
}

// A point on the edge between two cells lies in the grid: in one of the
// two cells, by a half-open rule (of cells along x and y, the low x and
// low y edges are the cell's own), whichever way the grid runs, and in
// exactly one of them also on slanted edges whose points are rounded off
// their line.  The grid's low x and low y sides are in it, its high sides
// not.  Each cell is asked alone (the scan over that cell).
TEST_F(LookupTest, APointOnAnEdgeIsInOneCell)
{
    struct Case {
        const char *what;
        float dx, dy;   // node steps along m and n
        float turn;     // the grid turned by this many degrees
    } cases[] = {
        {"x and y up with m and n", 100.0f, 100.0f, 0.0f},
        {"x down with m", -100.0f, 100.0f, 0.0f},
        {"y down with n", 100.0f, -100.0f, 0.0f},
        {"turned a third of a right angle", 100.0f, 100.0f, 30.0f},
        {"turned and mirrored", -100.0f, 100.0f, 135.0f},
        {"of uneven steps, turned", 37.3f, 91.1f, 17.0f},
        {"of uneven steps, turned and mirrored", 123.7f, -71.3f, 61.0f},
        {"of small steps, turned", 0.37f, 0.91f, 73.0f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        GridFixture grid(6, 5, c.dx, c.dy);
        const double a = c.turn * std::acos(-1.0) / 180.0;
        for (size_t k = 0; k < grid.x.size(); ++k) {
            const float x = grid.x[k], y = grid.y[k];
            grid.x[k] = static_cast<float>(1000.0 + x * std::cos(a) - y * std::sin(a));
            grid.y[k] = static_cast<float>(2000.0 + x * std::sin(a) + y * std::cos(a));
        }
        grid.Refresh();
        GE_SetGrid(&grid.input, "");
        const auto node = [&](int32_t i, int32_t j) {
            const size_t k = static_cast<size_t>(j) * grid.mmax + i;
            return std::pair<float, float>{grid.x[k], grid.y[k]};
        };
        // Cell (i, j), 0-based by its low node, asked alone.
        const auto takes = [&](int32_t i, int32_t j, float x, float y) {
            int32_t m = 0, n = 0;
            return i >= 0 && j >= 0 && i + 1 < grid.mmax && j + 1 < grid.nmax &&
                   GE_ScanCell(i, j, i + 1, j + 1, 1, x, y, &m, &n) != 0;
        };
        for (int32_t j = 0; j < grid.nmax; ++j)
            for (int32_t i = 0; i < grid.mmax; ++i)
                for (const bool alongM : {true, false}) {
                    // The edge from node (i, j) along m or n, and the two
                    // cells beside it.
                    if ((alongM && i + 1 >= grid.mmax) || (!alongM && j + 1 >= grid.nmax))
                        continue;
                    const auto p = node(i, j), q = alongM ? node(i + 1, j) : node(i, j + 1);
                    const int32_t i0 = alongM ? i : i - 1, j0 = alongM ? j - 1 : j;
                    const bool inner = alongM ? j > 0 && j + 1 < grid.nmax : i > 0 && i + 1 < grid.mmax;
                    for (const float t : {0.1f, 0.2f, 0.3f, 0.3125f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f}) {
                        const float x = p.first + t * (q.first - p.first), y = p.second + t * (q.second - p.second);
                        const int count = takes(i, j, x, y) + takes(i0, j0, x, y);
                        int32_t m = 0, n = 0;
                        const int found = GE_FindCell(nullptr, 0, 0, grid.mmax - 1, grid.nmax - 1, 1, x, y, &m, &n);
                        if (inner) {
                            EXPECT_EQ(count, 1) << "edge " << (alongM ? "along m" : "along n") << " from node (" << i
                                                << ", " << j << ") at " << t;
                            EXPECT_EQ(found, 1);
                        } else {
                            EXPECT_LE(count, 1);
                        }
                    }
                }
        // On the axis-parallel grids the rule is the half-open one: the
        // edge's cell lies on its high x or high y side.
        if (c.turn == 0.0f) {
            for (int32_t j = 1; j + 1 < grid.nmax; ++j)
                for (int32_t i = 1; i + 1 < grid.mmax; ++i) {
                    const auto p = node(i, j), q = node(i + 1, j), r = node(i, j + 1);
                    const float midX = (p.first + q.first) / 2, midY = (p.second + r.second) / 2;
                    // On the edge along m (constant y): the cell above in y.
                    const int32_t above = (c.dy > 0) ? j : j - 1, right = (c.dx > 0) ? i : i - 1;
                    EXPECT_TRUE(takes(i, above, midX, p.second)) << i << " " << j;
                    EXPECT_TRUE(takes(right, j, p.first, midY)) << i << " " << j;
                }
            // The grid's sides: in at its low x and low y, out at its high ones.
            const float x0 = std::min(node(0, 0).first, node(grid.mmax - 1, 0).first);
            const float x1 = std::max(node(0, 0).first, node(grid.mmax - 1, 0).first);
            const float y0 = std::min(node(0, 0).second, node(0, grid.nmax - 1).second);
            const float y1 = std::max(node(0, 0).second, node(0, grid.nmax - 1).second);
            const float xm = x0 + 1.5f * std::fabs(c.dx), ym = y0 + 1.5f * std::fabs(c.dy);
            int32_t m = 0, n = 0;
            EXPECT_EQ(GE_FindCell(nullptr, 0, 0, grid.mmax - 1, grid.nmax - 1, 1, x0, ym, &m, &n), 1);
            EXPECT_EQ(GE_FindCell(nullptr, 0, 0, grid.mmax - 1, grid.nmax - 1, 1, xm, y0, &m, &n), 1);
            EXPECT_EQ(GE_FindCell(nullptr, 0, 0, grid.mmax - 1, grid.nmax - 1, 1, x1, ym, &m, &n), 0);
            EXPECT_EQ(GE_FindCell(nullptr, 0, 0, grid.mmax - 1, grid.nmax - 1, 1, xm, y1, &m, &n), 0);
        }
        GE_FreeGrid();
    }
}

TEST_F(LookupTest, AGridOfOneRowHasNoCells)
{
    GridFixture grid(5, 1);
    GE_SetGrid(&grid.input, "");
    int32_t m = 0, n = 0;
    EXPECT_EQ(GE_FindCell(nullptr, 0, 0, 4, 0, 1, 5.0f, 0.0f, &m, &n), 0);
    EXPECT_EQ(m, -1);
    EXPECT_EQ(n, -1);
}

// A curvilinear grid (a bent, sheared lattice) with holes in its status,
// a few missing nodes and, optionally, cells that are degenerate or have
// corners that are no numbers, or rows that widen geometrically (many
// small cells share one part of the index).
GridFixture CurvedGrid(int32_t mmax, int32_t nmax, std::mt19937 &random, bool damaged, bool graded = false)
{
    GridFixture grid(mmax, nmax);
    std::uniform_real_distribution<float> jitter(-0.2f, 0.2f);
    for (int32_t j = 0; j < nmax; ++j)
        for (int32_t i = 0; i < mmax; ++i) {
            const size_t k = static_cast<size_t>(j) * mmax + i;
            const float r = graded ? 100.0f * std::pow(1.15f, static_cast<float>(j)) : 100.0f + j * 3.0f;
            const float a = i * 0.01f;
            grid.x[k] = r * std::cos(a) * 10.0f + jitter(random);
            grid.y[k] = r * std::sin(a) * 10.0f + i * 0.5f + jitter(random);
        }
    std::uniform_int_distribution<int> pick(0, 9);
    for (int32_t n = 2; n <= nmax; ++n)
        for (int32_t m = 2; m <= mmax; ++m)
            if (pick(random) == 0)
                grid.Status(m, n) = 0;
    if (damaged) {
        const float nan = std::numeric_limits<float>::quiet_NaN();
        grid.x[static_cast<size_t>(nmax / 2) * mmax + mmax / 3] = nan;
        // A cell squeezed onto a line, and one folded onto a single point.
        const size_t a = static_cast<size_t>(nmax / 3) * mmax + mmax / 2;
        grid.x[a + 1] = grid.x[a] + 1.0f;
        grid.y[a + 1] = grid.y[a];
        grid.x[a + mmax] = grid.x[a] + 2.0f;
        grid.y[a + mmax] = grid.y[a];
        grid.x[a + mmax + 1] = grid.x[a] + 3.0f;
        grid.y[a + mmax + 1] = grid.y[a];
        const size_t b = static_cast<size_t>(2 * nmax / 3) * mmax + 2;
        for (size_t k : {b + 1, b + mmax, b + mmax + 1}) {
            grid.x[k] = grid.x[b];
            grid.y[k] = grid.y[b];
        }
    }
    grid.input.missingValue = -1.0f;
    grid.x[5] = grid.y[5] = -1.0f;  // a missing node
    grid.Refresh();
    return grid;
}

// The points to ask: random ones over and round the grid, every node, the
// middles of edges and of cells, and points just beside nodes.
std::vector<std::pair<float, float>> Probes(const GridFixture &grid, std::mt19937 &random, int count)
{
    std::vector<std::pair<float, float>> points;
    float x0 = FLT_MAX, x1 = -FLT_MAX, y0 = FLT_MAX, y1 = -FLT_MAX;
    for (size_t k = 0; k < grid.x.size(); ++k) {
        if (!std::isfinite(grid.x[k]))
            continue;
        x0 = std::min(x0, grid.x[k]);
        x1 = std::max(x1, grid.x[k]);
        y0 = std::min(y0, grid.y[k]);
        y1 = std::max(y1, grid.y[k]);
    }
    const float wx = x1 - x0, wy = y1 - y0;
    std::uniform_real_distribution<float> ux(x0 - 0.2f * wx, x1 + 0.2f * wx), uy(y0 - 0.2f * wy, y1 + 0.2f * wy);
    for (int k = 0; k < count; ++k)
        points.emplace_back(ux(random), uy(random));
    std::uniform_real_distribution<float> near(-0.05f, 0.05f);
    for (int32_t j = 0; j + 1 < grid.nmax; ++j)
        for (int32_t i = 0; i + 1 < grid.mmax; ++i) {
            const size_t k = static_cast<size_t>(j) * grid.mmax + i;
            points.emplace_back(grid.x[k], grid.y[k]);
            points.emplace_back((grid.x[k] + grid.x[k + 1]) / 2, (grid.y[k] + grid.y[k + 1]) / 2);
            points.emplace_back((grid.x[k] + grid.x[k + grid.mmax]) / 2, (grid.y[k] + grid.y[k + grid.mmax]) / 2);
            points.emplace_back((grid.x[k] + grid.x[k + grid.mmax + 1]) / 2,
                                (grid.y[k] + grid.y[k + grid.mmax + 1]) / 2);
            points.emplace_back(grid.x[k] + near(random), grid.y[k] + near(random));
        }
    // On the line of the squeezed cell, far beyond it.
    points.emplace_back(1e6f, grid.y[static_cast<size_t>(grid.nmax / 3) * grid.mmax + grid.mmax / 2]);
    return points;
}

TEST_F(LookupTest, TheIndexAnswersAsTheScan)
{
    std::mt19937 random(20261210);
    for (const auto &[damaged, graded] : {std::pair{false, false}, std::pair{true, false}, std::pair{false, true}}) {
        GridFixture grid = CurvedGrid(60, 40, random, damaged, graded);
        GE_SetGrid(&grid.input, "");
        int differences = 0, found = 0;
        const auto probes = Probes(grid, random, 4000);
        for (const auto &[x, y] : probes) {
            int32_t sm, sn, im, in;
            const int scan = GE_ScanCell(0, 0, grid.mmax - 1, grid.nmax - 1, 1, x, y, &sm, &sn);
            const int index = GE_FindCell(nullptr, 0, 0, grid.mmax - 1, grid.nmax - 1, 1, x, y, &im, &in);
            found += scan != 0;
            if ((scan != 0) != (index != 0) || sm != im || sn != in) {
                if (++differences <= 5)
                    ADD_FAILURE() << "at (" << x << ", " << y << "): scan " << sm << "," << sn << " index " << im
                                  << "," << in << (damaged ? " (damaged grid)" : graded ? " (graded grid)" : "");
            }
        }
        EXPECT_EQ(differences, 0);
        EXPECT_GT(found, static_cast<int>(probes.size() / 3));
    }
}

TEST_F(LookupTest, TheIndexFollowsANewCellStatus)
{
    GridFixture grid(6, 6);
    GE_SetGrid(&grid.input, "");
    int32_t m, n;
    ASSERT_NE(GE_FindCell(nullptr, 0, 0, 5, 5, 1, 45.0f, 45.0f, &m, &n), 0);
    EXPECT_EQ(m, 6);
    ASSERT_EQ(GE_LoadEnclosure(vatest::WriteFile("small.enc", "1 1\n4 1\n4 4\n1 4\n1 1\n").c_str()), 1);
    EXPECT_EQ(GE_FindCell(nullptr, 0, 0, 5, 5, 1, 45.0f, 45.0f, &m, &n), 0);
    EXPECT_NE(GE_FindCell(nullptr, 0, 0, 5, 5, 1, 15.0f, 15.0f, &m, &n), 0);
    // A new grid replaces the index with its own.
    GridFixture wide(6, 6, 100.0f, 100.0f);
    GE_SetGrid(&wide.input, "");
    ASSERT_NE(GE_FindCell(nullptr, 0, 0, 5, 5, 1, 450.0f, 450.0f, &m, &n), 0);
    EXPECT_EQ(m, 6);
    EXPECT_EQ(n, 6);
}

// The grid shown handed over again (a scenario opened over the model
// shown) keeps its cell index; a grid that differs in anything the lookup
// reads is indexed anew when it is taken, and answered by its own cells.
TEST_F(LookupTest, OnlyTheGridShownAgainKeepsItsIndex)
{
    struct Change {
        const char *what;
        void (*apply)(GridFixture &);
        float x, y;        // a point whose answer the change moves
        int32_t m, n;      // its cell after the change, 0 for none
    };
    const Change changes[] = {
        {"nothing", [](GridFixture &) {}, 25.0f, 25.0f, 4, 4},
        {"a node's x", [](GridFixture &g) { g.x[2 * 6 + 3] = 60.0f; }, 55.0f, 21.0f, 4, 4},
        {"a node's y", [](GridFixture &g) { g.y[3 * 6 + 3] = 60.0f; }, 25.0f, 40.0f, 4, 4},
        {"the cell status", [](GridFixture &g) { g.status.assign(g.status.size(), 0); }, 25.0f, 25.0f, 0, 0},
        {"the missing value", [](GridFixture &g) { g.input.missingValue = 30.0f; }, 25.0f, 25.0f, 0, 0},
    };
    for (const Change &c : changes) {
        SCOPED_TRACE(c.what);
        GridFixture shown(6, 6);
        GE_SetGrid(&shown.input, "");
        std::vector<float> depth(36, 5.0f);
        GE_SetDepth(depth.data());
        int32_t m = 0, n = 0;
        ASSERT_EQ(GE_FindGridCell(25.0f, 25.0f, &m, &n), 1);
        const int64_t builds = GE_CellIndexBuilds();

        GridFixture next(6, 6);
        c.apply(next);
        GE_SetGrid(&next.input, "");
        // Taking the grid builds what its lookups need; they build nothing.
        const bool same = std::string(c.what) == "nothing";
        EXPECT_EQ(GE_CellIndexBuilds(), builds + (same ? 0 : 1));
        EXPECT_EQ(GE_FindGridCell(c.x, c.y, &m, &n), c.m != 0);
        EXPECT_EQ(m, c.m);
        EXPECT_EQ(n, c.n);
        EXPECT_EQ(GE_CellIndexBuilds(), builds + (same ? 0 : 1));
        // The depths are the new grid's to give, in every case.
        EXPECT_EQ(global_windata.depth.depth, nullptr);
        EXPECT_EQ(global_windata.option_loaded[GEdit_SHOW_BATHYMETRY], 0);
        GE_FreeGrid();
    }
}

}  // namespace
