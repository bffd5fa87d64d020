// Window-free rules of the general pages: project-relative file names, the
// layer text and the checks before a save.
#include "general_page_rules.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <vector>

#include "xyseries.h"

namespace {

// Every slash splits, so "a//b/" gives "a", "", "b", "" and an empty path gives one empty part.
std::vector<std::string> SplitAtSlashes(const std::string &path)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t slash = path.find('/', start);
        if (slash == std::string::npos) {
            parts.push_back(path.substr(start));
            return parts;
        }
        parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
}

// The cast to unsigned char keeps bytes above 127 from reaching tolower as negative values.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool SameWithoutCase(const std::string &a, const std::string &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

// A null table and a negative count both read as 0 rows.
int Rows(const XYSeries *table)
{
    const int rows = table ? GetXYSeriesInfo(table, XYS_INFO_ROWS) : 0;
    return rows < 0 ? 0 : rows;
}

// Reads the row's time straight from the table's times array. The table must be non-null and the
// row below Rows(table).
double RowTime(const XYSeries *table, int row)
{
    return *static_cast<const double *>(GrowArrayAt(table->times, row));
}

} // namespace

// Works on the parts between slashes, compared without case. From "C:/proj/run", the path
// "C:/proj/data/f.mdp" shares 2 parts, so one ".." for the directory part left over and then the
// rest gives "../data/f.mdp". A path without a slash, an empty project directory, another first
// letter (drive) or no part in common comes back unchanged.
std::string ProjectRelativePath(const char *projectDir, const char *path)
{
    const std::string full = path ? path : "";
    std::string dir = projectDir ? projectDir : "";
    if (full.find('/') == std::string::npos || dir.empty() || Lower(dir[0]) != Lower(full[0]))
        return full;
    // A trailing slash would leave an empty last part and add one ".." too many.
    if (dir.back() == '/')
        dir.pop_back();
    const std::vector<std::string> dirParts = SplitAtSlashes(dir);
    const std::vector<std::string> pathParts = SplitAtSlashes(full);
    // The file's own name is never a directory in common.
    size_t same = 0;
    while (same < dirParts.size() && same + 1 < pathParts.size() && SameWithoutCase(dirParts[same], pathParts[same]))
        ++same;
    if (same == 0)
        return full;
    std::string relative;
    for (size_t i = same; i < dirParts.size(); ++i)
        relative += relative.empty() ? ".." : "/..";
    for (size_t i = same; i < pathParts.size(); ++i) {
        if (!relative.empty())
            relative += '/';
        relative += pathParts[i];
    }
    return relative;
}

// 1 gives "1 (2D model)", 0 or less gives a single blank, and 5 gives "5 (3D model)".
std::string HydrodynamicLayersText(int layers)
{
    if (layers == 1)
        return "1 (2D model)";
    if (layers < 1)
        return " ";
    char text[32];
    std::snprintf(text, sizeof text, "%d (3D model)", layers);
    return text;
}

std::string ZoomGridMessage(const OutputOptions *output)
{
    // No rows in the recovery table means no zoom output to check, so no message.
    if (!output || Rows(output->recovery) == 0)
        return "";
    const ZoomGrid none{};
    // Without a zoom grid the checks run on a value-initialized ZoomGrid.
    const ZoomGrid &grid = output->zoomGrid ? *output->zoomGrid : none;
    // Taking min and max lets the corners come in either order.
    const double xMin = std::fmin(grid.xStart, grid.xEnd), xMax = std::fmax(grid.xStart, grid.xEnd);
    const double yMin = std::fmin(grid.yStart, grid.yEnd), yMax = std::fmax(grid.yStart, grid.yEnd);
    char message[512];
    // An area below 1e-8, such as xStart equal to xEnd, is refused before the cell counts are
    // looked at.
    if (std::fabs((xMax - xMin) * (yMax - yMin)) < 1e-8) {
        std::snprintf(message, sizeof message,
                      "Zoom grid output was required,\nbut the grid area is invalid (zero sized)\nxMin= %12.1f\n"
                      "xMax= %12.1f\nyMin= %12.1f\nyMax= %12.1f\nFix zoom grid or remove output !",
                      xMin, xMax, yMin, yMax);
        return message;
    }
    // Both cell counts must be positive; otherwise the message shows them.
    if (grid.cellsX > 0 && grid.cellsY > 0)
        return "";
    std::snprintf(message, sizeof message,
                  "Zoom grid output was required,\nbut discrete zoom grid is invalid\nNo. of cells in X dir.= %8d\n"
                  "No. of cells in Y dir. = %8d\nFix zoom grid or remove output !",
                  static_cast<int>(grid.cellsX), static_cast<int>(grid.cellsY));
    return message;
}

namespace {

// Where tables of one kind disagree: 1 for different lengths, 2 for a row
// whose times differ by 1e-8 or more, 0 when they agree; with the table
// concerned (the first of the fewest rows, or the first whose time of the
// row differs from the first table's) and the row (from 0; for lengths
// the first row that table lacks).  The rows' times are taken straight
// from the tables: no copy, so no bound on the number of columns.
struct Disagreement {
    // These defaults are what agreeing tables return.
    int kind = 0, table = -1, row = -1;
};

// A null table counts as 0 rows, so it either fails the length check or makes rows 0, and RowTime
// never reads it. Rows 5, 3, 5 give {1, 1, 3]: table 1 is the first with the fewest rows and lacks
// row 3.
Disagreement TablesDisagree(const std::vector<const XYSeries *> &tables)
{
    Disagreement d;
    if (tables.empty())
        return d;
    int fewest = 0;
    for (size_t k = 0; k < tables.size(); ++k)
        if (Rows(tables[k]) < Rows(tables[static_cast<size_t>(fewest)]))
            fewest = static_cast<int>(k);
    const int rows = Rows(tables[static_cast<size_t>(fewest)]);
    for (const XYSeries *table : tables)
        if (Rows(table) != rows)
            return {1, fewest, rows};
    for (int row = 0; row < rows; ++row) {
        double low = RowTime(tables[0], row), high = low;
        for (const XYSeries *table : tables) {
            low = std::fmin(low, RowTime(table, row));
            high = std::fmax(high, RowTime(table, row));
        }
        // Times 0, 0 and 2e-8 in a row give kind 2 with table 2.
        if (high - low >= 1e-8) {
            // The times spread over 1e-8: one lies half of it from the
            // first table's at least.
            for (size_t k = 1; k < tables.size(); ++k)
                if (std::fabs(RowTime(tables[k], row) - RowTime(tables[0], row)) >= 1e-8 / 2)
                    return {2, static_cast<int>(k), row};
            return {2, 0, row};
        }
    }
    return d;
}

// Indexed by table number for SettlingTablePlace.
const char *const kSettlingTableNames[SETTLING_TABLE_COUNT] = {"A0", "A1", "Period", "Phase", "Vmin", "Vmax"};

} // namespace

const char kSettlingLengthsMessage[] = "Tables for settling velocities have different lengths\nwhat's not allowed for "
                                       "TRAZ; data not saved\nPlease make settling tables of same length";

// The row is printed from 1: table 2, row 0 gives "Settling velocities, table Period, row 1". A
// table outside the names gives "?".
std::string SettlingTablePlace(int table, int row)
{
    char place[80];
    std::snprintf(place, sizeof place, "Settling velocities, table %s, row %d",
                  table >= 0 && table < SETTLING_TABLE_COUNT ? kSettlingTableNames[table] : "?", row + 1);
    return place;
}

// table and row may be null. When given, they receive the disagreement's place, which is -1 and -1
// when the tables agree.
std::string SettlingTablesMessage(const ProcessParameters *process, int *table, int *row)
{
    if (!process)
        return "";
    const Disagreement d = TablesDisagree({std::begin(process->settling), std::end(process->settling)});
    if (table)
        *table = d.table;
    if (row)
        *row = d.row;
    switch (d.kind) {
    case 1:
        // For lengths, the place is the shortest table's first missing row.
        return SettlingTablePlace(d.table, d.row) + "\n" + kSettlingLengthsMessage;
    case 2:
        return SettlingTablePlace(d.table, d.row) + "\n" +
               "In tables for settling velocities corresponding time levels\nare different, what's not allowed "
               "for TRAZ; data not saved\nPlease edit settling tables for corresponding time levels";
    default:
        return "";
    }
}

// Releases are read in list order until GE_ListGet fails. A null release adds a null table, which
// counts as 0 rows. The message names no table or row.
std::string ContinuousReleaseTablesMessage(const GE_List *releases)
{
    std::vector<const XYSeries *> tables;
    Location *release = nullptr;
    for (int i = 0; GE_ListGet(releases, i, &release); ++i)
        tables.push_back(release ? release->releaseRates : nullptr);
    // A single release, or none, has nothing to agree with.
    if (tables.size() < 2)
        return "";
    switch (TablesDisagree(tables).kind) {
    case 1:
        return "Tables for continuous releases have different lengths\nwhat's not allowed for TRAZ; data not "
               "saved\nPlease make tables of same length";
    case 2:
        return "In tables for continuous releases corresponding time levels\nare different, what's not allowed "
               "for TRAZ; data not saved\nPlease edit release tables for corresponding time levels";
    default:
        return "";
    }
}
