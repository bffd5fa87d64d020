// The tables that follow a move of the simulation period, without windows
// (period_tables.h).
#include "period_tables.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "datetime.h"
#include "default_tables.h"
#include "editor_services.h"
#include "ge_list.h"
#include "scenario.h"
#include "time_tables_core.h"
#include "xyseries.h"

using namespace time_tables;

namespace {

OpenPeriodTables *g_open = nullptr;

// A change worked out on a copy (TablePlanning): no window changes, and
// the copy already holds what the open tables hold.
bool g_planning = false;

SubstanceColumns Substances(const ScenarioRecord &scenario)
{
    return ScenarioSubstances(scenario, g_startup, GetConcentrationUnit());
}

// A table that follows the simulation period: a slot's series in the
// scenario, of continuous release `release` for the release rates (-1 for
// the others).
struct PeriodTable {
    int slot;
    XYSeries **where;
    int release;
};

// The process tables that follow the simulation period (wind, decay and
// settling), and each continuous release's rates.  Without substances a decay or settling
// table follows only when it has rows: the table of the last substance
// deleted keeps them, with its one column, for the next one.
std::vector<PeriodTable> PeriodTables(ScenarioRecord &scenario, const SubstanceColumns &subs)
{
    static const int kSlots[] = {kWind, kDecay, 3, 4, 5, 6, 7, 8};
    std::vector<PeriodTable> tables;
    for (int slot : kSlots) {
        XYSeries **where = SlotSeries(scenario, slot, nullptr);
        const bool bySubstance = slot == kDecay || IsSettlingSlot(slot);
        if (where && (!bySubstance || subs.count() > 0 || SeriesRows(*where) > 0))
            tables.push_back({slot, where, -1});
    }
    Location *release = nullptr;
    for (int i = 0; GE_ListGet(scenario.continuousReleases, i, &release); ++i)
        if (release)
            tables.push_back({kReleaseRates, &release->releaseRates, i});
    return tables;
}

// The slot's open table, for that release when it is a release's.
bool OpenFor(const PeriodTable &t) { return g_open && g_open->Open(t.slot, t.release); }

// The move of the period to the scenario's from oldStart..oldStop (stored
// date-times); an old end that is no date-time is none (NaN): the table's
// own end row stood on it.
PeriodMove MoveOf(const ScenarioRecord &scenario, const char *oldStart, const char *oldStop)
{
    PeriodMove move{0.0, 0.0, 0.0, 0.0};
    SimulationMinutes(scenario, &move.start, &move.stop);
    double minutes = 0.0;
    move.oldStart = oldStart && DateTimeDiffMinutes(scenario.hydReferenceTime, oldStart, &minutes) ? minutes : NAN;
    move.oldStop = oldStop && DateTimeDiffMinutes(scenario.hydReferenceTime, oldStop, &minutes) ? minutes : NAN;
    return move;
}

// Whether a period table's rows follow a move of the period: any table
// with rows (what a table holds decides, never whether it was shown); one
// without is the default made anew.
bool RowsFollow(const PeriodTable &t) { return SeriesRows(*t.where) > 0; }

// What the user has typed into a period table's open table, NULL when the
// table is not open or the copy worked on holds it already.
XYSeries *TypedSeries(const PeriodTable &t, bool quiet)
{
    if (!OpenFor(t) || g_planning)
        return nullptr;
    return g_open->Typed(t.slot, quiet);
}

void RebuildIfOpen(ScenarioRecord *scenario, const PeriodTable &t, bool open)
{
    if (open && !g_planning)
        g_open->Rebuild(scenario, t.slot);
}

}  // namespace

void SetOpenPeriodTables(OpenPeriodTables *tables) { g_open = tables; }

TablePlanning::TablePlanning() : was_(g_planning) { g_planning = true; }
TablePlanning::~TablePlanning() { g_planning = was_; }

void TakeOpenTables(ScenarioRecord *copy, bool quiet)
{
    if (!copy || !g_open)
        return;
    std::vector<PeriodTable> tables;
    if (copy->processParameters)
        tables = PeriodTables(*copy, Substances(*copy));
    if (copy->outputOptions)
        tables.push_back({kRecovery, &copy->outputOptions->recovery, -1});
    for (const PeriodTable &t : tables) {
        if (!OpenFor(t))
            continue;
        if (XYSeries *typed = g_open->Typed(t.slot, quiet)) {
            DestroyXYSeries(*t.where);
            *t.where = typed;
        }
    }
}

void FitRecoveryTable(ScenarioRecord *scenario, double oldStart, double oldStop)
{
    if (!scenario || !scenario->outputOptions)
        return;
    double start = 0.0, stop = 0.0;
    if (!SimulationMinutes(*scenario, &start, &stop))
        return;
    const PeriodTable recovery{kRecovery, &scenario->outputOptions->recovery, -1};
    XYSeries *source = TypedSeries(recovery, false);
    const bool typed = source != nullptr;
    XYSeries *table = typed ? source : *recovery.where;
    // The row count is the zoom-grid output method: a table follows the
    // period as the other tables do, so a move never switches the zoom
    // output off nor leaves the recovery between the remaining rows
    // changed.
    XYSeries *moved = nullptr;
    if (SeriesRows(table) > 0 && (typed || oldStart != start || oldStop != stop))
        moved = WithPeriodMoved(table, PeriodMove{oldStart, oldStop, start, stop}, "FitRecoveryTable");
    else if (typed)
        moved = CopySeries(table, -1, nullptr);
    DestroyXYSeries(source);
    if (!moved)
        return;
    DestroyXYSeries(*recovery.where);
    *recovery.where = moved;
    RebuildIfOpen(scenario, recovery, OpenFor(recovery));
}

void FollowPeriodTables(ScenarioRecord *scenario, const char *oldStart, const char *oldStop)
{
    if (!scenario || !scenario->processParameters)
        return;
    // The old period's texts may be the scenario's own slots: held apart.
    const std::string before = oldStart ? oldStart : "", after = oldStop ? oldStop : "";
    const SubstanceColumns subs = Substances(*scenario);
    for (const PeriodTable &t : PeriodTables(*scenario, subs)) {
        const bool open = OpenFor(t);
        XYSeries *source = TypedSeries(t, false);
        XYSeries *moved = nullptr;
        if (!source && RowsFollow(t))
            source = CopySeries(*t.where, -1, nullptr);
        if (source) {
            moved = WithPeriodMoved(source, MoveOf(*scenario, before.c_str(), after.c_str()),
                                    t.release >= 0 ? "UpdateTime" : "UpdateTableTimes");
        } else {
            // A table without rows, or one the user has not filled, is the
            // default over the new period.
            moved = t.release >= 0 ? TableOverPeriod(scenario, nullptr, DefaultTableColumns(scenario, t.slot))
                                   : DefaultSeries(t.slot, *scenario);
            if (!moved)
                std::printf("UpdateTableTimes : Invalid number of series !\n");
        }
        DestroyXYSeries(source);
        if (!moved)
            continue;
        DestroyXYSeries(*t.where);
        *t.where = moved;
        RebuildIfOpen(scenario, t, open);
    }
}

void PeriodTablesTaken(ScenarioRecord *scenario)
{
    if (!scenario)
        return;
    for (const PeriodTable &t : PeriodTables(*scenario, Substances(*scenario)))
        RebuildIfOpen(scenario, t, OpenFor(t));
    if (scenario->outputOptions) {
        const PeriodTable recovery{kRecovery, &scenario->outputOptions->recovery, -1};
        RebuildIfOpen(scenario, recovery, OpenFor(recovery));
    }
}
