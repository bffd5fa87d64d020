// The bathymetry of the map windows: the depth per grid node taken from the
// host, its colour scales and class bounds, and the depth under a point of
// a cell.
#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

#include "ge_list.h"
#include "node_tiles.h"
#include "visarea.h"
#include "visarea_internal.h"

namespace {

// Twelve colours that GE_DepthColorTable hands out for scale 0; the count it returns there must
// stay equal to this array's length.
const uint32_t kSeaColors[12] = {0xB3FFFF, 0xA3F1FF, 0x99E4FF, 0x8AD6FF, 0x7AC8FF, 0x70BCFF,
                                 0x61ADFF, 0x57A2FF, 0x4792F5, 0x3986EA, 0x2E7BE0, 0x1F6BD6};
// Twenty colours that GE_DepthColorTable hands out for scale 1; its returned count of 20 must
// match this array.
const uint32_t kRainbowColors[20] = {0x0000C2, 0x0033CC, 0x0066DB, 0x0099E6, 0x00D0F5, 0x00FFFF, 0x00F0AC,
                                     0x00DB54, 0x00CC00, 0x42DB00, 0x7EE600, 0xC0F500, 0xFFFF00, 0xFFE100,
                                     0xFFBF00, 0xFFA200, 0xFF8000, 0xFF6200, 0xFF4000, 0xFF2200};

// A depth of -999 or less means no depth.
bool Missing(float depth)
{
    // Any value at or below -999 counts as missing; GE_InterpolateDepth skips nodes that hold one.
    return depth <= -999.0f + 1e-6f;
}

// The depth block that a new grid replaced, kept for the depths of that
// grid: a model read again then fills it instead of fresh pages, which are
// most of what a large grid's depths cost.
float *g_retired = nullptr;
// Holds at most one block at a time: a grid's node count, which GE_SetDepth compares before
// reusing it. Both fields are always cleared together.
size_t g_retiredNodes = 0;

// The depths shown stop being shown; their block (of their node count)
// into *nodes.
float *Detach(GE_DepthState &d, size_t *nodes)
{
    // The caller owns the returned block (null when no depths are shown) and must release or reuse
    // it.
    float *block = d.depth;
    *nodes = GE_NodeCount(d.mmax, d.nmax);
    d.valid_point = nullptr;
    // xcoord, ycoord and valid_point are the grid's own arrays, borrowed by ShowDepths, so they
    // are only forgotten here and never freed.
    d.xcoord = d.ycoord = d.depth = nullptr;
    d.mmax = d.nmax = 0;
    GE_NodesChanged();
    return block;
}

void FreeRetired()
{
    // Frees the kept block, if any, and forgets its size.
    GE_ReleaseGridBlock(g_retired);
    g_retired = nullptr;
    g_retiredNodes = 0;
}

// The depths of the grid shown become block (nodes values): its nodes are
// the grid's; the bounds and the windows follow.
void ShowDepths(float *block)
{
    GE_GlobalData &g = global_windata;
    // This frees both the shown and the retired block, so the caller must already have detached or
    // taken block, as GE_SetDepth does.
    GE_FreeDepthArrays();
    g.option_loaded[GEdit_SHOW_BATHYMETRY] = 1;
    GE_DepthState &d = g.depth;
    d.mmax = g.grid.mmax;
    d.nmax = g.grid.nmax;
    d.xcoord = g.grid.xcoord;
    d.ycoord = g.grid.ycoord;
    d.valid_point = g.grid.valid_point;
    d.depth = block;
    GE_NodesChanged();
    GE_ComputeBounds();
    // The host hears of new depths only when bathymetry is available and it registered a depthSet
    // action.
    if (g.available[GEdit_SHOW_BATHYMETRY] && GE_Actions().depthSet)
        GE_Actions().depthSet();
}

}  // namespace

void GE_FreeDepthArrays()
{
    size_t nodes = 0;
    // No block survives: the shown depths and the kept one are both released.
    GE_ReleaseGridBlock(Detach(global_windata.depth, &nodes));
    FreeRetired();
}

void GE_RetireDepthArrays(size_t nodes)
{
    GE_DepthState &d = global_windata.depth;
    // Dropping the older kept block first keeps at most one retired block.
    FreeRetired();
    size_t shown = 0;
    float *block = Detach(d, &shown);
    // Kept only if it fits the new grid. Example: shown 100 x 50 = 5000 nodes, new grid 100 x 50
    // keeps it; a 100 x 60 grid releases it.
    if (shown != nodes) {
        GE_ReleaseGridBlock(block);
        return;
    }
    g_retired = block;
    g_retiredNodes = shown;
}

void GE_SetDepth(const float *depth)
{
    GE_GlobalData &g = global_windata;
    assert(g.option_loaded[GEdit_SHOW_GRID] && "global_windata.option_loaded[GEdit_SHOW_GRID]");
    assert(depth != nullptr && "depth != NULL");
    if (!g.option_loaded[GEdit_SHOW_GRID] || !depth)
        return;
    // depth must hold this many floats, one per node in row-major order.
    const size_t nodes = GE_NodeCount(g.grid.mmax, g.grid.nmax);
    // The block of the depths shown or of those the grid replaced when it is
    // of this size, else a new one.
    float *z = nullptr;
    // Reuse order: the shown block, then the retired one, then a fresh allocation, as long as the
    // size matches.
    if (g.depth.depth && GE_NodeCount(g.depth.mmax, g.depth.nmax) == nodes) {
        size_t shown = 0;
        z = Detach(g.depth, &shown);
    } else if (g_retired && g_retiredNodes == nodes) {
        z = g_retired;
        g_retired = nullptr;
        g_retiredNodes = 0;
    } else if (!(z = static_cast<float *>(GE_GridBlock(nodes * sizeof(float))))) {
        return;
    }
    // memmove copes when the caller passes back the shown block itself, which z may now be.
    std::memmove(z, depth, nodes * sizeof(float));
    ShowDepths(z);
}

void GE_TakeDepth(float *depth)
{
    // Ownership passes in every case: a rejected block is freed rather than returned. Its length
    // is taken to be the grid's node count.
    if (!global_windata.option_loaded[GEdit_SHOW_GRID] || !depth) {
        GE_Free(depth);
        return;
    }
    ShowDepths(depth);
}

// Returns the number of colours; for an unknown scale it returns 0 and sets a null table.
int GE_DepthColorTable(int32_t scale, const uint32_t **colors)
{
    assert((scale == 0 || scale == 1) && "FALSE");
    if (scale == 0) {
        if (colors)
            *colors = kSeaColors;
        return 12;
    }
    if (scale == 1) {
        if (colors)
            *colors = kRainbowColors;
        return 20;
    }
    if (colors)
        *colors = nullptr;
    return 0;
}

float GE_DepthClassBound(float zmin, float zmax, int k, int n)
{
    // Bound k of n equal classes. Example: zmin 0, zmax 10, n 5, k 2 gives 4.
    return zmin + static_cast<float>(k) * (zmax - zmin) / static_cast<float>(n);
}

// Returns a colour when a cell's depth range [dmin, dmax] lies within one class, or -1 when it
// straddles a bound and must be split by GE_DepthBands.
int GE_DepthCellColorIndex(float dmin, float dmax, float zmin, float zmax, int n)
{
    if (n < 1)
        return -1;
    if (GE_DepthClassBound(zmin, zmax, 0, n) >= dmax)
        return 0;
    if (dmin >= GE_DepthClassBound(zmin, zmax, n - 1, n))
        return n - 1;
    // Colour 0 is only for cells wholly at or below zmin; class i gets colour i+1, clamped to n-1.
    // Example: zmin 0, zmax 10, n 5, cell 2.5..3.5 matches i=1 (bounds 2..4) and returns 2.
    for (int i = 0; i < n; ++i) {
        const float lower = i == 0 ? -1e10f : GE_DepthClassBound(zmin, zmax, i, n);
        const float upper = i == n - 1 ? 1e10f : GE_DepthClassBound(zmin, zmax, i + 1, n);
        const bool lowerIn = lower >= dmin && lower <= dmax;
        const bool upperIn = upper >= dmin && upper <= dmax;
        if (lowerIn || upperIn)
            return -1;
        if (lower <= dmin && dmax <= upper)
            return i + 1 < n - 1 ? i + 1 : n - 1;
    }
    return -1;
}

int GE_InterpolateDepth(int32_t m, int32_t n, float x, float y, float *z)
{
    const GE_GlobalData &g = global_windata;
    const GE_DepthState &d = g.depth;
    if (!g.option_loaded[GEdit_SHOW_BATHYMETRY] || !d.depth || !d.valid_point)
        return 0;
    // m and n are 1-based cell numbers whose corner nodes are 0-based m-2..m-1 and n-2..n-1, so
    // both must be at least 2.
    if (m < 2 || n < 2 || m > d.mmax || n > d.nmax)
        return 0;
    const int32_t corners[4][2] = {{m - 2, n - 2}, {m - 1, n - 2}, {m - 2, n - 1}, {m - 1, n - 1}};
    // Inverse-distance weighting. Example: valid corners at distances 1 and 3 with depths 10 and
    // 20 give (10 + 20/3) / (1 + 1/3) = 12.5.
    double sumDepth = 0.0, sumWeight = 0.0;
    for (const auto &c : corners) {
        const size_t k = static_cast<size_t>(c[1]) * d.mmax + c[0];
        if (!d.valid_point[k] || Missing(d.depth[k]))
            continue;
        const double r = std::hypot(static_cast<double>(x) - d.xcoord[k], static_cast<double>(y) - d.ycoord[k]);
        // A point exactly on a node takes that node's depth, which also avoids dividing by zero.
        if (r == 0.0) {
            if (z)
                *z = d.depth[k];
            return 1;
        }
        sumDepth += d.depth[k] / r;
        sumWeight += 1.0 / r;
    }
    // No valid corner with a depth leaves *z untouched and returns 0.
    if (sumWeight == 0.0)
        return 0;
    if (z)
        *z = static_cast<float>(sumDepth / sumWeight);
    return 1;
}

// Splits a cell (corners in drawing order) into one closed polygon per class its depths cover,
// using the same colouring rule as GE_DepthCellColorIndex but with the given n bounds.
void GE_DepthBands(const int32_t px[4], const int32_t py[4], const float depth[4], const float *bounds, int n,
                   GE_BandFill fill, void *context)
{
    if (n < 1 || !fill)
        return;
    const float dmin = std::min(std::min(depth[0], depth[1]), std::min(depth[2], depth[3]));
    const float dmax = std::max(std::max(depth[0], depth[1]), std::max(depth[2], depth[3]));
    if (bounds[0] >= dmax) {
        fill(context, 0, px, py, 4);
        return;
    }
    if (dmin >= bounds[n - 1]) {
        fill(context, n - 1, px, py, 4);
        return;
    }
    for (int i = 0; i < n; ++i) {
        const float lower = i == 0 ? -1e10f : bounds[i];
        const float upper = i == n - 1 ? 1e10f : bounds[std::min(i + 1, n - 1)];
        const int colour = std::min(i + 1, n - 1);
        const bool lowerIn = lower >= dmin && lower <= dmax;
        const bool upperIn = upper >= dmin && upper <= dmax;
        if (lowerIn || upperIn) {
            // Each of the 4 edges adds at most its corner and two crossings, which is 12 points
            // plus the closing one, so 16 is enough.
            int32_t x[16], y[16];
            int count = 0;
            auto crossing = [&](int k, float z) {
                const int j = (k + 1) % 4;
                const float t = (z - depth[k]) / (depth[j] - depth[k]);
                // t must be above 0 because a crossing at the start corner was already added as
                // that corner; unequal depths are needed for t to be finite.
                if (!(t > 0.0f && t <= 1.0f))
                    return;
                x[count] = static_cast<int32_t>(px[k] + (px[j] - px[k]) * t);
                y[count] = static_cast<int32_t>(py[k] + (py[j] - py[k]) * t);
                ++count;
            };
            for (int k = 0; k < 4; ++k) {
                const float dk = depth[k], dj = depth[(k + 1) % 4];
                if (lower <= dk && dk <= upper) {
                    x[count] = px[k];
                    y[count] = py[k];
                    ++count;
                    // Leaving from inside the class, an edge can cross only one bound.
                    if (dj < lower)
                        crossing(k, lower);
                    else if (dj > upper)
                        crossing(k, upper);
                } else if (dk < lower) {
                    // From below, the lower bound is crossed first along the edge and then the
                    // upper one, which keeps the polygon's points in order; from above, the order
                    // is reversed.
                    if (dj > lower)
                        crossing(k, lower);
                    if (dj > upper)
                        crossing(k, upper);
                } else {
                    if (dj < upper)
                        crossing(k, upper);
                    if (dj < lower)
                        crossing(k, lower);
                }
            }
            if (count == 0)
                continue;
            x[count] = x[0];
            y[count] = y[0];
            ++count;
            // At least three distinct points plus the closing repeat are needed for an area.
            if (count > 3)
                fill(context, colour, x, y, count);
        } else if (lower <= dmin && dmax <= upper) {
            // The cell lies wholly in this class, so it is filled as a closed quadrilateral of 5
            // points.
            const int32_t x[5] = {px[0], px[1], px[2], px[3], px[0]};
            const int32_t y[5] = {py[0], py[1], py[2], py[3], py[0]};
            fill(context, colour, x, y, 5);
        }
    }
}
