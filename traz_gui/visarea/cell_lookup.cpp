// Transforms between window pixels, world coordinates and grid cells, and
// the cell lookup: the scan over the grid's cells, and an index of blocks of
// cells (a uniform bucket grid over their bounding boxes) that gives the
// scan's answer without visiting every cell.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <vector>

#include "visarea.h"
#include "visarea_internal.h"

namespace {

// The cell test of the scan for the block of step cells at 0-based node
// (mb, nb), whose four corners are valid: a corner within the tolerance, or
// all four edges on one side of the point.
struct CornerSet {
    float x[4];
    float y[4];
};

CornerSet Corners(int32_t mb, int32_t nb, int32_t step)
{
    const GE_GridState &grid = global_windata.grid;
    const int32_t cm[4] = {mb, mb + step, mb + step, mb};
    const int32_t cn[4] = {nb, nb, nb + step, nb + step};
    CornerSet c;
    for (int i = 0; i < 4; ++i) {
        const size_t k = static_cast<size_t>(cn[i]) * grid.mmax + cm[i];
        c.x[i] = grid.xcoord[k];
        c.y[i] = grid.ycoord[k];
    }
    return c;
}

// The side of the edge from corner i to corner j that the point lies on
// (the sign of the cross product; 0 on the edge's line).  It is computed
// from the edge's corners in an order of their own, so that the cell on
// the other side of the edge, which runs along it the other way, finds
// the point on the other side, to the bit.
float EdgeSide(const CornerSet &c, int i, int j, float x, float y)
{
    const bool turned = c.x[j] < c.x[i] || (c.x[j] == c.x[i] && c.y[j] < c.y[i]);
    const int a = turned ? j : i, b = turned ? i : j;
    const float cross = (c.x[b] - c.x[a]) * (y - c.y[a]) - (c.y[b] - c.y[a]) * (x - c.x[a]);
    return turned ? -cross : cross;
}

// A point on the line of an edge belongs to the cell on one side of it
// only (a half-open rule: of a cell whose edges run along x and y, the
// low x and low y edges are its own): the edge from corner i to j, run
// with the cell's inside on its left (inside, the sign of the other
// edges), is the cell's when it runs down, or along +x.
bool OwnsEdge(const CornerSet &c, int i, int j, int inside)
{
    const float dx = inside * (c.x[j] - c.x[i]), dy = inside * (c.y[j] - c.y[i]);
    return dy < 0.0f || (dy == 0.0f && dx > 0.0f);
}

// 1 found at a corner, 2 inside, 0 not in the block.
int TestBlock(const CornerSet &c, float x, float y)
{
    const float tolerance =
        0.01f * (std::fabs(c.x[0] - c.x[1]) + std::fabs(c.x[2] - c.x[3]) + std::fabs(c.y[0] - c.y[3]) +
                 std::fabs(c.y[2] - c.y[1])) / 4.0f;
    float side[4];
    int positive = 0, negative = 0;
    for (int i = 0; i < 4; ++i) {
        if (std::fabs(x - c.x[i]) < tolerance && std::fabs(y - c.y[i]) < tolerance)
            return 1;
        side[i] = EdgeSide(c, i, (i + 1) % 4, x, y);
        // (a side that is no number, of a corner that is none, counts as
        // the negative one)
        positive += side[i] > 0.0f;
        negative += !(side[i] > 0.0f) && side[i] != 0.0f;
    }
    // Inside: every edge has the point on the same side, but for edges on
    // whose line it lies, which must be the cell's own.
    if ((positive > 0) == (negative > 0))
        return 0;
    const int inside = positive > 0 ? 1 : -1;
    for (int i = 0; i < 4; ++i)
        if (side[i] == 0.0f && !OwnsEdge(c, i, (i + 1) % 4, inside))
            return 0;
    return 2;
}

bool NodeValid(int32_t m, int32_t n)
{
    const GE_GridState &grid = global_windata.grid;
    return grid.valid_point[static_cast<size_t>(n) * grid.mmax + m] != 0;
}

// ------------------------------------------------------------ the index

// The index is built when a grid is taken (or, for a grid changed since, at
// the first lookup) and must cost little
// next to reading the grid, in time and in memory.  It holds blocks of
// kBlock x kBlock cells, each with the box round its cells' boxes and a mask
// of the cells it holds, and a uniform grid of buckets over those boxes
// that lists, per bucket, the blocks whose box meets it (ascending).  A
// lookup tests the cells of the few blocks whose box holds the point; a
// few bytes a cell, one pass over the nodes to build.
constexpr int32_t kBlock = 4;

struct Box {
    double x0, y0, x1, y1;
};

// A block's box in floats rounded outwards (it holds the box of doubles
// that its cells widen it to): a few bytes a cell of a big grid.
struct FloatBox {
    float x0, y0, x1, y1;
};
struct Block {
    FloatBox box{FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX};
    uint16_t cells = 0;  // bit j * kBlock + i: cell (mb0 + i, nb0 + j) indexed
};

float Below(double v)
{
    const float f = static_cast<float>(v);
    return static_cast<double>(f) > v ? std::nextafter(f, -FLT_MAX) : f;
}

float Above(double v)
{
    const float f = static_cast<float>(v);
    return static_cast<double>(f) < v ? std::nextafter(f, FLT_MAX) : f;
}
static_assert(kBlock * kBlock <= 16, "a block's cells fit its mask");

struct CellIndex {
    bool built = false;
    int32_t mmax = 0, nmax = 0;
    int32_t blockColumns = 0;       // blocks along m
    std::vector<Block> blocks;      // row by row
    double x0 = 0, y0 = 0, cellW = 1, cellH = 1;
    int32_t columns = 0, rows = 0;  // buckets
    std::vector<int32_t> start;     // bucket b's blocks: list[start[b]] .. list[start[b + 1] - 1]
    std::vector<int32_t> list;
    std::vector<int32_t> always;    // cells tested for every point, in scan order

    // Empty, keeping the room of its lists for the next grid: fresh
    // memory is most of what building it for a big grid costs.  Room of
    // more than twice a grid's needs goes once the index is built for it
    // (Fit).
    void Clear()
    {
        built = false;
        mmax = nmax = blockColumns = columns = rows = 0;
        x0 = y0 = 0;
        cellW = cellH = 1;
        blocks.clear();
        start.clear();
        list.clear();
        always.clear();
    }
    void Fit()
    {
        auto fit = [](auto &v) {
            if (v.capacity() > 2 * v.size() + 1024)
                v.shrink_to_fit();
        };
        fit(blocks);
        fit(start);
        fit(list);
        fit(always);
    }
};

CellIndex g_index;
int64_t g_builds = 0;

// The box round the corners of a cell, and whether its test may answer
// beyond that box: corners that are not finite numbers, or corners (nearly)
// on one line.
bool TestedEverywhere(const CornerSet &c, Box *box)
{
    for (int i = 0; i < 4; ++i)
        if (!std::isfinite(c.x[i]) || !std::isfinite(c.y[i]))
            return true;
    Box b{c.x[0], c.y[0], c.x[0], c.y[0]};
    for (int i = 1; i < 4; ++i) {
        b.x0 = std::min<double>(b.x0, c.x[i]);
        b.x1 = std::max<double>(b.x1, c.x[i]);
        b.y0 = std::min<double>(b.y0, c.y[i]);
        b.y1 = std::max<double>(b.y1, c.y[i]);
    }
    *box = b;
    // The largest distance between two corners is no more than the box's
    // diagonal, and nothing when the diagonal is nothing.
    const double diagonal2 = (b.x1 - b.x0) * (b.x1 - b.x0) + (b.y1 - b.y0) * (b.y1 - b.y0);
    if (diagonal2 == 0.0)
        return true;
    // Twice the area of the two triangles of the quadrilateral, each taken
    // unsigned: small against the extent squared means nearly collinear.
    auto tri = [&](int a, int q, int d) {
        return std::fabs((double(c.x[q]) - c.x[a]) * (double(c.y[d]) - c.y[a]) -
                         (double(c.y[q]) - c.y[a]) * (double(c.x[d]) - c.x[a]));
    };
    const double area = std::min(tri(0, 1, 2) + tri(0, 2, 3), tri(1, 2, 3) + tri(1, 3, 0));
    if (area >= 1e-3 * diagonal2)
        return false;
    double extent2 = 0.0;  // the largest distance between two corners, squared
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j) {
            const double dx = double(c.x[i]) - c.x[j], dy = double(c.y[i]) - c.y[j];
            extent2 = std::max(extent2, dx * dx + dy * dy);
        }
    return area < 1e-3 * extent2;
}

// The box of a cell widened by the corner tolerance and a margin for
// rounding of the edge tests.
Box Widened(const Box &b)
{
    const double margin = 0.02 * std::max(b.x1 - b.x0, b.y1 - b.y0) + 1e-6 * (std::fabs(b.x0) + std::fabs(b.y0) +
                                                                               std::fabs(b.x1) + std::fabs(b.y1));
    return {b.x0 - margin, b.y0 - margin, b.x1 + margin, b.y1 + margin};
}

// The cell ids (nb * mmax + mb) a block holds, ascending.
template <typename Each>
void EachCellOf(const CellIndex &ix, int32_t block, Each each)
{
    const int32_t mb0 = block % ix.blockColumns * kBlock, nb0 = block / ix.blockColumns * kBlock;
    for (uint32_t bits = ix.blocks[static_cast<size_t>(block)].cells; bits; bits &= bits - 1) {
        const int bit = __builtin_ctz(bits);
        if (!each((nb0 + bit / kBlock) * ix.mmax + mb0 + bit % kBlock))
            return;
    }
}

void BuildIndex()
{
    CellIndex &ix = g_index;
    ix.Clear();
    const GE_GridState &grid = global_windata.grid;
    ix.mmax = grid.mmax;
    ix.nmax = grid.nmax;
    ix.built = true;
    ++g_builds;
    if (!grid.valid_point || !grid.xcoord || !grid.ycoord || grid.mmax < 2 || grid.nmax < 2)
        return;
    // One pass over the cells: each valid cell's box widens its block's.
    const int32_t mmax = grid.mmax;
    ix.blockColumns = (mmax - 1 + kBlock - 1) / kBlock;
    const int32_t blockRows = (grid.nmax - 1 + kBlock - 1) / kBlock;
    ix.blocks.resize(static_cast<size_t>(ix.blockColumns) * blockRows);
    for (int32_t nb = 0; nb + 1 < grid.nmax; ++nb) {
        // A big grid takes a while: the windows paint between rows.
        if (nb % 64 == 63)
            GE_WhileBusy();
        const uint8_t *validLow = grid.valid_point + static_cast<size_t>(nb) * mmax, *validHigh = validLow + mmax;
        Block *blockRow = ix.blocks.data() + static_cast<size_t>(nb / kBlock) * ix.blockColumns;
        for (int32_t mb = 0; mb + 1 < mmax; ++mb) {
            if (!validLow[mb] || !validLow[mb + 1] || !validHigh[mb + 1] || !validHigh[mb])
                continue;
            const CornerSet c = Corners(mb, nb, 1);
            Box cellBox;
            if (TestedEverywhere(c, &cellBox)) {
                ix.always.push_back(nb * mmax + mb);
                continue;
            }
            const Box b = Widened(cellBox);
            Block &block = blockRow[mb / kBlock];
            block.box = {std::min(block.box.x0, Below(b.x0)), std::min(block.box.y0, Below(b.y0)),
                         std::max(block.box.x1, Above(b.x1)), std::max(block.box.y1, Above(b.y1))};
            block.cells = static_cast<uint16_t>(block.cells | 1u << (nb % kBlock * kBlock + mb % kBlock));
        }
    }
    double x0 = DBL_MAX, y0 = DBL_MAX, x1 = -DBL_MAX, y1 = -DBL_MAX;
    size_t held = 0;
    for (const Block &block : ix.blocks)
        if (block.cells) {
            ++held;
            x0 = std::min<double>(x0, block.box.x0);
            y0 = std::min<double>(y0, block.box.y0);
            x1 = std::max<double>(x1, block.box.x1);
            y1 = std::max<double>(y1, block.box.y1);
        }
    if (held == 0)
        return;
    // About one bucket per block, shaped like the bounds.
    const double w = std::max(x1 - x0, 1e-30), h = std::max(y1 - y0, 1e-30);
    const double target = static_cast<double>(held);
    double cols = std::sqrt(target * w / h);
    cols = std::min(std::max(cols, 1.0), target);
    double rws = std::min(std::max(target / cols, 1.0), target);
    ix.columns = static_cast<int32_t>(cols);
    ix.rows = static_cast<int32_t>(rws);
    ix.x0 = x0;
    ix.y0 = y0;
    ix.cellW = w / ix.columns;
    ix.cellH = h / ix.rows;
    auto column = [&](double x) {
        return static_cast<int32_t>(std::min<double>(std::max((x - ix.x0) / ix.cellW, 0.0), ix.columns - 1));
    };
    auto row = [&](double y) {
        return static_cast<int32_t>(std::min<double>(std::max((y - ix.y0) / ix.cellH, 0.0), ix.rows - 1));
    };
    // A block spread over very many buckets has its cells tested for every
    // point.
    const int64_t spreadLimit = 4096;
    std::vector<int32_t> spreadIds;
    ix.start.assign(static_cast<size_t>(ix.columns) * ix.rows + 1, 0);
    for (size_t k = 0; k < ix.blocks.size(); ++k) {
        Block &block = ix.blocks[k];
        if (!block.cells)
            continue;
        const FloatBox &b = block.box;
        if (int64_t(column(b.x1) - column(b.x0) + 1) * (row(b.y1) - row(b.y0) + 1) > spreadLimit) {
            EachCellOf(ix, static_cast<int32_t>(k), [&](int32_t id) {
                spreadIds.push_back(id);
                return true;
            });
            block.cells = 0;
            continue;
        }
        for (int32_t r = row(b.y0); r <= row(b.y1); ++r)
            for (int32_t q = column(b.x0); q <= column(b.x1); ++q)
                ++ix.start[static_cast<size_t>(r) * ix.columns + q + 1];
    }
    for (size_t b = 1; b < ix.start.size(); ++b)
        ix.start[b] += ix.start[b - 1];
    ix.list.resize(static_cast<size_t>(ix.start.back()));
    std::vector<int32_t> fill(ix.start.begin(), ix.start.end() - 1);
    for (size_t k = 0; k < ix.blocks.size(); ++k) {
        const Block &block = ix.blocks[k];
        if (!block.cells)
            continue;
        for (int32_t r = row(block.box.y0); r <= row(block.box.y1); ++r)
            for (int32_t q = column(block.box.x0); q <= column(block.box.x1); ++q)
                ix.list[static_cast<size_t>(fill[static_cast<size_t>(r) * ix.columns + q]++)] = static_cast<int32_t>(k);
    }
    if (!spreadIds.empty()) {
        std::sort(spreadIds.begin(), spreadIds.end());
        std::vector<int32_t> merged;
        std::merge(ix.always.begin(), ix.always.end(), spreadIds.begin(), spreadIds.end(),
                   std::back_inserter(merged));
        ix.always.swap(merged);
    }
}

// First cell in scan order among ids (ascending) that takes the point; -1.
int32_t FirstHit(const int32_t *ids, size_t count, float x, float y, int32_t before)
{
    const int32_t mmax = global_windata.grid.mmax;
    for (size_t k = 0; k < count; ++k) {
        if (before >= 0 && ids[k] >= before)
            return -1;
        const CornerSet c = Corners(ids[k] % mmax, ids[k] / mmax, 1);
        if (TestBlock(c, x, y))
            return ids[k];
    }
    return -1;
}

// First cell in scan order of the indexed blocks that takes the point; -1.
int32_t IndexedHit(const CellIndex &ix, float x, float y)
{
    if (ix.columns <= 0)
        return -1;
    const double cx = (x - ix.x0) / ix.cellW, cy = (y - ix.y0) / ix.cellH;
    if (!(cx >= 0 && cy >= 0 && cx < ix.columns + 1e-9 && cy < ix.rows + 1e-9))
        return -1;
    const int32_t q = std::min(static_cast<int32_t>(cx), ix.columns - 1);
    const int32_t r = std::min(static_cast<int32_t>(cy), ix.rows - 1);
    const size_t bucket = static_cast<size_t>(r) * ix.columns + q;
    int32_t best = -1;
    for (int32_t k = ix.start[bucket]; k < ix.start[bucket + 1]; ++k) {
        const FloatBox &b = ix.blocks[static_cast<size_t>(ix.list[static_cast<size_t>(k)])].box;
        if (x < b.x0 || x > b.x1 || y < b.y0 || y > b.y1)
            continue;
        EachCellOf(ix, ix.list[static_cast<size_t>(k)], [&](int32_t id) {
            if (best >= 0 && id >= best)
                return false;
            if (!TestBlock(Corners(id % ix.mmax, id / ix.mmax, 1), x, y))
                return true;
            best = id;
            return false;
        });
    }
    return best;
}

}  // namespace

void GE_InvalidateCellIndex(void)
{
    g_index.Clear();
}

void GE_BuildCellIndex(void)
{
    const GE_GridState &grid = global_windata.grid;
    const CellIndex &ix = g_index;
    if (!ix.built || ix.mmax != grid.mmax || ix.nmax != grid.nmax) {
        BuildIndex();
        g_index.Fit();
    }
}

int64_t GE_CellIndexBuilds(void)
{
    return g_builds;
}

float GE_ScaleX(int32_t coordinateSystem, float scale, float latitude)
{
    if (coordinateSystem == 1)
        return scale;
    const double pi = std::acos(-1.0);
    return static_cast<float>(scale * std::cos(latitude * pi / 180.0));
}

void GE_WorldToPixel(int32_t pcx, int32_t pcy, float wcx, float wcy, float x, float y, float xscale, float yscale,
                     int16_t *px, int16_t *py)
{
    double vx = pcx + ((static_cast<double>(x) - wcx) * xscale + 0.5);
    double vy = pcy - ((static_cast<double>(y) - wcy) * yscale + 0.5);
    // NaN goes to the middle of the window's range rather than into a cast.
    if (std::isnan(vx)) vx = 0.0;
    if (std::isnan(vy)) vy = 0.0;
    vx = std::min(std::max(vx, -32767.0), 32767.0);
    vy = std::min(std::max(vy, -32767.0), 32767.0);
    *px = static_cast<int16_t>(vx);
    *py = static_cast<int16_t>(vy);
}

void GE_PixelToWorld(int32_t pcx, int32_t pcy, float wcx, float wcy, int32_t px, int32_t py, float xscale,
                     float yscale, float *x, float *y)
{
    const int16_t dx = static_cast<int16_t>(px - pcx);
    const int16_t dy = static_cast<int16_t>(py - pcy);
    *x = dx / xscale + wcx;
    *y = wcy - dy / yscale;
}

float GE_FitScale(int32_t width, int32_t height)
{
    const GE_GlobalData &g = global_windata;
    const float dx = g.xmax >= g.xmin ? g.xmax - g.xmin : 0.0f;
    const float dy = g.ymax >= g.ymin ? g.ymax - g.ymin : 0.0f;
    float sx = static_cast<float>(width - 22), sy = static_cast<float>(height - 22);
    if (dx > 1.0f)
        sx = (width - 22) / dx;
    if (dy > 1.0f)
        sy = (height - 22) / dy;
    return 0.9f * std::min(sx, sy);
}

int GE_ScanCell(int32_t mstart, int32_t nstart, int32_t mend, int32_t nend, int32_t step, float x, float y,
                int32_t *m, int32_t *n)
{
    *m = -1;
    *n = -1;
    const GE_GridState &grid = global_windata.grid;
    if (!grid.valid_point || !grid.xcoord || !grid.ycoord || step < 1)
        return 0;
    mend = std::min(mend, grid.mmax - 1);
    nend = std::min(nend, grid.nmax - 1);
    for (int32_t nb = nstart; nb < nend; nb += step)
        for (int32_t mb = mstart; mb < mend; mb += step) {
            if (mb + step > mend || nb + step > nend) {
                if (step < 2)
                    continue;
                const int32_t smaller = std::min(mend - mb, nend - nb);
                if (smaller >= 1 && GE_ScanCell(mb, nb, mend, nend, smaller, x, y, m, n))
                    return 1;
                continue;
            }
            int valid = 0;
            for (int32_t j = nb; j <= nb + step; ++j)
                for (int32_t i = mb; i <= mb + step; ++i)
                    valid += NodeValid(i, j);
            if (NodeValid(mb, nb) && NodeValid(mb + step, nb) && NodeValid(mb + step, nb + step) &&
                NodeValid(mb, nb + step)) {
                const int hit = TestBlock(Corners(mb, nb, step), x, y);
                if (hit == 1 || (hit == 2 && step == 1)) {
                    *m = mb + step + 1;
                    *n = nb + step + 1;
                    return 1;
                }
                if (hit == 2 && GE_ScanCell(mb, nb, mb + step, nb + step, step / 2, x, y, m, n))
                    return 1;
            } else if (step >= 2 && valid >= 4) {
                if (GE_ScanCell(mb, nb, mb + step, nb + step, step / 2, x, y, m, n))
                    return 1;
            }
        }
    return 0;
}

int GE_FindCell(void *, int32_t mstart, int32_t nstart, int32_t mend, int32_t nend, int32_t step, float x, float y,
                int32_t *m, int32_t *n)
{
    const GE_GridState &grid = global_windata.grid;
    const bool wholeGrid = mstart == 0 && nstart == 0 && mend == grid.mmax - 1 && nend == grid.nmax - 1 && step == 1;
    if (!wholeGrid || !std::isfinite(x) || !std::isfinite(y))
        return GE_ScanCell(mstart, nstart, mend, nend, step, x, y, m, n);
    *m = -1;
    *n = -1;
    if (!grid.valid_point || !grid.xcoord || !grid.ycoord || grid.mmax < 2 || grid.nmax < 2)
        return 0;
    GE_BuildCellIndex();
    const CellIndex &ix = g_index;
    int32_t best = IndexedHit(ix, x, y);
    const int32_t other = FirstHit(ix.always.data(), ix.always.size(), x, y, best);
    if (other >= 0)
        best = other;
    if (best < 0)
        return 0;
    *m = best % grid.mmax + 2;
    *n = best / grid.mmax + 2;
    return 1;
}

int GE_FindGridCell(float x, float y, int32_t *m, int32_t *n)
{
    const GE_GridState &grid = global_windata.grid;
    int32_t cm = 0, cn = 0;
    if (grid.mmax > 0 && grid.nmax > 0 && GE_FindCell(nullptr, 0, 0, grid.mmax - 1, grid.nmax - 1, 1, x, y, &cm, &cn)) {
        *m = cm;
        *n = cn;
        return 1;
    }
    *m = *n = 0;
    return 0;
}
