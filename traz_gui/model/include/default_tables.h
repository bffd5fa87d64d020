/* The default tables of a scenario: what its wind, decay, settling and
   release-rate tables hold when they have fewer than the two rows the
   model reads.  They depend on the scenario alone: the reader, the writer,
   the editor's tables and the model's tools all take them from here. */
#ifndef TRAZ_DEFAULT_TABLES_H
#define TRAZ_DEFAULT_TABLES_H

#include "scenario.h"
#include "xyseries.h"

/* The table slots of the editor that have default tables. */
enum {
    TABLE_SLOT_DECAY = 0,
    TABLE_SLOT_WIND = 2,
    TABLE_SLOT_FIRST_SETTLING = 3,
    TABLE_SLOT_LAST_SETTLING = 8,
    TABLE_SLOT_RELEASE_RATES = 10
};

/* Value columns a table may have: three for each substance. */
enum { DEFAULT_TABLE_MAX_COLUMNS = 3 * SCEN_MAX_SUBSTANCES };

/* The value columns of a slot's default table: one decay rate per output
   column (each substance, and an oil fraction's dispersed and sticky
   parts besides), one settling velocity per settling column (each
   substance, and an oil fraction's dispersed part), the wind's speed and
   direction, a release's rate; 0 for any other slot. */
int DefaultTableColumns(const ScenarioRecord *scenario, int slot);

/* A table over the simulation period: a row at its start and one at its
   stop (minutes after the hydrodynamics reference time), both holding the
   values of the one row of `row` (a table of one row holds its values for
   the whole run), or zeros in `columns` columns when `row` is NULL or has
   no row.  NULL when there is no column, more than a table holds, or no
   memory. */
XYSeries *TableOverPeriod(const ScenarioRecord *scenario, XYSeries *row, int columns);

/* Every table of the slot (for the release rates: of every continuous
   release) that has fewer than two rows becomes the table over the
   period: a table of one row keeps its values, one without rows gets
   zeros.  A table of two rows or more stays as it is. */
void CreateDefaultTables(ScenarioRecord *scenario, int slot);

#endif
