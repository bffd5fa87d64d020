// The background layer of a map window, drawn into its off-screen pixmap
// (onto the page when printing) through the window's transform: the
// bathymetry as colour bands and the grid lines (cells and lines that fall
// within a pixel drawn as one, those beside the view passed over), drawn by
// the program into a raster of the target's pixels and put as one picture;
// the land boundary, the curvilinear wave grids and the map texts gathered
// on the way; the depth scale drawn over the map, readable on whatever lies
// under it; and the white frame round the map.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <new>
#include <utility>
#include <vector>

#include "dialog_controls.h"
#include "ge_list.h"
#include "map_printing.h"
#include "map_raster.h"
#include "map_window.h"
#include "map_window_state.h"
#include "node_tiles.h"
#include "ruvv_image.h"
#include "visarea_internal.h"
#include "wave_grid_drawing.h"
#include "wave_grids.h"

namespace {

constexpr int32_t SOLID = 2;
// The white frame round the map: its band at the top and at the sides.
constexpr int32_t FRAME_TOP = 22;
constexpr int32_t FRAME_SIDE = 5;

void ApplyFont(RUV_WIN target, const GE_WindowData &d)
{
    ruv_dwin_set_font_family(target, d.fontFamily);
    ruv_dwin_set_font_size(target, d.fontSize);
    ruv_dwin_set_font_style(target, static_cast<uint32_t>(d.fontStyle));
}

RUV_POINT ToPoint(int32_t x, int32_t y)
{
    return RUV_POINT{ static_cast<int16_t>(y), static_cast<int16_t>(x) };
}

// The target's transform of world points into its pixels, as the
// window's own (GE_DataWorldToPixel), its scales taken once: a drawing
// turns only the nodes it draws, when it draws them.
class TargetTransform {
public:
    explicit TargetTransform(const GE_DrawTarget &t)
        : t_(t), xs_(GE_WindowScaleX(t.data)), ys_(t.data->verticalScale)
    {
    }
    RUV_POINT operator()(float x, float y) const
    {
        int16_t wx = 0, wy = 0;
        GE_WorldToPixel(t_.data->pixelCentreX, t_.data->pixelCentreY, t_.data->worldCentreX, t_.data->worldCentreY, x,
                        y, xs_, ys_, &wx, &wy);
        return ToPoint(wx - t_.originX, wy - t_.originY);
    }

private:
    const GE_DrawTarget &t_;
    float xs_, ys_;
};

// How many cells of a grid of mmax x nmax nodes the target shows within one
// pixel along m and along n: the most neighbouring steps between nodes
// that node(k) accepts that together span no more than a pixel anywhere
// on the grid, at least 1.  A drawing takes that many cells, and grid
// lines, as one: what falls within a pixel is not drawn piece by piece,
// and a map of a million cells costs about what its window shows.
struct Strides {
    int32_t m, n;
};

// The largest steps of the nodes accepted come from their tiles, when
// given, for scales that are finite and positive: the largest step in
// pixels is then the largest step in world units times the scale.
template <typename NodeAccepted>
Strides PixelStrides(const GE_DrawTarget &t, int32_t mmax, int32_t nmax, const float *x, const float *y,
                     NodeAccepted node, const GE_NodeTiles *tiles = nullptr)
{
    const double xs = GE_WindowScaleX(t.data), ys = t.data->verticalScale;
    double dm = 0.0, dn = 0.0;
    auto step = [&](size_t a, size_t b) {
        return std::max(std::abs(static_cast<double>(x[b]) - x[a]) * xs, std::abs(static_cast<double>(y[b]) - y[a]) * ys);
    };
    const bool scaled = xs > 0.0 && ys > 0.0 && std::isfinite(xs) && std::isfinite(ys);
    if (tiles && scaled && tiles->mmax == mmax && tiles->nmax == nmax) {
        dm = std::max({ 0.0, tiles->alongM.dx * xs, tiles->alongM.dy * ys });
        dn = std::max({ 0.0, tiles->alongN.dx * xs, tiles->alongN.dy * ys });
    } else {
        for (int32_t i = 0; i < nmax; ++i)
            for (int32_t j = 0; j < mmax; ++j) {
                const size_t k = static_cast<size_t>(i) * mmax + j;
                if (!node(k))
                    continue;
                if (j + 1 < mmax && node(k + 1))
                    dm = std::max(dm, step(k, k + 1));
                if (i + 1 < nmax && node(k + mmax))
                    dn = std::max(dn, step(k, k + mmax));
            }
    }
    auto stride = [](double pixels, int32_t steps) {
        if (steps <= 1 || !(pixels < 1.0))
            return 1;
        return pixels <= 0.0 ? steps : std::min(steps, static_cast<int32_t>(1.0 / pixels));
    };
    return Strides{ stride(dm, mmax - 1), stride(dn, nmax - 1) };
}

struct BandContext {
    RUV_WIN target;
    GE_MapRaster *raster;
    const uint32_t *colors;
    int current;
    std::vector<RUV_POINT> points;
};

// Whether the polygon of integer points lies on one line (or in one
// point): filled it covers no pixel, and the system is not asked.
bool Flat(const int32_t *x, const int32_t *y, int count)
{
    int k = 1;
    while (k < count && x[k] == x[0] && y[k] == y[0])
        ++k;
    if (k == count)
        return true;
    const int64_t dx = static_cast<int64_t>(x[k]) - x[0], dy = static_cast<int64_t>(y[k]) - y[0];
    for (int j = k + 1; j < count; ++j)
        if (dx * (static_cast<int64_t>(y[j]) - y[0]) != dy * (static_cast<int64_t>(x[j]) - x[0]))
            return false;
    return true;
}

void FillBand(void *context, int colour, const int32_t *x, const int32_t *y, int count)
{
    BandContext &c = *static_cast<BandContext *>(context);
    if (Flat(x, y, count))
        return;
    if (c.raster) {
        c.raster->FillPolygon(x, y, count, static_cast<uint8_t>(GE_RASTER_DEPTH + colour));
        return;
    }
    if (colour != c.current) {
        const RUV_CBRUSH brush{ SOLID, c.colors[colour] };
        ruv_dwin_set_cbrush(c.target, &brush);
        c.current = colour;
    }
    c.points.resize(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k)
        c.points[static_cast<size_t>(k)] = ToPoint(x[k], y[k]);
    ruv_dwin_draw_polygon(c.target, c.points.data(), count);
}

// The tiles of a grid's nodes whose box misses what the target shows, and
// two pixels round it (one flag a tile, row by row): no cell and no grid
// line among their nodes is seen.  None when the tiles are not those of a
// grid of mmax x nmax nodes.
std::vector<char> TilesBesideView(const GE_DrawTarget &t, const GE_NodeTiles &tiles, int32_t mmax, int32_t nmax)
{
    if (tiles.mmax != mmax || tiles.nmax != nmax)
        return {};
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    GE_DataPixelToWorld(t.data, t.originX - 2, t.originY - 2, &x0, &y0);
    GE_DataPixelToWorld(t.data, t.originX + t.width + 2, t.originY + t.height + 2, &x1, &y1);
    const float vxMin = std::min(x0, x1), vxMax = std::max(x0, x1);
    const float vyMin = std::min(y0, y1), vyMax = std::max(y0, y1);
    std::vector<char> beside(tiles.boxes.size());
    for (size_t k = 0; k < beside.size(); ++k) {
        const GE_NodeTiles::Box &b = tiles.boxes[k];
        beside[k] = b.x1 < vxMin || b.x0 > vxMax || b.y1 < vyMin || b.y0 > vyMax;
    }
    return beside;
}

}  // namespace

void GE_DrawDepth(const GE_DrawTarget &t)
{
    GE_GlobalData &g = global_windata;
    const GE_DepthState &d = g.depth;
    if (!d.depth || !d.valid_point || !d.xcoord || !d.ycoord || d.mmax < 2 || d.nmax < 2)
        return;
    const uint32_t *colors = nullptr;
    const int n = GE_DepthColorTable(g.bathymetryColorScheme, &colors);
    if (n < 1)
        return;
    std::vector<float> bounds(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k)
        bounds[static_cast<size_t>(k)] = GE_DepthClassBound(g.zmin, g.zmax, k, n);
    if (!t.raster)
        ruv_dwin_set_std_cpen(t.target, 2);
    BandContext context{ t.target, t.raster, colors, -1, {} };

    // The world rectangle the target shows.
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    GE_DataPixelToWorld(t.data, t.originX, t.originY, &x0, &y0);
    GE_DataPixelToWorld(t.data, t.originX + t.width, t.originY + t.height, &x1, &y1);
    const float vxMin = std::min(x0, x1), vxMax = std::max(x0, x1);
    const float vyMin = std::min(y0, y1), vyMax = std::max(y0, y1);

    const int32_t mmax = d.mmax, nmax = d.nmax;
    const TargetTransform pixel(t);
    auto node = [&](int32_t i, int32_t j) { return static_cast<size_t>(i) * mmax + j; };
    auto shown = [&](size_t k) { return d.valid_point[k] && d.depth[k] > -999.0f; };
    // The cell (i0, j0)-(i1, j1) in its depths' bands: corners (i0, j0),
    // (i0, j1), (i1, j1), (i1, j0).
    auto cell = [&](int32_t i0, int32_t j0, int32_t i1, int32_t j1) {
        const size_t corner[4] = { node(i0, j0), node(i0, j1), node(i1, j1), node(i1, j0) };
        float depth[4];
        for (int k = 0; k < 4; ++k) {
            if (!shown(corner[k]))
                return;
            depth[k] = d.depth[corner[k]];
        }
        float bxMin = FLT_MAX, bxMax = -FLT_MAX, byMin = FLT_MAX, byMax = -FLT_MAX;
        for (const size_t k : corner) {
            bxMin = std::min(bxMin, d.xcoord[k]);
            bxMax = std::max(bxMax, d.xcoord[k]);
            byMin = std::min(byMin, d.ycoord[k]);
            byMax = std::max(byMax, d.ycoord[k]);
        }
        // Every cell that overlaps the view, also one larger than it.
        if (bxMax < vxMin || bxMin > vxMax || byMax < vyMin || byMin > vyMax)
            return;
        int32_t px[4], py[4];
        for (int k = 0; k < 4; ++k) {
            const RUV_POINT p = pixel(d.xcoord[corner[k]], d.ycoord[corner[k]]);
            px[k] = p.h;
            py[k] = p.v;
        }
        GE_DepthBands(px, py, depth, bounds.data(), n, FillBand, &context);
    };
    // The cells that fall within a pixel as one, when all their nodes are
    // shown; else each on its own, as every cell of a map at a scale where
    // a cell spans a pixel or more.
    const GE_NodeTiles &tiles = GE_DepthNodeTiles();
    const Strides s = PixelStrides(t, mmax, nmax, d.xcoord, d.ycoord, shown, &tiles);
    // The tiles whose box misses the view: no cell among their nodes
    // overlaps it, and the cells of (i0, j0)-(i1, j1) lie among the nodes of
    // the tiles it spans.
    const std::vector<char> beside = TilesBesideView(t, tiles, mmax, nmax);
    const bool tiled = !beside.empty();
    auto besideView = [&](int32_t i0, int32_t j0, int32_t i1, int32_t j1) {
        if (!tiled)
            return false;
        for (int32_t r = i0 / kNodeTile; r <= (i1 - 1) / kNodeTile; ++r)
            for (int32_t c = j0 / kNodeTile; c <= (j1 - 1) / kNodeTile; ++c)
                if (!beside[static_cast<size_t>(r) * static_cast<size_t>(tiles.columns) + static_cast<size_t>(c)])
                    return false;
        return true;
    };
    // The rows of tiles with a tile in the view: a map zoomed in passes
    // over the others at once, and its cost follows what it shows, not
    // the size of the grid.
    std::vector<char> rowSeen(tiled ? static_cast<size_t>(tiles.rows) : 0);
    for (size_t k = 0; k < beside.size(); ++k)
        if (!beside[k])
            rowSeen[k / static_cast<size_t>(tiles.columns)] = 1;
    auto rowsBeside = [&](int32_t i0, int32_t i1) {
        if (!tiled)
            return false;
        for (int32_t r = i0 / kNodeTile; r <= (i1 - 1) / kNodeTile; ++r)
            if (rowSeen[static_cast<size_t>(r)])
                return false;
        return true;
    };
    g.depth.colorClasses = n;
    for (int32_t i0 = 0; i0 + 1 < nmax; i0 += s.n) {
        if (t.goOn && !t.goOn())
            return;
        const int32_t i1 = std::min(i0 + s.n, nmax - 1);
        if (rowsBeside(i0, i1))
            continue;
        for (int32_t j0 = 0, step = s.m; j0 + 1 < mmax; j0 += step) {
            const int32_t j1 = std::min(j0 + s.m, mmax - 1);
            step = s.m;
            if (besideView(i0, j0, i1, j1)) {
                // So are the blocks after it up to the next border of its
                // tiles.
                const int32_t border = (j0 / kNodeTile + 1) * kNodeTile;
                step = std::max(1, (border - j0) / s.m) * s.m;
                continue;
            }
            bool whole = i1 - i0 > 1 || j1 - j0 > 1;
            for (int32_t i = i0; whole && i <= i1; ++i)
                for (int32_t j = j0; whole && j <= j1; ++j)
                    whole = shown(node(i, j));
            if (whole) {
                cell(i0, j0, i1, j1);
                continue;
            }
            for (int32_t i = i0; i < i1; ++i)
                for (int32_t j = j0; j < j1; ++j)
                    cell(i, j, i + 1, j + 1);
        }
    }
}

int GE_DrawGridPasses(const GE_DrawTarget &t, const GE_GridLines &grid, RUV_POINT *firstDrawn)
{
    if (!grid.valid.data() || !grid.x || !grid.y || GE_NodeCount(grid.mmax, grid.nmax) == 0)
        return 0;
    const TargetTransform pixel(t);
    auto node = [&](int32_t m, int32_t n) {
        const size_t k = static_cast<size_t>(n) * grid.mmax + m;
        return pixel(grid.x[k], grid.y[k]);
    };
    auto valid = [&](int32_t m, int32_t n) { return grid.valid[static_cast<size_t>(n) * grid.mmax + m] != 0; };
    // One grid line: runs of shown segments, each drawn as one polyline; a
    // run starts at a valid node after a gap.  A point in the pixel of the
    // one before it is left out: the segment between them would draw
    // nothing, and the next one starts in that pixel all the same.
    std::vector<RUV_POINT> run;
    size_t runNodes = 0;
    int drawn = 0;
    // A segment with both ends beyond one side of the target draws nothing
    // there: the run ends before it and the next starts after it, so that
    // a map zoomed in hands the system only what it shows (with no first
    // point asked for, which may lie anywhere).  The points are the
    // target's pixels.
    const int32_t left = -2, top = -2, right = t.width + 2, bottom = t.height + 2;
    auto outside = [&](RUV_POINT a, RUV_POINT b) {
        return !firstDrawn && ((a.h < left && b.h < left) || (a.h > right && b.h > right) ||
                               (a.v < top && b.v < top) || (a.v > bottom && b.v > bottom));
    };
    std::function<void()> flushRun;
    auto push = [&](RUV_POINT p) {
        if (!run.empty() && outside(run.back(), p))
            flushRun();
        ++runNodes;
        if (run.empty() || run.back().h != p.h || run.back().v != p.v)
            run.push_back(p);
    };
    auto flush = [&]() {
        if (runNodes >= 2) {
            if (!drawn && firstDrawn)
                *firstDrawn = run.size() > 1 ? run[1] : run[0];
            drawn = 1;
            if (t.raster)
                for (size_t k = 1; k < run.size(); ++k)
                    t.raster->Line(run[k - 1].h, run[k - 1].v, run[k].h, run[k].v, GE_RASTER_BLACK);
            else if (run.size() >= 2)
                ruv_dwin_draw_polyline(t.target, run.data(), static_cast<int32_t>(run.size()));
        }
        run.clear();
        runNodes = 0;
    };
    flushRun = flush;
    // The tiles beside the view (model grid, no first point asked for): a
    // line taken node by node passes over the segments in them, as if each
    // were outside.  Tile (row, column) of a segment from node (m, n) along
    // m or n: its nodes lie in the tiles of their row and column, the nodes
    // on a tile's border in both.
    const std::vector<char> beside =
        grid.tiles && !firstDrawn ? TilesBesideView(t, *grid.tiles, grid.mmax, grid.nmax) : std::vector<char>();
    // Whether the segments from node k0 (on a tile border) to the next
    // border along a line at `across` (its row or column) lie in a tile
    // beside the view: that tile's box holds both ends of each.
    auto besideFrom = [&](int32_t k0, int32_t across, bool alongM) {
        const int32_t last = std::max(0, ((alongM ? grid.nmax : grid.mmax) - 2) / kNodeTile);
        const int32_t tile = std::min(k0 / kNodeTile, std::max(0, ((alongM ? grid.mmax : grid.nmax) - 2) / kNodeTile));
        const int32_t a = std::min(across / kNodeTile, last);
        const int32_t r = alongM ? a : tile, c = alongM ? tile : a;
        return beside[static_cast<size_t>(r) * static_cast<size_t>(grid.tiles->columns) + static_cast<size_t>(c)] != 0;
    };
    // Along a line of count nodes, stride nodes at a time when the stride
    // falls within a pixel: a stretch whose segments all show joins its
    // ends; any other is taken node by node.
    auto line = [&](int32_t count, auto nodeAt, int32_t dm, int32_t dn, int32_t stride) {
        auto visible = [&](int32_t k) {
            const int32_t m = nodeAt(k).first, n = nodeAt(k).second;
            return grid.edgeVisible(grid.context, m, n, m + dm, n + dn) != 0;
        };
        auto one = [&](int32_t k) {
            const int32_t m = nodeAt(k).first, n = nodeAt(k).second;
            if (!run.empty() && visible(k)) {
                push(node(m, n));
            } else {
                flush();
                if (valid(m, n))
                    push(node(m, n));
            }
        };
        if (count > 0)
            one(0);
        const bool alongM = dn == 1;
        const int32_t across = alongM ? nodeAt(0).second : nodeAt(0).first;
        for (int32_t k0 = 0, tileSeen = -1; k0 + 1 < count;) {
            if (!beside.empty() && k0 / kNodeTile != tileSeen) {
                tileSeen = k0 / kNodeTile;
                // The segments up to the next tile border are not seen: the
                // run ends, and the next starts at the stride's last node
                // up to that border.
                const int32_t border = std::min((tileSeen + 1) * kNodeTile, count - 1);
                const int32_t to = k0 + (border - k0) / stride * stride;
                if (to > k0 && besideFrom(k0, across, alongM)) {
                    flush();
                    k0 = to;
                    one(k0);
                    continue;
                }
            }
            const int32_t k1 = std::min(k0 + stride, count - 1);
            bool joined = k1 - k0 > 1 && !run.empty();
            for (int32_t k = k0 + 1; joined && k <= k1; ++k)
                joined = visible(k);
            if (joined) {
                push(node(nodeAt(k1).first, nodeAt(k1).second));
                runNodes += static_cast<size_t>(k1 - k0 - 1);
            } else {
                for (int32_t k = k0 + 1; k <= k1; ++k)
                    one(k);
            }
            k0 = k1;
        }
        flush();
    };
    // Along m, row by row (the cells beside a segment: (m, n) and (m, n+1));
    // then along n, column by column ((m, n) and (m+1, n)); the rows and
    // columns that fall within a pixel of the ones drawn left out.
    const Strides s = PixelStrides(t, grid.mmax, grid.nmax, grid.x, grid.y,
                                   [&](size_t k) { return grid.valid[k] != 0; }, grid.tiles);
    auto next = [](int32_t at, int32_t stride, int32_t count) {
        return at + 1 >= count ? count : std::min(at + stride, count - 1);
    };
    for (int32_t i = 0; i < grid.nmax; i = next(i, s.n, grid.nmax)) {
        if (t.goOn && !t.goOn())
            return drawn;
        line(grid.mmax, [i](int32_t j) { return std::make_pair(j, i); }, 0, 1, s.m);
    }
    for (int32_t j = 0; j < grid.mmax; j = next(j, s.m, grid.mmax)) {
        if (t.goOn && !t.goOn())
            return drawn;
        line(grid.nmax, [j](int32_t i) { return std::make_pair(j, i); }, 1, 0, s.n);
    }
    return drawn;
}

void GE_DrawGrid(const GE_DrawTarget &t)
{
    const GE_GridState &grid = global_windata.grid;
    const RUV_CPEN pen{ 1, SOLID, 0, GE_COLOR_BLACK };
    if (!t.raster)
        ruv_dwin_set_cpen(t.target, &pen);
    const GE_GridLines lines{ grid.mmax, grid.nmax, grid.xcoord, grid.ycoord, grid.valid_point,
                              [](const void *, int32_t m0, int32_t n0, int32_t m1, int32_t n1) {
                                  return GE_GridEdgeVisible(m0, n0, m1, n1);
                              },
                              nullptr, &GE_GridNodeTiles() };
    GE_DrawGridPasses(t, lines, nullptr);
}

void GE_DrawGridLines(const GE_DrawTarget &t)
{
    const GE_GridState &grid = global_windata.grid;
    if (!t.raster)
        ruv_dwin_set_std_cpen(t.target, 1);
    const GE_GridLines lines{ grid.mmax, grid.nmax, grid.xcoord, grid.ycoord, grid.valid_point,
                              [](const void *, int32_t m0, int32_t n0, int32_t, int32_t) {
                                  return GE_GridPointValid(m0 + 1, n0 + 1);
                              },
                              nullptr, &GE_GridNodeTiles() };
    GE_DrawGridPasses(t, lines, nullptr);
}

void GE_DrawLandBoundary(const GE_DrawTarget &t)
{
    const GE_LandState &land = global_windata.land;
    if (land.count < 2 || !land.xcoord || !land.ycoord || !land.polylineEnds || land.polylineEnds[0] > land.count)
        return;
    const RUV_CPEN pen{ 2, SOLID, 0, GE_COLOR_LAND };
    ruv_dwin_set_cpen(t.target, &pen);
    const TargetTransform pixel(t);
    // Each polyline as runs of points handed to the system at once: a
    // point in the pixel of the one before it is left out (the line to it
    // would draw nothing), and a line with both ends beyond one side of the
    // target ends a run, the next starting at its second end.
    const int32_t left = -3, top = -3, right = t.width + 3, bottom = t.height + 3;
    auto outside = [&](RUV_POINT a, RUV_POINT b) {
        return (a.h < left && b.h < left) || (a.h > right && b.h > right) || (a.v < top && b.v < top) ||
               (a.v > bottom && b.v > bottom);
    };
    std::vector<RUV_POINT> run;
    auto flush = [&] {
        if (run.size() >= 2)
            ruv_dwin_draw_polyline(t.target, run.data(), static_cast<int32_t>(run.size()));
        run.clear();
    };
    int32_t start = 0;
    for (int32_t line = 0;; ++line) {
        const int32_t end = std::min(land.polylineEnds[line], land.count);
        for (int32_t k = start; k < end; ++k) {
            const RUV_POINT p = pixel(land.xcoord[k], land.ycoord[k]);
            if (!run.empty() && outside(run.back(), p))
                flush();
            if (run.empty() || run.back().h != p.h || run.back().v != p.v)
                run.push_back(p);
        }
        flush();
        if (end >= land.count || end <= start)
            break;
        start = end;
    }
}

namespace {

// A white patch under a text whose baseline starts at (x, y), so that it
// reads whatever lies under it.
void ClearUnderText(RUV_WIN target, int32_t x, int32_t y, const char *text)
{
    int32_t leading = 0, ascent = 0, descent = 0;
    ruv_dwin_get_font_metrics(target, &leading, &ascent, &descent);
    const int32_t width = ruv_dwin_get_text_width(target, text, -1);
    const RUV_RECT patch{ static_cast<int16_t>(y - ascent), static_cast<int16_t>(x - 1),
                          static_cast<int16_t>(y + descent), static_cast<int16_t>(x + width + 1) };
    ruv_dwin_set_std_cpen(target, 2);
    const RUV_CBRUSH white{ SOLID, GE_COLOR_WHITE };
    ruv_dwin_set_cbrush(target, &white);
    ruv_dwin_draw_rect(target, &patch);
}

}  // namespace

void GE_DrawDepthLegend(RUV_WIN target, int32_t left, int32_t top, int printing)
{
    const GE_GlobalData &g = global_windata;
    const uint32_t *colors = nullptr;
    const int n = GE_DepthColorTable(g.bathymetryColorScheme, &colors);
    SetForeColor(target, GE_COLOR_BLACK);
    for (int k = n - 1; k >= 0; --k) {
        const RUV_CPEN pen{ 1, SOLID, 0, colors[k] };
        const RUV_CBRUSH brush{ SOLID, colors[k] };
        ruv_dwin_set_cpen(target, &pen);
        ruv_dwin_set_cbrush(target, &brush);
        RUV_RECT box{};
        if (printing) {
            // In millimetres of the page: a box 2 wide and high every 6.
            const float sx = GE_PrinterFactorX(), sy = GE_PrinterFactorY();
            const float y0 = top + (14.0f + 6.0f * k) * sy;
            box = RUV_RECT{ static_cast<int16_t>(y0), static_cast<int16_t>(left + 10.0f * sx),
                            static_cast<int16_t>(y0 + 2.0f * sy), static_cast<int16_t>(left + 12.0f * sx) };
        } else {
            box = RUV_RECT{ static_cast<int16_t>(top + 20 + 15 * k), static_cast<int16_t>(left + 10),
                            static_cast<int16_t>(top + 30 + 15 * k), static_cast<int16_t>(left + 20) };
        }
        ruv_dwin_draw_rect(target, &box);
        char label[48];
        std::snprintf(label, sizeof label, " < %.1f", g.zmax - (n - k) * (g.zmax - g.zmin) / n);
        if (!printing)
            ClearUnderText(target, box.right, box.bottom, label);
        ruv_dwin_draw_text(target, box.right, box.bottom, label, -1);
    }
}

void GE_DrawDepthLegendTitle(RUV_WIN target, int32_t x, int32_t y, int printing)
{
    SetForeColor(target, GE_COLOR_BLACK);
    if (printing) {
        ruv_dwin_draw_text(target, static_cast<int32_t>(x + 10.0f * GE_PrinterFactorX()),
                           static_cast<int32_t>(y + 10.0f * GE_PrinterFactorY()), "Bathymetry [m]", -1);
    } else {
        ClearUnderText(target, x + 10, y, "Bathymetry [m]");
        ruv_dwin_draw_text(target, x + 10, y, "Bathymetry [m]", -1);
    }
    GE_DrawDepthLegend(target, x, y, printing);
}

void GE_DrawDepthScaleOver(RUV_WIN window)
{
    const GE_WindowData *d = GE_MapWindowData(window);
    const GE_GlobalData &g = global_windata;
    if (!d || !d->shown[GEdit_SHOW_BATHYMETRY] || !(g.zmin > -FLT_MAX && g.zmin < FLT_MAX))
        return;
    // On paper the scale is placed in millimetres from the page's corner,
    // on screen 10 and 40 pixels into the map.
    if (d->printing)
        GE_DrawDepthLegendTitle(window, 0, 0, 1);
    else
        GE_DrawDepthLegendTitle(window, d->drawing.left + 10, d->drawing.top + 40, 0);
}

namespace {

// A picture goes to the target a strip of about this many bytes at a time.
constexpr size_t kStripBytes = 256 * 1024;

// The drawn part of a raster onto the target at (left, top) as a picture
// in the palette of the depth classes, a strip of rows at a time (a
// printer takes a while over a large one), goOn asked before each; false
// without memory for it.
bool PutRaster(RUV_WIN target, const GE_MapRaster &raster, int32_t left, int32_t top, RUV_BOOL (*goOn)(void))
{
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!raster.Drawn(&x0, &y0, &x1, &y1))
        return true;
    const int32_t rows = std::max<int32_t>(1, static_cast<int32_t>(kStripBytes / static_cast<size_t>(x1 - x0)));
    RUV_IMAGE *image = ruvv_image_create(RUV_IMAGE_INDEXED, x1 - x0, std::min(rows, y1 - y0));
    if (!image)
        return false;
    const uint32_t *colors = nullptr;
    const int n = std::min(GE_DepthColorTable(global_windata.bathymetryColorScheme, &colors),
                           RUV_IMAGE_CLUT_SIZE - GE_RASTER_DEPTH);
    image->clut[GE_RASTER_WHITE] = 0xFFFFFF;
    image->clut[GE_RASTER_BLACK] = 0x000000;
    for (int k = 0; k < n; ++k)
        image->clut[GE_RASTER_DEPTH + k] = colors[k] & 0xFFFFFF;
    image->ncolors = static_cast<int16_t>(GE_RASTER_DEPTH + n);
    const int32_t row0 = top;
    for (int32_t first = y0; first < y1 && (!goOn || goOn()); first += rows) {
        const int32_t last = std::min(first + rows, y1);
        for (int32_t y = first; y < last; ++y)
            std::copy(raster.row(y) + x0, raster.row(y) + x1, ruvv_image_get_scanline(image, y - first));
        const RUV_RECT src{ 0, 0, static_cast<int16_t>(last - first), static_cast<int16_t>(x1 - x0) };
        const RUV_RECT dst{ static_cast<int16_t>(row0 + first), static_cast<int16_t>(left + x0),
                            static_cast<int16_t>(row0 + last), static_cast<int16_t>(left + x1) };
        ruv_dwin_draw_image(target, image, &dst, &src);
    }
    ruvv_image_destroy(image);
    return true;
}

// The bathymetry and the grid lines drawn into a raster of the target's
// pixels under the map's bounds, then onto the target as one picture: what
// a window's pixmap or a printer's page takes is bounded by its pixels,
// however many cells the grid has.  goOn, when given, is asked between
// rows (a print job serves the queue, ruv_print_serve_queue), and the
// drawing stops once it says no.  Without memory for the raster they go
// onto the target one by one.
void DrawRasterLayers(const GE_DrawTarget &t, bool depth, bool grid, RUV_BOOL (*goOn)(void))
{
    const GE_GlobalData &g = global_windata;
    if (!(g.xmin <= g.xmax && g.ymin <= g.ymax))
        return;
    // The target's pixels of the map's bounds, a pixel more round them.
    int16_t ax = 0, ay = 0, bx = 0, by = 0;
    GE_DataWorldToPixel(t.data, g.xmin, g.ymin, &ax, &ay);
    GE_DataWorldToPixel(t.data, g.xmax, g.ymax, &bx, &by);
    const int32_t left = std::max<int32_t>(0, std::min(ax, bx) - t.originX - 2);
    const int32_t top = std::max<int32_t>(0, std::min(ay, by) - t.originY - 2);
    const int32_t right = std::min<int32_t>(t.width, std::max(ax, bx) - t.originX + 3);
    const int32_t bottom = std::min<int32_t>(t.height, std::max(ay, by) - t.originY + 3);
    if (left >= right || top >= bottom)
        return;
    try {
        GE_MapRaster raster(right - left, bottom - top);
        GE_DrawTarget rt = t;
        rt.originX += left;
        rt.originY += top;
        rt.width = right - left;
        rt.height = bottom - top;
        rt.raster = &raster;
        rt.goOn = goOn;
        if (depth)
            GE_DrawDepth(rt);
        if (grid)
            GE_DrawGrid(rt);
        if ((goOn && !goOn()) || PutRaster(t.target, raster, left, top, goOn))
            return;
    } catch (const std::bad_alloc &) {
    }
    if (depth)
        GE_DrawDepth(t);
    if (grid)
        GE_DrawGrid(t);
}

}  // namespace

void GE_DrawBackground(RUV_WIN window)
{
    GE_WindowData *d = GE_MapWindowData(window);
    if (!d)
        return;
    const RUV_WIN target = d->printing ? window : d->pixmap;
    if (!target)
        return;
    const int32_t width = d->drawing.right - d->drawing.left, height = d->drawing.bottom - d->drawing.top;
    ApplyFont(target, *d);
    d->fitScale = GE_FitScale(width, height);
    GE_UpdateTransform(d);
    GE_FreeMapTexts();
    ruv_dwin_clear(target, GE_COLOR_WHITE);
    ruv_scr_set_busy_cursor();
    const GE_DrawTarget t{ target, d, d->printing ? 0 : d->drawing.left, d->printing ? 0 : d->drawing.top, width,
                           height };
    const GE_GlobalData &g = global_windata;
    // The depth scale is drawn over everything by the object layer.
    if (d->shown[GEdit_SHOW_BATHYMETRY] || d->shown[GEdit_SHOW_GRID])
        DrawRasterLayers(t, d->shown[GEdit_SHOW_BATHYMETRY] != 0, d->shown[GEdit_SHOW_GRID] != 0,
                         d->printing ? ruv_print_serve_queue : nullptr);
    if (d->shown[GEdit_SHOW_LANDBOUNDARY])
        GE_DrawLandBoundary(t);
    // The curvilinear wave grids, the selected type's set on top.
    const int32_t top = g.wave.kind == GE_WAVE_BOTTOM ? GE_WAVE_BOTTOM : GE_WAVE_COMPUTATIONAL;
    for (const int32_t type : { 1 - top, top })
        if (d->shown[GE_WaveGridAttribute(type)])
            GE_DrawCurviWaveGrids(t, type);
    GE_DrawMapTexts(window, target);
    if (!d->printing)
        GE_ShowEditStatus(window);
}

void GE_AddMapText(RUV_WIN, const char *text, int32_t packedPoint, RUV_COLOR colour)
{
    GE_GlobalData &g = global_windata;
    if (!text)
        return;
    if (!g.mapTexts && !(g.mapTexts = GE_ListCreate(sizeof(GE_MapText *))))
        return;
    GE_MapText *item = static_cast<GE_MapText *>(GE_Alloc(sizeof(GE_MapText)));
    if (!item)
        return;
    std::snprintf(item->text, sizeof item->text, "%s", text);
    item->position = packedPoint;
    item->colour = colour;
    if (!GE_ListInsert(g.mapTexts, GE_ListCount(g.mapTexts), &item))
        GE_Free(item);
}

void GE_DrawMapTexts(RUV_WIN window, RUV_WIN target)
{
    const GE_WindowData *d = GE_MapWindowData(window);
    GE_List *list = global_windata.mapTexts;
    for (int k = 0; d && k < GE_ListCount(list); ++k) {
        GE_MapText *item = nullptr;
        if (!GE_ListGet(list, k, &item) || !item)
            continue;
        char text[sizeof item->text];
        std::snprintf(text, sizeof text, "%s", item->text);
        GE_ApplyCase(text, d->textCase);
        SetForeColor(target, item->colour == GE_COLOR_RED ? GE_COLOR_RED : GE_COLOR_BLACK);
        const int32_t x = static_cast<int16_t>(static_cast<uint32_t>(item->position) >> 16);
        const int32_t y = static_cast<int16_t>(item->position & 0xFFFF);
        ruv_dwin_draw_text(target, x, y, text, -1);
    }
}

RUV_RECT GE_MapInside(const GE_WindowData *d)
{
    const RUV_RECT &r = d->drawing;
    return RUV_RECT{ static_cast<int16_t>(r.top + FRAME_TOP), static_cast<int16_t>(r.left + FRAME_SIDE),
                     static_cast<int16_t>(r.bottom - FRAME_SIDE), static_cast<int16_t>(r.right - FRAME_SIDE) };
}

void GE_DrawFrame(RUV_WIN window)
{
    const GE_WindowData *d = GE_MapWindowData(window);
    if (!d)
        return;
    const RUV_RECT &r = d->drawing;
    const RUV_RECT in = GE_MapInside(d);
    ruv_dwin_set_std_cpen(window, 2);
    const RUV_CBRUSH white{ SOLID, GE_COLOR_WHITE };
    ruv_dwin_set_cbrush(window, &white);
    const RUV_RECT bands[4] = {
        { r.top, r.left, in.top, r.right },
        { r.top, r.left, r.bottom, in.left },
        { r.top, in.right, r.bottom, r.right },
        { in.bottom, r.left, r.bottom, r.right },
    };
    for (const RUV_RECT &band : bands)
        ruv_dwin_draw_rect(window, &band);
    ruv_dwin_set_std_cpen(window, 1);
}
