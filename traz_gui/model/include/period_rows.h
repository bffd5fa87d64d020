/* The rows of a table that follows the simulation period (the wind, decay,
   settling and recovery tables, each continuous release's rates) through a
   move of the period: which row follows which end, which keep their
   date-times, which go, and the table the move makes.  The one rule that
   the editor's move of the tables and the list of differences a change
   asks with both take. */
#ifndef TRAZ_PERIOD_ROWS_H
#define TRAZ_PERIOD_ROWS_H

#include <vector>

/* A move of the simulation period from oldStart..oldStop to start..stop,
   in minutes after one reference time.  An old end that was no date-time
   is NaN: the table's own end row stood on it. */
struct PeriodMove {
    double oldStart, oldStop, start, stop;
};

/* Whether two row times are one (they may differ below a microminute). */
bool SameRowTime(double a, double b);

/* What a move of the period does to a row of a table. */
enum class RowFate {
    Stays,        /* keeps its date-time */
    Follows,      /* row 0 on the old start, or the last row on the old
                     stop, or either beyond that end and passed by the new
                     one: it takes the new end (where it stays, its own
                     time) */
    MovesOntoEnd, /* row 0 or the last row that lay inside the old period
                     and not the new one: it takes the new start (row 0)
                     or stop (the last row) */
    Goes          /* dropped */
};

struct MovedRow {
    RowFate fate;
    double time;  /* its time after the move; one that goes keeps its own */
};

/* A row of the table a move makes: the row before whose values it holds,
   and its time. */
struct RowAfter {
    int from;
    double time;
};

struct TableMove {
    std::vector<MovedRow> rows;  /* each row before, in the table's order */
    std::vector<RowAfter> after; /* the table after, in time order */
};

/* The move of a table whose rows lie at `times`, in the table's order.
   Row 0 follows the start when it stood on it, the last row the stop
   likewise; every other row keeps its date-time, whatever end it stands
   on.  A row that lay inside the old period (its ends included) and lies
   outside the new one goes, but for row 0, which takes the new start, and
   the last row, which takes the new stop.  Rows outside the old period
   stay where they are (a file's table may start before the start or end
   after the stop), but a table that covered an end from beyond it keeps
   covering it: row 0 before the old start follows a new start that passes
   it, the last row after the old stop a new stop that passes it.  An end
   row that would come onto a new end where a row that keeps its date-time
   stands goes: the row standing there is the value there.  A table of one
   row holds its values over any period and stays as it is; one of more
   left with a single row (which then stands on a new end) gets a copy of
   it on the other end.  Rows that come to share a time keep their
   order. */
TableMove MoveTableRows(const std::vector<double> &times, const PeriodMove &move);

#endif
