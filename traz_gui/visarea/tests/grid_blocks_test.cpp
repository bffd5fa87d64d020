// The blocks of the map's grid-sized arrays: a grid taken after another of
// its size takes the blocks the other let go of, a small one frees them,
// and no more than a few are kept.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "visarea_internal.h"
#include "visarea_test_support.h"

namespace {

// The sizes of the blocks allocated while counted.
std::vector<size_t> g_allocated;
void *CountingAlloc(size_t size)
{
    g_allocated.push_back(size);
    return std::malloc(size);
}
std::vector<void *> g_freed;
void CountingFree(void *block)
{
    g_freed.push_back(block);
    std::free(block);
}

class GridBlocksTest : public vatest::LibraryTest {
protected:
    void SetUp() override
    {
        vatest::LibraryTest::SetUp();
        g_allocated.clear();
        g_freed.clear();
        const GE_MemFunctions counting{ CountingAlloc, std::realloc, CountingFree };
        GE_SetMemFunctions(&counting);
    }
    void TearDown() override
    {
        vatest::LibraryTest::TearDown();
        GE_SetMemFunctions(nullptr);
    }
};

std::vector<float> Depths(const vatest::GridFixture &g)
{
    std::vector<float> depths;
    for (size_t k = 0; k < g.x.size(); ++k)
        depths.push_back(1.0f + g.x[k] * 0.01f + g.y[k] * 0.02f);
    return depths;
}

// A big grid with depths, then another of its size (other coordinates and
// cells): its nodes, valid nodes, cell status and depths fill the blocks
// the first let go of, and what the map holds is what it holds of the grid
// alone.  A small grid (less than half the nodes) after them frees their
// blocks: none of them is kept.
TEST_F(GridBlocksTest, AGridTakenAfterAnotherOfItsSizeTakesTheBlocksLetGoOf)
{
    vatest::GridFixture big(60, 50), small(10, 8), bigAgain(60, 50, 12.0f, 9.0f);
    bigAgain.Status(30, 30) = 0;
    const std::vector<float> bigDepths = Depths(big), smallDepths = Depths(small), againDepths = Depths(bigAgain);
    GE_SetGrid(big.Refresh(), "");
    GE_SetDepth(bigDepths.data());
    g_allocated.clear();
    GE_SetGrid(bigAgain.Refresh(), "");
    GE_SetDepth(againDepths.data());
    const size_t validBytes = bigAgain.x.size();
    for (size_t bytes : g_allocated)
        EXPECT_LT(bytes, validBytes) << "a fresh block of a grid-sized array";

    const GE_GlobalData &g = global_windata;
    const std::vector<float> x(g.grid.xcoord, g.grid.xcoord + bigAgain.x.size());
    const std::vector<float> depth(g.depth.depth, g.depth.depth + bigAgain.x.size());
    std::vector<uint8_t> valid(g.grid.valid_point, g.grid.valid_point + bigAgain.x.size());
    const int32_t statusAt = GE_CellStatus(30, 30);

    g_freed.clear();
    GE_SetGrid(small.Refresh(), "");
    GE_SetDepth(smallDepths.data());
    EXPECT_GE(g_freed.size(), 4u) << "the big grid's nodes, valid nodes, cell status and depths";
    EXPECT_EQ(GE_KeptGridBlocks(), 0u);

    // The same grid taken by a library that held nothing before.
    GE_FreeAll();
    GE_Init(1);
    GE_SetGrid(bigAgain.Refresh(), "");
    GE_SetDepth(againDepths.data());
    EXPECT_EQ(x, bigAgain.x);
    EXPECT_EQ(depth, againDepths);
    EXPECT_EQ(valid, std::vector<uint8_t>(g.grid.valid_point, g.grid.valid_point + bigAgain.x.size()));
    EXPECT_EQ(statusAt, 0);
}

// Blocks let go of are kept, eight at most (the smallest go first), and
// handed out again to a request they hold, the smallest that does, but not
// to one of less than half their size; a block that did not come from them
// is freed at once.
TEST_F(GridBlocksTest, AFewBlocksAreKeptTheSmallestGoingFirst)
{
    std::vector<void *> blocks;
    for (size_t k = 1; k <= 10; ++k)
        blocks.push_back(GE_GridBlock(k * 1000));
    for (void *block : blocks)
        GE_ReleaseGridBlock(block);
    EXPECT_EQ(GE_KeptGridBlocks(), 8u);
    EXPECT_EQ(g_freed, (std::vector<void *>{ blocks[0], blocks[1] }));
    g_allocated.clear();
    void *const taken[] = { GE_GridBlock(4500), GE_GridBlock(2500), GE_GridBlock(20000), GE_GridBlock(1400) };
    EXPECT_EQ(taken[0], blocks[4]);
    EXPECT_EQ(taken[1], blocks[2]);
    EXPECT_EQ(g_allocated, (std::vector<size_t>{ 20000, 1400 }));
    for (void *block : taken)
        GE_ReleaseGridBlock(block);
    void *other = GE_Alloc(64);
    g_freed.clear();
    GE_ReleaseGridBlock(other);
    EXPECT_EQ(g_freed, std::vector<void *>{ other });
}

}  // namespace
