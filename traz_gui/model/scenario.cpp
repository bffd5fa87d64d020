/* The scenario record: the process-wide ScenarioRecord and StartupRecord,
   the constructors and destructors of list elements (locations, oil
   fractions, substances), the defaults and the reset. */
#include "scenario.h"
#include "grid_arrays.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "editor_services.h"
#include "ruv.h"
#include "scenario_check.h"

// ResetScenario reaches g_startup directly, so the startup record it clears is this one whatever
// scenario record it is given.
ScenarioRecord g_scenario;
StartupRecord g_startup;

namespace {

// Every start, stop and reference time of a fresh scenario starts from kDefaultTime, and every
// step from kDefaultStep; both use the same fourteen-character form that SCEN_TIME_LEN slots hold.
const char kDefaultTime[] = "19000101000000";
const char kDefaultStep[] = "00000000001000";
// SetScenarioDefaults adds this to each time group's start to get its stop, so every group of a
// fresh scenario spans this long.
const double kDefaultDurationSeconds = 43200.0;   /* 12 hours */

// SetProcessDefaults copies this into the process parameters with memcpy, and
// DefaultTemperatureValues hands out this same storage.
const float kTemperatureDefaults[TEMP_VALUE_COUNT] = {
    4183.0f, 1024.0f, 30.0f, 16.0f, 0.0f, 1.0f, 1.0f, 12.0f, 0.5f, 0.0f, 0.0f};

const float kRedTideDefaults[RED_TIDE_VALUE_COUNT] = {
    0.014f, 0.0076f, 0.016f, 0.0f, 0.58f, 0.6f, 0.47f, 0.47f,
    1.25e-05f, 0.033f, 0.004f, 12.0f, 6.0f, 0.0f, 0.0f, 71.42f,
    2.0f, 1000.0f, 6.0f, 100.0f, 210.0f, 1.0f, 0.0f};

// SetProcessDefaults duplicates these into settlingNames in this order, one name per settling
// table.
const char *const kSettlingNames[SETTLING_TABLE_COUNT] = {
    "A0", "A1", "Period", "Phase", "VMin", "VMax"};

// These give ten labels, "        1" through "       10": "%9d" right-aligns each number in nine
// characters, and the tenth byte holds the terminator.
const int kRefinementChoices = 10;
const int kRefinementLabelLen = 10;

/* Selection indices of the editor's pages that a fresh scenario clears. */
void ClearPageSelections()
{
    // A value of -1 marks a page with nothing selected.
    for (int32_t &selection : PageSelection)
        selection = -1;
}

// snprintf with "%s" cuts the text to size-1 characters and always terminates it. A '%' inside the
// text is copied as it is, not read as a format.
void SetText(char *slot, size_t size, const char *text)
{
    std::snprintf(slot, size, "%s", text);
}

// The allocation is zeroed so that every pointer field starts null and every count starts at zero.
// The "create only if null" tests in SetScenarioDefaults and SetProcessDefaults depend on this. On
// a failed allocation this returns null, and callers test for it.
template <typename T>
T *AllocZeroed()
{
    T *record = static_cast<T *>(GE_Alloc(sizeof(T)));
    if (record != nullptr)
        std::memset(record, 0, sizeof(T));
    return record;
}

// The element size is one pointer, so GE_ListInsert and GE_ListRemove copy pointer values through
// the address they are given.
GE_List *CreatePointerList()
{
    return GE_ListCreate(sizeof(void *));
}

/* A table of the scenario: linear, rows keyed by time. */
XYSeries *CreateTimeTable(int series)
{
    return CreateXYSeries(XYS_LINEAR, 1, series);
}

// The result of RenewXYSeries is written back through the pointer, so the caller's field holds
// whichever table that call returns.
void RenewTimeTable(XYSeries **table, int series)
{
    *table = RenewXYSeries(*table, XYS_LINEAR, 1, series);
}

// Locations are removed from the end and freed one by one. The list itself survives, empty, so the
// scenario can reuse it.
void FreeLocationList(GE_List *list)
{
    Location *location = nullptr;
    while (GE_ListCount(list) > 0) {
        GE_ListRemove(list, GE_ListCount(list) - 1, &location);
        FreeLocation(location);
    }
}

// Missing sub-records, tables and lists are created, and existing ones keep their contents. The
// scalar values and default arrays are overwritten on every call. The function returns at once if
// the process block itself could not be allocated.
void SetProcessDefaults(ScenarioRecord *scenario)
{
    ProcessParameters *p = scenario->processParameters;
    if (p == nullptr)
        return;
    if (p->physical == nullptr)
        p->physical = AllocZeroed<PhysicalParameters>();
    if (p->decayRates == nullptr)
        p->decayRates = CreateTimeTable(1);
    // This table is created with 0 where time tables use 1, and its series count comes from
    // IntakeSeriesCount.
    if (p->intakes == nullptr)
        p->intakes = CreateXYSeries(XYS_LINEAR, 0,
                                    IntakeSeriesCount(scenario->modelKind,
                                                      scenario->temperatureVariant));
    if (p->oilFractions == nullptr)
        p->oilFractions = CreatePointerList();
    for (XYSeries *&table : p->settling)
        if (table == nullptr)
            table = CreateTimeTable(1);
    if (p->settlingNames == nullptr) {
        p->settlingNames = CreatePointerList();
        // If the list could not be created, the loop guard skips filling it. A name whose
        // duplicate fails to allocate is not inserted.
        for (int i = 0; p->settlingNames != nullptr && i < SETTLING_TABLE_COUNT; ++i) {
            char *name = GE_StrDup(kSettlingNames[i]);
            if (name != nullptr)
                GE_ListInsert(p->settlingNames, i, &name);
        }
    }
    if (p->refinementLabels == nullptr) {
        p->refinementLabels = CreatePointerList();
        for (int i = 0; p->refinementLabels != nullptr && i < kRefinementChoices; ++i) {
            // Each label is a separate heap block that the list holds through its pointer.
            char *label = static_cast<char *>(GE_Alloc(kRefinementLabelLen));
            if (label == nullptr)
                continue;
            std::snprintf(label, kRefinementLabelLen, "%9d", i + 1);
            GE_ListInsert(p->refinementLabels, i, &label);
        }
    }

    // The physical defaults are written only if that record was allocated. The wind table gets two
    // series where the other time tables get one.
    if (PhysicalParameters *phys = p->physical) {
        phys->roughness = 0.02f;
        phys->dispersionA = 1.0f;
        phys->dispersionB = 0.01f;
        phys->windDrag = 1.0f;
        phys->waterDensity = 1024.0f;
        if (phys->wind == nullptr)
            phys->wind = CreateTimeTable(2);
    }

    // The counts are set to the full length of each default array, so every copied value counts as
    // in use.
    p->temperatureCount = TEMP_VALUE_COUNT;
    std::memcpy(p->temperature, kTemperatureDefaults, sizeof p->temperature);
    p->redTideCount = RED_TIDE_VALUE_COUNT;
    std::memcpy(p->redTide, kRedTideDefaults, sizeof p->redTide);
    p->coriolisAngle = 0.0f;
    p->minimumOilThickness = DefaultMinimumOilThickness();

    p->chezy = 55.0f;
    p->criticalShearSedimentation = 0.05f;
    p->criticalShearErosion = 0.4f;
    p->sedimentationErosion = 0;
    p->tracks = 0;
}

}  // namespace

// These return the file's static arrays, not copies, so callers read the same storage the defaults
// are copied from.
const float *DefaultTemperatureValues(void) { return kTemperatureDefaults; }
const float *DefaultRedTideValues(void) { return kRedTideDefaults; }
float DefaultMinimumOilThickness(void) { return 0.0005f; }

// With MODEL_TEMPERATURE and variant 0 this gives SCEN_INTAKE_SERIES_TWO_LAYER. Any other model,
// or variant 1 (the default SetScenarioDefaults sets), gives SCEN_INTAKE_SERIES.
int32_t IntakeSeriesCount(int32_t modelKind, int32_t temperatureVariant)
{
    return modelKind == MODEL_TEMPERATURE && temperatureVariant == 0
               ? SCEN_INTAKE_SERIES_TWO_LAYER
               : SCEN_INTAKE_SERIES;
}

// A nutrient file name equal to this placeholder counts as no file, the same as an empty name.
const char kNoNutrientFile[] = "- none yet -";

// This is true only for a non-empty name other than the placeholder. dataFile must not be null.
bool NamesNutrientFile(const char *dataFile)
{
    return dataFile[0] != '\0' && std::strcmp(dataFile, kNoNutrientFile) != 0;
}

namespace {
// An empty string means no refusal is set.
std::string g_saveRefusal;
}  // namespace

// Passing null clears the refusal. The text is copied into the std::string, so the caller's buffer
// does not need to outlive the call.
void RefuseScenarioSave(const char *why) { g_saveRefusal = why ? why : ""; }

// The pointer returned points into g_saveRefusal and stays valid only until the next call to
// RefuseScenarioSave.
const char *ScenarioSaveRefusal(void) { return g_saveRefusal.empty() ? nullptr : g_saveRefusal.c_str(); }

// The directory is converted into a local buffer first, so directoryText keeps its old value if
// conversion fails. The result is 0 on failure and 1 on success, with backslashes turned to
// forward slashes.
int16_t SetScenarioFolder(StartupRecord *startup, const RUV_FILE_DIR *dir)
{
    char text[sizeof startup->directoryText];
    if (!ruv_fsys_convert_dir_to_str(dir, text, sizeof text))
        return 0;
    ToForwardSlashes(text);
    std::memcpy(startup->directoryText, text, sizeof text);
    return 1;
}

int32_t SetScenarioDefaults(StartupRecord *startup, ScenarioRecord *scenario)
{
    // If the current directory cannot be read or converted, directoryText becomes empty rather
    // than keeping an old path.
    if (ruv_fsys_get_dir(&startup->startupDirectory) &&
        ruv_fsys_convert_dir_to_str(&startup->startupDirectory, startup->directoryText,
                                    sizeof startup->directoryText))
        ToForwardSlashes(startup->directoryText);
    else
        startup->directoryText[0] = '\0';

    CurrentPage = -1;
    ClearPageSelections();

    scenario->modelKind = MODEL_TRACER;
    SetText(scenario->hydTimes[HYD_TIME_START], SCEN_TIME_LEN, kDefaultTime);
    SetText(scenario->hydTimes[HYD_TIME_STOP], SCEN_TIME_LEN, kDefaultTime);
    SetText(scenario->hydTimes[HYD_TIME_STEP], SCEN_TIME_LEN, kDefaultStep);
    scenario->hydWord = 0;
    scenario->hydLayers = 0;
    scenario->releaseLayers = 0;
    scenario->referenceOrigin = REFERENCE_NONE;
    scenario->temperatureVariant = 1;
    scenario->releaseNameCount = 0;
    scenario->oilFractionCount = 0;
    scenario->redTideSwitch = 1;

    // For each group, the stop is computed from the start just written plus
    // kDefaultDurationSeconds, so the start must be set first.
    for (auto &group : scenario->timeGroups) {
        SetText(group[TIME_START], SCEN_TIME_LEN, kDefaultTime);
        SetText(group[TIME_STOP], SCEN_TIME_LEN,
                AddSecondsToDateTime(group[TIME_START], kDefaultDurationSeconds));
        SetText(group[TIME_STEP], SCEN_TIME_LEN, kDefaultStep);
    }
    // The conversion step copies the simulation group's step, so this line must follow the loop
    // that fills timeGroups.
    SetText(scenario->hydTimes[HYD_CONVERSION_STEP], SCEN_TIME_LEN,
            scenario->timeGroups[TIME_GROUP_SIMULATION][TIME_STEP]);
    SetText(scenario->outputReferenceDate, SCEN_TIME_LEN, kDefaultTime);
    SetText(scenario->takeOverTime, SCEN_TIME_LEN, kDefaultTime);
    SetText(scenario->hydReferenceTime, SCEN_TIME_LEN, kDefaultTime);

    // Zeroing the arrays leaves every file name and title as an empty string.
    std::memset(scenario->fileNames, 0, sizeof scenario->fileNames);
    std::memset(scenario->titles, 0, sizeof scenario->titles);
    scenario->hydFlag = 0;
    std::memset(scenario->pageFlags, 0, sizeof scenario->pageFlags);

    // Each sub-record is created only if missing and then given its defaults. A failed allocation
    // leaves the pointer null, and the defaults for that record are skipped.
    if (scenario->initialConditions == nullptr)
        scenario->initialConditions = AllocZeroed<InitialConditions>();
    if (InitialConditions *ic = scenario->initialConditions) {
        ic->option = 0;
        ic->fileGiven = 0;
    }
    if (scenario->numericalParameters == nullptr)
        scenario->numericalParameters = AllocZeroed<NumericalParameters>();
    if (NumericalParameters *np = scenario->numericalParameters) {
        np->particleCount = 10000;
        np->verticalDispersionOption = 3;
        np->scale = 1.0f;
        np->dispersionCoefficient = 0.0f;
    }
    if (scenario->substances == nullptr)
        scenario->substances = CreatePointerList();
    if (scenario->processParameters == nullptr)
        scenario->processParameters = AllocZeroed<ProcessParameters>();
    // This must come after processParameters is created, because SetProcessDefaults returns at
    // once when that block is null.
    SetProcessDefaults(scenario);

    if (scenario->outputOptions == nullptr)
        scenario->outputOptions = AllocZeroed<OutputOptions>();
    if (OutputOptions *out = scenario->outputOptions) {
        if (out->zoomGrid == nullptr)
            out->zoomGrid = AllocZeroed<ZoomGrid>();
        if (out->recovery == nullptr)
            out->recovery = CreateTimeTable(1);
        if (ZoomGrid *zoom = out->zoomGrid) {
            zoom->xStart = zoom->xEnd = zoom->yStart = zoom->yEnd = 0.0f;
            zoom->cellsX = 100;
            zoom->cellsY = 100;
        }
    }

    if (scenario->instantaneousReleases == nullptr)
        scenario->instantaneousReleases = CreatePointerList();
    if (scenario->continuousReleases == nullptr)
        scenario->continuousReleases = CreatePointerList();
    if (scenario->userDefinedReleases == nullptr)
        scenario->userDefinedReleases = CreatePointerList();
    if (scenario->observationPoints == nullptr)
        scenario->observationPoints = CreatePointerList();

    /* The grid arrays are the record's own (the map window holds copies):
       they go with the grid, their blocks kept for the next grid read. */
    KeepGridArraysForNextRead(scenario);
    // The grid's sizes are zeroed to match the arrays just released for the next grid read.
    scenario->coordinatePairSelector = 0;
    scenario->mmax = 0;
    scenario->nmax = 0;
    scenario->depthCount = 0;

    SetText(scenario->version, SCEN_VERSION_LEN, SCENARIO_CURRENT_VERSION);
    // These process values are set here, after SetProcessDefaults, so they apply whether or not
    // the block was created by this call.
    if (ProcessParameters *p = scenario->processParameters) {
        p->settlingExponent = 0.0f;
        p->refinementFactor = 1;
        p->refinementLabelIndex = 0;
    }

    // The scenario starts unmodified, and the first six pages are marked filled.
    ModifiedFlag = 0;
    for (int page = 0; page < 6; ++page)
        PageFilled[page] = 1;
    startup->selectionIndex = -1;
    ClearPageSelections();
    return 4;
}

// Layers read from the hyd file take precedence when positive. For example, hydLayers 0 and
// releaseLayers 3 give 3.
int32_t ReleasePlaceLayers(const ScenarioRecord &scenario)
{
    return scenario.hydLayers > 0 ? scenario.hydLayers : scenario.releaseLayers;
}

// SetScenarioDefaults sets referenceOrigin to REFERENCE_NONE, so a fresh scenario counts as having
// no times given.
bool ScenarioTimesGiven(const ScenarioRecord &scenario)
{
    return scenario.referenceOrigin != REFERENCE_NONE;
}

// Only instantaneous and continuous releases are counted. User-defined releases and observation
// points are left out.
int32_t ReleaseCount(const ScenarioRecord *scenario)
{
    return GE_ListCount(scenario->instantaneousReleases) + GE_ListCount(scenario->continuousReleases);
}

// The contents of every list and table are freed or emptied while the containers themselves are
// kept. Defaults are then applied, and SetScenarioDefaults reuses the now-empty containers instead
// of creating new ones.
void ResetScenario(ScenarioRecord *scenario)
{
    StartupRecord *startup = &g_startup;

    Substance *substance = nullptr;
    // Substances are walked from last to first so each removal index stays valid. Only indices
    // below SCEN_MAX_SUBSTANCES have startup slots to clear.
    for (int i = GE_ListCount(scenario->substances) - 1; i >= 0; --i) {
        GE_ListRemove(scenario->substances, i, &substance);
        FreeSubstance(substance);
        if (i < SCEN_MAX_SUBSTANCES) {
            startup->substanceNames[i][0] = '\0';
            startup->concentrationUnits[i][0] = '\0';
            startup->massUnits[i][0] = '\0';
            startup->oilFlags[i] = 0;
        }
    }

    /* Each table is made new; one of the same shape is emptied in place. */
    if (ProcessParameters *p = scenario->processParameters) {
        if (p->physical != nullptr)
            RenewTimeTable(&p->physical->wind, 2);
        // The intake shape comes from the model kind and variant the scenario holds at this point,
        // before SetScenarioDefaults resets them.
        p->intakes = RenewXYSeries(p->intakes, XYS_LINEAR, 0,
                                   IntakeSeriesCount(scenario->modelKind, scenario->temperatureVariant));
        // The oil fractions are freed, but their list stays in place for SetProcessDefaults to
        // find.
        FreeOilFractions(p);
        RenewTimeTable(&p->decayRates, 1);
        for (XYSeries *&table : p->settling)
            if (table != nullptr)
                RenewTimeTable(&table, 1);
    }

    FreeLocationList(scenario->observationPoints);
    FreeLocationList(scenario->instantaneousReleases);
    FreeLocationList(scenario->continuousReleases);
    FreeLocationList(scenario->userDefinedReleases);

    if (scenario->outputOptions != nullptr)
        RenewTimeTable(&scenario->outputOptions->recovery, 1);

    // Defaults are applied after all freeing, since they only create containers that are missing.
    SetScenarioDefaults(startup, scenario);
    scenario->inputFile[0] = '\0';
    // No time of the scenario before stays: a *.hyd read later that gives
    // no conversion period finds the new scenario's own.
    SetText(scenario->hydTimes[HYD_CONVERSION_START], SCEN_TIME_LEN,
            scenario->timeGroups[TIME_GROUP_SIMULATION][TIME_START]);
    SetText(scenario->hydTimes[HYD_CONVERSION_STOP], SCEN_TIME_LEN,
            scenario->timeGroups[TIME_GROUP_SIMULATION][TIME_STOP]);
    // This resets the editor's table slots, the selection and the map boxes, so no page points
    // into the freed lists.
    ResetTableSlots(1);
    startup->selectionIndex = -1;
    ClearPageSelections();
    ResetMapPageBoxes();
    // Any save refusal left from the earlier scenario is cleared.
    RefuseScenarioSave(nullptr);
    ModifiedFlag = 0;
    /* A scenario made anew: what a save holds it to starts here. */
    KeepScenarioBreaks(*scenario);
}

// Beyond ResetScenario, this also forgets the scenario file's name, so the new scenario has no
// file of its own.
void ResetToNewScenario(ScenarioRecord *scenario)
{
    ResetScenario(scenario);
    scenario->scenarioFile.name[0] = '\0';
    for (char *name : scenario->fileNames)
        name[0] = '\0';
}

// The record starts zeroed, then gets layer 1 and a load scale of 1. Every index field is set to
// -1, which marks it unset.
Location *CreateLocation(void)
{
    Location *location = AllocZeroed<Location>();
    if (location == nullptr)
        return nullptr;
    location->layer = 1;
    location->loadScale = 1.0f;
    location->interpolation = 1;
    location->substanceIndex = -1;
    location->mapSubstanceCount = -1;
    location->mapTime = -1;
    for (int32_t &slot : location->slots)
        slot = -1;
    return location;
}

// The list is destroyed, and each text it holds is freed with GE_Free.
void FreeTextList(GE_List *texts)
{
    GE_ListDestroyWith(texts, [](void *text) { GE_Free(text); });
}

// A null location is ignored. Its two tables and two text lists are released before the record
// itself.
void FreeLocation(Location *location)
{
    if (location == nullptr)
        return;
    DestroyXYSeries(location->masses);
    DestroyXYSeries(location->releaseRates);
    FreeTextList(location->mapSubstances);
    FreeTextList(location->mapTimes);
    GE_Free(location);
}

// A zeroed fraction gets its default oil properties, and the three fields that stay zero are set
// explicitly.
OilFraction *CreateOilFraction(void)
{
    OilFraction *oil = AllocZeroed<OilFraction>();
    if (oil == nullptr)
        return nullptr;
    oil->evaporation = 0.0f;
    oil->dispersionOption = 1;
    oil->dispersionRate = 0.0f;
    oil->stickyProbability = 0.5f;
    oil->volatileFraction = 0.94f;
    oil->emulsificationC1 = 2.0e-6f;
    oil->maxWaterContentC2 = 0.7f;
    oil->emulsificationStart = 1.0f;
    oil->density = 890.0f;
    oil->viscosity = 1500.0f;
    return oil;
}

// A null process is ignored. Each fraction is freed with GE_Free alone, and the list stays, empty.
void FreeOilFractions(ProcessParameters *process)
{
    if (process == nullptr)
        return;
    OilFraction *oil = nullptr;
    while (GE_ListCount(process->oilFractions) > 0) {
        GE_ListRemove(process->oilFractions, GE_ListCount(process->oilFractions) - 1, &oil);
        GE_Free(oil);
    }
}

// A substance is never returned without its table: if the table cannot be created, the record is
// freed and null is returned.
Substance *CreateSubstance(void)
{
    Substance *substance = AllocZeroed<Substance>();
    if (substance == nullptr)
        return nullptr;
    substance->table = CreateTimeTable(1);
    if (substance->table == nullptr) {
        GE_Free(substance);
        return nullptr;
    }
    return substance;
}

void FreeSubstance(Substance *substance)
{
    if (substance == nullptr)
        return;
    DestroyXYSeries(substance->table);
    GE_Free(substance);
}

// Substances are read by index until GE_ListGet fails, each one is freed, and then the list itself
// is destroyed. A null list is ignored.
void FreeSubstanceList(GE_List *substances)
{
    if (substances == nullptr)
        return;
    Substance *substance = nullptr;
    for (int i = 0; GE_ListGet(substances, i, &substance); ++i)
        FreeSubstance(substance);
    GE_ListDestroy(substances);
}
