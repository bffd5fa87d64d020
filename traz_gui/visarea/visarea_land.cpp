// The land boundary of the map windows: the polylines taken from a
// land-boundary file.
#include <cstring>

#include "ge_list.h"
#include "visarea.h"
#include "visarea_internal.h"

void GE_FreeLandBoundaryArrays()
{
    GE_LandState &land = global_windata.land;
    GE_Free(land.xcoord);
    GE_Free(land.ycoord);
    GE_Free(land.polylineEnds);
    land.xcoord = land.ycoord = nullptr;
    land.polylineEnds = nullptr;
    land.count = 0;
}

namespace {

// The land boundary shown becomes x, y and ends (count points); the
// windows follow.
void ShowLandBoundary(int32_t count, float *x, float *y, int32_t *ends)
{
    GE_GlobalData &g = global_windata;
    // The points of an earlier land boundary go, loaded or not.
    GE_FreeLandBoundaryArrays();
    g.option_loaded[GEdit_SHOW_LANDBOUNDARY] = 1;
    g.land.count = count;
    g.land.xcoord = x;
    g.land.ycoord = y;
    g.land.polylineEnds = ends;
    const int resetZoom = !g.option_loaded[GEdit_SHOW_GRID];
    if (resetZoom)
        GE_ComputeBounds();
    if (g.available[GEdit_SHOW_LANDBOUNDARY] && GE_Actions().landBoundarySet)
        GE_Actions().landBoundarySet(resetZoom);
}

// A land boundary without points is no land boundary: nothing changes.
bool HasPoints(const GE_GridInput *input)
{
    return input && input->mmax > 0 && input->x && input->y && input->polylineEnds;
}

}  // namespace

void GE_SetLandBoundary(const GE_GridInput *input)
{
    if (!HasPoints(input))
        return;
    const size_t count = static_cast<size_t>(input->mmax);
    float *x = GE_CopyArray(input->x, count), *y = GE_CopyArray(input->y, count);
    int32_t *ends = GE_CopyArray(input->polylineEnds, count);
    if (!x || !y || !ends) {
        GE_Free(x);
        GE_Free(y);
        GE_Free(ends);
        return;
    }
    ShowLandBoundary(input->mmax, x, y, ends);
}

void GE_TakeLandBoundary(const GE_GridInput *input)
{
    if (!HasPoints(input)) {
        if (input) {
            GE_Free(input->x);
            GE_Free(input->y);
            GE_Free(input->polylineEnds);
        }
        return;
    }
    ShowLandBoundary(input->mmax, input->x, input->y, input->polylineEnds);
}
