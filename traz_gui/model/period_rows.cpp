/* The rows of a table through a move of the simulation period
   (period_rows.h). */
#include "period_rows.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kSlack = 1e-6;  /* minutes */

/* A time inside a period, on either end included. */
bool Inside(double time, double start, double stop) { return time >= start - kSlack && time <= stop + kSlack; }

bool TakesEnd(RowFate fate) { return fate == RowFate::Follows || fate == RowFate::MovesOntoEnd; }

} // namespace

bool SameRowTime(double a, double b) { return std::fabs(a - b) <= kSlack; }

TableMove MoveTableRows(const std::vector<double> &times, const PeriodMove &move)
{
    TableMove table;
    const int count = static_cast<int>(times.size());
    for (double time : times)
        table.rows.push_back({ RowFate::Stays, time });
    if (count > 1) {
        const double oldStart = std::isnan(move.oldStart) ? times.front() : move.oldStart;
        const double oldStop = std::isnan(move.oldStop) ? times.back() : move.oldStop;
        const int last = count - 1;
        for (int i = 0; i < count; ++i) {
            const double time = times[static_cast<size_t>(i)];
            const bool was = Inside(time, oldStart, oldStop), is = Inside(time, move.start, move.stop);
            MovedRow &row = table.rows[static_cast<size_t>(i)];
            if (i == 0 && SameRowTime(time, oldStart))
                row = { RowFate::Follows, move.start };
            else if (i == last && SameRowTime(time, oldStop))
                row = { RowFate::Follows, move.stop };
            else if (was && !is)
                row = i == 0      ? MovedRow{ RowFate::MovesOntoEnd, move.start }
                      : i == last ? MovedRow{ RowFate::MovesOntoEnd, move.stop }
                                  : MovedRow{ RowFate::Goes, time };
            // A table that covered an end from beyond it keeps covering it:
            // its outer row, which the new end passes, follows that end.
            else if (!was && is && i == 0 && time < oldStart && !SameRowTime(time, move.start))
                row = { RowFate::Follows, move.start };
            else if (!was && is && i == last && time > oldStop && !SameRowTime(time, move.stop))
                row = { RowFate::Follows, move.stop };
        }
        // A row that keeps its date-time on a new end is the value there:
        // the end row that would come onto it goes.
        for (int i : { 0, last }) {
            MovedRow &end = table.rows[static_cast<size_t>(i)];
            if (TakesEnd(end.fate) && !SameRowTime(end.time, times[static_cast<size_t>(i)]) &&
                std::any_of(table.rows.begin(), table.rows.end(), [&end](const MovedRow &row) {
                    return row.fate == RowFate::Stays && SameRowTime(row.time, end.time);
                }))
                end = { RowFate::Goes, times[static_cast<size_t>(i)] };
        }
    }
    for (int i = 0; i < count; ++i)
        if (table.rows[static_cast<size_t>(i)].fate != RowFate::Goes)
            table.after.push_back({ i, table.rows[static_cast<size_t>(i)].time });
    // A single row left of two or more stands on a new end (the row that
    // made an end row go): the other end takes its values too.
    if (count > 1 && table.after.size() == 1) {
        const RowAfter kept = table.after.front();
        table.after.push_back({ kept.from, SameRowTime(kept.time, move.start) ? move.stop : move.start });
    }
    std::stable_sort(table.after.begin(), table.after.end(),
                     [](const RowAfter &a, const RowAfter &b) { return a.time < b.time; });
    return table;
}
