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
#include "scenario_fields.h"
#include "scenario_fixtures.h"

using scenario_fixtures::AddLocation;
using scenario_fixtures::AddOilFraction;
using scenario_fixtures::AddRow;
using scenario_fixtures::AddSubstance;
using scenario_fixtures::ClearRows;
using scenario_fixtures::NewScenario;
using scenario_fixtures::ScenarioPtr;
using scenario_fields::AddTableRow;
using scenario_fields::Field;
using scenario_fields::First;
using scenario_fields::Set;
using scenario_fields::SubstanceAt;

namespace {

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

std::string Joined(const std::vector<std::string> &lines)
{
    std::string all;
    for (const std::string &line : lines)
        all += line + "\n";
    return all;
}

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
    const std::vector<Field> fields = scenario_fields::RecordFields();
    ExpectCovered<S>(fields, "ScenarioRecord");
    ExpectEachNamed(fields, [](S &s) -> void * { return &s; });
}

// The sub-records, each reached in the copy where the scenario holds it.
TEST(ScenarioDifferences, EveryFieldOfTheSubRecords)
{
    using L = Location;
    const std::vector<Field> location = scenario_fields::LocationFields();
    ExpectCovered<L>(location, "Location");
    ExpectEachNamed(location, [](ScenarioRecord &s) -> void * { return First(s.instantaneousReleases); });

    using U = Substance;
    const std::vector<Field> substance = scenario_fields::SubstanceFields();
    ExpectCovered<U>(substance, "Substance");
    ExpectEachNamed(substance, [](ScenarioRecord &s) -> void * { return SubstanceAt(s, 1); });

    using O = OilFraction;
    const std::vector<Field> oil = scenario_fields::OilFields();
    ExpectCovered<O>(oil, "OilFraction");
    ExpectEachNamed(oil, [](ScenarioRecord &s) -> void * { return SubstanceAt(s, 0)->oilFraction; });

    using P = ProcessParameters;
    const std::vector<Field> process = scenario_fields::ProcessFields();
    ExpectCovered<P>(process, "ProcessParameters");
    ExpectEachNamed(process, [](ScenarioRecord &s) -> void * { return s.processParameters; });

    using H = PhysicalParameters;
    const std::vector<Field> physical = scenario_fields::PhysicalFields();
    ExpectCovered<H>(physical, "PhysicalParameters");
    ExpectEachNamed(physical, [](ScenarioRecord &s) -> void * { return s.processParameters->physical; });

    using N = NumericalParameters;
    const std::vector<Field> numerical = scenario_fields::NumericalFields();
    ExpectCovered<N>(numerical, "NumericalParameters");
    ExpectEachNamed(numerical, [](ScenarioRecord &s) -> void * { return s.numericalParameters; });

    using I = InitialConditions;
    const std::vector<Field> initial = scenario_fields::InitialFields();
    ExpectCovered<I>(initial, "InitialConditions");
    ExpectEachNamed(initial, [](ScenarioRecord &s) -> void * { return s.initialConditions; });

    using Z = ZoomGrid;
    const std::vector<Field> zoom = scenario_fields::ZoomFields();
    ExpectCovered<Z>(zoom, "ZoomGrid");
    ExpectEachNamed(zoom, [](ScenarioRecord &s) -> void * { return s.outputOptions->zoomGrid; });

    using T = OutputOptions;
    const std::vector<Field> output = scenario_fields::OutputFields();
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
        {"a row left on the old stop is named by its time", [](ScenarioRecord &) {}, &ends,
         "the row at 02 01 2026 00 00 00 of the wind table\n"},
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
         &ends, "the row at 02 01 2026 00 00 00 of the wind table\n"},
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
