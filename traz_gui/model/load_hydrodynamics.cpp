// Loading a hydrodynamics result: reads the *.hyd description, spreads its
// times over the scenario, reads the grid table, coordinates and depths
// through the record-file wrappers into the scenario, fills the depths next
// to the wet area and hands grid and bathymetry to the map window (or takes
// the map's grid away when the *.hyd's grid cannot be read), and finds the
// locations' cells on the new grid.  A new reference time leaves every
// table row at its date-time.

#include "load_hydrodynamics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "datetime.h"
#include "grid_arrays.h"
#include "editor_services.h"
#include "ge_list.h"
#include "grid_readers.h"
#include "hyd_reader.h"
#include "record_calls.h"
#include "record_io.h"
#include "ruv.h"
#include "scenario.h"
#include "utilities.h"
#include "visarea.h"

namespace {

constexpr int kHydrodynamicsPage = 1;
constexpr int32_t kNameField = 256;   // name field of the record-file routines

const char kGridTableError[] =
    "Error reading grid file (*.lga)\nNote that grid files are platform dependent\nPlease check!";

int32_t GridTableFailed()
{
    PostErrorF("%s", kGridTableError);
    return GRID_TABLE_UNREADABLE;
}

// Fills depth[u] from v (and w beyond it) when u is dry (exactly 0) and v
// is wet; straight-line extrapolation only when w is an active cell with a
// depth, and never to a negative depth.  A cell without a depth (the missing
// value) is not wet: it neither fills a dry cell nor takes part in a line.
void FillFromNeighbour(const float *x, const float *y, float *depth, const int32_t *cellStatus,
                       int32_t u, int32_t v, int32_t w, int32_t wStatusIndex)
{
    if (depth[u] != 0.0f || depth[v] == 0.0f || depth[v] == GRID_MISSING_VALUE)
        return;
    if (cellStatus[wStatusIndex] == GE_CELL_ACTIVE && depth[w] != GRID_MISSING_VALUE) {
        float value = ExtrapolateBoundaryValue(x, y, depth, u, v, w);
        if (!(value >= 0.0f))
            depth[u] = depth[v];
    } else {
        depth[u] = depth[v];
    }
}

// The rows of every table with a time column, each time in minutes after
// the reference: the process tables, the recovery table and each
// continuous release's rates.
template <typename Each>
void ForEachTimeTable(ScenarioRecord *scenario, Each each)
{
    if (ProcessParameters *p = scenario->processParameters) {
        if (p->physical)
            each(p->physical->wind);
        each(p->decayRates);
        for (XYSeries *table : p->settling)
            each(table);
    }
    if (scenario->outputOptions)
        each(scenario->outputOptions->recovery);
    Location *release = nullptr;
    for (int i = 0; GE_ListGet(scenario->continuousReleases, i, &release); ++i)
        if (release)
            each(release->releaseRates);
}

// Every time of the scenario that a file holds as an offset from the
// reference time: the simulation's and the output files' starts and stops,
// the instantaneous releases' times, the user-defined releases' start and
// stop.
template <typename Each>
void ForEachOffsetTime(ScenarioRecord *scenario, Each each)
{
    for (int g : {TIME_GROUP_SIMULATION, TIME_GROUP_HISTORY, TIME_GROUP_MAP})
        for (int t : {TIME_START, TIME_STOP})
            each(scenario->timeGroups[g][t]);
    for (GE_List *list : {scenario->instantaneousReleases, scenario->userDefinedReleases}) {
        Location *release = nullptr;
        for (int i = 0; GE_ListGet(list, i, &release); ++i)
            if (release) {
                each(release->releaseTime);
                if (list == scenario->userDefinedReleases)
                    each(release->stopTime);
            }
    }
}

// Times held against a reference that stood for one no file gave: they
// keep their offsets from the reference now given, as the table rows do.
void KeepOffsets(ScenarioRecord *scenario, const char *oldReference)
{
    double seconds = 0.0;
    if (!DateTimeDiffSeconds(oldReference, scenario->hydReferenceTime, &seconds) || seconds == 0.0)
        return;
    ForEachOffsetTime(scenario, [seconds](char *time) {
        if (!IsValidDateTime(time))
            return;
        const char *moved = AddSecondsToDateTime(time, seconds);
        if (moved[0] != '\0')
            std::memcpy(time, moved, sizeof(DateTimeString));
    });
}

// A row's time counts minutes from the reference: when the reference moves,
// every row moves the other way by as much, and keeps its date-time.
void KeepRowDateTimes(ScenarioRecord *scenario, const char *oldReference)
{
    double minutes = 0.0;
    if (!IsValidDateTime(oldReference) || !IsValidDateTime(scenario->hydReferenceTime) ||
        !DateTimeDiffMinutes(scenario->hydReferenceTime, oldReference, &minutes) || minutes == 0.0)
        return;
    ForEachTimeTable(scenario, [minutes](XYSeries *table) {
        if (!table || !table->times)
            return;
        for (int32_t r = 0; r < table->times->count; ++r)
            *static_cast<double *>(GrowArrayAt(table->times, r)) += minutes;
    });
}

} // namespace

float ExtrapolateBoundaryValue(const float *x, const float *y, float *values, int32_t u, int32_t v,
                               int32_t w)
{
    double d1 = std::hypot(static_cast<double>(x[v]) - x[u], static_cast<double>(y[v]) - y[u]);
    double d2 = std::hypot(static_cast<double>(x[w]) - x[v], static_cast<double>(y[w]) - y[v]);
    if (!(d2 > 0.0)) {
        // v and w coincide: no line to extrapolate along.
        values[u] = values[v];
        return values[u];
    }
    double b = -d1 / d2;
    values[u] = static_cast<float>((1.0 - b) * values[v] + b * values[w]);
    return values[u];
}

int32_t ReadGridFiles(const char *gridIndicesFile, GridRead *grid)
{
    *grid = GridRead{};
    // The readers put the companion's name into the second half.
    char name[2 * kNameField];
    std::memset(name, 0, sizeof name);
    if (gridIndicesFile)
        std::strncpy(name, gridIndicesFile, kNameField);

    // The readers take each file the reads below open again from its start;
    // the windows paint between the pieces of a big grid's file.
    GridFilesHeld held;
    struct PaintWhileReading {
        const recio::ReadHook before = recio::SetReadHook(RepaintWhileBusy);
        ~PaintWhileReading() { recio::SetReadHook(before); }
    } painting;

    int32_t fileType = 0, spare = 0, status = 0, segments = 0;
    int32_t location[9] = {-2, 0, 0, 0, 0, 0, 0, 0, 0};
    int32_t dims[7] = {0, 0, 0, 0, 0, 0, 0};
    ReadLgaFile(name, kNameField, &fileType, location, dims, &segments, &spare, &status);
    statbar_set_title(MainWindow, "");
    if (status != 0)
        return GridTableFailed();
    // A big grid's files take a while each (the table above was read whole
    // to count its cells): the windows paint between them.
    RepaintWhileBusy();

    const int32_t mmax = dims[0], nmax = dims[1];
    const int32_t layers = dims[2] < 1 ? 1 : dims[2];
    const size_t cells = static_cast<size_t>(mmax) * static_cast<size_t>(nmax);
    // The reader has seen the table hold its cells; a segment count is only
    // a number in a header.  More segments than cells in all layers is no
    // grid, and nothing is made from it.
    if (segments < 1 || static_cast<uint64_t>(segments) > static_cast<uint64_t>(cells) * static_cast<uint64_t>(layers))
        return GridTableFailed();

    // Everything is read into the load's blocks: the scenario and the map
    // take it afterwards (TakeGridRead), or never.  The depth of each cell
    // and the cell status are made for the map, which takes them.
    const int32_t statusWidth = mmax + 1;
    const size_t statusCells = static_cast<size_t>(statusWidth) * static_cast<size_t>(nmax + 1);
    grid_arrays::LoadArrays &arrays = grid_arrays::Arrays();
    std::unique_ptr<int32_t, GridBlockFree> givenStatus(static_cast<int32_t *>(GE_Alloc(statusCells * sizeof(int32_t))));
    std::unique_ptr<float, GridBlockFree> givenDepth(static_cast<float *>(GE_Alloc(cells * sizeof(float))));
    if (!givenStatus || !givenDepth) {
        arrays.Free();
        return GridTableFailed();
    }
    if (!grid_arrays::Room(arrays.table, cells) || !grid_arrays::Room(arrays.x, cells) || !grid_arrays::Room(arrays.y, cells)) {
        arrays.Free();
        return GridTableFailed();
    }
    RepaintWhileBusy();
    int32_t *const table = arrays.table.read;
    float *const x = arrays.x.read, *const y = arrays.y.read;
    float *const cellDepth = givenDepth.get();
    int32_t *const cellStatus = givenStatus.get();

    location[0] = 0;
    int32_t tableSegments = segments;
    ReadLgaFile(name, kNameField, &fileType, location, table, &tableSegments, &spare, &status);
    if (status != 0)
        return GridTableFailed();
    RepaintWhileBusy();

    float missing = GRID_MISSING_VALUE;
    int32_t capacity = static_cast<int32_t>(cells);
    int32_t selector = 1;
    ReadCcoFile(name, kNameField, &fileType, &selector, &spare, location, &missing, &capacity, x, &status);
    if (status != 0)
        return GridTableFailed();
    RepaintWhileBusy();
    selector = 2;
    ReadCcoFile(name, kNameField, &fileType, &selector, &spare, location, &missing, &capacity, y, &status);
    if (status != 0)
        return GridTableFailed();
    RepaintWhileBusy();

    // The depths: first their count, which the reader has seen the depth
    // file hold; room is made for that many only, when they are no more
    // than the segments.
    int32_t depthDims[7] = {0, 0, 0, 0, 0, 0, 0};
    float noRoom = 0.0f;
    int32_t depthValues = 0;   // in: room; out: the depth file's count
    int32_t depthStatus = 0;
    ReadDpsFile(name, kNameField, &fileType, location, depthDims, &noRoom, &depthValues, &spare, &depthStatus);
    if (depthStatus == GRID_CAPACITY && depthValues > 0 && depthValues <= segments) {
        if (!grid_arrays::Room(arrays.depths, static_cast<size_t>(depthValues))) {
            arrays.Free();
            return GridTableFailed();
        }
        ReadDpsFile(name, kNameField, &fileType, location, depthDims, arrays.depths.read, &depthValues, &spare,
                    &depthStatus);
    }
    const bool depthsRead = depthStatus == 0;
    if (!depthsRead)
        depthValues = 0;
    // Without depths read a scenario without a depth block gets a block of
    // one: room for it now, so that taking the grid cannot fail.
    if (!depthsRead && !grid_arrays::Room(arrays.depths, 1))
        return GridTableFailed();
    const float *const depths = depthsRead ? arrays.depths.read : nullptr;

    // Depth per cell and cell status ((mmax + 1) x (nmax + 1), the extra
    // row and column inactive).
    std::fill(cellStatus + static_cast<size_t>(nmax) * static_cast<size_t>(statusWidth), cellStatus + statusCells,
              GE_CELL_INACTIVE);
    for (int32_t j = 0; j < nmax; ++j) {
        // A big grid takes a while: the windows paint every few hundred rows.
        if (j % 256 == 255)
            RepaintWhileBusy();
        cellStatus[static_cast<size_t>(j) * static_cast<size_t>(statusWidth) + static_cast<size_t>(mmax)] =
            GE_CELL_INACTIVE;
        for (int32_t i = 0; i < mmax; ++i) {
            const size_t c = static_cast<size_t>(j) * static_cast<size_t>(mmax) + static_cast<size_t>(i);
            const int32_t entry = table[c];
            // A segment beyond the depth file has no depth.
            cellDepth[c] = (entry > 0 && entry <= depthValues) ? depths[static_cast<size_t>(entry - 1)]
                                                                : GRID_MISSING_VALUE;
            cellStatus[static_cast<size_t>(j) * static_cast<size_t>(statusWidth) + static_cast<size_t>(i)] =
                entry < 0 ? GE_CELL_BOUNDARY : entry > 0 ? GE_CELL_ACTIVE : GE_CELL_INACTIVE;
        }
    }

    if (depthsRead) {
        // Along each column, then along each row; w may be the extra row or
        // column, whose status is 0.  A cell filled along its column is
        // read by no later step of the columns, so they are taken row by
        // row, in the order of memory.
        RepaintWhileBusy();
        for (int32_t j = 0; j <= nmax - 2; ++j)
            for (int32_t i = 0; i < mmax; ++i)
                FillFromNeighbour(x, y, cellDepth, cellStatus, j * mmax + i,
                                  (j + 1) * mmax + i, (j + 2) * mmax + i, (j + 2) * statusWidth + i);
        RepaintWhileBusy();
        for (int32_t j = 0; j < nmax; ++j)
            for (int32_t i = 0; i <= mmax - 2; ++i)
                FillFromNeighbour(x, y, cellDepth, cellStatus, j * mmax + i,
                                  j * mmax + i + 1, j * mmax + i + 2, j * statusWidth + i + 2);
    }
    *grid = GridRead{mmax, nmax, layers, depthValues, depthsRead, true, std::move(givenStatus), std::move(givenDepth)};
    return GRID_TABLE_READ;
}

void TakeGridRead(ScenarioRecord *scenario, GridRead *grid)
{
    if (!grid->read)
        return;
    grid->read = false;
    grid_arrays::LoadArrays &arrays = grid_arrays::Arrays();
    const int32_t mmax = grid->mmax, nmax = grid->nmax;
    const size_t cells = static_cast<size_t>(mmax) * static_cast<size_t>(nmax);
    // The blocks read into become the scenario's, and its old ones serve
    // the next load.  Without depths read it keeps the block it had (none:
    // a block of one).
    const size_t oldCells = grid_arrays::CountOf(static_cast<int64_t>(scenario->mmax) * scenario->nmax);
    grid_arrays::Exchange(arrays.table, scenario->activeGrid, grid_arrays::CountOf(scenario->activeGridLength));
    grid_arrays::Exchange(arrays.x, scenario->x, oldCells);
    grid_arrays::Exchange(arrays.y, scenario->y, oldCells);
    if (grid->depthsRead || !scenario->segmentDepths)
        grid_arrays::Exchange(arrays.depths, scenario->segmentDepths, grid_arrays::CountOf(scenario->depthCount));
    float *const newX = scenario->x, *const newY = scenario->y;

    scenario->coordinatePairSelector = 0;
    scenario->activeGridLength = static_cast<int32_t>(cells);
    scenario->mmax = mmax;
    scenario->nmax = nmax;
    scenario->depthCount = grid->depthValues;   // the segments with a depth
    scenario->gridLayers = grid->layers;
    scenario->hydLayers = grid->layers;

    // Taking the grid indexes its cells: the windows paint first.  The map
    // shows the scenario's x and y as they are and takes the cell status.
    RepaintWhileBusy();
    GE_GridInput input;
    std::memset(&input, 0, sizeof input);
    input.mmax = mmax;
    input.nmax = nmax;
    input.x = newX;
    input.y = newY;
    input.cellStatus = grid->cellStatus.release();
    input.coordinateSystem = 1;
    input.missingValue = GRID_MISSING_VALUE;
    // The scenario's nodes are lent for as long as the map shows them: the
    // blocks of the scenario (and none of another record) are the load's
    // to keep from being read into or freed meanwhile (grid_arrays.h).
    input.held = GE_INPUT_GIVE_STATUS | (scenario == &g_scenario ? GE_INPUT_LEND_COORDS : 0);
    GE_SetGrid(&input, "");
    RepaintWhileBusy();
    if (grid->depthsRead)
        GE_TakeDepth(grid->cellDepth.release());
    grid->cellDepth.reset();
    // Blocks kept from a bigger grid go.
    arrays.Trim(cells, grid_arrays::CountOf(scenario->depthCount));
}

int32_t ReadGridTable(ScenarioRecord *scenario, const char *gridIndicesFile)
{
    GridRead grid;
    const int32_t result = ReadGridFiles(gridIndicesFile, &grid);
    if (result == GRID_TABLE_READ)
        TakeGridRead(scenario, &grid);
    return result;
}

int32_t TakeHydrodynamics(ScenarioRecord *scenario, const char *path, HydDescription *description,
                          TakenPeriod *taken)
{
    DateTimeString referenceBefore;
    std::memcpy(referenceBefore, scenario->hydReferenceTime, sizeof referenceBefore);
    const int32_t result = ReadHydFileInto(path, scenario, description);
    if (result != HYD_READ_OK)
        return result;
    // The times of a file whose reference no file gave count from this
    // one; any other time keeps its date-time.
    if (scenario->referenceOrigin == REFERENCE_UNKNOWN)
        KeepOffsets(scenario, referenceBefore);
    else
        KeepRowDateTimes(scenario, referenceBefore);
    scenario->referenceOrigin = REFERENCE_GIVEN;
    // The period the tables followed until now, a date-time that the new
    // reference time counts from as well.
    const std::string oldStart = scenario->timeGroups[TIME_GROUP_SIMULATION][TIME_START];
    const std::string oldStop = scenario->timeGroups[TIME_GROUP_SIMULATION][TIME_STOP];
    if (taken)
        *taken = TakenPeriod{oldStart, oldStop};
    for (int g = 0; g < TIME_GROUP_COUNT; ++g) {
        std::memcpy(scenario->timeGroups[g][TIME_START], scenario->hydTimes[HYD_CONVERSION_START],
                    sizeof(DateTimeString));
        std::memcpy(scenario->timeGroups[g][TIME_STOP], scenario->hydTimes[HYD_CONVERSION_STOP],
                    sizeof(DateTimeString));
        std::memcpy(scenario->timeGroups[g][TIME_STEP], scenario->hydTimes[HYD_CONVERSION_STEP],
                    sizeof(DateTimeString));
    }
    UpdateTableTimes(scenario, oldStart.c_str(), oldStop.c_str());
    for (int f = 0; f < FILE_NAME_COUNT; ++f)
        ToForwardSlashes(scenario->fileNames[f]);
    return HYD_READ_OK;
}

int32_t TakeHydrodynamics(ScenarioRecord *scenario, const char *path)
{
    // The description a read leaves is the one the next read starts from.
    auto description = std::make_unique<HydDescription>(*GetHydDescription());
    const int32_t result = TakeHydrodynamics(scenario, path, description.get(), nullptr);
    if (result == HYD_READ_OK)
        *GetHydDescription() = *description;
    return result;
}

void TakeLayerCount(ScenarioRecord *scenario, int32_t layersBefore, int32_t layers)
{
    scenario->hydLayers = scenario->gridLayers = layers;
    // A scenario that had no hydrodynamics yet (none chosen, or its *.hyd
    // missing when it was read) keeps its model.
    if (layersBefore <= 0 || layers == layersBefore)
        return;
    for (int p = 0; p < SCEN_PAGE_COUNT; ++p)
        scenario->pageFlags[p] = 0;
    scenario->modelKind = MODEL_TRACER;
    scenario->temperatureVariant = 1;
}

std::string HydReadMessage(int32_t result, const char *path)
{
    const char *shown = MakeProjectRelativePath(path);
    char text[2 * SCEN_FILE_NAME_LEN + 64];
    if (result == HYD_CANNOT_OPEN)
        std::snprintf(text, sizeof text, "Hydrodynamic file\n%s\nnot found !\n\nPlease check !", shown);
    else
        std::snprintf(text, sizeof text, "Error reading hydrodynamic file:\n\n\n%s\nPlease check !", shown);
    return text;
}

int32_t ReadHydrodynamicsGridFiles(const char *directory, const ScenarioRecord &scenario, GridRead *grid)
{
    *grid = GridRead{};
    const bool haveDirectory = directory && directory[0] != '\0';
    statbar_set_title(MainWindow, "");
    if (scenario.fileNames[FILE_GRID_INDICES][0] == '\0' || scenario.fileNames[FILE_GRID_COORDINATES][0] == '\0') {
        statbar_set_title(MainWindow, "Error finding grid files!");
        return GRID_NOT_NAMED;
    }
    std::string gridName = scenario.fileNames[FILE_GRID_INDICES];
    RUV_FILE_DIR saved;
    std::memset(&saved, 0, sizeof saved);
    const bool haveSaved = ruv_fsys_get_dir(&saved) != 0;
    if (haveDirectory) {
        RUV_FILE_DIR dir;
        std::memset(&dir, 0, sizeof dir);
        if (ruv_fsys_convert_str_to_dir(directory, &dir)) {
            // The grid name already carries the *.hyd file's directory:
            // keep it pointing at the same file when that directory is
            // relative.
            std::error_code ec;
            if (std::filesystem::path(gridName).is_relative()) {
                std::string absolute = std::filesystem::absolute(gridName, ec).string();
                if (!ec && absolute.size() < static_cast<size_t>(kNameField))
                    gridName = absolute;
            }
            ruv_fsys_set_dir(&dir);
        } else {
            ruv_dm_post_note("Error converting directory of *hyd file");
        }
    }
    const int32_t result = ReadGridFiles(gridName.c_str(), grid);
    if (haveSaved)
        ruv_fsys_set_dir(&saved);
    return result;
}

void TakeHydrodynamicsGrid(GridRead *grid)
{
    ScenarioRecord *scenario = &g_scenario;
    const bool gridRead = grid->read;
    TakeGridRead(scenario, grid);
    g_startup.gridAvailable = gridRead ? 1 : 0;
    // The map shows the grid of this *.hyd or none, never the last one's.
    if (!gridRead)
        GE_FreeGrid();
    // The locations keep their x and y: their cells are those of the
    // grid now loaded.
    FindLocationCellsAgain();
    ShowHydrodynamicsPage(scenario, PageWindows[kHydrodynamicsPage]);
}

void ReadHydrodynamicsGrid(const char *directory, int32_t layersBefore)
{
    GridRead grid;
    ReadHydrodynamicsGridFiles(directory, g_scenario, &grid);
    const bool gridRead = grid.read;
    TakeHydrodynamicsGrid(&grid);
    if (gridRead)
        TakeLayerCount(&g_scenario, layersBefore, g_scenario.hydLayers);
}

int32_t LoadHydrodynamics(const char *directory, const char *fileName)
{
    ScenarioRecord *scenario = &g_scenario;
    std::string path = fileName ? fileName : "";
    if (directory && directory[0] != '\0')
        path = std::string(directory) + "/" + path;

    const int32_t layersBefore = scenario->hydLayers;
    const int32_t result = TakeHydrodynamics(scenario, path.c_str());
    if (result != HYD_READ_OK) {
        PostErrorF("%s", HydReadMessage(result, path.c_str()).c_str());
        for (int f = 0; f < FILE_NAME_COUNT; ++f)
            ToForwardSlashes(scenario->fileNames[f]);
    } else {
        ReadHydrodynamicsGrid(directory, layersBefore);
    }
    return result;
}
