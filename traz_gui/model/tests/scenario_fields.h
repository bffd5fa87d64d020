// Every field of the scenario record and of its sub-records, in a table
// each: where it lies, what the list of differences calls it, how a test
// changes it (a plain field by flipping its first bit), and whether the
// input file holds it as a real number or as a table of them.  The test
// of the differences holds each table to cover its record byte for byte,
// so that a field added later without an entry fails there; the test of
// the written numbers walks the same tables.
#ifndef TRAZ_MODEL_SCENARIO_FIELDS_H
#define TRAZ_MODEL_SCENARIO_FIELDS_H

#include <cstddef>
#include <cstdio>
#include <functional>
#include <vector>

#include "ge_list.h"
#include "scenario.h"
#include "scenario_fixtures.h"
#include "xyseries.h"

namespace scenario_fields {

// What the input file makes of a field: nothing of its own (kept in the
// record only, or not a number), a real number (or an array of them), or
// a table whose every value is a real (an array of table pointers too).
enum class InFile { kOther, kReal, kTable };

// One entry per member. The byte range from offset to offset + size is where a change must land;
// named is the phrase the list of differences should give for it; inFile decides how the test of
// the written numbers reads it. For example, PLAIN(S, mmax, "the grid") gives member "mmax",
// offsetof(ScenarioRecord, mmax), the member's sizeof, no change, and InFile::kOther.
struct Field {
    const char *member;
    // Both come from offsetof and sizeof through the macros below, so they follow the record's
    // layout when a member moves or grows.
    size_t offset, size;
    const char *named;
    std::function<void(ScenarioRecord &)> change;  // empty: flip the first bit
    InFile inFile;
};

// #m turns the member into its name text, and sizeof(T::m) names the member without an object,
// which the unevaluated operand of sizeof allows. PLAIN and REAL leave change null, so the test
// flips the first bit of the range.
#define PLAIN(T, m, named) scenario_fields::Field{#m, offsetof(T, m), sizeof(T::m), named, nullptr, scenario_fields::InFile::kOther}
#define REAL(T, m, named) scenario_fields::Field{#m, offsetof(T, m), sizeof(T::m), named, nullptr, scenario_fields::InFile::kReal}
// The change is passed through __VA_ARGS__ because a lambda holding commas, such as a call
// AddLocation(list, "Two", 1, 1), would otherwise be split into several macro arguments.
#define OWNED(T, m, named, ...) scenario_fields::Field{#m, offsetof(T, m), sizeof(T::m), named, __VA_ARGS__, scenario_fields::InFile::kOther}
// TABLE is OWNED with InFile::kTable: the test runs the given change and reads every value of the
// table as a real.
#define TABLE(T, m, named, ...) scenario_fields::Field{#m, offsetof(T, m), sizeof(T::m), named, __VA_ARGS__, scenario_fields::InFile::kTable}

// Writes a time text into a slot of the record, bounded by sizeof(DateTimeString). A longer text
// is cut and the slot still ends in a terminator, so the slot must be at least that size.
inline void Set(char *slot, const char *time) { std::snprintf(slot, sizeof(DateTimeString), "%s", time); }

// Gives the first Location of a list, or the null it starts with. The changes below use it for the
// single instantaneous release, Spot, of the scenario with one of everything.
inline Location *First(GE_List *list)
{
    Location *location = nullptr;
    GE_ListGet(list, 0, &location);
    return location;
}

// Gives substance i of the record. The changes below take 0 as the oil substance Ekofisk and 1 as
// Salt.
inline Substance *SubstanceAt(const ScenarioRecord &s, int i)
{
    Substance *sub = nullptr;
    GE_ListGet(s.substances, i, &sub);
    return sub;
}

// Appends one row 720 minutes (twelve hours) on, with 9.0 in each series. Taking the width from
// seriesCount keeps the row matching any table: the two-series wind table gets {9, 9}, and a
// one-series table gets {9}.
inline void AddTableRow(XYSeries *table)
{
    scenario_fixtures::AddRow(table, 720.0, std::vector<float>(table->seriesCount, 9.0f));
}

// The tables; a change named by the list of a scenario with one of
// everything (the test of the differences makes it: an oil substance
// "Ekofisk" and "Salt", a location "Spot" in each list).
inline std::vector<Field> RecordFields()
{
    using S = ScenarioRecord;
    // Several members share one phrase (all grid members say "the grid"), so the phrase tells
    // which part of the list of differences a change shows up in, not which member it was.
    return {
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
            // Takes Salt, the second substance, out of the list and frees it, so the difference is
            // a missing substance. The pointer must be freed here since the list no longer holds
            // it.
            Substance *sub = nullptr;
            GE_ListRemove(s.substances, 1, &sub);
            FreeSubstance(sub);
        }),
        OWNED(S, processParameters, "the wind table", [](S &s) { AddTableRow(s.processParameters->physical->wind); }),
        PLAIN(S, releaseNames, "the release names"),
        PLAIN(S, releaseNameCount, "the release names"),
        PLAIN(S, oilFractionCount, "the number of oil fractions"),
        OWNED(S, instantaneousReleases, "the new instantaneous release Two",
              [](S &s) { scenario_fixtures::AddLocation(s.instantaneousReleases, "Two", 1, 1); }),
        OWNED(S, continuousReleases, "the continuous release Spot",
              [](S &s) {
                  // Takes out the first continuous release, Spot, and frees it, so the difference
                  // is that release being gone.
                  Location *gone = nullptr;
                  GE_ListRemove(s.continuousReleases, 0, &gone);
                  FreeLocation(gone);
              }),
        OWNED(S, userDefinedReleases, "the new user-defined release Two",
              [](S &s) { scenario_fixtures::AddLocation(s.userDefinedReleases, "Two", 1, 1); }),
        OWNED(S, observationPoints, "the new observation point Two",
              [](S &s) { scenario_fixtures::AddLocation(s.observationPoints, "Two", 1, 1); }),
        OWNED(S, outputOptions, "the zoom grid", [](S &s) { s.outputOptions->zoomGrid->cellsX = 3; }),
        PLAIN(S, coordinatePairSelector, "the grid"),
        PLAIN(S, mmax, "the grid"),
        PLAIN(S, nmax, "the grid"),
        PLAIN(S, gridLayers, "the grid"),
        PLAIN(S, depthCount, "the grid"),
        PLAIN(S, activeGridLength, "the grid"),
        OWNED(S, activeGrid, "the grid", [](S &s) {
            // The array is static so that the record's pointer to it stays valid after the lambda
            // returns.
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
        PLAIN(S, referenceOrigin, "the reference time of the hydrodynamics"),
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
}

// The named texts that give a location name refer to the instantaneous release Spot, which the
// changes reach through First.
inline std::vector<Field> LocationFields()
{
    using L = Location;
    return {
        PLAIN(L, words, "the settings of the instantaneous release Spot"),
        PLAIN(L, layer, "the layer of the instantaneous release Spot"),
        PLAIN(L, userLayer, "the layer of"),
        PLAIN(L, userOption, "the settings of"),
        PLAIN(L, userWord3, "the map substance and time of"),
        PLAIN(L, userWord4, "the map substance and time of"),
        PLAIN(L, spare, "the settings of"),
        PLAIN(L, layerIndex, "the layer of"),
        REAL(L, loadScale, "the load scale of"),
        PLAIN(L, interpolation, "the interpolation of"),
        PLAIN(L, spare2, "the settings of"),
        REAL(L, x, "the position of"),
        REAL(L, y, "the position of"),
        PLAIN(L, x2, "the position of"),
        PLAIN(L, y2, "the position of"),
        REAL(L, depth, "the layer of"),
        PLAIN(L, radiusOption, "the radius of"),
        REAL(L, radius, "the radius of"),
        REAL(L, particleShare, "the particle share of"),
        PLAIN(L, releaseTime, "the release time of the instantaneous release Spot"),
        PLAIN(L, stopTime, "the stop time of"),
        PLAIN(L, word, "the settings of"),
        TABLE(L, releaseRates, "the release rates of the instantaneous release Spot",
              [](ScenarioRecord &s) { First(s.instantaneousReleases)->releaseRates = CreateXYSeries(0, 1, 1); }),
        TABLE(L, masses, "the row at 01 01 2026 12 00 00 of the released masses of the instantaneous release Spot",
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
}

inline std::vector<Field> SubstanceFields()
{
    using U = Substance;
    return {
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
                  // After this, both substances point at Ekofisk's OilFraction, so the write below
                  // through substance 0 is also what Salt's oil parameters show. 900 differs from
                  // the 890 a fraction made by CreateOilFraction starts with.
                  SubstanceAt(s, 1)->oilFraction = SubstanceAt(s, 0)->oilFraction;
                  SubstanceAt(s, 0)->oilFraction->density = 900.0f;
              }),
        PLAIN(U, name, "the name of the substance Salt"),
        PLAIN(U, description, "the description of the substance Salt"),
        PLAIN(U, dataFile, "the data file of the substance Salt"),
    };
}

// The members are reals except the name and dispersionOption. dispersionOption and dispersionRate
// share one phrase, so a change of either is reported under the same heading.
inline std::vector<Field> OilFields()
{
    using O = OilFraction;
    return {
        PLAIN(O, name, "the oil name of Ekofisk"),
        REAL(O, evaporation, "the oil parameters of Ekofisk: Evaporation"),
        PLAIN(O, dispersionOption, "the oil parameters of Ekofisk: Dispersion computed"),
        REAL(O, dispersionRate, "the oil parameters of Ekofisk: Dispersion computed"),
        REAL(O, stickyProbability, "the oil parameters of Ekofisk: Sticky probability"),
        REAL(O, volatileFraction, "the oil parameters of Ekofisk: Volatile fraction"),
        REAL(O, emulsificationC1, "the oil parameters of Ekofisk: Emulsification C1"),
        REAL(O, maxWaterContentC2, "the oil parameters of Ekofisk: Maximum water content C2"),
        REAL(O, emulsificationStart, "the oil parameters of Ekofisk: Emulsification start"),
        REAL(O, density, "the oil parameters of Ekofisk: Density"),
        REAL(O, viscosity, "the oil parameters of Ekofisk: Viscosity"),
    };
}

inline std::vector<Field> ProcessFields()
{
    using P = ProcessParameters;
    // Adds a row to the VMax settling table only; the single TABLE entry for settling covers the
    // whole array of tables with this one change.
    const auto settlingRow = [](ScenarioRecord &s) { AddTableRow(s.processParameters->settling[SETTLING_VMAX]); };
    // Takes out the first text of a list and frees it with GE_Free, leaving the list one text
    // shorter. The settling-names and refinement-labels entries share it, each capturing it by
    // copy.
    const auto noText = [](GE_List *list) {
        char *text = nullptr;
        GE_ListRemove(list, 0, &text);
        GE_Free(text);
    };
    return {
        TABLE(P, decayRates, "the row at 01 01 2026 12 00 00 of the decay rates",
              [](ScenarioRecord &s) { AddTableRow(s.processParameters->decayRates); }),
        PLAIN(P, temperatureCount, "the temperature parameters"),
        REAL(P, temperature, "the temperature parameters"),
        TABLE(P, intakes, "row 2 of the intake table",
              [](ScenarioRecord &s) { AddTableRow(s.processParameters->intakes); }),
        PLAIN(P, redTideCount, "the red tide parameters"),
        REAL(P, redTide, "the red tide parameters"),
        OWNED(P, oilFractions, "the number of oil fractions", [](ScenarioRecord &s) {
            // Inserting at index 1 needs the list to hold Ekofisk's fraction already. The list
            // then holds one more fraction than the scenario's count, and the difference names
            // their number.
            OilFraction *extra = CreateOilFraction();
            GE_ListInsert(s.processParameters->oilFractions, 1, &extra);
        }),
        REAL(P, coriolisAngle, "the Coriolis angle"),
        REAL(P, minimumOilThickness, "the minimum oil thickness"),
        TABLE(P, settling, "the row at 01 01 2026 12 00 00 of the settling velocities", settlingRow),
        OWNED(P, settlingNames, "the names of the settling tables",
              [noText](ScenarioRecord &s) { noText(s.processParameters->settlingNames); }),
        OWNED(P, settlingNull, "the settling block",
              [](ScenarioRecord &s) { s.processParameters->settlingNull = &s; }),
        REAL(P, settlingExponent, "the settling exponent"),
        PLAIN(P, refinementFactor, "the grid refinement"),
        OWNED(P, refinementLabels, "the grid refinement choices",
              [noText](ScenarioRecord &s) { noText(s.processParameters->refinementLabels); }),
        PLAIN(P, refinementLabelIndex, "the grid refinement"),
        REAL(P, chezy, "the Chezy coefficient"),
        REAL(P, criticalShearSedimentation, "the critical shear stress for sedimentation"),
        REAL(P, criticalShearErosion, "the critical shear stress for erosion"),
        PLAIN(P, sedimentationErosion, "the sedimentation and erosion switch"),
        PLAIN(P, tracks, "the tracks"),
        OWNED(P, physical, "the row at 01 01 2026 12 00 00 of the wind table",
              [](ScenarioRecord &s) { AddTableRow(s.processParameters->physical->wind); }),
    };
}

inline std::vector<Field> PhysicalFields()
{
    using H = PhysicalParameters;
    return {
        REAL(H, roughness, "the roughness"),
        REAL(H, dispersionA, "the horizontal dispersion"),
        REAL(H, dispersionB, "the horizontal dispersion"),
        REAL(H, windDrag, "the wind drag"),
        REAL(H, waterDensity, "the water density"),
        TABLE(H, wind, "the row at 01 01 2026 00 00 00 of the wind table", [](ScenarioRecord &s) {
            // Writes 270 into the float at index 1 of the block for the wind table's first row.
            // This needs the scenario's wind table to hold a row already; the row named at the
            // start of the day is that one.
            XYSeries *wind = s.processParameters->physical->wind;
            static_cast<float *>(GrowArrayAt(wind->values, 0))[1] = 270.0f;
        }),
    };
}

// All four are changed by a flipped bit; only scale and the dispersion coefficient are read back
// as reals.
inline std::vector<Field> NumericalFields()
{
    using N = NumericalParameters;
    return {
        PLAIN(N, particleCount, "the number of particles"),
        PLAIN(N, verticalDispersionOption, "the vertical dispersion option"),
        REAL(N, scale, "the scale"),
        REAL(N, dispersionCoefficient, "the dispersion coefficient"),
    };
}

inline std::vector<Field> InitialFields()
{
    using I = InitialConditions;
    return {
        PLAIN(I, option, "the initial conditions"),
        PLAIN(I, fileGiven, "the initial conditions"),
        PLAIN(I, iniFile, "the initial-conditions file"),
    };
}

// All ten members report as "the zoom grid". The four plain bounds are reals; the bounds ending in
// 2 and the cell counts are kOther.
inline std::vector<Field> ZoomFields()
{
    using Z = ZoomGrid;
    return {
        REAL(Z, xStart, "the zoom grid"),  REAL(Z, xEnd, "the zoom grid"),    REAL(Z, yStart, "the zoom grid"),
        REAL(Z, yEnd, "the zoom grid"),    PLAIN(Z, xStart2, "the zoom grid"), PLAIN(Z, xEnd2, "the zoom grid"),
        PLAIN(Z, yStart2, "the zoom grid"), PLAIN(Z, yEnd2, "the zoom grid"),   PLAIN(Z, cellsX, "the zoom grid"),
        PLAIN(Z, cellsY, "the zoom grid"),
    };
}

// The zoomGrid change writes yEnd2 through the owned ZoomGrid. The record's pointer stays the
// same, and only the sub-record's bytes differ.
inline std::vector<Field> OutputFields()
{
    using T = OutputOptions;
    return {
        OWNED(T, zoomGrid, "the zoom grid", [](ScenarioRecord &s) { s.outputOptions->zoomGrid->yEnd2 = 1.0f; }),
        TABLE(T, recovery, "the row at 01 01 2026 12 00 00 of the recovery table",
              [](ScenarioRecord &s) { AddTableRow(s.outputOptions->recovery); }),
    };
}

#undef PLAIN
#undef REAL
#undef OWNED
#undef TABLE

}  // namespace scenario_fields

#endif
