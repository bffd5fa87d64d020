// Rules of the general pages without windows: file names relative to the
// project directory (letter case kept), the layer text, and the zoom grid
// and settling table checks that stop a save, with their messages.
#include "general_page_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenario.h"
#include "xyseries.h"

namespace {

TEST(ProjectRelativePath, RelativeToTheProjectWithTheLetterCaseKept)
{
    struct Case {
        const char *project, *path, *expected;
    };
    // Example from the cases below: project "c:/work/prj/deep/er" and path "c:/work/b.ini" share
    // "c:/work/", and the project has three more directories (prj, deep, er), so the result is
    // three "../" before "b.ini". A "d:" project shares nothing with a "c:" path, so that path
    // comes back unchanged.
    const Case cases[] = {
        {"c:/work/prj", "c:/work/prj/data/a.ini", "data/a.ini"},
        {"c:/work/other", "c:/work/prj/data/a.ini", "../prj/data/a.ini"},
        {"d:/work/prj", "c:/work/prj/data/a.ini", "c:/work/prj/data/a.ini"},
        // Compared without case, returned as written.
        {"C:/Work/Prj", "c:/work/prj/Data/Spill.INI", "Data/Spill.INI"},
        {"c:/work/prj", "C:/WORK/Other/Run.hyd", "../Other/Run.hyd"},
        {"c:/work/prj/", "c:/work/prj/a.ini", "a.ini"},
        {"c:/work/prj/deep/er", "c:/work/b.ini", "../../../b.ini"},
        // No '/', or nothing in common: unchanged.
        {"c:/work/prj", "a.ini", "a.ini"},
        {"c:/work/prj", "cx/b.ini", "cx/b.ini"},
        {"", "c:/work/a.ini", "c:/work/a.ini"},
    };
    for (const Case &k : cases) {
        // The project is passed through a copy so that the second check can show the call leaves
        // the text it reads as it was.
        const std::string project = k.project;
        EXPECT_EQ(ProjectRelativePath(project.c_str(), k.path), k.expected) << k.project << " | " << k.path;
        EXPECT_EQ(project, k.project);
    }
}

TEST(HydrodynamicLayers, TextOfTheLayerCount)
{
    // The expected text for a count of zero is a single space, not empty text.
    EXPECT_EQ(HydrodynamicLayersText(0), " ");
    EXPECT_EQ(HydrodynamicLayersText(1), "1 (2D model)");
    EXPECT_EQ(HydrodynamicLayersText(5), "5 (3D model)");
}

// A table of the given columns with one row per time (minutes).
XYSeries *Table(int columns, const std::vector<double> &times)
{
    XYSeries *t = CreateXYSeries(XYS_LINEAR, 1, columns);
    // Every row holds 1.0 in each column; the cases differ only in row times and counts.
    const std::vector<float> values(static_cast<size_t>(columns), 1.0f);
    SelectXYSeries(t, XYS_ALL);
    for (double time : times) {
        // Each time inserts one row at that time. The result is checked so that a failed insert
        // shows up in the test, not as a wrong table.
        const XYSeriesEdit e = {t, XYS_INSERT_AT_TIME, 0, time, values.data(), nullptr};
        EXPECT_EQ(EditXYSeriesRows(e), XYS_OK);
    }
    // The caller owns the returned table and must hand it to DestroyXYSeries.
    return t;
}

TEST(ZoomGridCheck, RefusesAZeroAreaOrZeroCellsOnlyWhenRecoveryAsksForOutput)
{
    const std::string zeroArea = "Zoom grid output was required,\nbut the grid area is invalid (zero sized)\n"
                                 "xMin=        100.0\nxMax=        100.0\nyMin=         20.0\nyMax=        500.0\n"
                                 "Fix zoom grid or remove output !";
    const std::string noCells = "Zoom grid output was required,\nbut discrete zoom grid is invalid\n"
                                "No. of cells in X dir.=       10\nNo. of cells in Y dir. =        0\n"
                                "Fix zoom grid or remove output !";
    struct Case {
        int recoveryRows;
        ZoomGrid grid;
        std::string message;
    };
    // With zero recovery rows, no message comes even though the first grid has equal x values and
    // no cells. The last case shows that one row is enough to ask for output, and that a cell
    // count of -1 is refused like 0. The expected messages right-align each number in a field of
    // width 13.
    const Case cases[] = {
        {0, {100, 100, 20, 500, 0, 0, 0, 0, 0, 0}, ""},
        {2, {100, 100, 500, 20, 0, 0, 0, 0, 10, 10}, zeroArea},
        {2, {900, 100, 20, 500, 0, 0, 0, 0, 10, 0}, noCells},
        {2, {900, 100, 500, 20, 0, 0, 0, 0, 10, 10}, ""},
        {1, {900, 100, 500, 20, 0, 0, 0, 0, -1, 3}, "Zoom grid output was required,\nbut discrete zoom grid is "
                                                   "invalid\nNo. of cells in X dir.=       -1\nNo. of cells in Y "
                                                   "dir. =        3\nFix zoom grid or remove output !"},
    };
    for (const Case &k : cases) {
        // Rows are an hour apart; only how many there are matters here.
        std::vector<double> times;
        for (int i = 0; i < k.recoveryRows; ++i)
            times.push_back(60.0 * i);
        ZoomGrid grid = k.grid;
        OutputOptions output{&grid, Table(1, times)};
        EXPECT_EQ(ZoomGridMessage(&output), k.message) << k.recoveryRows << " rows, cells " << k.grid.cellsX;
        // The grid is a local copy, but the recovery table is created on the heap for each case
        // and freed here.
        DestroyXYSeries(output.recovery);
    }
}

// Owns one table per settling slot and frees them all when it goes out of scope.
struct SettlingTables {
    ProcessParameters process{};
    explicit SettlingTables(const std::vector<std::vector<double>> &times, int columns)
    {
        // Table i takes times[i % times.size()]. So one list repeats over all tables, and with two
        // lists the even tables (A0 first) get the first list and the odd ones get the second.
        for (int i = 0; i < SETTLING_TABLE_COUNT; ++i)
            process.settling[i] = Table(columns, times[static_cast<size_t>(i) % times.size()]);
    }
    ~SettlingTables()
    {
        for (XYSeries *t : process.settling)
            DestroyXYSeries(t);
    }
};

// The refusal names first the table and row concerned: the first of the
// fewest rows and the row it lacks, or the first whose row time differs
// from table A0's.
TEST(SettlingCheck, SixTablesNeedTheSameRowsAndTimes)
{
    const std::string lengths = "Tables for settling velocities have different lengths\nwhat's not allowed for "
                                "TRAZ; data not saved\nPlease make settling tables of same length";
    const std::string levels = "In tables for settling velocities corresponding time levels\nare different, what's "
                               "not allowed for TRAZ; data not saved\nPlease edit settling tables for "
                               "corresponding time levels";
    struct Case {
        const char *name;
        std::vector<std::vector<double>> times; // repeated over the six tables
        int columns;
        std::string message;
        int table, row;
    };
    // Worked case "a row short": A1 has two rows against A0's three, so it is the first table with
    // the fewest rows. It lacks row index 2, shown one-based as "row 3". The reported indices are
    // zero-based, with table 1 named A1, 4 Vmin and 5 Vmax.
    const Case cases[] = {
        {"equal", {{0, 30, 60}}, 3, "", -1, -1},
        {"second row half a minute later", {{0, 30, 60}, {0, 30.5, 60}}, 3,
         "Settling velocities, table A1, row 2\n" + levels, 1, 1},
        {"last row differs", {{0, 30, 60}, {0, 30, 61}}, 2, "Settling velocities, table A1, row 3\n" + levels, 1, 2},
        {"a row short", {{0, 30, 60}, {0, 60}}, 3, "Settling velocities, table A1, row 3\n" + lengths, 1, 2},
        {"A0 a row short", {{0, 60}, {0, 30, 60}}, 3, "Settling velocities, table A0, row 3\n" + lengths, 0, 2},
        {"the last differs", {{0, 60}, {0, 60}, {0, 60}, {0, 60}, {0, 60}, {0, 90}}, 1,
         "Settling velocities, table Vmax, row 2\n" + levels, 5, 1},
        {"all empty", {{}}, 3, "", -1, -1},
        // More substances than a table copy could take.
        {"90 substances", {{0, 15, 45, 90}}, 90, "", -1, -1},
        {"90 substances, times differ", {{0, 15, 45, 90}, {0, 15, 45, 91}}, 90,
         "Settling velocities, table A1, row 4\n" + levels, 1, 3},
    };
    for (const Case &k : cases) {
        SettlingTables tables(k.times, k.columns);
        // Starting at -2 shows that the call writes both outputs; when it accepts, it sets them to
        // -1.
        int table = -2, row = -2;
        EXPECT_EQ(SettlingTablesMessage(&tables.process, &table, &row), k.message) << k.name;
        EXPECT_EQ(table, k.table) << k.name;
        EXPECT_EQ(row, k.row) << k.name;
    }
}

TEST(SettlingCheck, AMissingTableCountsAsEmpty)
{
    SettlingTables tables({{0, 60}}, 2);
    // The table is freed first and then nulled, so that the destructor receives the null slot.
    DestroyXYSeries(tables.process.settling[4]);
    tables.process.settling[4] = nullptr;
    // rfind(prefix, 0) == 0 checks that the message starts with that line. A null table has zero
    // rows, making Vmin the first with the fewest rows, lacking row 1.
    EXPECT_EQ(SettlingTablesMessage(&tables.process).rfind("Settling velocities, table Vmin, row 1\n", 0), 0u);
    EXPECT_NE(SettlingTablesMessage(&tables.process).find("different lengths"), std::string::npos);
}

TEST(ContinuousReleaseCheck, RateTablesOfTwoOrMoreReleasesNeedTheSameRowsAndTimes)
{
    const std::string lengths = "Tables for continuous releases have different lengths\nwhat's not allowed for "
                                "TRAZ; data not saved\nPlease make tables of same length";
    const std::string levels = "In tables for continuous releases corresponding time levels\nare different, what's "
                               "not allowed for TRAZ; data not saved\nPlease edit release tables for "
                               "corresponding time levels";
    struct Case {
        const char *name;
        std::vector<std::vector<double>> tables; // one rate table per release (minutes)
        std::string message;
    };
    // Fewer than two releases are never refused. The 1e-9 case shows that row times are compared
    // with a tolerance that half a minute exceeds.
    const Case cases[] = {
        {"no release", {}, ""},
        {"one release, whatever its table", {{0, 30, 60}}, ""},
        {"two alike", {{0, 30, 60}, {0, 30, 60}}, ""},
        {"three, the last a row short", {{0, 60}, {0, 60}, {0}}, lengths},
        {"second row half a minute later", {{0, 30, 60}, {0, 30.5, 60}}, levels},
        {"a difference below the tolerance", {{0, 30, 60}, {0, 30 + 1e-9, 60}}, ""},
    };
    for (const Case &k : cases) {
        // List items are pointer-sized, so each insert stores the address held in r. The records
        // vector is not resized after this point, so those addresses stay valid until the list is
        // destroyed.
        GE_List *releases = GE_ListCreate(sizeof(Location *));
        std::vector<Location> records(k.tables.size());
        for (size_t i = 0; i < k.tables.size(); ++i) {
            records[i].releaseRates = Table(1, k.tables[i]);
            Location *r = &records[i];
            ASSERT_TRUE(GE_ListInsert(releases, static_cast<int>(i), &r));
        }
        EXPECT_EQ(ContinuousReleaseTablesMessage(releases), k.message) << k.name;
        // The rate tables are freed through the records; the list holds only pointers to them.
        for (Location &r : records)
            DestroyXYSeries(r.releaseRates);
        GE_ListDestroy(releases);
    }
}

} // namespace
