/* A scenario record copied whole and disposed of (scenario_copy.h). */
#include "scenario_copy.h"

#include <cstring>
#include <map>
#include <utility>

#include "ge_list.h"
#include "xyseries.h"

namespace {

// Makes a shallow copy of one record in GE_Alloc memory, so every pointer field still points at
// the source's data until the caller replaces it. A null result means either a null source or a
// failed allocation, so callers tell the two apart by checking the source.
template <typename T>
T *Duplicate(const T *record)
{
    if (record == nullptr)
        return nullptr;
    T *copy = static_cast<T *>(GE_Alloc(sizeof(T)));
    if (copy != nullptr)
        std::memcpy(copy, record, sizeof(T));
    return copy;
}

bool CopyArray(GrowArray *target, const GrowArray *source)
{
    // The count is reset first, so an empty source leaves the target empty rather than keeping the
    // target's old rows.
    target->count = 0;
    if (source->count == 0)
        return true;
    // The array is grown before the copy, and a negative result ends the copy with the target
    // still empty. The byte count is count times the source's element size, e.g. 10 doubles copy
    // 80 bytes.
    if (GrowArrayExtend(target, source->count) < 0)
        return false;
    std::memcpy(target->data, source->data,
                static_cast<size_t>(source->count) * static_cast<size_t>(source->elementSize));
    return true;
}

/* A list of pointers copied item by item with copyOne; a NULL list or
   item stays NULL. */
template <typename T, typename CopyOne>
bool CopyList(const GE_List *source, GE_List **target, CopyOne copyOne)
{
    *target = nullptr;
    if (source == nullptr)
        return true;
    *target = GE_ListCreate(sizeof(T *));
    if (*target == nullptr)
        return false;
    T *item = nullptr;
    // GE_ListGet returns false past the last item, which ends the loop. On a failed copy the
    // function returns false and leaves the items copied so far in *target.
    for (int i = 0; GE_ListGet(source, i, &item); ++i) {
        T *copy = item ? copyOne(item) : nullptr;
        if (item && !copy)
            return false;
        GE_ListInsert(*target, i, &copy);
    }
    return true;
}

/* A list of heap texts copied. */
bool CopyTexts(const GE_List *source, GE_List **target)
{
    return CopyList<char>(source, target, [](const char *text) { return GE_StrDup(text); });
}

bool CopyTable(XYSeries *const &source, XYSeries **target)
{
    *target = CopyTableExactly(source);
    // A null source is a success with a null target; any other source succeeds only when a copy
    // was made.
    return source == nullptr || *target != nullptr;
}

Location *CopyLocation(const Location *source)
{
    Location *copy = Duplicate(source);
    if (copy == nullptr)
        return nullptr;
    // The shallow copy still holds the source's tables and text lists. They are cleared before the
    // deep copies, so a failure path through FreeLocation frees only what this copy made, not the
    // source's data.
    copy->releaseRates = copy->masses = nullptr;
    copy->mapSubstances = copy->mapTimes = nullptr;
    if (!CopyTable(source->releaseRates, &copy->releaseRates) || !CopyTable(source->masses, &copy->masses) ||
        !CopyTexts(source->mapSubstances, &copy->mapSubstances) || !CopyTexts(source->mapTimes, &copy->mapTimes)) {
        FreeLocation(copy);
        return nullptr;
    }
    return copy;
}

bool CopyLocations(const GE_List *source, GE_List **target)
{
    return CopyList<Location>(source, target, CopyLocation);
}

void DestroyLocations(GE_List *list)
{
    Location *location = nullptr;
    for (int i = 0; GE_ListGet(list, i, &location); ++i)
        FreeLocation(location);
    GE_ListDestroy(list);
}

/* The process block with its tables, lists and oil fractions; old maps
   each source oil fraction to its copy, for the substances that name
   them. */
bool CopyProcess(const ProcessParameters *source, ProcessParameters **target,
                 std::map<const OilFraction *, OilFraction *> *old)
{
    // A null result is a success only when there was no source; otherwise the allocation failed.
    ProcessParameters *p = *target = Duplicate(source);
    if (p == nullptr)
        return source == nullptr;
    // Every owned pointer taken from the source is cleared before copying. That way a copy that
    // stops early holds nulls instead of the source's tables.
    p->decayRates = p->intakes = nullptr;
    for (XYSeries *&table : p->settling)
        table = nullptr;
    p->oilFractions = p->settlingNames = p->refinementLabels = nullptr;
    p->physical = nullptr;
    bool copied = CopyTable(source->decayRates, &p->decayRates) && CopyTable(source->intakes, &p->intakes) &&
                  CopyTexts(source->settlingNames, &p->settlingNames) &&
                  CopyTexts(source->refinementLabels, &p->refinementLabels);
    // Each settling table is copied in turn, stopping at the first failure.
    for (int i = 0; copied && i < SETTLING_TABLE_COUNT; ++i)
        copied = CopyTable(source->settling[i], &p->settling[i]);
    if (copied && source->physical) {
        p->physical = Duplicate(source->physical);
        if (p->physical) {
            p->physical->wind = nullptr;
            copied = CopyTable(source->physical->wind, &p->physical->wind);
        } else {
            copied = false;
        }
    }
    if (copied && source->oilFractions) {
        p->oilFractions = GE_ListCreate(sizeof(OilFraction *));
        copied = p->oilFractions != nullptr;
        OilFraction *oil = nullptr;
        // Each source fraction is mapped to its copy, a null entry to null. CopySubstances needs
        // this map, which is why CopyProcess runs before it in CopyScenario.
        for (int i = 0; copied && GE_ListGet(source->oilFractions, i, &oil); ++i) {
            OilFraction *copy = Duplicate(oil);
            // A failed allocation ends the loop, but the null copy is still mapped and inserted.
            copied = oil == nullptr || copy != nullptr;
            (*old)[oil] = copy;
            GE_ListInsert(p->oilFractions, i, &copy);
        }
    }
    return copied;
}

bool CopySubstances(const GE_List *source, GE_List **target,
                    const std::map<const OilFraction *, OilFraction *> &oils)
{
    *target = nullptr;
    if (source == nullptr)
        return true;
    *target = GE_ListCreate(sizeof(Substance *));
    if (*target == nullptr)
        return false;
    Substance *substance = nullptr;
    for (int i = 0; GE_ListGet(source, i, &substance); ++i) {
        Substance *copy = Duplicate(substance);
        if (substance && !copy)
            return false;
        if (copy) {
            copy->table = nullptr;
            // A substance whose fraction is, for example, the second entry of the oil list gets
            // the copy of that entry. The copied substance and the copied list then share one
            // record, as they did in the source.
            const auto oil = oils.find(substance->oilFraction);
            /* An oil fraction outside the oil list is the substance's own. */
            copy->oilFraction = oil != oils.end() ? oil->second : Duplicate(substance->oilFraction);
            // The substance's table is copied on its own after the record, because the shallow
            // copy still pointed at the source's table.
            if (!CopyTable(substance->table, &copy->table)) {
                FreeSubstance(copy);
                return false;
            }
        }
        GE_ListInsert(*target, i, &copy);
    }
    return true;
}

}  // namespace

XYSeries *CopyTableExactly(const XYSeries *table)
{
    if (table == nullptr)
        return nullptr;
    // The new series takes the source's kind, mode flag and series count. Its arrays are then
    // filled row for row by CopyArray.
    XYSeries *copy = CreateXYSeries(table->kind, table->modeFlag, table->seriesCount);
    if (copy == nullptr)
        return nullptr;
    if (!CopyArray(copy->descriptors, table->descriptors) || !CopyArray(copy->times, table->times) ||
        !CopyArray(copy->values, table->values) || !CopyArray(copy->phases, table->phases)) {
        DestroyXYSeries(copy);
        return nullptr;
    }
    // The selected series and the redraw flag are carried over, so the copy matches the source in
    // full.
    copy->currentSeries = table->currentSeries;
    copy->autoRedraw = table->autoRedraw;
    return copy;
}

bool CopyScenario(const ScenarioRecord &source, ScenarioRecord *target)
{
    // The raw copy also carries fields this function never replaces, such as the grid arrays x, y,
    // activeGrid and segmentDepths. These stay shared with the source, and DisposeScenarioCopy
    // does not free them.
    std::memcpy(target, &source, sizeof source);
    target->initialConditions = Duplicate(source.initialConditions);
    target->numericalParameters = Duplicate(source.numericalParameters);
    // Owned pointers are cleared before the && chain. When the chain stops early, the remaining
    // fields are then null instead of the source's.
    target->substances = target->instantaneousReleases = target->continuousReleases = nullptr;
    target->userDefinedReleases = target->observationPoints = nullptr;
    target->processParameters = nullptr;
    target->outputOptions = nullptr;
    std::map<const OilFraction *, OilFraction *> oils;
    // CopyProcess must come before CopySubstances, since it fills the oil map that the substances
    // look up.
    bool copied = (target->initialConditions || !source.initialConditions) &&
                  (target->numericalParameters || !source.numericalParameters) &&
                  CopyProcess(source.processParameters, &target->processParameters, &oils) &&
                  CopySubstances(source.substances, &target->substances, oils) &&
                  CopyLocations(source.instantaneousReleases, &target->instantaneousReleases) &&
                  CopyLocations(source.continuousReleases, &target->continuousReleases) &&
                  CopyLocations(source.userDefinedReleases, &target->userDefinedReleases) &&
                  CopyLocations(source.observationPoints, &target->observationPoints);
    // The output options are copied only after everything else succeeded, with their zoom grid
    // duplicated and their recovery table copied deeply.
    if (copied && source.outputOptions) {
        OutputOptions *out = target->outputOptions = Duplicate(source.outputOptions);
        copied = out != nullptr;
        if (out) {
            out->zoomGrid = Duplicate(source.outputOptions->zoomGrid);
            out->recovery = nullptr;
            copied = (out->zoomGrid || !source.outputOptions->zoomGrid) &&
                     CopyTable(source.outputOptions->recovery, &out->recovery);
        }
    }
    return copied;
}

void DisposeScenarioCopy(ScenarioRecord *s)
{
    /* A substance's oil fraction is the oil list's, but for one that is
       not in it. */
    ProcessParameters *p = s->processParameters;
    Substance *substance = nullptr;
    // Oil fractions that a substance owns on its own are freed here, before FreeSubstanceList.
    // After that call the substances can no longer be reached.
    for (int i = 0; GE_ListGet(s->substances, i, &substance); ++i) {
        bool listed = false;
        OilFraction *oil = nullptr;
        // With no process block there is no oil list, so every substance's fraction counts as its
        // own.
        for (int k = 0; p && !listed && GE_ListGet(p->oilFractions, k, &oil); ++k)
            listed = oil == substance->oilFraction;
        if (substance && !listed)
            GE_Free(substance->oilFraction);
    }
    FreeSubstanceList(s->substances);
    if (p) {
        // The fraction records are freed first, then the list that held them.
        FreeOilFractions(p);
        GE_ListDestroy(p->oilFractions);
        DestroyXYSeries(p->decayRates);
        DestroyXYSeries(p->intakes);
        for (XYSeries *table : p->settling)
            DestroyXYSeries(table);
        FreeTextList(p->settlingNames);
        FreeTextList(p->refinementLabels);
        // The wind table is freed through the physical block before the block itself is freed.
        if (p->physical != nullptr)
            DestroyXYSeries(p->physical->wind);
        GE_Free(p->physical);
        GE_Free(p);
    }
    DestroyLocations(s->instantaneousReleases);
    DestroyLocations(s->continuousReleases);
    DestroyLocations(s->userDefinedReleases);
    DestroyLocations(s->observationPoints);
    if (OutputOptions *out = s->outputOptions) {
        DestroyXYSeries(out->recovery);
        GE_Free(out->zoomGrid);
        GE_Free(out);
    }
    GE_Free(s->initialConditions);
    GE_Free(s->numericalParameters);
    // The record is zeroed so none of its pointers still refers to freed memory.
    std::memset(s, 0, sizeof *s);
}

void TakeScenarioPlan(ScenarioRecord *scenario, ScenarioRecord *plan)
{
    // The whole records are swapped first. The grid fields are then swapped back, so the scenario
    // keeps its own grid dimensions, active grid, coordinates and depths while taking everything
    // else from the plan. The plan ends up with the scenario's old contents on the plan's grid.
    std::swap(*scenario, *plan);
    std::swap(scenario->coordinatePairSelector, plan->coordinatePairSelector);
    std::swap(scenario->mmax, plan->mmax);
    std::swap(scenario->nmax, plan->nmax);
    std::swap(scenario->depthCount, plan->depthCount);
    std::swap(scenario->activeGridLength, plan->activeGridLength);
    std::swap(scenario->activeGrid, plan->activeGrid);
    std::swap(scenario->x, plan->x);
    std::swap(scenario->y, plan->y);
    std::swap(scenario->segmentDepths, plan->segmentDepths);
}
