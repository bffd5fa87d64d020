// Loading a hydrodynamics result into the scenario: the *.hyd description
// and its times, then the grid table, cell coordinates and segment depths
// through the record-file wrappers, handed on to the map window as its grid
// and bathymetry.
#ifndef TRAZ_LOAD_HYDRODYNAMICS_H
#define TRAZ_LOAD_HYDRODYNAMICS_H

#include <cstdint>
#include <memory>
#include <string>

#include "grid_arrays.h"

struct HydDescription;
struct ScenarioRecord;

// Results of ReadGridTable.
enum {
    GRID_TABLE_READ = 0,
    GRID_TABLE_UNREADABLE = 3,
    GRID_NOT_NAMED = 4             // the *.hyd names no grid table or coordinates
};

// A grid read whole from its files into the load's blocks, before the
// scenario and the map take it (TakeGridRead), if ever.
// A block of GE_Alloc memory that goes with its holder.
struct GridBlockFree {
    void operator()(void *block) const { GE_Free(block); }
};

struct GridRead {
    int32_t mmax = 0, nmax = 0, layers = 0, depthValues = 0;
    bool depthsRead = false;
    bool read = false;             // read, and not taken yet
    // Made for the map, which takes them: the cell status ((mmax + 1) x
    // (nmax + 1)) and the depth of each cell.
    std::unique_ptr<int32_t, GridBlockFree> cellStatus;
    std::unique_ptr<float, GridBlockFree> cellDepth;
};

// Missing depth of a cell without a segment, and the missing value handed
// to the coordinate reader and to the map window.
constexpr float GRID_MISSING_VALUE = -999.0f;

// The simulation period a scenario had before it took a *.hyd, as
// date-times of the reference the *.hyd gave.
struct TakenPeriod {
    std::string oldStart, oldStop;
};

// The *.hyd file at path taken into the scenario without its grid: the
// description's file names, times and reference time (every table row and
// time keeping its date-time; where the scenario's reference was unknown,
// REFERENCE_UNKNOWN, its offset instead), the conversion times spread over
// the four time groups and the tables moved onto that period
// (UpdateTableTimes).  The ReadHydFile result; on failure the scenario is
// as it was.  The description read starts from the one given and ends in
// it (ReadHydFileInto); without one, from the process's
// (GetHydDescription), which takes the one read.  `taken`, when given,
// gets the period before.
int32_t TakeHydrodynamics(ScenarioRecord *scenario, const char *path, HydDescription *description,
                          TakenPeriod *taken);
int32_t TakeHydrodynamics(ScenarioRecord *scenario, const char *path);

// What a read of the *.hyd file at path that failed with result tells the
// user: "Hydrodynamic file\n<name>\nnot found !..." or "Error reading
// hydrodynamic file:...", the name relative to the project.
std::string HydReadMessage(int32_t result, const char *path);

// The scenario over a grid of `layers` layers (its hydrodynamic and grid
// layer counts).  Where it had hydrodynamics of another layer count
// (layersBefore > 0) the pages' layer lists are filled anew (their marks
// cleared) and it is a tracer scenario of the full temperature variant:
// the model the user chose was set up for the layers it had.
void TakeLayerCount(ScenarioRecord *scenario, int32_t layersBefore, int32_t layers);

// After the scenario (g_scenario) took a *.hyd file (TakeHydrodynamics):
// its grid read from the directory given (the grid files are named
// relative to it), handed to the map, the locations' cells found on it,
// the Hydrodynamics page shown again and the layer count taken
// (TakeLayerCount, from layersBefore).  A grid that cannot be read leaves
// the map without one.
void ReadHydrodynamicsGrid(const char *directory, int32_t layersBefore);
// Its two halves.  The grid named by a scenario that took a *.hyd file,
// read whole (GridRead) and nothing else: GRID_TABLE_READ,
// GRID_TABLE_UNREADABLE (its message shown) or GRID_NOT_NAMED (the status
// bar says so).  Then g_scenario takes the grid read (none: the map shows
// none), the locations find their cells on it and the Hydrodynamics page
// shows the files.
int32_t ReadHydrodynamicsGridFiles(const char *directory, const ScenarioRecord &scenario, GridRead *grid);
void TakeHydrodynamicsGrid(GridRead *grid);

// Reads directory + "/" + fileName (fileName alone when the directory is
// empty) into the scenario (g_scenario) with ReadHydFile, spreads the
// conversion times over the four time groups and, when the grid-indices and
// grid-coordinates files are named, reads the grid from the directory given.
// Returns the ReadHydFile result.
int32_t LoadHydrodynamics(const char *directory, const char *fileName);

// Reads the grid table named gridIndicesFile, its coordinates and depths
// into the scenario and hands them to the map window.  0, or 3 when the
// table or its coordinates cannot be read (message shown; the scenario keeps
// its previous grid).  Unreadable depths leave the grid without bathymetry.
int32_t ReadGridTable(ScenarioRecord *scenario, const char *gridIndicesFile);
// Its two halves: the files read whole into the load's blocks (nothing of
// the scenario or the map changes), then the scenario and the map take
// what was read (which cannot fail).
int32_t ReadGridFiles(const char *gridIndicesFile, GridRead *grid);
void TakeGridRead(ScenarioRecord *scenario, GridRead *grid);


// Straight-line extrapolation to point u from the next two points v and w:
// with d1 = |uv|, d2 = |vw| and b = -d1/d2, values[u] = (1 - b) values[v] +
// b values[w]; when v and w coincide (d2 = 0) values[u] = values[v].
// Returns the value stored.
float ExtrapolateBoundaryValue(const float *x, const float *y, float *values, int32_t u, int32_t v,
                               int32_t w);

#endif
