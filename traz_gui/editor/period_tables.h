// The tables that follow a move of the simulation period (wind, decay,
// settling, each continuous release's rates and the recovery table),
// without windows: the tables following a move, and the planning of a
// change on a copy of the scenario.  What the user has typed
// into a table still open counts through the open tables the time tables
// module installs; without them (a program without windows) the
// scenario's own tables are all there is.
#ifndef TRAZ_EDITOR_PERIOD_TABLES_H
#define TRAZ_EDITOR_PERIOD_TABLES_H

struct ScenarioRecord;
struct XYSeries;

// The tables open in windows, as a move of the period sees them.
class OpenPeriodTables {
public:
    virtual ~OpenPeriodTables() = default;
    // Whether the slot's table is open (for that continuous release, -1
    // for the tables that are not a release's).
    virtual bool Open(int slot, int release) const = 0;
    // A new series of what the user has typed into the slot's open table,
    // NULL when it shows the scenario's table or cannot be read; quiet
    // reads it without the box of a refused cell.
    virtual XYSeries *Typed(int slot, bool quiet) = 0;
    // The slot's open table built again from the scenario.
    virtual void Rebuild(ScenarioRecord *scenario, int slot) = 0;
};
// The open tables from now on (NULL: none).
void SetOpenPeriodTables(OpenPeriodTables *tables);

// While one lives, a change is worked out on a copy of the scenario that
// holds what the open tables hold already (TakeOpenTables): the tables
// follow the period there with the copy's own tables alone, and no window
// changes.
class TablePlanning {
public:
    TablePlanning();
    ~TablePlanning();
    TablePlanning(const TablePlanning &) = delete;
    TablePlanning &operator=(const TablePlanning &) = delete;

private:
    bool was_;
};

// The copy of the scenario takes what the user has typed into the open
// tables of the period (a refused cell is told with its box, unless quiet,
// and leaves its table as the copy holds it).
void TakeOpenTables(ScenarioRecord *copy, bool quiet = false);

// After the simulation period moved from oldStart to oldStop (minutes
// after the reference time now in force): the recovery table follows the
// period as the other period tables do (WithPeriodMoved).
void FitRecoveryTable(ScenarioRecord *scenario, double oldStart, double oldStop);

// After the simulation period moved from oldStart..oldStop (stored
// date-times, either may be no date-time): every table with rows follows
// the move, one without is the default over the new period; the open
// tables are built again (none while a TablePlanning lives).
void FollowPeriodTables(ScenarioRecord *scenario, const char *oldStart, const char *oldStop);

// After the scenario took a scenario worked out on a copy (whose tables
// followed the period there): the open tables that follow the period are
// built again from it.
void PeriodTablesTaken(ScenarioRecord *scenario);

#endif
