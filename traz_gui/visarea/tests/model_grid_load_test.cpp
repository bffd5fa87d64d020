// The scenario model's grid load and the map together: the map shows the
// scenario's own nodes, lent to it; a read that fails halfway leaves the
// grid shown as it was, since no read goes into a block the map shows; and
// a small grid read after a big one lets go of every block of the big one,
// in the model and in the map.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "grid_arrays.h"
#include "grid_fixture.h"
#include "load_hydrodynamics.h"
#include "scenario.h"
#include "visarea_internal.h"
#include "visarea_test_support.h"

namespace model_grid_load_test {
namespace {

using recio::Form;

class ModelGridLoadTest : public vatest::LibraryTest {
protected:
    void SetUp() override
    {
        vatest::LibraryTest::SetUp();
        const char *run = std::getenv("TRAZ_TEST_RUN_DIR");
        dir_ = run && *run ? run : TRAZ_TEST_RUN_DIR;
        SetScenarioDefaults(&g_startup, &g_scenario);
    }
    void TearDown() override
    {
        SetScenarioDefaults(&g_startup, &g_scenario);
        GE_FreeGrid();
        FreeKeptGridArrays();
        vatest::LibraryTest::TearDown();
    }
    std::string Write(const std::string &name, const gridfix::Grid &g, Form form = Form::kBinary)
    {
        EXPECT_EQ(gridfix::WriteGridFiles(dir_ + "/" + name, form, g), recio::kOk);
        return dir_ + "/" + name + ".lga";
    }
    std::string dir_;
};

std::vector<float> Shown(const float *values, const gridfix::Grid &g)
{
    return std::vector<float>(values, values + g.x.size());
}

TEST_F(ModelGridLoadTest, TheMapShowsTheScenariosNodes)
{
    const gridfix::Grid a = gridfix::RegularGrid(6, 5);
    ASSERT_EQ(ReadGridTable(&g_scenario, Write("a", a).c_str()), GRID_TABLE_READ);
    const GE_GridState &grid = global_windata.grid;
    EXPECT_EQ(grid.xcoord, g_scenario.x);
    EXPECT_EQ(grid.ycoord, g_scenario.y);
    EXPECT_EQ(Shown(grid.xcoord, a), a.x);
    EXPECT_NE(global_windata.depth.depth, nullptr);
}

// Grid a shown, then, after File Open has let go of the scenario's blocks
// (the defaults) or not, a grid b of its size whose y cannot be read: the
// read fails after b's table and x are read, and the map shows a as it
// was.
TEST_F(ModelGridLoadTest, AReadThatFailsLeavesTheGridShownAsItWas)
{
    const gridfix::Grid a = gridfix::RegularGrid(6, 5);
    gridfix::Grid b = a;
    for (float &v : b.x)
        v += 1000.0f;
    ASSERT_EQ(ReadGridTable(&g_scenario, Write("a", a).c_str()), GRID_TABLE_READ);
    for (const bool opened : { true, false }) {
        SCOPED_TRACE(opened ? "after the defaults" : "read after a");
        const std::string lga = Write("b", b, Form::kUnformatted);
        // The coordinate file's last record, y, without its closing marker.
        const std::string cco = dir_ + "/b.cco";
        std::error_code ec;
        const uintmax_t size = std::filesystem::file_size(cco, ec);
        ASSERT_FALSE(ec);
        std::filesystem::resize_file(cco, size - 4, ec);
        ASSERT_FALSE(ec);
        if (opened)
            SetScenarioDefaults(&g_startup, &g_scenario);
        EXPECT_EQ(ReadGridTable(&g_scenario, lga.c_str()), GRID_TABLE_UNREADABLE);
        const GE_GridState &grid = global_windata.grid;
        ASSERT_NE(grid.xcoord, nullptr);
        EXPECT_EQ(Shown(grid.xcoord, a), a.x);
        EXPECT_EQ(Shown(grid.ycoord, a), a.y);
    }
}

// A big grid, then a small one: the model keeps no block of the big one
// for the next read, and the map none either.
TEST_F(ModelGridLoadTest, ASmallGridAfterABigOneLetsGoOfItsBlocks)
{
    const gridfix::Grid big = gridfix::RegularGrid(40, 30), small = gridfix::RegularGrid(6, 5);
    ASSERT_EQ(ReadGridTable(&g_scenario, Write("big", big).c_str()), GRID_TABLE_READ);
    SetScenarioDefaults(&g_startup, &g_scenario);
    ASSERT_EQ(ReadGridTable(&g_scenario, Write("small", small).c_str()), GRID_TABLE_READ);
    const grid_arrays::LoadArrays &kept = grid_arrays::Arrays();
    const size_t cells = small.x.size();
    EXPECT_LE(kept.table.room, 2 * cells);
    EXPECT_LE(kept.x.room, 2 * cells);
    EXPECT_LE(kept.y.room, 2 * cells);
    EXPECT_LE(kept.depths.room, 2 * cells);
    EXPECT_EQ(GE_KeptGridBlocks(), 0u);
    EXPECT_EQ(global_windata.grid.xcoord, g_scenario.x);
}

}  // namespace
}  // namespace model_grid_load_test
