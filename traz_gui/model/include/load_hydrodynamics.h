// Loading a hydrodynamics result into the scenario: the *.hyd description
// and its times, then the grid table, cell coordinates and segment depths
// through the record-file wrappers, handed on to the map window as its grid
// and bathymetry.
#ifndef TRAZ_LOAD_HYDRODYNAMICS_H
#define TRAZ_LOAD_HYDRODYNAMICS_H

#include <cstdint>

#include "grid_arrays.h"

struct ScenarioRecord;

// Results of ReadGridTable.
enum {
    GRID_TABLE_READ = 0,
    GRID_TABLE_UNREADABLE = 3
};

// Missing depth of a cell without a segment, and the missing value handed
// to the coordinate reader and to the map window.
constexpr float GRID_MISSING_VALUE = -999.0f;

// The *.hyd file at path taken into the scenario without its grid: the
// description's file names, times and reference time (every table row
// keeping its date-time), the conversion times spread over the four time
// groups and the tables moved onto that period (UpdateTableTimes).  The
// ReadHydFile result; on failure the scenario is as it was.
int32_t TakeHydrodynamics(ScenarioRecord *scenario, const char *path);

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

// Reads directory + "/" + fileName (fileName alone when the directory is
// empty) into the scenario (g_scenario) with ReadHydFile, spreads the
// conversion times over the four time groups and, when the grid-indices and
// grid-coordinates files are named, reads the grid from the directory given.
// Returns the ReadHydFile result.
int32_t LoadHydrodynamics(const char *directory, const char *fileName);

// The layers of the grid table that the *.hyd file at path names (as a load
// of it would set them), 0 when the file or its grid table cannot be read.
int32_t HydGridLayers(const char *path);

// Reads the grid table named gridIndicesFile, its coordinates and depths
// into the scenario and hands them to the map window.  0, or 3 when the
// table or its coordinates cannot be read (message shown; the scenario keeps
// its previous grid).  Unreadable depths leave the grid without bathymetry.
int32_t ReadGridTable(ScenarioRecord *scenario, const char *gridIndicesFile);


// Straight-line extrapolation to point u from the next two points v and w:
// with d1 = |uv|, d2 = |vw| and b = -d1/d2, values[u] = (1 - b) values[v] +
// b values[w]; when v and w coincide (d2 = 0) values[u] = values[v].
// Returns the value stored.
float ExtrapolateBoundaryValue(const float *x, const float *y, float *values, int32_t u, int32_t v,
                               int32_t w);

#endif
