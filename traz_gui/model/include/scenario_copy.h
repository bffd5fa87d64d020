/* A scenario record copied whole, so that a change can be worked out on
   the copy before the scenario takes it, and the disposal of such a
   copy. */
#ifndef TRAZ_SCENARIO_COPY_H
#define TRAZ_SCENARIO_COPY_H

#include "ge_list.h"
#include "scenario.h"

/* A copy of source in *target (whose old contents are overwritten, not
   freed): every sub-record, list element and table is its own, tables
   shown in no window; the grid arrays, which the record does not own,
   are shared.  False when memory runs out (target then holds what was
   copied so far, which DisposeScenarioCopy frees). */
bool CopyScenario(const ScenarioRecord &source, ScenarioRecord *target);

/* Frees what a record owns (substances, oil fractions, locations, tables,
   sub-records), not the grid arrays, and leaves it zeroed. */
void DisposeScenarioCopy(ScenarioRecord *scenario);

/* The scenario takes the plan worked out on a copy whole, but for the
   grid (its arrays, sizes and the record of its coordinates), which stays
   the scenario's own; plan then holds what the scenario held (and its
   own grid), for DisposeScenarioCopy.  Every sub-record, list element and table is the
   plan's: a pointer kept to one of the scenario's finds its successor with
   AtSamePlace. */
void TakeScenarioPlan(ScenarioRecord *scenario, ScenarioRecord *plan);

/* The element of the list `now` at the place that `element` has in the
   list `was`; NULL where it has none. */
template <typename T>
T *AtSamePlace(const GE_List *was, const GE_List *now, const T *element)
{
    T *item = nullptr;
    for (int i = 0; element && GE_ListGet(was, i, &item); ++i)
        if (item == element)
            return GE_ListGet(now, i, &item) ? item : nullptr;
    return nullptr;
}

/* A table copied row for row, times, values and phases exact, with its
   columns; shown in no window.  NULL for NULL or no memory. */
XYSeries *CopyTableExactly(const XYSeries *table);

#endif
