// The rows of a table through a move of the simulation period: which row
// follows which end, which keep their date-times, which go, and the table
// the move makes, as a table of cases (times in minutes).
#include "period_rows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// A case: the rows' times, the move, each row's fate (S stays, F follows
// its end, M moves onto an end, G goes) and the table after (each row's
// time and the row before it holds the values of).
struct RowsCase {
    const char *what;
    std::vector<double> times;
    PeriodMove move;
    const char *fates;
    std::vector<std::pair<double, int>> after;
};

std::string Fates(const TableMove &m)
{
    std::string fates;
    for (const MovedRow &row : m.rows)
        fates += "SFMG"[static_cast<int>(row.fate)];
    return fates;
}

std::vector<std::pair<double, int>> After(const TableMove &m)
{
    std::vector<std::pair<double, int>> after;
    for (const RowAfter &row : m.after)
        after.emplace_back(row.time, row.from);
    return after;
}

void ExpectCases(const std::vector<RowsCase> &cases)
{
    for (const RowsCase &c : cases) {
        const TableMove m = MoveTableRows(c.times, c.move);
        EXPECT_EQ(Fates(m), c.fates) << c.what;
        EXPECT_EQ(After(m), c.after) << c.what;
        // A row that goes keeps its own time; every other holds the time
        // it has in the table after.
        for (size_t i = 0; i < m.rows.size(); ++i) {
            if (m.rows[i].fate == RowFate::Goes || m.rows[i].fate == RowFate::Stays) {
                EXPECT_EQ(m.rows[i].time, c.times[i]) << c.what << " row " << i;
            }
        }
    }
}

const std::vector<double> kFive = {0, 50, 100, 200, 300};

// A table the program makes, its first and last rows on the period's ends
// (0 and 300): they follow the ends, the rows between keep their times but
// for those the move leaves outside.
TEST(PeriodRows, TheEndRowsFollowTheEndsTheyStoodOn)
{
    ExpectCases({
        {"both ends inwards", kFive, {0, 300, 60, 250}, "FGSSF", {{60, 0}, {100, 2}, {200, 3}, {250, 4}}},
        {"stop well before", kFive, {0, 300, 10, 80}, "FSGGF", {{10, 0}, {50, 1}, {80, 4}}},
        {"longer both ways", kFive, {0, 300, -10, 400}, "FSSSF", {{-10, 0}, {50, 1}, {100, 2}, {200, 3}, {400, 4}}},
        {"nothing left inside", kFive, {0, 300, 120, 150}, "FGGGF", {{120, 0}, {150, 4}}},
        {"after the table", kFive, {0, 300, 400, 500}, "FGGGF", {{400, 0}, {500, 4}}},
        {"the period stays", kFive, {0, 300, 0, 300}, "FSSSF", {{0, 0}, {50, 1}, {100, 2}, {200, 3}, {300, 4}}},
        // An old end that was no date-time: the table's end row stood on it.
        {"no old ends", {30, 100, 250}, {NAN, NAN, 0, 300}, "FSF", {{0, 0}, {100, 1}, {300, 2}}},
        {"an old period of no length", {50, 50}, {50, 50, 0, 100}, "FF", {{0, 0}, {100, 1}}},
        // The stop typed on the start: both end rows stand on the one time.
        {"a period of no length", {0, 100, 300}, {0, 300, 0, 0}, "FGF", {{0, 0}, {0, 2}}},
    });
}

// A row on a new end that keeps its date-time is the value there: the end
// row that would take that end goes.  Rows inside both periods never
// follow an end, whatever end they stand on.
TEST(PeriodRows, ARowStandingOnANewEndStaysAndTheEndRowGoes)
{
    ExpectCases({
        {"stop onto a row", kFive, {0, 300, 0, 200}, "FSSSG", {{0, 0}, {50, 1}, {100, 2}, {200, 3}}},
        {"start onto a row", kFive, {0, 300, 50, 300}, "GSSSF", {{50, 1}, {100, 2}, {200, 3}, {300, 4}}},
        // 2.0 at the start, 3.5 at 12:00, 1.0 on the stop of 36:00; the
        // stop typed at 12:00.
        {"stop onto the middle row", {0, 720, 2160}, {0, 2160, 0, 720}, "FSG", {{0, 0}, {720, 1}}},
        // Two rows at 100 (a copied row) and two at the old stop 300.
        {"stop onto copied rows", {0, 100, 100, 200, 300, 300}, {0, 300, 0, 100}, "FSSGGG",
         {{0, 0}, {100, 1}, {100, 2}}},
        {"longer stop over copied rows", {0, 100, 100, 200, 300, 300}, {0, 300, 0, 400}, "FSSSSF",
         {{0, 0}, {100, 1}, {100, 2}, {200, 3}, {300, 4}, {400, 5}}},
        {"start onto copied rows", {0, 100, 100, 200, 300, 300}, {0, 300, 100, 300}, "GSSSSF",
         {{100, 1}, {100, 2}, {200, 3}, {300, 4}, {300, 5}}},
        // Wind on the start, on the old stop 36:00 and at 42:00 past it;
        // the stop typed at 48:00: the 36:00 row keeps its date-time, the
        // last row follows the stop.
        {"a row on the old stop, not the last", {0, 2160, 2520}, {0, 2160, 0, 2880}, "FSF",
         {{0, 0}, {2160, 1}, {2880, 2}}},
    });
}

// A file's table may start late, end early, or reach beyond the period:
// its rows keep their date-times; only those the move leaves outside go,
// an end row taking the new end instead, and a table that reached beyond
// an end reaches the new end when it passes the outer row.
TEST(PeriodRows, AFilesTableKeepsRowsOffTheEnds)
{
    ExpectCases({
        {"inside, longer", kFive, {-100, 400, -50, 350}, "SSSSS", {{0, 0}, {50, 1}, {100, 2}, {200, 3}, {300, 4}}},
        {"inside, cut", kFive, {-100, 400, 60, 250}, "MGSSM",
         {{60, 0}, {100, 2}, {200, 3}, {250, 4}}},
        {"outside, stop later", kFive, {60, 250, 60, 280}, "SSSSS", {{0, 0}, {50, 1}, {100, 2}, {200, 3}, {300, 4}}},
        {"outside, start earlier", kFive, {60, 250, 10, 250}, "SSSSS",
         {{0, 0}, {50, 1}, {100, 2}, {200, 3}, {300, 4}}},
        {"outside, wider", kFive, {60, 250, -10, 400}, "FSSSF", {{-10, 0}, {50, 1}, {100, 2}, {200, 3}, {400, 4}}},
        // 2.0 at 00:00 before the start of 12:00, 3.5 on it, 1.0 on the
        // stop; a period from 00:00 to 48:00.
        {"from before the start", {0, 720, 2160}, {720, 2160, 0, 2880}, "SSF", {{0, 0}, {720, 1}, {2880, 2}}},
        // The period past a table that ends early: the last row takes the
        // stop with its own values; so too the other way round.
        {"after the last row", {0, 100}, {0, 300, 150, 250}, "FM", {{150, 0}, {250, 1}}},
        {"before the first row", {200, 300}, {0, 300, 50, 100}, "MF", {{50, 0}, {100, 1}}},
        {"stop before the last row", {60, 720}, {60, 1380, 60, 660}, "FM", {{60, 0}, {660, 1}}},
    });
}

// A table of one row holds its values over any period; one left with a
// single row gets its values on the other end too.
TEST(PeriodRows, ATableKeepsTwoRowsOrOne)
{
    ExpectCases({
        {"one row", {5}, {0, 10, 10, 20}, "S", {{5, 0}}},
        {"no row", {}, {0, 10, 10, 20}, "", {}},
        {"start onto the last row", {0, 100}, {0, 300, 100, 300}, "GS", {{100, 1}, {300, 1}}},
        {"a period of no length on a row", {0, 100, 300}, {0, 300, 100, 100}, "GSG", {{100, 1}, {100, 1}}},
    });
}

} // namespace
