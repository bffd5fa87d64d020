/* A scenario record copied whole, so that a change can be worked out on
   the copy before the scenario takes it, and the disposal of such a
   copy. */
#ifndef TRAZ_SCENARIO_COPY_H
#define TRAZ_SCENARIO_COPY_H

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

/* A table copied row for row, times, values and phases exact, with its
   columns; shown in no window.  NULL for NULL or no memory. */
XYSeries *CopyTableExactly(const XYSeries *table);

#endif
