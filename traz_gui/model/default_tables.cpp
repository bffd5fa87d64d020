// The default tables of a scenario (default_tables.h).
#include "default_tables.h"

#include <vector>

#include "datetime.h"
#include "ge_list.h"

namespace {

// Counts the substances flagged as oil fractions, skipping null entries. Any model kind other than
// MODEL_OIL gives 0, so the extra oil columns appear only in oil scenarios.
int OilFractions(const ScenarioRecord *s)
{
    if (s->modelKind != MODEL_OIL)
        return 0;
    int oil = 0;
    Substance *sub = nullptr;
    for (int i = 0; GE_ListGet(s->substances, i, &sub); ++i)
        oil += sub != nullptr && sub->isOilFraction != 0;
    return oil;
}

// Reads the row count with all series selected, then restores the caller's selection so the table
// looks unchanged afterwards. A null table counts as 0 rows.
int Rows(XYSeries *table)
{
    if (table == nullptr)
        return 0;
    const int previous = SelectXYSeries(table, XYS_ALL);
    const int rows = GetXYSeriesInfo(table, XYS_INFO_ROWS);
    SelectXYSeries(table, previous);
    return rows;
}

// A table with two or more rows is left as it is. Otherwise a table spanning the simulation period
// replaces it. If that cannot be built, the old table stays, even when it is null or has one row.
void Complete(ScenarioRecord *s, XYSeries **table, int columns)
{
    if (Rows(*table) >= 2)
        return;
    XYSeries *fresh = TableOverPeriod(s, *table, columns);
    if (fresh == nullptr)
        return;
    // The old table is destroyed only once its replacement exists.
    DestroyXYSeries(*table);
    *table = fresh;
}

}  // namespace

// Decay takes one column per substance plus two per oil fraction, and each settling slot takes one
// per substance plus one per oil fraction. For example, 3 substances with 1 oil fraction give
// decay 3 + 2·1 = 5 and settling 3 + 1 = 4. Wind takes 2, release rates 1, and any other slot 0.
int DefaultTableColumns(const ScenarioRecord *s, int slot)
{
    if (s == nullptr)
        return 0;
    const int substances = GE_ListCount(s->substances);
    if (slot == TABLE_SLOT_DECAY)
        return substances + 2 * OilFractions(s);
    if (slot >= TABLE_SLOT_FIRST_SETTLING && slot <= TABLE_SLOT_LAST_SETTLING)
        return substances + OilFractions(s);
    if (slot == TABLE_SLOT_WIND)
        return 2;
    if (slot == TABLE_SLOT_RELEASE_RATES)
        return 1;
    return 0;
}

// The values are the first row of row if it has any rows; otherwise they are `columns` zeros. The
// result is null if that row cannot be read, if there are no values, or if there are more than
// DEFAULT_TABLE_MAX_COLUMNS.
XYSeries *TableOverPeriod(const ScenarioRecord *s, XYSeries *row, int columns)
{
    std::vector<float> values;
    if (Rows(row) > 0) {
        const int previous = SelectXYSeries(row, XYS_ALL);
        // One value per series of the table, with a negative count treated as none.
        values.resize(static_cast<size_t>(GetXYSeriesInfo(row, XYS_INFO_SERIES) > 0
                                              ? GetXYSeriesInfo(row, XYS_INFO_SERIES)
                                              : 0));
        double time = 0.0;
        const bool read = !values.empty() &&
                          EvaluateXYSeries(row, XYS_ROW, 0, &time, values.data(), nullptr) == XYS_OK;
        SelectXYSeries(row, previous);
        if (!read)
            return nullptr;
    } else if (columns > 0) {
        values.assign(static_cast<size_t>(columns), 0.0f);
    }
    if (values.empty() || values.size() > DEFAULT_TABLE_MAX_COLUMNS)
        return nullptr;
    double start = 0.0, stop = 0.0;
    // The minutes from the hydrodynamic reference time to the simulation start and stop. If a
    // difference fails, its value stays 0.
    DateTimeDiffMinutes(s->hydReferenceTime, s->timeGroups[TIME_GROUP_SIMULATION][TIME_START], &start);
    DateTimeDiffMinutes(s->hydReferenceTime, s->timeGroups[TIME_GROUP_SIMULATION][TIME_STOP], &stop);
    XYSeries *table = CreateXYSeries(XYS_LINEAR, 1, static_cast<int>(values.size()));
    if (table == nullptr)
        return nullptr;
    SelectXYSeries(table, XYS_ALL);
    // The same values go in twice, at start and at stop, each appended after the last row. The
    // linear table then holds them constant over the whole period.
    for (double minutes : {start, stop}) {
        XYSeriesEdit edit = {table, XYS_INSERT_AT_TIME, GetXYSeriesInfo(table, XYS_INFO_ROWS), minutes,
                             values.data(), nullptr};
        EditXYSeriesRows(edit);
    }
    // The new table is handed back with series 0 selected.
    SelectXYSeries(table, 0);
    return table;
}

void CreateDefaultTables(ScenarioRecord *s, int slot)
{
    if (s == nullptr)
        return;
    const int columns = DefaultTableColumns(s, slot);
    // Release-rate tables belong to each continuous release, not to the process parameters, so
    // every non-null release is completed in turn.
    if (slot == TABLE_SLOT_RELEASE_RATES) {
        Location *release = nullptr;
        for (int i = 0; GE_ListGet(s->continuousReleases, i, &release); ++i)
            if (release != nullptr)
                Complete(s, &release->releaseRates, columns);
        return;
    }
    ProcessParameters *p = s->processParameters;
    if (p == nullptr)
        return;
    // Wind is skipped when there is no physical block. A settling slot indexes the settling array
    // by its offset from TABLE_SLOT_FIRST_SETTLING.
    if (slot == TABLE_SLOT_DECAY)
        Complete(s, &p->decayRates, columns);
    else if (slot == TABLE_SLOT_WIND && p->physical != nullptr)
        Complete(s, &p->physical->wind, columns);
    else if (slot >= TABLE_SLOT_FIRST_SETTLING && slot <= TABLE_SLOT_LAST_SETTLING)
        Complete(s, &p->settling[slot - TABLE_SLOT_FIRST_SETTLING], columns);
}
