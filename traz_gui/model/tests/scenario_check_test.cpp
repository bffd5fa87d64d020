// The check of a whole scenario: a scenario that holds every rule, and for
// each rule one that breaks it and one at its edge that does not.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "fakes.h"
#include "scenario.h"
#include "scenario_check.h"
#include "scenario_fixtures.h"
#include "visarea.h"
#include "xyseries.h"

using namespace scenario_fixtures;

namespace {

// Minutes after T0 (15 March 2019 00:00) of the simulation's ends.
const double kStart = 120.0;  // 02:00
// 840 minutes is 14 hours after T0, so the simulation lasts 720 minutes: 24 steps of the 30-minute
// hydrodynamic step and 72 of the 10-minute computational step. This is why the consistent
// scenario holds every multiple rule.
const double kStop = 840.0;   // 14:00

// Puts the day of T0 before a six-digit hour, minute and second, so Time(slot, "020000") leaves
// "20190315020000". snprintf cuts at SCEN_TIME_LEN, so the slot must hold that many chars.
void Time(char *slot, const char *hhmmss) { std::snprintf(slot, SCEN_TIME_LEN, "20190315%s", hhmmss); }

// A table of `columns` value columns with rows at the given minutes.
XYSeries *TimeTable(int columns, std::vector<double> minutes)
{
    // Every value is 1, so tables built here differ only in their rows' times and their column
    // count. An empty minutes list gives a table with no rows, as the decay.columns edge uses.
    XYSeries *table = CreateXYSeries(XYS_LINEAR, 1, columns);
    for (double m : minutes)
        AddRow(table, m, std::vector<float>(static_cast<size_t>(columns), 1.0f));
    return table;
}

// The old table is destroyed before the fresh one takes its slot, so the scenario field owns
// exactly one table. Taking the pointer by reference lets the caller's field itself be
// overwritten.
void Replace(XYSeries *&table, XYSeries *fresh)
{
    DestroyXYSeries(table);
    table = fresh;
}

// A row's time written over, as a table whose rows were moved in place
// would hold it.
void SetRowTime(XYSeries *table, int row, double minutes)
{
    *static_cast<double *>(GrowArrayAt(table->times, row)) = minutes;
}

// l starts as nullptr, so the caller gets null if GE_ListGet writes nothing. The location returned
// stays in the list, which owns it.
Location *At(GE_List *list, int i)
{
    Location *l = nullptr;
    GE_ListGet(list, i, &l);
    return l;
}

// A local helper for this file's substances list. Like At, it returns the entry in place without
// removing it.
Substance *SubstanceAt(ScenarioRecord &s, int i)
{
    Substance *sub = nullptr;
    GE_ListGet(s.substances, i, &sub);
    return sub;
}

// Nodes (m, n), 0-based, at x = 1000 m, y = 1000 n: 5 x 3 nodes, cell
// (M, N) covering x 1000 (M-2) .. 1000 (M-1), y 1000 (N-2) .. 1000 (N-1).
void HandOverGrid()
{
    // Static, so the pointers handed to GE_SetGrid stay valid after this returns. Clearing first
    // keeps 15 nodes per array, since SetUp runs this for every test.
    static std::vector<float> x, y;
    x.clear();
    y.clear();
    // n is the outer loop, so node (m, n) sits at index 5 n + m; for example node (3, 2) is at
    // index 13 with x 3000 and y 2000.
    for (int n = 0; n < 3; ++n)
        for (int m = 0; m < 5; ++m) {
            x.push_back(1000.0f * m);
            y.push_back(1000.0f * n);
        }
    // Value-initialised, so every member of the grid input not set below is zero or null.
    GE_GridInput grid{};
    grid.mmax = 5;
    grid.nmax = 3;
    grid.x = x.data();
    grid.y = y.data();
    GE_SetGrid(&grid, "");
}

// Two tracers over one layer from 02:00 to 14:00 by 10 minutes (the
// hydrodynamics by 30), output by 30 minutes, a release of each kind and an
// observation point, each in its cell, and every table in step.
ScenarioPtr Consistent()
{
    ScenarioPtr s = NewScenario();
    // One layer, so the layer of a release is not judged, as the location.layer case explains.
    s->hydLayers = 1;
    // With a given reference origin the time and table rules are judged;
    // ANewScenarioHasOnlySubstancesAndCellsJudged shows that REFERENCE_NONE turns them off.
    s->referenceOrigin = REFERENCE_GIVEN;
    std::strcpy(s->hydReferenceTime, "20190315000000");
    // The hydrodynamic step is 30 minutes: its last six digits 003000 read 00:30:00, and the
    // simulation.step.multiple message prints it as 00 00 0000 00 30 00.
    std::strcpy(s->hydTimes[HYD_CONVERSION_STEP], "00000000003000");
    // All three groups first run 02:00 to 14:00 by 30 minutes. The simulation step is then cut to
    // 10 minutes, so 30 / 10 = 3 and each output step is still a multiple of it.
    for (int g : {TIME_GROUP_SIMULATION, TIME_GROUP_HISTORY, TIME_GROUP_MAP}) {
        Time(s->timeGroups[g][TIME_START], "020000");
        Time(s->timeGroups[g][TIME_STOP], "140000");
        std::strcpy(s->timeGroups[g][TIME_STEP], "00000000003000");
    }
    std::strcpy(s->timeGroups[TIME_GROUP_SIMULATION][TIME_STEP], "00000000001000");
    // Two substances, so each per-substance table below gets two value columns and each release
    // gets two masses.
    AddSubstance(s.get(), "dye");
    AddSubstance(s.get(), "salt");
    ProcessParameters *p = s->processParameters;
    // The wind rows at 120, 480 and 840 minutes begin and end exactly at the simulation's ends.
    // These are the bounds the wind first and last cases move past.
    Replace(p->physical->wind, TimeTable(2, {kStart, 480.0, kStop}));
    Replace(p->decayRates, TimeTable(2, {kStart, kStop}));
    // Every settling table is replaced, so settling[5] in the settling.columns case starts with
    // two columns like the others.
    for (XYSeries *&table : p->settling)
        Replace(table, TimeTable(2, {kStart, kStop}));
    // The recovery rows end at 300 minutes, before the stop; the cases here judge only the order
    // of its rows.
    Replace(s->outputOptions->recovery, TimeTable(1, {kStart, 300.0}));

    // Kept in cell M 3, N 2 (words[0], words[1]): x 1500 lies in 1000..2000 and y 500 in 0..1000,
    // by the grid's cell rule.
    Location *spill = AddLocation(s->instantaneousReleases, "Spill", 1500.0f, 500.0f);
    spill->words[0] = 3;
    spill->words[1] = 2;
    // 03:00 is 180 minutes, 60 after the start and so on the 10-minute step.
    Time(spill->releaseTime, "030000");
    // One mass per substance; salt's zero still counts as a column.
    spill->masses = RowTable({250.0f, 0.0f});
    // x 3500 lies in 3000..4000 for M 5 and y 1500 in 1000..2000 for N 3.
    Location *outfall = AddLocation(s->continuousReleases, "Outfall", 3500.0f, 1500.0f);
    outfall->words[0] = 5;
    outfall->words[1] = 3;
    outfall->masses = RowTable({0.5f, 30.0f});
    // The rates start at kStart and end at kStop, the bounds that release.rates.first-after-start
    // and last-before-stop test.
    outfall->releaseRates = TimeTable(1, {kStart, 400.0, kStop});
    // x 500 lies in 0..1000 for M 2 and y 1500 for N 3, the cell that location.cell's first
    // message names.
    Location *harbour = AddLocation(s->observationPoints, "Harbour", 500.0f, 1500.0f);
    harbour->words[0] = 2;
    harbour->words[1] = 3;
    return s;
}

// True if any break carries the rule name, however many others are reported with it.
bool Breaks(const std::vector<ScenarioBreak> &breaks, const std::string &rule)
{
    for (const ScenarioBreak &b : breaks)
        if (b.rule == rule)
            return true;
    return false;
}

// Each test starts from cleared fakes and the same 5 x 3 grid, so every location's cell is judged
// against the same nodes.
class ScenarioCheckTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The reset comes first: ANewScenarioHasOnlySubstancesAndCellsJudged shows that a reset
        // leaves no grid, so the other order would drop the grid just handed over.
        fakes::Reset();
        HandOverGrid();
    }
};

// Each break is reported on its own, so a failure names every rule broken, and FirstScenarioBreak
// must agree that there is none.
TEST_F(ScenarioCheckTest, AConsistentScenarioHoldsEveryRule)
{
    ScenarioPtr s = Consistent();
    const std::vector<ScenarioBreak> breaks = CheckScenario(*s);
    for (const ScenarioBreak &b : breaks)
        ADD_FAILURE() << b.rule << ": " << b.message;
    EXPECT_EQ(FirstScenarioBreak(*s), nullptr);
}

using Change = std::function<void(ScenarioRecord &)>;

// One case of a rule. The test checks its break for page, item, whether the scope is Always, the
// message if one is given, and refusesSave. Item -1 is used where no single location or substance
// is concerned.
struct RuleCase {
    const char *rule;
    Change breaks;       // makes the scenario break the rule
    Change edge;         // the nearest change that keeps it
    int32_t page;
    int32_t item;
    RuleScope scope;
    const char *message; // the whole message, when given
};

// Each helper returns a change that copies the text pointer by value. The text must outlive the
// change, which the string literals of kCases do.
auto SimStop(const char *t) { return [=](ScenarioRecord &s) { Time(s.timeGroups[TIME_GROUP_SIMULATION][TIME_STOP], t); }; }
auto SimStep(const char *d) { return [=](ScenarioRecord &s) { std::strcpy(s.timeGroups[TIME_GROUP_SIMULATION][TIME_STEP], d); }; }
// A step is copied as a whole duration string, while a start or stop is built by Time from hours,
// minutes and seconds.
auto Output(int group, int which, const char *t)
{
    return [=](ScenarioRecord &s) {
        if (which == TIME_STEP)
            std::strcpy(s.timeGroups[group][TIME_STEP], t);
        else
            Time(s.timeGroups[group][which], t);
    };
}
// Runs a, then b, so b sees what a set. history.stop.before-start, for example, first moves the
// start to 05:00 and only then puts the stop before it.
Change Both(Change a, Change b)
{
    return [=](ScenarioRecord &s) {
        a(s);
        b(s);
    };
}
// Changes the time of the first instantaneous release, the Spill of Consistent.
auto ReleaseTime(const char *t) { return [=](ScenarioRecord &s) { Time(At(s.instantaneousReleases, 0)->releaseTime, t); }; }
// The new rate table has one column at the given minutes, in place of the outfall's table.
auto Rates(std::vector<double> minutes)
{
    return [=](ScenarioRecord &s) { Replace(At(s.continuousReleases, 0)->releaseRates, TimeTable(1, minutes)); };
}
auto Wind(std::vector<double> minutes)
{
    return [=](ScenarioRecord &s) { Replace(s.processParameters->physical->wind, TimeTable(2, minutes)); };
}
// For the columns rules with no nearer edge, the edge is the consistent scenario itself.
const Change kNothing = [](ScenarioRecord &) {};

// An oil scenario: its substances made oil fractions (sticky) or not, in
// this order, each fraction with its own oil record; decay and settling
// tables with the columns they need.
Change OilScenario(std::vector<std::pair<const char *, bool>> substances)
{
    return [=](ScenarioRecord &s) {
        // Each pass removes the first substance into sub, and the loop step frees it.
        // FreeSubstance is therefore called only after a removal, and never on the initial null.
        for (Substance *sub = nullptr; GE_ListCount(s.substances) > 0; FreeSubstance(sub))
            GE_ListRemove(s.substances, 0, &sub);
        s.modelKind = MODEL_OIL;
        int fractions = 0;
        for (const auto &entry : substances) {
            if (entry.second) {
                // The fraction gets an oil record of its own; a plain substance gets none.
                AddOilFraction(&s, entry.first);
                ++fractions;
            } else {
                AddSubstance(&s, entry.first);
            }
        }
        // Decay needs one column per substance and two more per oil fraction, and settling needs
        // one more per fraction. Two fractions give 2 + 4 = 6 decay and 4 settling columns, the 6
        // that the oil decay.columns message asks of a 4-column table.
        const int n = static_cast<int>(substances.size());
        Replace(s.processParameters->decayRates, TimeTable(n + 2 * fractions, {kStart, kStop}));
        for (XYSeries *&table : s.processParameters->settling)
            Replace(table, TimeTable(n + fractions, {kStart, kStop}));
        // Both releases keep one mass per substance, so only the rule under test breaks.
        Replace(At(s.instantaneousReleases, 0)->masses, RowTable(std::vector<float>(static_cast<size_t>(n), 1.0f)));
        Replace(At(s.continuousReleases, 0)->masses, RowTable(std::vector<float>(static_cast<size_t>(n), 1.0f)));
    };
}

// Adds two nutrient substances after dye and salt, each naming a data file. Naming the same file
// twice breaks substances.nutrient-file, while two equal "- none yet -" texts do not.
Change RedTideFiles(const char *nh4, const char *no3)
{
    return [=](ScenarioRecord &s) {
        s.modelKind = MODEL_RED_TIDE;
        std::snprintf(AddSubstance(&s, "NH4_file")->dataFile, SCEN_DATA_FILE_LEN, "%s", nh4);
        std::snprintf(AddSubstance(&s, "NO3_file")->dataFile, SCEN_DATA_FILE_LEN, "%s", no3);
    };
}

// Only adds, never removes. Starting from the two substances of Consistent, Substances(91) adds 89
// and breaks the limit of 90.
Change Substances(int count)
{
    return [=](ScenarioRecord &s) {
        while (GE_ListCount(s.substances) < count)
            AddSubstance(&s, "extra");
    };
}

// The point and the cell it is kept in are set apart from each other. This lets a case keep a
// point in a cell it does not lie in, or keep an off-grid point in a cell.
Change ObservationAt(float x, float y, int m, int n)
{
    return [=](ScenarioRecord &s) {
        Location *l = At(s.observationPoints, 0);
        l->x = x;
        l->y = y;
        l->words[0] = m;
        l->words[1] = n;
    };
}

// Each rule is broken by a small change and kept by the nearest one. For
// simulation.period.multiple, a stop at 13:40 gives 700 minutes, not a multiple of 30; 13:30 gives
// 690 = 23 x 30.
const RuleCase kCases[] = {
    // The simulation on the Time frame page.
    {"simulation.stop.before-start", SimStop("015000"), SimStop("020000"), 3, -1, RuleScope::Always,
     "Stop time is out of range\nTime must be later than 15 03 2019 02 00 00"},
    {"simulation.period.multiple", SimStop("134000"), SimStop("133000"), 3, -1, RuleScope::Save,
     "Input error:\nSimulation period not a multiple of hydrodynamics time step\n"
     "Simulation period      : 42000 sec.    [   700.0 min.]\n"
     "Time step              : 1800 sec.    [    30.0 min.]"},
    {"simulation.step.multiple", SimStep("00000000000700"), SimStep("00000000000600"), 3, -1, RuleScope::Save,
     "Input error:\nHydrodynamics time step not a multiple of computational time step\n"
     "Hydrodynamics time step      : 00 00 0000 00 30 00\nComputational time step      : 00 00 0000 00 07 00"},
    // The output files against the simulation and each other.
    {"history.start.before-simulation", Output(2, TIME_START, "015000"), Output(2, TIME_START, "020000"), 11, -1,
     RuleScope::Always, nullptr},
    {"history.start.after-simulation", Output(2, TIME_START, "141000"), Output(2, TIME_START, "140000"), 11, -1,
     RuleScope::Always, nullptr},
    {"history.start.multiple", Output(2, TIME_START, "020500"), Output(2, TIME_START, "021000"), 11, -1,
     RuleScope::Save, nullptr},
    {"history.stop.before-start", Both(Output(2, TIME_START, "050000"), Output(2, TIME_STOP, "044000")),
     Both(Output(2, TIME_START, "050000"), Output(2, TIME_STOP, "050000")), 11, -1, RuleScope::Save,
     "Input error:\nStop time history file before start time history file \n"
     "Stop  time      : 15 03 2019 04 40 00\nStart time      : 15 03 2019 05 00 00"},
    {"history.stop.equals-start", Both(Output(2, TIME_START, "050000"), Output(2, TIME_STOP, "050000")),
     Both(Output(2, TIME_START, "050000"), Output(2, TIME_STOP, "051000")), 11, -1, RuleScope::Save, nullptr},
    {"history.stop.after-simulation", Output(2, TIME_STOP, "141000"), Output(2, TIME_STOP, "140000"), 11, -1,
     RuleScope::Always,
     "Input error:\nStop time history file after stop time simulation \n"
     "History file stop time      : 15 03 2019 14 10 00\nSimulation stop time        : 15 03 2019 14 00 00"},
    {"history.stop.multiple", Output(2, TIME_STOP, "135500"), Output(2, TIME_STOP, "135000"), 11, -1,
     RuleScope::Save, nullptr},
    {"history.step.multiple", Output(2, TIME_STEP, "00000000001500"), Output(2, TIME_STEP, "00000000002000"), 11,
     -1, RuleScope::Save, nullptr},
    {"map.stop.after-simulation", Output(3, TIME_STOP, "141000"), Output(3, TIME_STOP, "140000"), 11, -1,
     RuleScope::Always,
     "Input error:\nStop time map file after stop time simulation \n"
     "Map file stop time        : 15 03 2019 14 10 00\nSimulation stop time      : 15 03 2019 14 00 00"},
    {"map.step.multiple", Output(3, TIME_STEP, "00000000000500"), Output(3, TIME_STEP, "00000000001000"), 11, -1,
     RuleScope::Save, nullptr},
    // The instantaneous release's time.
    {"release.time.before-simulation", ReleaseTime("015000"), ReleaseTime("020000"), 7, 0, RuleScope::Always,
     "Input error:\nRelease time before start time simulation \n"
     "Release time               : 15 03 2019 01 50 00\nSimulation start time      : 15 03 2019 02 00 00"},
    {"release.time.after-simulation", ReleaseTime("141000"), ReleaseTime("140000"), 7, 0, RuleScope::Always,
     nullptr},
    {"release.time.multiple", ReleaseTime("030500"), ReleaseTime("031000"), 7, 0, RuleScope::Save, nullptr},
    // Time tables that follow the simulation's ends.
    {"release.rates.first-after-start", Rates({130.0, kStop}), Rates({kStart, kStop}), 8, 0, RuleScope::Save,
     "Error:\nStart time table after start time simulation \n"
     "Start time table          : 20190315021000\nStart time simulation     : 20190315020000"},
    {"release.rates.last-before-stop", Rates({kStart, 830.0}), Rates({kStart, kStop}), 8, 0, RuleScope::Save,
     "Error:\nEnd time table before end time simulation \n"
     "End time table        : 20190315135000\nEnd time simulation   : 20190315140000"},
    {"release.rates.order",
     [](ScenarioRecord &s) { SetRowTime(At(s.continuousReleases, 0)->releaseRates, 1, 900.0); },
     [](ScenarioRecord &s) { SetRowTime(At(s.continuousReleases, 0)->releaseRates, 1, kStop); }, 8, 0,
     RuleScope::Always, nullptr},
    {"wind.first-after-start", Wind({130.0, kStop}), Wind({110.0, kStop}), 6, -1, RuleScope::Save, nullptr},
    {"wind.last-before-stop", Wind({kStart, 830.0}), Wind({kStart, 850.0}), 6, -1, RuleScope::Save, nullptr},
    {"recovery.order", [](ScenarioRecord &s) { SetRowTime(s.outputOptions->recovery, 0, 310.0); },
     [](ScenarioRecord &s) { SetRowTime(s.outputOptions->recovery, 0, 300.0); }, 11, -1, RuleScope::Always,
     nullptr},
    // Per-substance columns.
    {"decay.columns", [](ScenarioRecord &s) { Replace(s.processParameters->decayRates, TimeTable(1, {kStart, kStop})); },
     [](ScenarioRecord &s) { Replace(s.processParameters->decayRates, TimeTable(1, {})); }, 6, -1,
     RuleScope::Always, "Error:\nThe table of decay rates has 1 value columns\nThe substances need 2"},
    {"settling.columns", [](ScenarioRecord &s) { Replace(s.processParameters->settling[5], TimeTable(3, {kStart, kStop})); },
     kNothing, 6, 5, RuleScope::Always, nullptr},
    {"release.masses.columns", [](ScenarioRecord &s) { Replace(At(s.instantaneousReleases, 0)->masses, RowTable({1.0f})); },
     kNothing, 7, 0, RuleScope::Always, nullptr},
    {"release.concentrations.columns",
     [](ScenarioRecord &s) { Replace(At(s.continuousReleases, 0)->masses, RowTable({1.0f, 2.0f, 3.0f})); },
     kNothing, 8, 0, RuleScope::Always, nullptr},
    // Oil fractions: their columns follow their sticky parts.
    {"decay.columns", Both(OilScenario({{"light", true}, {"heavy", true}}),
                           [](ScenarioRecord &s) {
                               // Four decay columns against the six that two sticky fractions
                               // need.
                               Replace(s.processParameters->decayRates, TimeTable(4, {kStart, kStop}));
                           }),
     OilScenario({{"light", true}, {"heavy", true}}), 6, -1, RuleScope::Always,
     "Error:\nThe table of decay rates has 4 value columns\nThe substances need 6"},
    // Locations in their cells.
    {"location.cell", ObservationAt(500.0f, 1500.0f, 0, 0), ObservationAt(500.0f, 1500.0f, 2, 3), 10, 0,
     RuleScope::Always,
     "Observation point Harbour at x 500, y 1500\nlies in grid cell M 2, N 3\nbut is kept in cell M 0, N 0"},
    {"location.cell", ObservationAt(9000.0f, 1500.0f, 2, 3), ObservationAt(9000.0f, 1500.0f, 0, 0), 10, 0,
     RuleScope::Always,
     "Observation point Harbour at x 9000, y 1500\nlies off the grid (not a valid point)\nbut is kept in cell M 2, N 3"},
    // A layer is judged only over several layers: over one the file gives
    // the depth under the surface instead.
    {"location.layer",
     [](ScenarioRecord &s) {
         // Two layers make the layer judged, and layer 3 lies past them. The edge sets layer 2 but
         // leaves one layer, over which the comment above says no layer is judged.
         s.hydLayers = 2;
         At(s.continuousReleases, 0)->layer = 3;
     },
     [](ScenarioRecord &s) { At(s.continuousReleases, 0)->layer = 2; }, 8, 0, RuleScope::Always,
     "Released in layer 3\nThe hydrodynamics has 2 layers"},
    // Substances.
    {"substances.count", Substances(91), Substances(90), 2, -1, RuleScope::Always,
     "Maximum number of substances is 90 !"},
    {"substances.oil-fraction", OilScenario({{"Ekofisk", false}}), OilScenario({{"Ekofisk", true}}), 2, -1,
     RuleScope::Always, "At least one oil fraction should remain!"},
    {"substances.oil-order", OilScenario({{"salt", false}, {"Ekofisk", true}}),
     OilScenario({{"Ekofisk", true}, {"salt", false}}), 2, 1, RuleScope::Always,
     "Oil fraction Ekofisk is listed after substance salt\nThe oil fractions come before the other substances"},
    {"substances.oil-record",
     Both(OilScenario({{"Ekofisk", true}}),
          [](ScenarioRecord &s) { std::strcpy(SubstanceAt(s, 0)->name, "Brent"); }),
     Both(OilScenario({{"Ekofisk", true}}),
          [](ScenarioRecord &s) {
              // Renaming the oil record with the substance makes the two names match again, so the
              // record no longer carries Ekofisk's name.
              std::strcpy(SubstanceAt(s, 0)->name, "Brent");
              std::strcpy(SubstanceAt(s, 0)->oilFraction->name, "Brent");
          }),
     2, 0, RuleScope::Always, "Oil fraction Brent has the oil parameters of Ekofisk"},
    {"substances.nutrient-file", RedTideFiles("nh4data.fil", "nh4data.fil"),
     RedTideFiles("nh4data.fil", "no3data.fil"), 2, -1, RuleScope::Always,
     "NH4_file and NO3_file name the same data file\nnh4data.fil\nEach nutrient has a data file of its own"},
    {"substances.nutrient-file", RedTideFiles("nh4data.fil", "nh4data.fil"),
     RedTideFiles("- none yet -", "- none yet -"), 2, -1, RuleScope::Always, nullptr},
};

// gtest prints a failing case by its rule name instead of its raw bytes.
void PrintTo(const RuleCase &c, std::ostream *os) { *os << c.rule; }

// The rules a save never refuses, whether the file brought them or a
// change made them: they are only reported.
bool OnlyReported(const std::string &rule)
{
    // Matching is by prefix: rfind(prefix, 0) == 0 holds only when the rule starts with it, so
    // "wind." covers both wind cases and "substances." covers every substances rule.
    for (const char *prefix : {"release.rates.order", "wind.", "decay.first", "decay.last", "decay.order",
                               "settling.first", "settling.last", "settling.order", "recovery.", "location.cell",
                               "substances."})
        if (rule.rfind(prefix, 0) == 0)
            return true;
    return false;
}

class RuleTest : public ScenarioCheckTest, public testing::WithParamInterface<RuleCase> {};

TEST_P(RuleTest, BrokenAndAtItsEdge)
{
    const RuleCase &c = GetParam();
    ScenarioPtr broken = Consistent();
    // Each case breaks a fresh consistent scenario, so nothing but its own change is in play.
    c.breaks(*broken);
    bool found = false;
    for (const ScenarioBreak &b : CheckScenario(*broken)) {
        // Breaks of other rules that the change may also cause are skipped. Every break of the
        // case's own rule is checked, if there are several.
        if (b.rule != c.rule)
            continue;
        found = true;
        EXPECT_EQ(b.page, c.page);
        EXPECT_EQ(b.item, c.item);
        // Scopes are compared only as Always or not, so any other scope values are not told apart.
        EXPECT_EQ(b.scope == RuleScope::Always, c.scope == RuleScope::Always);
        if (c.message) {
            EXPECT_EQ(b.message, c.message);
        }
        // A break refuses a save unless its rule starts with one of the only-reported prefixes.
        EXPECT_EQ(b.refusesSave, !OnlyReported(c.rule)) << c.rule;
        const std::string text = SaveRefusalText(b);
        // The refusal text must hold the message directly followed by the line saying the data was
        // not saved.
        EXPECT_TRUE(text.find(b.message + "\nData not saved") != std::string::npos) << text;
    }
    EXPECT_TRUE(found) << c.rule << " not reported";

    // The edge starts again from a fresh scenario, not from the broken one.
    ScenarioPtr edge = Consistent();
    c.edge(*edge);
    EXPECT_FALSE(Breaks(CheckScenario(*edge), c.rule)) << c.rule << " reported at its edge";
}

// The index in front keeps names unique where a rule has several cases, such as decay.columns and
// location.cell. Every char that is not alphanumeric becomes '_', so the first case is named
// 0_simulation_stop_before_start.
std::string CaseName(const testing::TestParamInfo<RuleCase> &info)
{
    std::string name = std::to_string(info.index) + "_" + info.param.rule;
    for (char &ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Rules, RuleTest, testing::ValuesIn(kCases), CaseName);

// A new scenario's times are no file's or *.hyd's: no rule of times or
// tables is judged; without a grid every location is off it.  A file's
// times are judged whether its grid was read or not (its *.hyd missing,
// or its grid unreadable).
TEST_F(ScenarioCheckTest, ANewScenarioHasOnlySubstancesAndCellsJudged)
{
    ScenarioPtr s = Consistent();
    // No layers and no reference origin, so the scenario reads as new.
    s->hydLayers = 0;
    s->referenceOrigin = REFERENCE_NONE;
    // A history stop of 15:00 and a release at 01:00 both lie outside 02:00..14:00, yet while the
    // origin is none they break nothing.
    Time(s->timeGroups[TIME_GROUP_HISTORY][TIME_STOP], "150000");
    Time(At(s->instantaneousReleases, 0)->releaseTime, "010000");
    EXPECT_TRUE(CheckScenario(*s).empty());
    fakes::Reset();  // no grid handed over
    const std::vector<ScenarioBreak> breaks = CheckScenario(*s);
    // The three locations, two releases and the observation point, all lie off the grid that is
    // now missing.
    ASSERT_EQ(breaks.size(), 3u);
    for (const ScenarioBreak &b : breaks)
        EXPECT_EQ(b.rule, "location.cell");
    // A given and an unknown origin each bring the time rules back, even though the grid is still
    // missing.
    for (int32_t origin : {REFERENCE_GIVEN, REFERENCE_UNKNOWN}) {
        s->referenceOrigin = origin;
        const std::vector<ScenarioBreak> read = CheckScenario(*s);
        EXPECT_TRUE(Breaks(read, "history.stop.after-simulation")) << origin;
        EXPECT_TRUE(Breaks(read, "release.time.before-simulation")) << origin;
    }
}

// The last substance deleted: every per-substance table keeps one column
// of zeros and its rows, which no substance's count judges; the other rules
// still are.
TEST_F(ScenarioCheckTest, WithoutSubstancesNoColumnsAreJudged)
{
    ScenarioPtr s = Consistent();
    // Same removal loop as OilScenario: each substance is freed after it leaves the list.
    for (Substance *sub = nullptr; GE_ListCount(s->substances) > 0; FreeSubstance(sub))
        GE_ListRemove(s->substances, 0, &sub);
    // Every per-substance table keeps one column. Decay and settling keep their rows at kStart and
    // kStop, and each mass table holds a single zero.
    Replace(s->processParameters->decayRates, TimeTable(1, {kStart, kStop}));
    for (XYSeries *&table : s->processParameters->settling)
        Replace(table, TimeTable(1, {kStart, kStop}));
    Replace(At(s->instantaneousReleases, 0)->masses, RowTable({0.0f}));
    Replace(At(s->continuousReleases, 0)->masses, RowTable({0.0f}));
    for (const ScenarioBreak &b : CheckScenario(*s))
        ADD_FAILURE() << b.rule << ": " << b.message;
    // 15:00 is past the 14:00 stop, so a time rule still fires with no substances at all.
    Time(At(s->instantaneousReleases, 0)->releaseTime, "150000");
    EXPECT_TRUE(Breaks(CheckScenario(*s), "release.time.after-simulation"));
}

// A missing hydrodynamics or computational step divides nothing: the
// rules of multiples are not judged.
TEST_F(ScenarioCheckTest, AZeroStepJudgesNoMultiple)
{
    ScenarioPtr s = Consistent();
    // An empty hydrodynamic step and a zero computational step. The 02:07 history start would lie
    // off a 10-minute step, yet nothing may be reported.
    s->hydTimes[HYD_CONVERSION_STEP][0] = '\0';
    std::strcpy(s->timeGroups[TIME_GROUP_SIMULATION][TIME_STEP], "00000000000000");
    Time(s->timeGroups[TIME_GROUP_HISTORY][TIME_START], "020700");
    for (const ScenarioBreak &b : CheckScenario(*s))
        ADD_FAILURE() << b.rule;
}

// The breaks come in the order of the pages, the first is the one a save
// tells.
TEST_F(ScenarioCheckTest, FirstBreakIsTheFirstPage)
{
    ScenarioPtr s = Consistent();
    // Three breaks set out of page order: history stop 14:10 (page 11), three decay columns for
    // two substances (page 6), and a release at 15:00 (page 7).
    Time(s->timeGroups[TIME_GROUP_HISTORY][TIME_STOP], "141000");
    Replace(s->processParameters->decayRates, TimeTable(3, {kStart, kStop}));
    Time(At(s->instantaneousReleases, 0)->releaseTime, "150000");
    // The first break is decay's, on page 6, and it points to the decay sub-pane.
    const ScenarioBreak *first = FirstScenarioBreak(*s);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->rule, "decay.columns");
    EXPECT_EQ(first->subPane, CHECK_PANE_DECAY);
    std::vector<int32_t> pages;
    for (const ScenarioBreak &b : CheckScenario(*s))
        pages.push_back(b.page);
    // CheckScenario lists the breaks by page, whatever order they were made in.
    EXPECT_EQ(pages, (std::vector<int32_t>{6, 7, 11}));
}

// A save refuses only a break of a rule it enforces that the scenario did
// not have when it was read or made.  What a file brought (a spill between
// two steps, tables that end before the stop) stays, also after the
// location is renamed; a new break names what it concerns.
TEST_F(ScenarioCheckTest, ASaveRefusesOnlyNewBreaksOfTheRulesItEnforces)
{
    ScenarioPtr s = Consistent();
    // Keeps the breaks the scenario has now, none, as those it was made with.
    KeepScenarioBreaks(*s);
    // 03:00:50 is 180 minutes and 50 seconds, off the 10-minute step. The two tables below end at
    // 600 minutes, before the 840-minute stop.
    Time(At(s->instantaneousReleases, 0)->releaseTime, "030050");
    Replace(At(s->continuousReleases, 0)->releaseRates, TimeTable(1, {kStart, 600.0}));
    Replace(s->processParameters->decayRates, TimeTable(2, {kStart, 600.0}));
    ASSERT_TRUE(Breaks(CheckScenario(*s), "release.time.multiple"));
    ASSERT_TRUE(Breaks(CheckScenario(*s), "release.rates.last-before-stop"));
    // Both breaks came after the keep, so the save refuses.
    ASSERT_NE(SaveRefusingBreak(*s), nullptr) << "a scenario made with them is held to them";
    // Keeping again takes these breaks as brought, so the save stops refusing. It still does not
    // refuse after the spill is renamed, so the kept breaks do not depend on the location's name.
    KeepScenarioBreaks(*s);
    EXPECT_EQ(SaveRefusingBreak(*s), nullptr);
    std::strcpy(At(s->instantaneousReleases, 0)->name, "Dye");
    EXPECT_EQ(SaveRefusingBreak(*s), nullptr);

    // A table's ends and a layer are only reported.
    Replace(s->processParameters->physical->wind, TimeTable(2, {kStart, 600.0}));
    EXPECT_TRUE(Breaks(CheckScenario(*s), "wind.last-before-stop"));
    EXPECT_EQ(SaveRefusingBreak(*s), nullptr);

    // A new release off the steps, a history start typed past its stop.
    Location *second = AddLocation(s->instantaneousReleases, "Spill2", 1500.0f, 500.0f);
    second->words[0] = 3;
    second->words[1] = 2;
    second->masses = RowTable({1.0f, 0.0f});
    Time(second->releaseTime, "032000");
    EXPECT_EQ(SaveRefusingBreak(*s), nullptr);
    Time(second->releaseTime, "032050");
    const ScenarioBreak *refused = SaveRefusingBreak(*s);
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->rule, "release.time.multiple");
    // Item 1 is the second instantaneous release, and the refusal text opens with its kind and
    // name.
    EXPECT_EQ(refused->item, 1);
    EXPECT_EQ(SaveRefusalText(*refused).rfind("Instantaneous release Spill2\nInput error:\n"
                                              "Release time not at a multiple of computational time step", 0),
              0u)
        << SaveRefusalText(*refused);
    // The time goes back on the step first, so the history break, start 06:00 after stop 05:00, is
    // the one refused.
    Time(second->releaseTime, "032000");
    Time(s->timeGroups[TIME_GROUP_HISTORY][TIME_START], "060000");
    Time(s->timeGroups[TIME_GROUP_HISTORY][TIME_STOP], "050000");
    refused = SaveRefusingBreak(*s);
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->rule, "history.stop.before-start");
    EXPECT_EQ(SaveRefusalText(*refused).rfind("Input error:\nStop time history file before start", 0), 0u);

    // A scenario made anew starts again.
    KeepScenarioBreaks(*s);
    EXPECT_EQ(SaveRefusingBreak(*s), nullptr);
}

} // namespace
