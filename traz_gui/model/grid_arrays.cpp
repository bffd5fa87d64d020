// The grid blocks kept between reads (grid_arrays.h).
#include "grid_arrays.h"

namespace grid_arrays {

// One LoadArrays for the whole program, built on first use.
LoadArrays &Arrays()
{
    static LoadArrays arrays;
    return arrays;
}

}  // namespace grid_arrays

void KeepGridArraysForNextRead(ScenarioRecord *scenario)
{
    grid_arrays::LoadArrays &arrays = grid_arrays::Arrays();
    // mmax times nmax is multiplied in 64 bits, so the cell count cannot overflow int before
    // CountOf sees it.
    const size_t cells = grid_arrays::CountOf(static_cast<int64_t>(scenario->mmax) * scenario->nmax);
    grid_arrays::Keep(arrays.table, scenario->activeGrid, grid_arrays::CountOf(scenario->activeGridLength));
    grid_arrays::Keep(arrays.x, scenario->x, cells);
    grid_arrays::Keep(arrays.y, scenario->y, cells);
    grid_arrays::Keep(arrays.depths, scenario->segmentDepths, grid_arrays::CountOf(scenario->depthCount));
}

// Frees what the Keep calls stored.
void FreeKeptGridArrays(void)
{
    grid_arrays::Arrays().Free();
}
