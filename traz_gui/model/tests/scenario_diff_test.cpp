// What differs between two scenarios, and the whole copy a change is
// worked out on.  Every field of the record and of its sub-records is
// listed in a table with what the list calls it; the table is held to
// cover each record byte for byte, so a field added later without a name
// fails here.
#include "scenario_diff.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "scenario_copy.h"
#include "scenario_fixtures.h"

using scenario_fixtures::AddLocation;
using scenario_fixtures::AddOilFraction;
using scenario_fixtures::AddRow;
using scenario_fixtures::AddSubstance;
using scenario_fixtures::ClearRows;
using scenario_fixtures::NewScenario;
using scenario_fixtures::ScenarioPtr;

namespace {

void Set(char *slot, const char *time) { std::snprintf(slot, sizeof(DateTimeString), "%s", time); }

Location *First(GE_List *list)
{
    Location *location = nullptr;
    GE_ListGet(list, 0, &location);
    return location;
}

// A scenario with one of everything: an oil substance and a tracer one,
// a release of each kind and an observation point, rows in its tables
// and a 2 x 2 grid.  Its reference time is 1 January 2026 00:00.
ScenarioPtr Everything()
{
    ScenarioPtr s = NewScenario();
    Set(s->hydReferenceTime, "20260101000000");
    Set(s->timeGroups[TIME_GROUP_SIMULATION][TIME_START], "20260101000000");
    Set(s->timeGroups[TIME_GROUP_SIMULATION][TIME_STOP], "20260102000000");
    for (int g : {TIME_GROUP_HISTORY, TIME_GROUP_MAP}) {
        Set(s->timeGroups[g][TIME_START], "20260101000000");
        Set(s->timeGroups[g][TIME_STOP], "20260102000000");
    }
    AddOilFraction(s.get(), "Ekofisk");
    AddSubstance(s.get(), "Salt");
    for (GE_List *list : {s->instantaneousReleases, s->continuousReleases, s->userDefinedReleases,
                          s->observationPoints})
        AddLocation(list, "Spot", 10.0f, 20.0f);
    Location *spill = First(s->instantaneousReleases);
    spill->masses = CreateXYSeries(XYS_LINEAR, 1, 2);
    AddRow(spill->masses, 0.0, {5.0f, 6.0f});
    Location *outfall = First(s->continuousReleases);
    outfall->releaseRates = CreateXYSeries(XYS_LINEAR, 1, 1);
    AddRow(outfall->releaseRates, 0.0, {1.0f});
    AddRow(outfall->releaseRates, 1440.0, {2.0f});
    Location *user = First(s->userDefinedReleases);
    user->mapSubstances = GE_ListCreate(sizeof(char *));
    char *text = GE_StrDup("OIL");
    GE_ListInsert(user->mapSubstances, 0, &text);
    user->mapTimes = GE_ListCreate(sizeof(char *));
    text = GE_StrDup("01 01 2026 00 00 00");
    GE_ListInsert(user->mapTimes, 0, &text);
    AddRow(s->processParameters->physical->wind, 0.0, {3.0f, 90.0f});
    AddRow(s->processParameters->physical->wind, 1440.0, {4.0f, 180.0f});
    AddRow(s->processParameters->decayRates, 0.0, {0.1f});
    AddRow(s->processParameters->intakes, 0.0, std::vector<float>(10, 1.0f));
    for (XYSeries *table : s->processParameters->settling)
        AddRow(table, 0.0, {0.5f});
    AddRow(s->outputOptions->recovery, 0.0, {1.0f});
    Substance *salt = nullptr;
    GE_ListGet(s->substances, 1, &salt);
    AddRow(salt->table, 0.0, {7.0f});
    s->releaseNameCount = 1;
    std::snprintf(s->releaseNames[0], sizeof s->releaseNames[0], "Spot");
    s->mmax = s->nmax = 2;
    s->depthCount = s->activeGridLength = 4;
    // The record does not own its grid arrays.
    static int32_t active[4] = {1, 2, 3, 4};
    static float x[4] = {0, 1, 0, 1}, y[4] = {0, 0, 1, 1}, depths[4] = {1, 2, 3, 4};
    s->activeGrid = active;
    s->x = x;
    s->y = y;
    s->segmentDepths = depths;
    return s;
}

// A copy that frees what it owns; the grid arrays are the original's.
struct Copy {
    ScenarioRecord record{};
    explicit Copy(const ScenarioRecord &source) { EXPECT_TRUE(CopyScenario(source, &record)); }
    ~Copy() { DisposeScenarioCopy(&record); }
};

Substance *SubstanceAt(const ScenarioRecord &s, int i)
{
    Substance *sub = nullptr;
    GE_ListGet(s.substances, i, &sub);
    return sub;
}

std::string Joined(const std::vector<std::string> &lines)
{
    std::string all;
    for (const std::string &line : lines)
        all += line + "\n";
    return all;
}

// A field of a record: where it lies and what the list calls it when it
// differs.  A plain field is changed by flipping its first bit; a pointer
// field by the change given.
struct Field {
    const char *member;
    size_t offset, size;
    const char *named;
    std::function<void(ScenarioRecord &)> change;  // empty: flip the first bit
};

#define PLAIN(T, m, named) Field{#m, offsetof(T, m), sizeof(T::m), named, nullptr}
#define OWNED(T, m, named, ...) Field{#m, offsetof(T, m), sizeof(T::m), named, __VA_ARGS__}

// Each byte of T lies in a field of the table, but for the padding before
// a field that needs its alignment.
template <typename T>
void ExpectCovered(std::vector<Field> fields, const char *record)
{
    std::sort(fields.begin(), fields.end(), [](const Field &a, const Field &b) { return a.offset < b.offset; });
    size_t reached = 0;
    for (const Field &f : fields) {
        EXPECT_LT(f.offset - reached, alignof(std::max_align_t)) << record << ": a field before " << f.member;
        EXPECT_GE(f.offset, reached) << record << ": " << f.member << " listed twice";
        reached = f.offset + f.size;
    }
    EXPECT_LT(sizeof(T) - reached, alignof(std::max_align_t)) << record << ": a field after the last listed";
}

// Every field changed in turn on a copy of the scenario: the list names
// it (a field named "" is no value of the scenario's, and is never
// named), and the scenario copied from is left as it was.
void ExpectEachNamed(const std::vector<Field> &fields, const std::function<void *(ScenarioRecord &)> &reach)
{
    const ScenarioPtr base = Everything();
    for (const Field &f : fields) {
        SCOPED_TRACE(f.member);
        Copy copy(*base);
        if (f.change)
            f.change(copy.record);
        else
            static_cast<unsigned char *>(reach(copy.record))[f.offset] ^= 1;
        const std::vector<std::string> lines = ScenarioDifferences(*base, copy.record);
        if (f.named[0] == '\0') {
            EXPECT_EQ(Joined(lines), "");
        } else {
            EXPECT_NE(Joined(lines).find(f.named), std::string::npos) << Joined(lines);
        }
        EXPECT_EQ(Joined(ScenarioDifferences(*Everything(), *base)), "");
    }
}

void AddTableRow(XYSeries *table) { AddRow(table, 720.0, std::vector<float>(table->seriesCount, 9.0f)); }

TEST(ScenarioDifferences, CopyIsTheSameAndItsOwn)
{
    const ScenarioPtr base = Everything();
    Copy copy(*base);
    EXPECT_EQ(Joined(ScenarioDifferences(*base, copy.record)), "");
    EXPECT_NE(copy.record.substances, base->substances);
    EXPECT_NE(copy.record.processParameters->physical->wind, base->processParameters->physical->wind);
    EXPECT_NE(SubstanceAt(copy.record, 0)->oilFraction, SubstanceAt(*base, 0)->oilFraction);
    // The copy's substance names the copy's oil fraction.
    OilFraction *oil = nullptr;
    GE_ListGet(copy.record.processParameters->oilFractions, 0, &oil);
    EXPECT_EQ(SubstanceAt(copy.record, 0)->oilFraction, oil);
    EXPECT_EQ(copy.record.x, base->x);
}

// A plan taken whole: the scenario is the one planned but for its grid,
// which stays its own, and the plan holds what the scenario held (with
// the plan's grid).
TEST(ScenarioDifferences, APlanTakenWholeIsTheScenarioPlannedButForTheGrid)
{
    const ScenarioPtr s = Everything();
    Copy plan(*s);
    AddTableRow(plan.record.processParameters->physical->wind);
    SubstanceAt(plan.record, 0)->oilFraction->density = 900.0f;
    static float otherX[4] = {5, 6, 7, 8};
    plan.record.x = otherX;
    plan.record.mmax = 7;
    const Copy planned(plan.record);
    float *const ownX = s->x;
    TakeScenarioPlan(s.get(), &plan.record);
    EXPECT_EQ(s->x, ownX);
    EXPECT_EQ(s->mmax, 2);
    EXPECT_EQ(Joined(ScenarioDifferences(planned.record, *s)), "the grid\n");
    EXPECT_EQ(Joined(ScenarioDifferences(*Everything(), plan.record)), "the grid\n");
    // What a window held of the scenario before is found at its place.
    Substance *before = SubstanceAt(plan.record, 1);
    EXPECT_EQ(AtSamePlace(plan.record.substances, s->substances, before), SubstanceAt(*s, 1));
    EXPECT_EQ(AtSamePlace(plan.record.substances, s->substances, SubstanceAt(*s, 1)), nullptr);
}

TEST(ScenarioDifferences, EveryFieldOfTheRecord)
{
    using S = ScenarioRecord;
    const std::vector<Field> fields = {
        PLAIN(S, modelKind, "the tracer model, which becomes a"),
        PLAIN(S, temperatureVariant, "the temperature model variant"),
        PLAIN(S, redTideSwitch, "the availability of the red tide model"),
        OWNED(S, timeGroups, "the output times of the map file",
              [](S &s) { Set(s.timeGroups[TIME_GROUP_MAP][TIME_STOP], "20260101120000"); }),
        PLAIN(S, outputReferenceDate, "the output reference date"),
        PLAIN(S, takeOverTime, "the take-over time"),
        OWNED(S, initialConditions, "the initial-conditions file",
              [](S &s) { s.initialConditions->iniFile[0] = 'x'; }),
        OWNED(S, numericalParameters, "the number of particles",
              [](S &s) { s.numericalParameters->particleCount = 7; }),
        OWNED(S, substances, "the substance Salt", [](S &s) {
            Substance *sub = nullptr;
            GE_ListRemove(s.substances, 1, &sub);
            FreeSubstance(sub);
        }),
        OWNED(S, processParameters, "the wind table", [](S &s) { AddTableRow(s.processParameters->physical->wind); }),
        PLAIN(S, releaseNames, "the release names"),
        PLAIN(S, releaseNameCount, "the release names"),
        PLAIN(S, oilFractionCount, "the number of oil fractions"),
        OWNED(S, instantaneousReleases, "the new instantaneous release Two",
              [](S &s) { AddLocation(s.instantaneousReleases, "Two", 1, 1); }),
        OWNED(S, continuousReleases, "the continuous release Spot",
              [](S &s) {
                  Location *gone = nullptr;
                  GE_ListRemove(s.continuousReleases, 0, &gone);
                  FreeLocation(gone);
              }),
        OWNED(S, userDefinedReleases, "the new user-defined release Two",
              [](S &s) { AddLocation(s.userDefinedReleases, "Two", 1, 1); }),
        OWNED(S, observationPoints, "the new observation point Two",
              [](S &s) { AddLocation(s.observationPoints, "Two", 1, 1); }),
        OWNED(S, outputOptions, "the zoom grid", [](S &s) { s.outputOptions->zoomGrid->cellsX = 3; }),
        PLAIN(S, coordinatePairSelector, "the grid"),
        PLAIN(S, mmax, "the grid"),
        PLAIN(S, nmax, "the grid"),
        PLAIN(S, gridLayers, "the grid"),
        PLAIN(S, depthCount, "the grid"),
        PLAIN(S, activeGridLength, "the grid"),
        OWNED(S, activeGrid, "the grid", [](S &s) {
            static int32_t other[4] = {1, 2, 3, -1};
            s.activeGrid = other;
        }),
        OWNED(S, x, "the grid", [](S &s) { s.x = nullptr; }),
        OWNED(S, y, "the grid", [](S &s) { s.y = nullptr; }),
        OWNED(S, segmentDepths, "the grid", [](S &s) { s.segmentDepths = nullptr; }),
        PLAIN(S, hydReferenceTime, "the reference time of the hydrodynamics"),
        PLAIN(S, hydWord, "the hydrodynamics settings"),
        PLAIN(S, hydLayers, "the number of layers"),
        PLAIN(S, releaseLayers, "the number of layers"),
        PLAIN(S, hydTimes, "the times of the hydrodynamics"),
        PLAIN(S, hydFlag, "the hydrodynamics settings"),
        PLAIN(S, pageFlags, "the page marks"),
        PLAIN(S, fileNames, "the *.hyd file"),
        OWNED(S, titles, "title 3", [](S &s) { s.titles[2][0] = 'T'; }),
        PLAIN(S, scenarioFile, "the scenario file"),
        PLAIN(S, version, "the version"),
        PLAIN(S, inputFile, "the input file"),
        PLAIN(S, keptBreaks, ""),
    };
    ExpectCovered<S>(fields, "ScenarioRecord");
    ExpectEachNamed(fields, [](S &s) -> void * { return &s; });
}

// The sub-records, each reached in the copy where the scenario holds it.
TEST(ScenarioDifferences, EveryFieldOfTheSubRecords)
{
    using L = Location;
    const std::vector<Field> location = {
        PLAIN(L, words, "the settings of the instantaneous release Spot"),
        PLAIN(L, layer, "the layer of the instantaneous release Spot"),
        PLAIN(L, userLayer, "the layer of"),
        PLAIN(L, userOption, "the settings of"),
        PLAIN(L, userWord3, "the map substance and time of"),
        PLAIN(L, userWord4, "the map substance and time of"),
        PLAIN(L, spare, "the settings of"),
        PLAIN(L, layerIndex, "the layer of"),
        PLAIN(L, loadScale, "the load scale of"),
        PLAIN(L, interpolation, "the interpolation of"),
        PLAIN(L, spare2, "the settings of"),
        PLAIN(L, x, "the position of"),
        PLAIN(L, y, "the position of"),
        PLAIN(L, x2, "the position of"),
        PLAIN(L, y2, "the position of"),
        PLAIN(L, depth, "the layer of"),
        PLAIN(L, radiusOption, "the radius of"),
        PLAIN(L, radius, "the radius of"),
        PLAIN(L, particleShare, "the particle share of"),
        PLAIN(L, releaseTime, "the release time of the instantaneous release Spot"),
        PLAIN(L, stopTime, "the stop time of"),
        PLAIN(L, word, "the settings of"),
        OWNED(L, releaseRates, "the release rates of the instantaneous release Spot",
              [](ScenarioRecord &s) { First(s.instantaneousReleases)->releaseRates = CreateXYSeries(0, 1, 1); }),
        OWNED(L, masses, "the row at 01 01 2026 12 00 00 of the released masses of the instantaneous release Spot",
              [](ScenarioRecord &s) { AddTableRow(First(s.instantaneousReleases)->masses); }),
        PLAIN(L, name, "the name of the instantaneous release Spot"),
        PLAIN(L, userText, "the file of"),
        PLAIN(L, closingWords, "the settings of"),
        PLAIN(L, substanceIndex, "the map substance and time of"),
        PLAIN(L, mapSubstanceCount, "the map substance and time of"),
        PLAIN(L, mapTime, "the map substance and time of"),
        OWNED(L, mapSubstances, "the map substances of the instantaneous release Spot",
              [](ScenarioRecord &s) { First(s.instantaneousReleases)->mapSubstances = GE_ListCreate(sizeof(char *)); }),
        OWNED(L, mapTimes, "the map times of the instantaneous release Spot",
              [](ScenarioRecord &s) { First(s.instantaneousReleases)->mapTimes = GE_ListCreate(sizeof(char *)); }),
        PLAIN(L, slots, "the settings of"),
        PLAIN(L, keptBreaks, ""),
    };
    ExpectCovered<L>(location, "Location");
    ExpectEachNamed(location, [](ScenarioRecord &s) -> void * { return First(s.instantaneousReleases); });

    using U = Substance;
    const std::vector<Field> substance = {
        PLAIN(U, firstWord, "the settings of the substance Salt"),
        PLAIN(U, words, "the settings of the substance Salt"),
        PLAIN(U, words2, "the settings of the substance Salt"),
        OWNED(U, table, "the row at 01 01 2026 12 00 00 of the table of the substance Salt",
              [](ScenarioRecord &s) { AddTableRow(SubstanceAt(s, 1)->table); }),
        PLAIN(U, concentrationUnit, "the units of the substance Salt"),
        PLAIN(U, massUnit, "the units of the substance Salt"),
        PLAIN(U, isOilFraction, "the oil mark of the substance Salt"),
        // A substance without oil parameters holds a new fraction's.
        OWNED(U, oilFraction, "the oil parameters of Salt: Density",
              [](ScenarioRecord &s) {
                  SubstanceAt(s, 1)->oilFraction = SubstanceAt(s, 0)->oilFraction;
                  SubstanceAt(s, 0)->oilFraction->density = 900.0f;
              }),
        PLAIN(U, name, "the name of the substance Salt"),
        PLAIN(U, description, "the description of the substance Salt"),
        PLAIN(U, dataFile, "the data file of the substance Salt"),
    };
    ExpectCovered<U>(substance, "Substance");
    ExpectEachNamed(substance, [](ScenarioRecord &s) -> void * { return SubstanceAt(s, 1); });

    using O = OilFraction;
    const std::vector<Field> oil = {
        PLAIN(O, name, "the oil name of Ekofisk"),
        PLAIN(O, evaporation, "the oil parameters of Ekofisk: Evaporation"),
        PLAIN(O, dispersionOption, "the oil parameters of Ekofisk: Dispersion computed"),
        PLAIN(O, dispersionRate, "the oil parameters of Ekofisk: Dispersion computed"),
        PLAIN(O, stickyProbability, "the oil parameters of Ekofisk: Sticky probability"),
        PLAIN(O, volatileFraction, "the oil parameters of Ekofisk: Volatile fraction"),
        PLAIN(O, emulsificationC1, "the oil parameters of Ekofisk: Emulsification C1"),
        PLAIN(O, maxWaterContentC2, "the oil parameters of Ekofisk: Maximum water content C2"),
        PLAIN(O, emulsificationStart, "the oil parameters of Ekofisk: Emulsification start"),
        PLAIN(O, density, "the oil parameters of Ekofisk: Density"),
        PLAIN(O, viscosity, "the oil parameters of Ekofisk: Viscosity"),
    };
    ExpectCovered<O>(oil, "OilFraction");
    ExpectEachNamed(oil, [](ScenarioRecord &s) -> void * { return SubstanceAt(s, 0)->oilFraction; });

    using P = ProcessParameters;
    const auto settlingRow = [](ScenarioRecord &s) { AddTableRow(s.processParameters->settling[SETTLING_VMAX]); };
    const auto noText = [](GE_List *list) {
        char *text = nullptr;
        GE_ListRemove(list, 0, &text);
        GE_Free(text);
    };
    const std::vector<Field> process = {
        OWNED(P, decayRates, "the row at 01 01 2026 12 00 00 of the decay rates",
              [](ScenarioRecord &s) { AddTableRow(s.processParameters->decayRates); }),
        PLAIN(P, temperatureCount, "the temperature parameters"),
        PLAIN(P, temperature, "the temperature parameters"),
        OWNED(P, intakes, "row 2 of the intake table",
              [](ScenarioRecord &s) { AddTableRow(s.processParameters->intakes); }),
        PLAIN(P, redTideCount, "the red tide parameters"),
        PLAIN(P, redTide, "the red tide parameters"),
        OWNED(P, oilFractions, "the number of oil fractions", [](ScenarioRecord &s) {
            OilFraction *extra = CreateOilFraction();
            GE_ListInsert(s.processParameters->oilFractions, 1, &extra);
        }),
        PLAIN(P, coriolisAngle, "the Coriolis angle"),
        PLAIN(P, minimumOilThickness, "the minimum oil thickness"),
        OWNED(P, settling, "the row at 01 01 2026 12 00 00 of the settling velocities", settlingRow),
        OWNED(P, settlingNames, "the names of the settling tables",
              [&](ScenarioRecord &s) { noText(s.processParameters->settlingNames); }),
        OWNED(P, settlingNull, "the settling block",
              [](ScenarioRecord &s) { s.processParameters->settlingNull = &s; }),
        PLAIN(P, settlingExponent, "the settling exponent"),
        PLAIN(P, refinementFactor, "the grid refinement"),
        OWNED(P, refinementLabels, "the grid refinement choices",
              [&](ScenarioRecord &s) { noText(s.processParameters->refinementLabels); }),
        PLAIN(P, refinementLabelIndex, "the grid refinement"),
        PLAIN(P, chezy, "the Chezy coefficient"),
        PLAIN(P, criticalShearSedimentation, "the critical shear stress for sedimentation"),
        PLAIN(P, criticalShearErosion, "the critical shear stress for erosion"),
        PLAIN(P, sedimentationErosion, "the sedimentation and erosion switch"),
        PLAIN(P, tracks, "the tracks"),
        OWNED(P, physical, "the row at 01 01 2026 12 00 00 of the wind table",
              [](ScenarioRecord &s) { AddTableRow(s.processParameters->physical->wind); }),
    };
    ExpectCovered<P>(process, "ProcessParameters");
    ExpectEachNamed(process, [](ScenarioRecord &s) -> void * { return s.processParameters; });

    using H = PhysicalParameters;
    const std::vector<Field> physical = {
        PLAIN(H, roughness, "the roughness"),
        PLAIN(H, dispersionA, "the horizontal dispersion"),
        PLAIN(H, dispersionB, "the horizontal dispersion"),
        PLAIN(H, windDrag, "the wind drag"),
        PLAIN(H, waterDensity, "the water density"),
        OWNED(H, wind, "the row at 01 01 2026 00 00 00 of the wind table", [](ScenarioRecord &s) {
            XYSeries *wind = s.processParameters->physical->wind;
            static_cast<float *>(GrowArrayAt(wind->values, 0))[1] = 270.0f;
        }),
    };
    ExpectCovered<H>(physical, "PhysicalParameters");
    ExpectEachNamed(physical, [](ScenarioRecord &s) -> void * { return s.processParameters->physical; });

    using N = NumericalParameters;
    const std::vector<Field> numerical = {
        PLAIN(N, particleCount, "the number of particles"),
        PLAIN(N, verticalDispersionOption, "the vertical dispersion option"),
        PLAIN(N, scale, "the scale"),
        PLAIN(N, dispersionCoefficient, "the dispersion coefficient"),
    };
    ExpectCovered<N>(numerical, "NumericalParameters");
    ExpectEachNamed(numerical, [](ScenarioRecord &s) -> void * { return s.numericalParameters; });

    using I = InitialConditions;
    const std::vector<Field> initial = {
        PLAIN(I, option, "the initial conditions"),
        PLAIN(I, fileGiven, "the initial conditions"),
        PLAIN(I, iniFile, "the initial-conditions file"),
    };
    ExpectCovered<I>(initial, "InitialConditions");
    ExpectEachNamed(initial, [](ScenarioRecord &s) -> void * { return s.initialConditions; });

    using Z = ZoomGrid;
    const std::vector<Field> zoom = {
        PLAIN(Z, xStart, "the zoom grid"),  PLAIN(Z, xEnd, "the zoom grid"),    PLAIN(Z, yStart, "the zoom grid"),
        PLAIN(Z, yEnd, "the zoom grid"),    PLAIN(Z, xStart2, "the zoom grid"), PLAIN(Z, xEnd2, "the zoom grid"),
        PLAIN(Z, yStart2, "the zoom grid"), PLAIN(Z, yEnd2, "the zoom grid"),   PLAIN(Z, cellsX, "the zoom grid"),
        PLAIN(Z, cellsY, "the zoom grid"),
    };
    ExpectCovered<Z>(zoom, "ZoomGrid");
    ExpectEachNamed(zoom, [](ScenarioRecord &s) -> void * { return s.outputOptions->zoomGrid; });

    using T = OutputOptions;
    const std::vector<Field> output = {
        OWNED(T, zoomGrid, "the zoom grid", [](ScenarioRecord &s) { s.outputOptions->zoomGrid->yEnd2 = 1.0f; }),
        OWNED(T, recovery, "the row at 01 01 2026 12 00 00 of the recovery table",
              [](ScenarioRecord &s) { AddTableRow(s.outputOptions->recovery); }),
    };
    ExpectCovered<T>(output, "OutputOptions");
    ExpectEachNamed(output, [](ScenarioRecord &s) -> void * { return s.outputOptions; });
}

// The decay rates of an oil scenario of heavy (a sticky fraction: its
// own, dispersed and sticky columns) and salt, a row of the values given.
void SetDecay(ScenarioRecord &s, const std::vector<float> &row)
{
    XYSeries *&decay = s.processParameters->decayRates;
    DestroyXYSeries(decay);
    decay = CreateXYSeries(XYS_LINEAR, 1, static_cast<int>(row.size()));
    AddRow(decay, 0.0, row);
}

void RemoveSubstance(ScenarioRecord &s, int i)
{
    Substance *sub = nullptr;
    GE_ListRemove(s.substances, i, &sub);
    if (sub && sub->oilFraction) {
        GE_ListRemove(s.processParameters->oilFractions, 0, nullptr);
        GE_Free(sub->oilFraction);
        sub->oilFraction = nullptr;
        --s.oilFractionCount;
    }
    FreeSubstance(sub);
}

// A table whose columns follow the substances is compared column by the
// substance, wherever the list puts it: a column that goes is named where
// it holds a value (the table alone where its substance goes too), and the
// rows are compared over the columns both hold.
TEST(ScenarioDifferences, ColumnsOfTheSubstancesGoWithTheirSubstance)
{
    ScenarioPtr s = NewScenario();
    Set(s->hydReferenceTime, "20260101000000");
    s->modelKind = MODEL_OIL;
    AddOilFraction(s.get(), "heavy");
    AddSubstance(s.get(), "salt");
    SetDecay(*s, {1.0f, 2.0f, 0.0f, 0.0f});

    // salt put first: the same values with the same substances.
    Copy moved(*s);
    Substance *salt = nullptr;
    GE_ListRemove(moved.record.substances, 1, &salt);
    GE_ListInsert(moved.record.substances, 0, &salt);
    SetDecay(moved.record, {0.0f, 1.0f, 2.0f, 0.0f});
    EXPECT_EQ(Joined(ScenarioDifferences(*s, moved.record)), "");
    // ... but for a value of heavy's that moved to salt.
    SetDecay(moved.record, {1.0f, 0.0f, 2.0f, 0.0f});
    EXPECT_EQ(Joined(ScenarioDifferences(*s, moved.record)), "the row at 01 01 2026 00 00 00 of the decay rates\n");

    // heavy un-ticked: its dispersed column held a value, its sticky one
    // none.
    Copy unticked(*s);
    SubstanceAt(unticked.record, 0)->isOilFraction = 0;
    SetDecay(unticked.record, {1.0f, 0.0f});
    EXPECT_EQ(Joined(ScenarioDifferences(*s, unticked.record)),
              "the oil mark of the substance heavy\nthe decay rates of heavy disp.\n");

    // salt deleted, its column empty; heavy deleted, its columns not.
    Copy noSalt(*s);
    RemoveSubstance(noSalt.record, 1);
    SetDecay(noSalt.record, {1.0f, 2.0f, 0.0f});
    EXPECT_EQ(Joined(ScenarioDifferences(*s, noSalt.record)), "the substance salt\n");
    Copy noHeavy(*s);
    RemoveSubstance(noHeavy.record, 0);
    SetDecay(noHeavy.record, {0.0f});
    EXPECT_EQ(Joined(ScenarioDifferences(*s, noHeavy.record)), "the substance heavy\nthe decay rates\nthe number of oil fractions\n");
}

}  // namespace

namespace {

// The rows of the wind table (01 01 2026 00:00 and 02 01 00:00) against
// what a change made of them, with the period moved from 01 01 00:00 ..
// 02 01 00:00 to 01 01 00:00 .. 01 01 12:00.
TEST(ScenarioDifferences, RowsOfATableAgainstEndsThatFollow)
{
    const FollowingEnds ends{"20260101000000", "20260102000000", "00000000001000",
                             "20260101000000", "20260101120000", "00000000001000"};
    struct Case {
        const char *what;
        std::function<void(ScenarioRecord &)> change;
        const FollowingEnds *follow;
        const char *named;  // the whole list
    };
    const auto setRowTime = [](ScenarioRecord &s, int row, double minutes) {
        *static_cast<double *>(GrowArrayAt(s.processParameters->physical->wind->times, row)) = minutes;
    };
    // The other table with a row on the stop follows it in every case.
    const auto followed = [](ScenarioRecord &s) {
        *static_cast<double *>(GrowArrayAt(First(s.continuousReleases)->releaseRates->times, 1)) = 720.0;
    };
    const std::vector<Case> cases = {
        {"the last row on the stop follows it", [&](ScenarioRecord &s) { setRowTime(s, 1, 720.0); }, &ends, ""},
        {"a row left on the old stop is named, and the stop it did not follow", [](ScenarioRecord &) {}, &ends,
         "the row at 01 01 2026 12 00 00 of the wind table\nthe row at 02 01 2026 00 00 00 of the wind table\n"},
        {"without the move it is named",
         [&](ScenarioRecord &s) {
             setRowTime(s, 1, 720.0);
             followed(s);
         },
         nullptr,
         "the row at 01 01 2026 12 00 00 of the wind table\nthe row at 02 01 2026 00 00 00 of the wind table\n"
         "the row at 01 01 2026 12 00 00 of the release rates of the continuous release Spot\n"
         "the row at 02 01 2026 00 00 00 of the release rates of the continuous release Spot\n"},
        {"a row copied onto the new stop is named",
         [&](ScenarioRecord &s) {
             setRowTime(s, 1, 720.0);
             AddRow(s.processParameters->physical->wind, 720.0, {4.0f, 180.0f});
         },
         &ends, "the row at 01 01 2026 12 00 00 of the wind table\n"},
        {"a row dropped is named by its time",
         [&](ScenarioRecord &s) {
             XYSeriesEdit edit = {s.processParameters->physical->wind, XYS_DELETE_ROW, 1, 0.0, nullptr, nullptr};
             EditXYSeriesRows(edit);
         },
         &ends, "the row at 01 01 2026 12 00 00 of the wind table\n"},
        {"rows keep their date-times through another reference time",
         [&](ScenarioRecord &s) {
             Set(s.hydReferenceTime, "20251231000000");
             setRowTime(s, 0, 1440.0);
             setRowTime(s, 1, 2880.0);
             for (Location *r : {First(s.instantaneousReleases), First(s.continuousReleases)})
                 for (XYSeries *t : {r->masses, r->releaseRates})
                     for (int i = 0; t && i < t->times->count; ++i)
                         *static_cast<double *>(GrowArrayAt(t->times, i)) += 1440.0;
             for (XYSeries *t : {s.processParameters->decayRates, s.outputOptions->recovery,
                                 SubstanceAt(s, 1)->table})
                 *static_cast<double *>(GrowArrayAt(t->times, 0)) += 1440.0;
             for (XYSeries *t : s.processParameters->settling)
                 *static_cast<double *>(GrowArrayAt(t->times, 0)) += 1440.0;
         },
         nullptr, "the reference time of the hydrodynamics\n"},
        {"output times on the ends follow them; one cut is named",
         [&](ScenarioRecord &s) {
             setRowTime(s, 1, 720.0);
             Set(s.timeGroups[TIME_GROUP_HISTORY][TIME_STOP], "20260101120000");
             Set(s.timeGroups[TIME_GROUP_MAP][TIME_STOP], "20260101060000");
         },
         &ends, "the output times of the map file\n"},
        {"the model kind is named when nothing else differs",
         [&](ScenarioRecord &s) {
             setRowTime(s, 1, 720.0);
             s.modelKind = MODEL_OIL;
         },
         &ends,
         "the tracer model, which becomes an oil model\n"},
    };
    // A period of no length (both ends at 00:00) opened to 00:00..12:00:
    // the first row stays on the start, the last follows the stop.
    {
        const FollowingEnds open{"20260101000000", "20260101000000", "00000000001000",
                                 "20260101000000", "20260101120000", "00000000001000"};
        const ScenarioPtr closed = Everything();
        *static_cast<double *>(GrowArrayAt(closed->processParameters->physical->wind->times, 1)) = 0.0;
        *static_cast<double *>(GrowArrayAt(First(closed->continuousReleases)->releaseRates->times, 1)) = 0.0;
        Copy opened(*closed);
        *static_cast<double *>(GrowArrayAt(opened.record.processParameters->physical->wind->times, 1)) = 720.0;
        *static_cast<double *>(GrowArrayAt(First(opened.record.continuousReleases)->releaseRates->times, 1)) = 720.0;
        EXPECT_EQ(Joined(ScenarioDifferences(*closed, opened.record, &open)), "");
    }
    const ScenarioPtr base = Everything();
    for (const Case &c : cases) {
        Copy copy(*base);
        c.change(copy.record);
        if (c.follow)
            followed(copy.record);
        EXPECT_EQ(Joined(ScenarioDifferences(*base, copy.record, c.follow)), c.named) << c.what;
    }
}

}  // namespace

namespace {

// Leaving a kind names what only that kind's file holds: the model's
// parameters, whatever they hold (the model goes with them), the intake
// rows, radii computed after Fay-Hoult.
TEST(ScenarioDifferences, WhatAnotherKindsFileWouldNotHold)
{
    const ScenarioPtr s = Everything();
    const auto dropped = [&](int32_t from, int32_t to) { return Joined(DifferenceTexts(ModelValuesDropped(*s, from, to))); };
    EXPECT_EQ(dropped(MODEL_TEMPERATURE, MODEL_TEMPERATURE), "");
    EXPECT_EQ(dropped(MODEL_TEMPERATURE, MODEL_TRACER), "the temperature parameters\nthe intake table\n");
    EXPECT_EQ(dropped(MODEL_RED_TIDE, MODEL_TRACER), "the red tide parameters\n");
    s->processParameters->redTide[0] = 0.02f;
    EXPECT_EQ(dropped(MODEL_RED_TIDE, MODEL_OIL), "the red tide parameters\n");
    ClearRows(s->processParameters->intakes);
    EXPECT_EQ(dropped(MODEL_TEMPERATURE, MODEL_OIL), "the temperature parameters\n");
    EXPECT_EQ(dropped(MODEL_OIL, MODEL_TRACER), "");
    First(s->continuousReleases)->radiusOption = 1;
    EXPECT_EQ(dropped(MODEL_OIL, MODEL_TRACER), "the radius of the continuous release Spot\n");
}

}  // namespace

namespace {

// Another *.hyd file chosen: what the file gives (its names, times and
// reference, the output reference date, the layers, the grid, a title
// line left empty) is the choice itself; a typed title it would replace,
// and everything else, is still named.
TEST(ScenarioDifferences, WhatAnotherHydFileGivesIsTheChoice)
{
    const ScenarioPtr base = Everything();
    Copy copy(*base);
    ScenarioRecord &after = copy.record;
    Set(after.outputReferenceDate, "20251231000000");
    Set(after.hydTimes[HYD_TIME_START], "20251231000000");
    after.hydLayers = base->hydLayers + 1;
    after.mmax = base->mmax + 1;
    std::snprintf(after.fileNames[FILE_HYD], SCEN_FILE_NAME_LEN, "other.hyd");
    std::snprintf(after.fileNames[FILE_FLOWS], SCEN_FILE_NAME_LEN, "other.flo");
    std::snprintf(base->titles[1], sizeof base->titles[1], "   ");
    std::snprintf(after.titles[1], sizeof after.titles[1], "From the file");
    FollowingEnds ends{"20260101000000", "20260102000000", "", "20260101000000", "20260102000000", "", true};
    EXPECT_EQ(Joined(ScenarioDifferences(*base, after, &ends)), "");
    // A reference time of its own, over a scenario without rows.
    const ScenarioPtr empty = NewScenario();
    Copy moved(*empty);
    Set(moved.record.hydReferenceTime, "20251231000000");
    EXPECT_EQ(Joined(ScenarioDifferences(*empty, moved.record, &ends)), "");
    ends.hydrodynamics = false;
    EXPECT_EQ(Joined(ScenarioDifferences(*empty, moved.record, &ends)), "the reference time of the hydrodynamics\n");
    // Without the file, each is a difference.
    std::string named = Joined(ScenarioDifferences(*base, after, &ends));
    for (const char *line : {"the output reference date", "the grid", "the number of layers", "the times of the hydrodynamics", "the *.hyd file",
                             "the hydrodynamic files", "title 2"})
        EXPECT_NE(named.find(line), std::string::npos) << line;
    // A title the user typed is no title the file fills.
    ends.hydrodynamics = true;
    std::snprintf(base->titles[1], sizeof base->titles[1], "Typed");
    EXPECT_EQ(Joined(ScenarioDifferences(*base, after, &ends)), "title 2\n");
}

}  // namespace
