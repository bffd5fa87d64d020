// The default tables: the columns each slot's default has, and the tables
// of fewer than two rows made over the simulation period (zeros for none,
// the one row's values for one), those of two rows or more left alone.
#include "default_tables.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "scenario_fixtures.h"

using scenario_fixtures::AddLocation;
using scenario_fixtures::AddOilFraction;
using scenario_fixtures::AddRow;
using scenario_fixtures::AddSubstance;
using scenario_fixtures::NewScenario;
using scenario_fixtures::ScenarioPtr;

namespace {

// A table's rows: each its time and values.
struct TableRow {
    double time;
    std::vector<float> values;
    bool operator==(const TableRow &o) const { return time == o.time && values == o.values; }
};

std::vector<TableRow> Rows(XYSeries *table)
{
    std::vector<TableRow> rows;
    if (!table)
        return rows;
    SelectXYSeries(table, XYS_ALL);
    for (int r = 0; r < GetXYSeriesInfo(table, XYS_INFO_ROWS); ++r) {
        TableRow row{0.0, std::vector<float>(static_cast<size_t>(GetXYSeriesInfo(table, XYS_INFO_SERIES)))};
        EvaluateXYSeries(table, XYS_ROW, r, &row.time, row.values.data(), nullptr);
        rows.push_back(row);
    }
    return rows;
}

// An oil scenario of two fractions and a substance, reference 00:00,
// simulation 02:00 to 14:00.
ScenarioPtr OilScenario()
{
    ScenarioPtr s = NewScenario();
    s->modelKind = MODEL_OIL;
    AddOilFraction(s.get(), "light");
    AddOilFraction(s.get(), "heavy");
    AddSubstance(s.get(), "salt");
    std::snprintf(s->hydReferenceTime, sizeof s->hydReferenceTime, "%s", "20190315000000");
    std::snprintf(s->timeGroups[TIME_GROUP_SIMULATION][TIME_START], sizeof(DateTimeString), "%s", "20190315020000");
    std::snprintf(s->timeGroups[TIME_GROUP_SIMULATION][TIME_STOP], sizeof(DateTimeString), "%s", "20190315140000");
    return s;
}

void Replace(XYSeries **table, int columns, const std::vector<TableRow> &rows)
{
    DestroyXYSeries(*table);
    *table = CreateXYSeries(XYS_LINEAR, 1, columns);
    for (const TableRow &r : rows)
        AddRow(*table, r.time, r.values);
}

TEST(DefaultTables, ColumnsOfEachSlot)
{
    ScenarioPtr s = OilScenario();
    // Decay: three output columns for each fraction; settling: two.
    const int columns[][2] = {{TABLE_SLOT_DECAY, 7}, {1, 0}, {TABLE_SLOT_WIND, 2}, {3, 5}, {8, 5}, {9, 0},
                              {TABLE_SLOT_RELEASE_RATES, 1}, {11, 0}, {12, 0}, {13, 0}};
    for (const auto &c : columns)
        EXPECT_EQ(DefaultTableColumns(s.get(), c[0]), c[1]) << c[0];
    // In a tracer scenario an oil fraction's flag does not count.
    s->modelKind = MODEL_TRACER;
    EXPECT_EQ(DefaultTableColumns(s.get(), TABLE_SLOT_DECAY), 3);
    EXPECT_EQ(DefaultTableColumns(s.get(), TABLE_SLOT_FIRST_SETTLING), 3);
}

// Each table of fewer than two rows becomes the table over the period;
// a longer one is kept as it is, a row beyond the period too.
TEST(DefaultTables, TablesOfFewerThanTwoRowsHoldTheirValuesOverThePeriod)
{
    const std::vector<TableRow> none, one{{180.0, {6.5f, 225.0f}}},
        three{{0.0, {1.f, 2.f}}, {600.0, {3.f, 4.f}}, {900.0, {5.f, 6.f}}};
    const struct {
        const char *what;
        std::vector<TableRow> rows, expected;
    } cases[] = {
        {"no row", none, {{120.0, {0.f, 0.f}}, {840.0, {0.f, 0.f}}}},
        {"one row", one, {{120.0, {6.5f, 225.0f}}, {840.0, {6.5f, 225.0f}}}},
        {"three rows", three, three},
    };
    for (const auto &c : cases) {
        ScenarioPtr s = OilScenario();
        Replace(&s->processParameters->physical->wind, 2, c.rows);
        CreateDefaultTables(s.get(), TABLE_SLOT_WIND);
        EXPECT_EQ(Rows(s->processParameters->physical->wind), c.expected) << c.what;
    }

    // The decay rates and each settling table alike, with their columns.
    ScenarioPtr s = OilScenario();
    ProcessParameters *p = s->processParameters;
    Replace(&p->settling[SETTLING_PERIOD], 5, {{120.0, {1.f, 2.f, 3.f, 4.f, 5.f}}});
    CreateDefaultTables(s.get(), TABLE_SLOT_DECAY);
    for (int slot = TABLE_SLOT_FIRST_SETTLING; slot <= TABLE_SLOT_LAST_SETTLING; ++slot)
        CreateDefaultTables(s.get(), slot);
    const std::vector<float> zeros7(7, 0.f), zeros5(5, 0.f), held{1.f, 2.f, 3.f, 4.f, 5.f};
    EXPECT_EQ(Rows(p->decayRates), (std::vector<TableRow>{{120.0, zeros7}, {840.0, zeros7}}));
    EXPECT_EQ(Rows(p->settling[SETTLING_A0]), (std::vector<TableRow>{{120.0, zeros5}, {840.0, zeros5}}));
    EXPECT_EQ(Rows(p->settling[SETTLING_PERIOD]), (std::vector<TableRow>{{120.0, held}, {840.0, held}}));
}

// Every continuous release's rates: a constant rate from one row, zeros
// without a row, a longer table kept.
TEST(DefaultTables, EachReleaseKeepsItsOwnRate)
{
    ScenarioPtr s = OilScenario();
    Location *constant = AddLocation(s->continuousReleases, "constant", 0.f, 0.f);
    Location *empty = AddLocation(s->continuousReleases, "empty", 0.f, 0.f);
    Location *varying = AddLocation(s->continuousReleases, "varying", 0.f, 0.f);
    Replace(&constant->releaseRates, 1, {{180.0, {4.5f}}});
    Replace(&empty->releaseRates, 1, {});
    Replace(&varying->releaseRates, 1, {{120.0, {1.f}}, {840.0, {2.f}}});
    CreateDefaultTables(s.get(), TABLE_SLOT_RELEASE_RATES);
    EXPECT_EQ(Rows(constant->releaseRates), (std::vector<TableRow>{{120.0, {4.5f}}, {840.0, {4.5f}}}));
    EXPECT_EQ(Rows(empty->releaseRates), (std::vector<TableRow>{{120.0, {0.f}}, {840.0, {0.f}}}));
    EXPECT_EQ(Rows(varying->releaseRates), (std::vector<TableRow>{{120.0, {1.f}}, {840.0, {2.f}}}));
}

// Without substances the decay and settling tables have no default: a
// table without rows stays without.
TEST(DefaultTables, NoColumnsNoDefault)
{
    ScenarioPtr s = NewScenario();
    ProcessParameters *p = s->processParameters;
    const int before = GetXYSeriesInfo(p->decayRates, XYS_INFO_ROWS);
    CreateDefaultTables(s.get(), TABLE_SLOT_DECAY);
    EXPECT_EQ(GetXYSeriesInfo(p->decayRates, XYS_INFO_ROWS), before);
    EXPECT_EQ(TableOverPeriod(s.get(), nullptr, 0), nullptr);
    EXPECT_EQ(TableOverPeriod(s.get(), nullptr, DEFAULT_TABLE_MAX_COLUMNS + 1), nullptr);
}

}  // namespace
