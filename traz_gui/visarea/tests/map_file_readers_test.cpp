// The map file readers: land boundaries read once as the regrown buffers
// read them, bathymetry
// files of both sizes, grid text files and their line readers, and the grid
// loader that reads before it replaces.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <string>
#include <vector>

#include "flow_files.h"

#include "utilities.h"
#include "visarea_test_support.h"

namespace {

using vatest::WriteFile;

// Tests here share the fixture of vatest::LibraryTest and add no members of their own.
class ReaderTest : public vatest::LibraryTest {};

// Open file descriptors of the process (-1 where they cannot be counted).
int OpenFiles()
{
#ifdef __linux__
    // Each entry of /proc/self/fd is counted, including "." and ".." and the descriptor this
    // listing opens. The number is only compared with another count taken the same way, so those
    // entries cancel out.
    DIR *dir = opendir("/proc/self/fd");
    if (!dir)
        return -1;
    int count = 0;
    while (readdir(dir))
        ++count;
    closedir(dir);
    return count;
#else
    return -1;
#endif
}

// Gathers the outputs of GE_ReadLandBoundary. The code starts at -1 so that a call which never
// sets it shows up. The destructor frees the three arrays with GE_Free, so whatever the last read
// left in x, y and ends is released once.
struct LandResult {
    int32_t code = -1, count = 0;
    float *x = nullptr, *y = nullptr;
    int32_t *ends = nullptr;
    float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    ~LandResult()
    {
        GE_Free(x);
        GE_Free(y);
        GE_Free(ends);
    }
    // The same object can be read into again. The refusal test relies on a failed read leaving the
    // earlier arrays and count in place.
    void Read(const std::string &name)
    {
        GE_ReadLandBoundary(name.c_str(), &count, &x, &y, &ends, &xmin, &xmax, &ymin, &ymax, &code);
    }
};

TEST_F(ReaderTest, ALandBoundaryOf25000PointsIsReadAfterTwoRegrowths)
{
    // Layout of the file: a comment line, a polyline name, a "rows columns" line, then one "x y"
    // pair a line. y = k % 7 - 3 keeps y within -3..3. The last row, 24999, has 24999 % 7 = 2, so
    // y = -1.
    std::string text = "* coast line\nCOAST\n25000 2\n";
    for (int k = 0; k < 25000; ++k)
        text += std::to_string(k) + " " + std::to_string(k % 7 - 3) + "\n";
    const std::string name = WriteFile("long.ldb", text);
    LandResult r;
    r.Read(name);
    ASSERT_EQ(r.code, 0);
    ASSERT_EQ(r.count, 25000);
    EXPECT_EQ(r.x[24999], 24999.0f);
    EXPECT_EQ(r.y[24999], 24999 % 7 - 3);
    // ends holds the running end count of each polyline and 0 after the last one. One polyline of
    // 25000 points gives 25000, then 0.
    EXPECT_EQ(r.ends[0], 25000);
    EXPECT_EQ(r.ends[1], 0);
    EXPECT_EQ(r.xmin, 0.0f);
    EXPECT_EQ(r.xmax, 24999.0f);
    EXPECT_EQ(r.ymin, -3.0f);
    EXPECT_EQ(r.ymax, 3.0f);
}

// The land boundary as the polyline reader gives it with buffers of 10,000
// points doubled and the file read again while it is over capacity, up to
// buffers of 2^26 points or more: code, points, ends and range.
struct Doubled {
    int32_t code = 0, count = 0;
    std::vector<float> x, y;
    std::vector<int32_t> ends;
};
// Capacity 3 doubles: 10000, 20000, 40000. So 25000 points are read on the third call, after two
// regrowths, as the test above names it. Past 2^26 the loop gives up with code 4. A success with
// no points is also turned into 4.
Doubled ReadDoubling(const std::string &name)
{
    Doubled d;
    int32_t capacity = 10000, points = 0;
    std::vector<double> bx, by;
    std::vector<int32_t> be;
    for (;;) {
        bx.assign(static_cast<size_t>(capacity), 0.0);
        by.assign(static_cast<size_t>(capacity), 0.0);
        be.assign(static_cast<size_t>(capacity), 0);
        // The buffers are cleared and the whole file is read again on each pass. Nothing from an
        // over-capacity pass is kept.
        CallReadPolylineFile(name.c_str(), bx.data(), by.data(), be.data(), &capacity, &points, &d.code);
        if (d.code != 3)
            break;
        if (capacity >= (1 << 26)) {
            d.code = 4;
            break;
        }
        capacity *= 2;
    }
    if (d.code == 0 && points <= 0)
        d.code = 4;
    // Only the first `points` entries are copied, with x and y narrowed to float, so they match
    // the float arrays of GE_ReadLandBoundary.
    if (d.code == 0) {
        d.count = points;
        for (int32_t k = 0; k < points; ++k) {
            d.x.push_back(static_cast<float>(bx[static_cast<size_t>(k)]));
            d.y.push_back(static_cast<float>(by[static_cast<size_t>(k)]));
            d.ends.push_back(be[static_cast<size_t>(k)]);
        }
    }
    return d;
}

// Read once, a land boundary is what the doubling buffers give: files of
// 9,999 points (the first buffers' most), 10,000, 25,000 in one polyline,
// 30,000 polylines of one point, a separator after the buffers' most, and
// files that the reader refuses.
TEST_F(ReaderTest, ALandBoundaryIsWhatTheDoublingBuffersGive)
{
    // Makes n points in polylines of perPolyline rows each, with a shorter last one if n does not
    // divide evenly. Point k lies at (k + 0.25, k % 11). For example, points(30000, 1) writes
    // 30000 one-row polylines.
    auto points = [](int n, int perPolyline) {
        std::string text = "* generated\n";
        for (int k = 0; k < n; k += perPolyline) {
            const int rows = std::min(perPolyline, n - k);
            text += "P" + std::to_string(k) + "\n" + std::to_string(rows) + " 2\n";
            for (int r = 0; r < rows; ++r)
                text += std::to_string(k + r) + ".25 " + std::to_string((k + r) % 11) + "\n";
        }
        return text;
    };
    const std::vector<std::pair<const char *, std::string>> files = {
        { "9,999 points", points(9999, 9999) },
        { "10,000 points", points(10000, 10000) },
        { "25,000 points", points(25000, 25000) },
        { "30,000 polylines", points(30000, 1) },
        { "a separator past the first buffers", points(9999, 9999) + "S\n2 2\n999.999 0\n5 5\n" },
        { "no point", "* nothing\n" },
        { "a bad number", "a\n2 2\n1 1\nx 2\n" },
    };
    for (const auto &[what, text] : files) {
        SCOPED_TRACE(what);
        const std::string name = WriteFile("doubled.ldb", text);
        const Doubled want = ReadDoubling(name);
        LandResult r;
        r.Read(name);
        EXPECT_EQ(r.code, want.code);
        // The codes were compared above. When either read fails, there are no arrays worth
        // comparing.
        if (r.code != 0 || want.code != 0)
            continue;
        ASSERT_EQ(r.count, want.count);
        EXPECT_EQ(std::vector<float>(r.x, r.x + r.count), want.x);
        EXPECT_EQ(std::vector<float>(r.y, r.y + r.count), want.y);
        EXPECT_EQ(std::vector<int32_t>(r.ends, r.ends + r.count), want.ends);
        EXPECT_EQ(r.xmin, *std::min_element(want.x.begin(), want.x.end()));
        EXPECT_EQ(r.ymax, *std::max_element(want.y.begin(), want.y.end()));
    }
}

TEST_F(ReaderTest, PolylinesOfALandBoundaryEndWhereTheReaderSays)
{
    const std::string name =
        WriteFile("two.ldb", "A\n3 2\n0 0\n1 1\n2 0\n* between\nB\n3 2\n5 5\n999.999 999.999\n6 6\n");
    LandResult r;
    r.Read(name);
    ASSERT_EQ(r.code, 0);
    // The separator row 999.999 999.999 is dropped and splits B in two. Of the 6 rows, 5 points
    // remain, and the ends are 3, 4 and 5.
    ASSERT_EQ(r.count, 5);
    EXPECT_EQ(r.ends[0], 3);
    EXPECT_EQ(r.ends[1], 4);
    EXPECT_EQ(r.ends[2], 5);
    vatest::InstallCountingActions();
    GE_EnableViewAttribute(GEdit_SHOW_LANDBOUNDARY);
    GE_GridInput input{};
    input.mmax = r.count;
    input.x = r.x;
    input.y = r.y;
    input.polylineEnds = r.ends;
    // The arrays stay owned by r, which frees them when the test ends.
    GE_SetLandBoundary(&input);
    // No grid: the view is fitted to the land boundary.
    EXPECT_EQ(vatest::Counts().landReset, 1);
    // 6 is the largest x among the five points.
    EXPECT_EQ(global_windata.xmax, 6.0f);
}

TEST_F(ReaderTest, ALandBoundaryWithoutPointsIsRefusedAndChangesNothing)
{
    LandResult r;
    r.Read(WriteFile("good.ldb", "A\n2 2\n0 0\n1 1\n"));
    ASSERT_EQ(r.code, 0);
    // Kept to show that a refused read leaves the earlier arrays in place, not replaced or freed.
    float *before = r.x;
    for (const char *text : {"* only a comment\n* and another\n", ""}) {
        r.Read(WriteFile("comments.ldb", text));
        EXPECT_NE(r.code, 0) << text;
        EXPECT_EQ(r.x, before);
        EXPECT_EQ(r.count, 2);
    }
    r.Read("no such file.ldb");
    // Code 1 is for a file that cannot be opened, apart from the refusals of files that were
    // opened.
    EXPECT_EQ(r.code, 1);
    // The library refuses an empty land boundary as well, copied or given
    // (the arrays given are freed).
    GE_GridInput empty{};
    GE_SetLandBoundary(&empty);
    empty.x = GE_CopyArray<float>(nullptr, 2);
    // x is set but mmax is 0, so this is still an empty land boundary.
    GE_TakeLandBoundary(&empty);
    EXPECT_EQ(global_windata.option_loaded[GEdit_SHOW_LANDBOUNDARY], 0);
    // Called with no land boundary loaded. The test only checks that it returns.
    GE_ComputeBounds();
}

// A land boundary given is shown in the arrays given, which go with it.
TEST_F(ReaderTest, ALandBoundaryGivenIsShownInItsArrays)
{
    LandResult r;
    r.Read(WriteFile("given.ldb", "A\n3 2\n0 0\n1 1\n2 0\n"));
    ASSERT_EQ(r.code, 0);
    GE_GridInput input{};
    input.mmax = r.count;
    input.x = r.x;
    input.y = r.y;
    input.polylineEnds = r.ends;
    // The library now owns the arrays. Clearing r's pointers keeps its destructor from freeing
    // them.
    r.x = r.y = nullptr;
    r.ends = nullptr;
    GE_TakeLandBoundary(&input);
    const GE_LandState &land = global_windata.land;
    // Pointers are compared, not values: the library shows the arrays it was given, not copies.
    EXPECT_EQ(land.xcoord, input.x);
    EXPECT_EQ(land.polylineEnds, input.polylineEnds);
    EXPECT_EQ(land.count, 3);
    EXPECT_EQ(global_windata.option_loaded[GEdit_SHOW_LANDBOUNDARY], 1);
}

TEST_F(ReaderTest, BathymetryAtCornerPointsAndAtNodesBothLoad)
{
    float low = 0, high = 0;
    int32_t code = -1;
    float *depth = nullptr;
    // (mmax+1) x (nmax+1) = 4 x 3 values, one row a line: the last column and
    // row are dropped.
    GE_ReadBathymetry(WriteFile("corners.dep", "9 2 3 -999\n4 5 6 -999\n-999 -999 -999 -999\n").c_str(), 3, 2,
                      &depth, &low, &high, &code);
    ASSERT_EQ(code, 0);
    EXPECT_EQ(std::vector<float>(depth, depth + 6), (std::vector<float>{9, 2, 3, 4, 5, 6}));
    // Of the six values kept, 2 is the smallest and 9 the largest. The -999 entries all lie in the
    // dropped column and row.
    EXPECT_EQ(low, 2.0f);
    EXPECT_EQ(high, 9.0f);  // the first value is the largest
    // Exactly mmax x nmax values.
    GE_ReadBathymetry(WriteFile("nodes.dep", "1 2 3\n4 -1000 6\n").c_str(), 3, 2, &depth, &low, &high, &code);
    ASSERT_EQ(code, 0);
    EXPECT_EQ(std::vector<float>(depth, depth + 6), (std::vector<float>{1, 2, 3, 4, -1000, 6}));
    // The low stays 1 even though -1000 is in the array, so the range leaves that value out.
    EXPECT_EQ(low, 1.0f);
    // Too few values: the array stays.
    float *kept = depth;
    GE_ReadBathymetry(WriteFile("short.dep", "1 2 3\n").c_str(), 3, 2, &depth, &low, &high, &code);
    EXPECT_NE(code, 0);
    // A refused file keeps both the pointer and the contents of the earlier array.
    EXPECT_EQ(depth, kept);
    EXPECT_EQ(depth[0], 1.0f);
    GE_Free(depth);
}

// Reads in the constructor; result stays -1 until then. The arrays are indexed [n][m], one row per
// n. The destructor frees the three 2-D arrays by nmax rows, and only after a successful read.
struct GridFile {
    int result = -1;
    int32_t mmax = 0, nmax = 0, system = -1, noKey = -1;
    double **x = nullptr, **y = nullptr, xmin = 0, xmax = 0, ymin = 0, ymax = 0, missing = -1;
    int32_t **codes = nullptr;
    explicit GridFile(const std::string &name)
    {
        result = GE_ReadGridFile(name.c_str(), &mmax, &nmax, &x, &y, &codes, &xmin, &xmax, &ymin, &ymax, &system,
                                 &noKey, &missing);
    }
    ~GridFile()
    {
        if (result == 0) {
            Free2DArray(reinterpret_cast<void **>(x), nmax);
            Free2DArray(reinterpret_cast<void **>(y), nmax);
            Free2DArray(reinterpret_cast<void **>(codes), nmax);
        }
    }
};

// A 7 x 2 grid: x = 10 m, y = 100 n (0-based); node (0, 0) at (0, 0).
std::string GridText(const std::string &header, bool lastLineEnd = true)
{
    // "7 2" gives mmax and nmax, followed by a line of three zeros. Then come an x block and a y
    // block. Each row is led by "ETA=" and its 1-based n, and wraps to a continuation line after
    // five values. With mmax 7, row n = 1 of the x block reads 0 10 20 30 40 / 50 60.
    std::string text = header + "7 2\n 0 0 0\n";
    for (int block = 0; block < 2; ++block)
        for (int n = 0; n < 2; ++n) {
            text += " ETA=    " + std::to_string(n + 1);
            for (int m = 0; m < 7; ++m) {
                if (m == 5)
                    text += "\n          ";
                text += " " + std::to_string(block == 0 ? 10 * m : 100 * n);
            }
            text += "\n";
        }
    // Drops the final newline, so the last line of the file has no end.
    if (!lastLineEnd)
        text.pop_back();
    return text;
}

TEST_F(ReaderTest, GridFileVariantsAreRead)
{
    struct Case {
        const char *what;
        std::string header;
        bool lastLineEnd;
        // system is 1 for Cartesian and 0 for spherical, whether taken from the key or from
        // SPHERICAL in the first line. noKey is 1 when no "Coordinate System" key was found.
        // missing is 0 unless a "Missing Value" key gives it.
        int32_t system, noKey;
        double missing;
    } cases[] = {
        {"keys", "* made by hand\nCoordinate System = Cartesian\nMissing Value = -999.5\n", true, 1, 0, -999.5},
        {"spherical key", "Coordinate System = Spherical\n", true, 0, 0, 0.0},
        {"a title first", "My grid title\n* comment\n", true, 1, 1, 0.0},
        {"SPHERICAL in the first line", "SPHERICAL grid\n", true, 0, 1, 0.0},
        {"last line without its end", "* c\n", false, 1, 1, 0.0},
    };
    for (const Case &c : cases) {
        GridFile g(WriteFile("variant.grd", GridText(c.header, c.lastLineEnd)));
        ASSERT_EQ(g.result, 0) << c.what;
        EXPECT_EQ(g.mmax, 7);
        EXPECT_EQ(g.nmax, 2);
        EXPECT_EQ(g.system, c.system) << c.what;
        EXPECT_EQ(g.noKey, c.noKey) << c.what;
        EXPECT_EQ(g.missing, c.missing) << c.what;
        // Row n = 1, column m = 6: x = 10 * 6 = 60 and y = 100 * 1 = 100.
        EXPECT_EQ(g.x[1][6], 60.0);
        EXPECT_EQ(g.y[1][6], 100.0);
        // Node (0, 0) lies at (0, 0): inactive and outside the bounds.
        EXPECT_EQ(g.codes[0][0], 0);
        EXPECT_EQ(g.codes[0][1], 1);
        EXPECT_EQ(g.xmin, 0.0);  // node (0, 1) at x 0
        EXPECT_EQ(g.ymin, 0.0);  // node (1, 0) at y 0
        EXPECT_EQ(g.xmax, 60.0);
        EXPECT_EQ(g.ymax, 100.0);
    }
}

TEST_F(ReaderTest, BrokenGridFilesAreRefusedAndClosed)
{
    // One '1' behind '*' makes a 301-character comment line. The 250-character part below makes a
    // 251-character line, which is read.
    const std::string longLine(300, '1');
    const std::string blanks(300, ' ');
    const std::string good = GridText("* grid\n");
    struct Case {
        const char *what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"no sizes", "* grid\n* only comments\n"},
        {"sizes not numbers", "* grid\nseven two\n0 0 0\n"},
        {"negative size", "* grid\n-7 2\n0 0 0\n"},
        {"sizes the file cannot hold", "* grid\n100000 100000\n0 0 0\n ETA= 1 1 2 3 4 5\n"},
        // Lines over 254 characters are refused, not split.
        {"a long value line", "* grid\n2 1\n0 0 0\n ETA= 1 0 1" + blanks + "\n ETA= 1 0 1\n"},
        {"a long comment line", "* grid\n*" + longLine + "\n" + good.substr(good.find('\n') + 1)},
        {"y block missing", good.substr(0, good.find(" ETA=    1 0 0"))},
        {"a value that is no number", "* grid\n2 1\n0 0 0\n ETA= 1 0 x\n ETA= 1 0 0\n"},
    };
    // The same files with short lines are read.
    EXPECT_EQ(GridFile(WriteFile("fine.grd", "* grid\n2 1\n0 0 0\n ETA= 1 0 1\n ETA= 1 0 1\n")).result, 0);
    EXPECT_EQ(GridFile(WriteFile("fine.grd", "* grid\n*" + longLine.substr(0, 250) + "\n" +
                                                 good.substr(good.find('\n') + 1)))
                  .result,
              0);
    // If the reader left a file open on any refusal, the count would grow. Off Linux both counts
    // are -1 and this check holds trivially.
    const int files = OpenFiles();
    for (const Case &c : cases) {
        GridFile g(WriteFile("broken.grd", c.text));
        // Each broken file gives 4, and only a file that cannot be opened gives 1.
        EXPECT_EQ(g.result, 4) << c.what;
        EXPECT_EQ(OpenFiles(), files) << c.what;
    }
    GridFile missing("no such file.grd");
    EXPECT_EQ(missing.result, 1);
}

TEST_F(ReaderTest, SignificantLinesSkipCommentsAndReportTheEnd)
{
    const std::string name = WriteFile("lines.txt", "* c\n\n  value one  \n*\nlast");
    FILE *f = std::fopen(name.c_str(), "r");
    ASSERT_NE(f, nullptr);
    char line[GE_MAX_LINE + 1];
    int32_t read = 0;
    EXPECT_EQ(ReadSignificantLine(f, '*', line, &read), 0);
    EXPECT_STREQ(line, "  value one");
    // Three lines were consumed: the comment, the blank line and the value. Trailing spaces are
    // cut and leading ones kept.
    EXPECT_EQ(read, 3);
    // The lone "*" is skipped as a comment. -1 reports the end of the file while still handing
    // back the unterminated last line.
    EXPECT_EQ(ReadSignificantLine(f, '*', line, &read), -1);  // a last line without its end
    EXPECT_STREQ(line, "last");
    // Once nothing is left, the call gives -1 and an empty line.
    EXPECT_EQ(ReadSignificantLine(f, '*', line, &read), -1);
    EXPECT_STREQ(line, "");
    std::fclose(f);
}

TEST_F(ReaderTest, AGridFileIsReadBeforeTheGridIsReplaced)
{
    vatest::GridFixture shown(4, 4);
    GE_SetGrid(&shown.input, "");
    // "7 2" alone fails to read. The call gives 0, and the 4 x 4 grid stays shown.
    EXPECT_EQ(GE_SetGridFromFile(WriteFile("bad.grd", "7 2\n").c_str(), "", nullptr, nullptr), 0);
    EXPECT_EQ(global_windata.grid.mmax, 4);
    EXPECT_EQ(global_windata.option_loaded[GEdit_SHOW_GRID], 1);
    ASSERT_FALSE(fakes::Texts("error").empty());
    // rfind with position 0 tests only whether the text starts with this prefix.
    EXPECT_EQ(fakes::Texts("error").back().rfind("Error reading grid file\n\n", 0), 0u);

    int32_t mmax = 0, nmax = 0;
    // 1 means the grid was replaced. The sizes are written back only when the pointers are given;
    // nullptr is accepted above.
    EXPECT_EQ(GE_SetGridFromFile(WriteFile("good.grd", GridText("* grid\n")).c_str(), "", &mmax, &nmax), 1);
    EXPECT_EQ(mmax, 7);
    EXPECT_EQ(nmax, 2);
    EXPECT_EQ(global_windata.grid.mmax, 7);
    // No cell status in the file: the default enclosure.
    EXPECT_EQ(GE_CellStatus(2, 2), 1);

    fakes::ClearRecord();
    // A file that cannot be opened also leaves the 7 x 2 grid in place, with its own message.
    EXPECT_EQ(GE_SetGridFromFile("no such file.grd", "", nullptr, nullptr), 0);
    EXPECT_EQ(global_windata.grid.mmax, 7);
    ASSERT_FALSE(fakes::Texts("error").empty());
    EXPECT_EQ(fakes::Texts("error").back().rfind("Cannot open grid file\n\n", 0), 0u);
}

}  // namespace
