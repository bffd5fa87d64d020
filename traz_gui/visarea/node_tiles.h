// A grid of nodes summed up in tiles of kNodeTile x kNodeTile cells, kept
// while the nodes stay as they are: each tile's box round its nodes'
// coordinates, and the grid's largest steps between neighbouring accepted
// nodes along m and along n.  A map drawing takes from it how many cells
// fall within a pixel, and which parts of the grid lie beside the window,
// without a pass over every node.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int32_t kNodeTile = 16;

// The valid flags of a grid's nodes, a byte each (the model grid's) or four
// (a wave grid's, as handed in).
class GE_ValidNodes {
public:
    GE_ValidNodes(const int32_t *wide) : wide_(wide) {}
    GE_ValidNodes(const uint8_t *narrow) : narrow_(narrow) {}
    bool operator[](size_t k) const { return narrow_ ? narrow_[k] != 0 : wide_[k] != 0; }
    const void *data() const { return narrow_ ? static_cast<const void *>(narrow_) : wide_; }

private:
    const int32_t *wide_ = nullptr;
    const uint8_t *narrow_ = nullptr;
};

struct GE_NodeTiles {
    // Nodes (tile column * kNodeTile .. + kNodeTile) along m and the same
    // along n, so that neighbouring tiles share their border nodes.  The
    // box leaves out a coordinate that is not a number, as a cell's box
    // does.
    struct Box {
        float x0, y0, x1, y1;
    };
    // Over the pairs of neighbouring accepted nodes along one direction:
    // the largest |dx| of the pairs whose dx is a number, and the largest
    // |dy| of those whose dx and dy both are (in double, as a drawing
    // takes them).
    struct Steps {
        double dx = 0.0, dy = 0.0;
    };
    int32_t mmax = 0, nmax = 0;
    int32_t columns = 0, rows = 0;
    std::vector<Box> boxes;  // row by row
    Steps alongM, alongN;

    const Box &At(int32_t row, int32_t column) const
    {
        return boxes[static_cast<size_t>(row) * static_cast<size_t>(columns) + static_cast<size_t>(column)];
    }
};

// The summary of the nodes (mmax x nmax, row by row); the steps count the
// nodes k with valid[k] != 0 and, when there are depths, depth[k] > -999.
void GE_SumUpNodes(int32_t mmax, int32_t nmax, const float *x, const float *y, GE_ValidNodes valid,
                   const float *depth, GE_NodeTiles *out);

// The summary of the model grid's nodes, valid ones accepted; and of the
// depths' nodes, those with a depth shown accepted.  Each is made again
// only after the nodes changed (GE_NodesChanged); an empty one when there
// are none.
const GE_NodeTiles &GE_GridNodeTiles();
const GE_NodeTiles &GE_DepthNodeTiles();
// Every change of the grid's or the depths' nodes, their valid nodes or
// depths calls this.
void GE_NodesChanged();
