/* What differs between two scenarios, a record each, put into the user's
   words last (scenario_diff.h).  Every field of the record and of its
   sub-records is compared here; a field added to the record is added here
   too, which the test of every field holds to. */
#include "scenario_diff.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <set>
#include <utility>

#include "datetime.h"
#include "ge_list.h"
#include "period_rows.h"
#include "xyseries.h"

namespace {

using Lines = std::vector<ScenarioDifference>;

ScenarioDifference Difference(DiffValue value, DiffChange change, DiffOwner owner, const std::string &object,
                              const std::string &name = "", const std::string &detail = "",
                              const std::string &before = "", const std::string &after = "")
{
    ScenarioDifference d;
    d.value = value;
    d.change = change;
    d.owner = owner;
    d.object = object;
    d.name = name;
    d.detail = detail;
    d.before = before;
    d.after = after;
    return d;
}

constexpr int kDigits = DATETIME_LEN;

template <typename T>
bool Differ(const T &a, const T &b)
{
    return std::memcmp(&a, &b, sizeof(T)) != 0;
}

bool TextDiffers(const char *a, const char *b, size_t size) { return std::strncmp(a, b, size) != 0; }

template <size_t N>
bool TextDiffers(const char (&a)[N], const char (&b)[N])
{
    return TextDiffers(a, b, N);
}

/* A value of an object (of the scenario where object is empty) that
   differs. */
void NameIf(bool differs, DiffValue value, const std::string &object, Lines *lines, const std::string &name = "",
            DiffOwner owner = DiffOwner::Scenario)
{
    if (differs)
        lines->push_back(Difference(value, DiffChange::Differs, owner, object, name, "", "", ""));
}
void NameIf(bool differs, DiffValue value, Lines *lines) { NameIf(differs, value, "", lines); }

/* A table that differs as a whole. */
void ObjectIf(bool differs, const std::string &object, Lines *lines)
{
    NameIf(differs, DiffValue::Object, object, lines, "", DiffOwner::Table);
}

/* A value of a table: a row, or columns that come or go. */
ScenarioDifference TableValue(DiffValue value, DiffChange change, const std::string &table, const std::string &name,
                              const std::string &detail)
{
    return Difference(value, change, DiffOwner::Table, table, name, detail, "", "");
}

const char *KindName(int32_t kind)
{
    static const char *const kKinds[] = {"tracer", "temperature", "red tide", "oil"};
    return kind >= MODEL_TRACER && kind <= MODEL_OIL ? kKinds[kind] : "unknown";
}

bool Blank(const char *text) { return std::strspn(text, " \t") == std::strlen(text); }

bool SameTime(const char *a, const std::string &b) { return std::strncmp(a, b.c_str(), kDigits) == 0; }

/* A time that is the same, or that follows an end of the period. */
bool Follows(const char *before, const char *after, const std::string &oldEnd, const std::string &end)
{
    return !oldEnd.empty() && SameTime(before, oldEnd) && SameTime(after, end);
}

// ---- tables ----

/* Whether a table follows the simulation period (the wind, decay,
   settling and recovery tables and each continuous release's rates). */
enum class Period { Follows, Ignores };

/* Where the rows of the before table lie in minutes of the after table's
   reference, and how the period moved in those minutes. */
struct RowFrame {
    double shift = 0.0;        /* before minutes minus this give after minutes */
    bool ends = false;         /* the period moved: `move` holds how */
    PeriodMove move{0.0, 0.0, 0.0, 0.0};
    std::string reference;     /* the after scenario's reference time */
    /* The before scenario's reference stood for one no file gave: its
       times are compared by their offsets, which they keep. */
    bool offsets = false;
    std::string referenceBefore;
};

/* A time of the before scenario as a date-time of the after scenario's
   reference: the same, or where the frame keeps the offsets the one at its
   offset. */
std::string Kept(const char *before, const RowFrame &frame)
{
    double seconds = 0.0;
    if (frame.offsets && DateTimeDiffSeconds(frame.referenceBefore.c_str(), before, &seconds)) {
        const char *kept = AddSecondsToDateTime(frame.reference.c_str(), seconds);
        if (kept[0] != '\0')
            return kept;
    }
    return std::string(before, strnlen(before, kDigits));
}

/* A time of the before scenario against one of the after. */
bool TimeDiffers(const char *before, const char *after, const RowFrame &frame)
{
    return std::strncmp(Kept(before, frame).c_str(), after, kDigits) != 0;
}

std::string RowTime(const RowFrame &frame, double minutes)
{
    return DateTimeToDmy(AddSecondsToDateTime(frame.reference.c_str(), MinutesToSeconds(minutes)));
}

int Rows(const XYSeries *t) { return t && t->times ? t->times->count : 0; }

struct Row {
    double time;
    std::string bytes;
    bool operator<(const Row &o) const { return time < o.time || (time == o.time && bytes < o.bytes); }
};

/* The rows of a table in its order, each by its time (minutes less
   `shift`, its number from 0 in a table without times) and the bytes of
   its values and phases: of the columns given, in their order, or of every
   column (NULL). */
std::vector<Row> RowsOf(const XYSeries *t, double shift, const std::vector<int> *columns = nullptr)
{
    std::vector<Row> rows;
    const bool kind2 = t->kind == XYS_HARMONIC;
    for (int i = 0; i < Rows(t); ++i) {
        const double time = t->modeFlag == 1 ? *static_cast<const double *>(GrowArrayAt(t->times, i)) - shift : i;
        std::string bytes;
        for (const GrowArray *array : {t->values, kind2 ? t->phases : nullptr}) {
            if (!array || i >= array->count)
                continue;
            const char *row = static_cast<const char *>(GrowArrayAt(array, i));
            if (!columns) {
                bytes.append(row, static_cast<size_t>(array->elementSize));
                continue;
            }
            for (int c : *columns)
                bytes.append(row + static_cast<size_t>(c) * sizeof(float), sizeof(float));
        }
        rows.push_back(Row{time, bytes});
    }
    return rows;
}

/* What the change makes of the rows of the table before (of a table
   without times, numbered): the move of the period's for a table that
   follows it, else each row keeps its time. */
TableMove MoveOfRows(const XYSeries *before, const std::vector<Row> &was, const RowFrame &frame, Period period)
{
    std::vector<double> times;
    for (const Row &row : was)
        times.push_back(row.time);
    if (period == Period::Follows && frame.ends && before->modeFlag == 1)
        return MoveTableRows(times, frame.move);
    TableMove kept;
    for (size_t i = 0; i < times.size(); ++i) {
        kept.rows.push_back({RowFate::Stays, times[i]});
        kept.after.push_back({static_cast<int>(i), times[i]});
    }
    return kept;
}

/* The times of the rows the change makes of the table before (a table
   that follows the period after its move), and of the table after. */
std::vector<double> MadeTimes(const XYSeries *before, const RowFrame &frame, Period period)
{
    std::vector<double> times;
    const std::vector<Row> was = RowsOf(before, before->modeFlag == 1 ? frame.shift : 0.0);
    for (const RowAfter &row : MoveOfRows(before, was, frame, period).after)
        times.push_back(row.time);
    return times;
}
std::vector<double> TimesOf(const XYSeries *after)
{
    std::vector<double> times;
    for (const Row &row : RowsOf(after, 0.0))
        times.push_back(row.time);
    return times;
}
bool SameTimes(const std::vector<double> &a, const std::vector<double> &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!SameRowTime(a[i], b[i]))
            return false;
    return true;
}

/* A value other than 0 in any row. */
bool HoldsValue(const XYSeries *t)
{
    for (const GrowArray *array : {t->values, t->phases})
        for (int i = 0; array && i < array->count; ++i) {
            const auto *bytes = static_cast<const unsigned char *>(GrowArrayAt(array, i));
            for (int b = 0; b < array->elementSize; ++b)
                if (bytes[b] != 0)
                    return true;
        }
    return false;
}

/* A value other than 0 in column c of any row. */
bool ColumnHoldsValue(const XYSeries *t, int c)
{
    for (const GrowArray *array : {t->values, t->phases})
        for (int i = 0; array && i < array->count; ++i) {
            float value = 0.0f;
            std::memcpy(&value, static_cast<const char *>(GrowArrayAt(array, i)) + static_cast<size_t>(c) * sizeof value,
                        sizeof value);
            if (value != 0.0f)
                return true;
        }
    return false;
}

bool SameColumns(const XYSeries *a, const XYSeries *b)
{
    if (a->kind != b->kind || a->modeFlag != b->modeFlag || a->seriesCount != b->seriesCount ||
        a->descriptors->count != b->descriptors->count)
        return false;
    for (int i = 0; i < a->descriptors->count; ++i) {
        const auto *x = static_cast<const XYSeriesDescriptor *>(GrowArrayAt(a->descriptors, i));
        const auto *y = static_cast<const XYSeriesDescriptor *>(GrowArrayAt(b->descriptors, i));
        if (std::strncmp(x->name, y->name, sizeof x->name) != 0 || Differ(x->rangeMin, y->rangeMin) ||
            Differ(x->rangeMax, y->rangeMax))
            return false;
    }
    return true;
}

/* A column of a table whose columns follow the substances: its label as
   the table's header shows it, and the substance it belongs to. */
struct Column {
    std::string label, substance;
};
using Columns = std::vector<Column>;

/* The columns of such a table in the two scenarios; none the same where
   another model replaced the substances. */
struct ColumnPair {
    Columns before, after;
    bool replaced = false;
};

bool Unique(const Columns &columns)
{
    std::set<std::string> labels;
    for (const Column &c : columns)
        if (!labels.insert(c.label).second)
            return false;
    return true;
}

/* The rows of the table before that the change drops or moves, or whose
   values differ from the row it made of them, each named by its date-time
   before the change (by its number in a table without times), a line for
   each row, two rows at one date-time two lines; a table that follows the
   period compared with what the move makes of it.  Where the table after is not what the change makes of the rows
   before, a row it made that the table after does not hold is named by
   its time before, and a row of the table after that it did not make by
   its own.  Only the columns given are compared (every column: NULL). */
void RowDifferences(const XYSeries *before, const XYSeries *after, const std::string &name, const RowFrame &frame,
                    Period period, Lines *lines, const std::vector<int> *columnsBefore = nullptr,
                    const std::vector<int> *columnsAfter = nullptr)
{
    const std::vector<Row> was = RowsOf(before, before->modeFlag == 1 ? frame.shift : 0.0, columnsBefore),
                           is = RowsOf(after, 0.0, columnsAfter);
    const TableMove move = MoveOfRows(before, was, frame, period);
    std::set<int> named;  // rows before, by their place
    for (size_t i = 0; i < was.size(); ++i)
        if (move.rows[i].fate == RowFate::Goes || move.rows[i].fate == RowFate::MovesOntoEnd)
            named.insert(static_cast<int>(i));
    std::vector<double> made;
    for (const RowAfter &row : move.after)
        made.push_back(row.time);
    std::vector<double> times;  // of the rows of the table after that no row before made
    if (SameTimes(made, TimesOf(after))) {
        for (size_t k = 0; k < move.after.size(); ++k)
            if (was[static_cast<size_t>(move.after[k].from)].bytes != is[k].bytes)
                named.insert(move.after[k].from);
    } else {
        std::multiset<Row> held(is.begin(), is.end());
        for (const RowAfter &row : move.after) {
            const Row &from = was[static_cast<size_t>(row.from)];
            const auto found = held.find(Row{row.time, from.bytes});
            if (found != held.end())
                held.erase(found);
            else
                named.insert(row.from);
        }
        for (const Row &row : held)
            times.push_back(row.time);
    }
    // Each row a line: the n-th row before at a time, and the n-th row
    // after at it that no row before made, are one line (the row the
    // change did not make as it should).
    const auto counted = [](std::vector<double> at) {
        std::sort(at.begin(), at.end());
        std::set<std::pair<double, int>> rows;
        for (size_t i = 0; i < at.size(); ++i)
            rows.insert({at[i], i > 0 && at[i] == at[i - 1] ? std::prev(rows.end())->second + 1 : 1});
        return rows;
    };
    std::vector<double> wentOrDiffer;
    for (int i : named)
        wentOrDiffer.push_back(was[static_cast<size_t>(i)].time);
    std::set<std::pair<double, int>> rows = counted(wentOrDiffer);
    for (const auto &row : counted(times))
        rows.insert(row);
    for (const auto &row : rows) {
        lines->push_back(after->modeFlag == 1
                             ? TableValue(DiffValue::RowAt, DiffChange::Differs, name, "", RowTime(frame, row.first))
                             : TableValue(DiffValue::RowNumber, DiffChange::Differs, name, "",
                                          std::to_string(static_cast<int>(row.first) + 1)));
        lines->back().occurrence = row.second;
    }
}

/* A table whose columns follow the substances, compared column by column
   of the same label, wherever the substance's columns lie in either.  A
   column that goes and holds a value is named: the table where its
   substance goes as well ("the decay rates"), else the table with the
   columns of the substance that go ("the decay rates of heavy disp. and
   heavy sticky").  The rows are compared over the columns both hold. */
void SubstanceColumnDifferences(const XYSeries *before, const XYSeries *after, const std::string &name,
                                const RowFrame &frame, Period period, const ColumnPair &columns, Lines *lines)
{
    std::set<std::string> substancesAfter;
    for (const Column &c : columns.after)
        if (!columns.replaced)
            substancesAfter.insert(c.substance);
    const auto indexIn = [&columns](const Columns &in, const std::string &label) {
        for (size_t i = 0; i < in.size() && !columns.replaced; ++i)
            if (in[i].label == label)
                return static_cast<int>(i);
        return -1;
    };
    std::vector<int> keptBefore, keptAfter;
    bool tableGoes = false;
    std::vector<std::pair<std::string, std::string>> goes;  // substance, labels of its columns that go
    for (size_t i = 0; i < columns.before.size(); ++i) {
        const Column &c = columns.before[i];
        const int at = indexIn(columns.after, c.label);
        if (at >= 0) {
            keptBefore.push_back(static_cast<int>(i));
            keptAfter.push_back(at);
        } else if (ColumnHoldsValue(before, static_cast<int>(i))) {
            if (!substancesAfter.count(c.substance))
                tableGoes = true;
            else if (!goes.empty() && goes.back().first == c.substance)
                goes.back().second += " and " + c.label;
            else
                goes.emplace_back(c.substance, c.label);
        }
    }
    ObjectIf(tableGoes, name, lines);
    for (const auto &substance : goes)
        lines->push_back(TableValue(DiffValue::Columns, DiffChange::Removed, name, substance.first, substance.second));
    // A new column comes empty; one that holds a value is named.
    for (size_t i = 0; i < columns.after.size(); ++i)
        if (indexIn(columns.before, columns.after[i].label) < 0 && ColumnHoldsValue(after, static_cast<int>(i)))
            lines->push_back(TableValue(DiffValue::Columns, DiffChange::Added, name, columns.after[i].substance,
                                        columns.after[i].label));
    RowDifferences(before, after, name, frame, period, lines, &keptBefore, &keptAfter);
}

/* The rows of a table that differ (RowDifferences).  A table whose columns
   follow the substances (`columns`) is compared column by substance. */
void TableDifferences(const XYSeries *before, const XYSeries *after, const std::string &name, const RowFrame &frame,
                      Period period, Lines *lines, const ColumnPair *columns = nullptr)
{
    if (!before && !after)
        return;
    // A table without rows is the default of zeros: given its rows over a
    // period, it loses nothing.
    if (before && after && (Rows(before) == 0 ? !HoldsValue(after) : Rows(after) == 0 && !HoldsValue(before)))
        return;
    if (columns && before && after && before->kind == after->kind && before->modeFlag == after->modeFlag &&
        columns->before.size() == static_cast<size_t>(before->seriesCount) &&
        columns->after.size() == static_cast<size_t>(after->seriesCount) && Unique(columns->before) &&
        Unique(columns->after)) {
        SubstanceColumnDifferences(before, after, name, frame, period, *columns, lines);
        return;
    }
    if (!before || !after || !SameColumns(before, after)) {
        // Columns that follow the substances hold nothing to lose where
        // every value is 0 and the rows keep their times.
        ObjectIf(!before || !after || HoldsValue(before) || HoldsValue(after) ||
                     !SameTimes(MadeTimes(before, frame, period), TimesOf(after)),
                 name, lines);
        return;
    }
    RowDifferences(before, after, name, frame, period, lines);
}

// ---- the lists ----

template <typename T>
std::vector<T *> Elements(const GE_List *list)
{
    std::vector<T *> elements;
    T *element = nullptr;
    for (int i = 0; GE_ListGet(list, i, &element); ++i)
        elements.push_back(element);
    return elements;
}

/* The names of the elements, each once and none missing. */
template <typename T>
bool NamedOnce(const std::vector<T *> &elements, std::set<std::string> *names)
{
    for (const T *element : elements)
        if (!element || !names->insert(element->name).second)
            return false;
    return true;
}

/* Two lists of named elements compared: an element is paired with the one
   of its name where both lists hold the same names, each once, in any
   order; else with the one at its place when the lists hold as many, else
   with the first of its name (none where the list was replaced); each
   without a pair is named, each pair compared. */
template <typename T, typename Name, typename Compare>
void ListDifferences(const GE_List *before, const GE_List *after, Name object, Compare compare, DiffOwner owner,
                     bool replaced, Lines *lines)
{
    const std::vector<T *> was = Elements<T>(before), is = Elements<T>(after);
    std::set<std::string> namesBefore, namesAfter;
    const bool byPlace = !replaced && was.size() == is.size() &&
                         !(NamedOnce(was, &namesBefore) && NamedOnce(is, &namesAfter) && namesBefore == namesAfter);
    const auto pairOf = [&](size_t i, const std::vector<T *> &from, const std::vector<T *> &in) -> T * {
        if (replaced)
            return nullptr;
        if (byPlace)
            return in[i];
        for (T *element : in)
            if (element && from[i] && std::strcmp(element->name, from[i]->name) == 0)
                return element;
        return nullptr;
    };
    for (size_t i = 0; i < was.size(); ++i) {
        T *pair = pairOf(i, was, is);
        if (!pair || !was[i])
            lines->push_back(Difference(DiffValue::Object, DiffChange::Removed, owner, object(was[i]),
                                                was[i] ? was[i]->name : ""));
        else
            compare(*was[i], *pair);
    }
    for (size_t i = 0; i < is.size(); ++i)
        if (!pairOf(i, is, was))
            lines->push_back(Difference(DiffValue::Object, DiffChange::Added, owner, object(is[i]),
                                                is[i] ? is[i]->name : ""));
}

void TextListDifferences(const GE_List *a, const GE_List *b, DiffValue value, const std::string &object,
                         Lines *lines, DiffOwner owner = DiffOwner::Scenario)
{
    const std::vector<char *> x = Elements<char>(a), y = Elements<char>(b);
    bool differs = (a == nullptr) != (b == nullptr) || x.size() != y.size();
    for (size_t i = 0; !differs && i < x.size(); ++i)
        differs = (x[i] == nullptr) != (y[i] == nullptr) || (x[i] && std::strcmp(x[i], y[i]) != 0);
    NameIf(differs, value, object, lines, "", owner);
}

// ---- the sub-records ----

/* A substance without oil parameters holds those of a new fraction: a
   file holds none for it, and a tick gives it a new fraction's. */
void OilDifferences(const OilFraction *a, const OilFraction *b, const std::string &of, const std::string &name,
                    Lines *lines)
{
    if (!a && !b)
        return;
    OilFraction *fresh = a && b ? nullptr : CreateOilFraction();
    if (!(a && b) && !fresh) {
        NameIf(true, DiffValue::OilParameters, of, lines, name, DiffOwner::Substance);
        return;
    }
    NameIf(a && b && TextDiffers(a->name, b->name), DiffValue::OilName, of, lines, name, DiffOwner::Substance);
    const std::vector<std::string> fields = OilFieldsDiffering(a ? *a : *fresh, b ? *b : *fresh);
    GE_Free(fresh);
    std::string named;
    for (const std::string &field : fields)
        named += (named.empty() ? "" : ", ") + field;
    if (!fields.empty())
        lines->push_back(
            Difference(DiffValue::OilParameters, DiffChange::Differs, DiffOwner::Substance, of, name, named));
}

/* The substances' names, in the order of the list. */
std::vector<std::string> SubstanceNames(const ScenarioRecord &s)
{
    std::vector<std::string> names;
    for (const Substance *sub : Elements<Substance>(s.substances))
        names.push_back(sub ? sub->name : "");
    return names;
}

/* The columns of a table that follow the substances, as its header names
   them: one per substance; in an oil scenario a sticky fraction adds its
   dispersed and sticky columns to the decay rates ("disp.", "sticky") and
   its dispersed one to the settling velocities ("dispersed"). */
enum class SubstanceTable { Decay, Settling, Released };

Columns ColumnsOf(const ScenarioRecord &s, SubstanceTable table)
{
    Columns columns;
    for (const Substance *sub : Elements<Substance>(s.substances)) {
        const std::string name = sub ? sub->name : "";
        columns.push_back({name, name});
        if (!sub || s.modelKind != MODEL_OIL || !sub->isOilFraction)
            continue;
        if (table == SubstanceTable::Decay) {
            columns.push_back({name + " disp.", name});
            columns.push_back({name + " sticky", name});
        } else if (table == SubstanceTable::Settling) {
            columns.push_back({name + " dispersed", name});
        }
    }
    return columns;
}

/* What the comparison knows of the substances of both scenarios. */
struct SubstanceFrame {
    std::vector<std::string> before, after;
    ColumnPair decay, settling, released;
};

SubstanceFrame SubstanceFrameOf(const ScenarioRecord &a, const ScenarioRecord &b, bool replaced)
{
    return SubstanceFrame{SubstanceNames(a),
                          SubstanceNames(b),
                          {ColumnsOf(a, SubstanceTable::Decay), ColumnsOf(b, SubstanceTable::Decay), replaced},
                          {ColumnsOf(a, SubstanceTable::Settling), ColumnsOf(b, SubstanceTable::Settling), replaced},
                          {ColumnsOf(a, SubstanceTable::Released), ColumnsOf(b, SubstanceTable::Released), replaced}};
}

/* The substance at a place of the list, by its name (its number outside
   the list). */
std::string SubstanceAtPlace(const std::vector<std::string> &names, int32_t index)
{
    return index >= 0 && static_cast<size_t>(index) < names.size() ? names[static_cast<size_t>(index)]
                                                                   : "#" + std::to_string(index);
}

void SubstanceDifferences(const Substance &a, const Substance &b, const RowFrame &frame, Lines *lines)
{
    const std::string of = std::string("the substance ") + a.name;
    NameIf(TextDiffers(a.name, b.name), DiffValue::Name, of, lines, a.name, DiffOwner::Substance);
    NameIf(TextDiffers(a.concentrationUnit, b.concentrationUnit) || TextDiffers(a.massUnit, b.massUnit),
           DiffValue::Units, of, lines, a.name, DiffOwner::Substance);
    NameIf(TextDiffers(a.description, b.description), DiffValue::Description, of, lines, a.name, DiffOwner::Substance);
    NameIf(TextDiffers(a.dataFile, b.dataFile), DiffValue::DataFile, of, lines, a.name, DiffOwner::Substance);
    NameIf(a.isOilFraction != b.isOilFraction, DiffValue::OilMark, of, lines, a.name, DiffOwner::Substance);
    NameIf(a.firstWord != b.firstWord || Differ(a.words, b.words) || Differ(a.words2, b.words2), DiffValue::Settings,
           of, lines, a.name, DiffOwner::Substance);
    TableDifferences(a.table, b.table, "the table of " + of, frame, Period::Ignores, lines);
    OilDifferences(a.oilFraction, b.oilFraction, of, a.name, lines);
}

/* The layer counts of the two scenarios, which say how a release's place
   in the water column is given. */
struct Layers {
    int32_t before, after;
};

/* A release's place as the user gives it: a user-defined release by its
   layer, another over one layer by its depth (%), over several by its
   layer. */
std::string PlaceText(const Location &r, bool userDefined, int32_t layers)
{
    char text[64];
    if (userDefined)
        std::snprintf(text, sizeof text, "layer %d", static_cast<int>(r.userLayer));
    else if (layers <= 1)
        std::snprintf(text, sizeof text, "%.4g %% depth", static_cast<double>(r.depth));
    else
        std::snprintf(text, sizeof text, "layer %d", static_cast<int>(r.layer));
    return text;
}

void LocationDifferences(const Location &a, const Location &b, const std::string &kind, const RowFrame &frame,
                         const Layers &layers, const SubstanceFrame &substances, Lines *lines)
{
    const std::string of = "the " + kind + " " + a.name;
    NameIf(TextDiffers(a.name, b.name), DiffValue::Name, of, lines, a.name, DiffOwner::Location);
    // Over another layer count a release is where the user gives it: its
    // place as the file holds it over those layers.
    // An observation point stays where it is.
    const bool userDefined = kind == "user-defined release", point = kind == "observation point";
    const std::string was = PlaceText(a, userDefined, layers.before), is = PlaceText(b, userDefined, layers.after);
    if (was != is && !point)
        lines->push_back(
            Difference(DiffValue::Layer, DiffChange::Differs, DiffOwner::Location, of, a.name, "", was, is));
    else
        NameIf((point || layers.before == layers.after) && (a.layer != b.layer || a.layerIndex != b.layerIndex ||
                                                 Differ(a.depth, b.depth) || a.userLayer != b.userLayer),
               DiffValue::Layer, of, lines, a.name, DiffOwner::Location);
    NameIf(TimeDiffers(a.releaseTime, b.releaseTime, frame), DiffValue::ReleaseTime, of, lines, a.name,
           DiffOwner::Location);
    NameIf(TimeDiffers(a.stopTime, b.stopTime, frame), DiffValue::StopTime, of, lines, a.name, DiffOwner::Location);
    NameIf(Differ(a.x, b.x) || Differ(a.y, b.y) || Differ(a.x2, b.x2) || Differ(a.y2, b.y2), DiffValue::Position,
           of, lines, a.name);
    NameIf(a.radiusOption != b.radiusOption || Differ(a.radius, b.radius), DiffValue::Radius, of, lines, a.name, DiffOwner::Location);
    NameIf(Differ(a.particleShare, b.particleShare), DiffValue::ParticleShare, of, lines, a.name, DiffOwner::Location);
    NameIf(Differ(a.loadScale, b.loadScale), DiffValue::LoadScale, of, lines, a.name, DiffOwner::Location);
    NameIf(a.interpolation != b.interpolation, DiffValue::Interpolation, of, lines, a.name, DiffOwner::Location);
    NameIf(TextDiffers(a.userText, b.userText), DiffValue::File, of, lines, a.name, DiffOwner::Location);
    // The substance a user-defined release takes from its file is the one
    // at its place in the list, wherever the list puts it.
    NameIf(SubstanceAtPlace(substances.before, a.substanceIndex) !=
                   SubstanceAtPlace(substances.after, b.substanceIndex) ||
               a.userWord3 - a.substanceIndex != b.userWord3 - b.substanceIndex ||
               a.mapSubstanceCount != b.mapSubstanceCount || a.mapTime != b.mapTime || a.userWord4 != b.userWord4,
           DiffValue::MapSubstanceAndTime, of, lines, a.name, DiffOwner::Location);
    NameIf(a.userOption != b.userOption || Differ(a.words, b.words) || Differ(a.spare, b.spare) ||
               Differ(a.spare2, b.spare2) || a.word != b.word || Differ(a.closingWords, b.closingWords) ||
               Differ(a.slots, b.slots),
           DiffValue::Settings, of, lines, a.name, DiffOwner::Location);
    TextListDifferences(a.mapSubstances, b.mapSubstances, DiffValue::MapSubstances, of, lines, DiffOwner::Location);
    TextListDifferences(a.mapTimes, b.mapTimes, DiffValue::MapTimes, of, lines, DiffOwner::Location);
    // Only a continuous release's rates follow the period.
    TableDifferences(a.releaseRates, b.releaseRates, "the release rates of " + of, frame,
                     kind == "continuous release" ? Period::Follows : Period::Ignores, lines);
    TableDifferences(a.masses, b.masses,
                     (kind == "continuous release" ? "the released concentrations of " : "the released masses of ") +
                         of,
                     frame, Period::Ignores, lines, &substances.released);
}

void LocationListDifferences(const GE_List *a, const GE_List *b, const std::string &kind, const RowFrame &frame,
                             const Layers &layers, const SubstanceFrame &substances, Lines *lines)
{
    ListDifferences<Location>(
        a, b, [&](const Location *l) { return "the " + kind + " " + (l ? l->name : ""); },
        [&](const Location &x, const Location &y) {
            LocationDifferences(x, y, kind, frame, layers, substances, lines);
        },
        DiffOwner::Location, false, lines);
}

void ProcessDifferences(const ProcessParameters *a, const ProcessParameters *b, const RowFrame &frame,
                        const SubstanceFrame &substances, Lines *lines)
{
    if (!a || !b) {
        NameIf(a != b, DiffValue::ProcessParameters, lines);
        return;
    }
    TableDifferences(a->decayRates, b->decayRates, "the decay rates", frame, Period::Follows, lines,
                     &substances.decay);
    NameIf(a->temperatureCount != b->temperatureCount || Differ(a->temperature, b->temperature),
           DiffValue::TemperatureParameters, lines);
    TableDifferences(a->intakes, b->intakes, "the intake table", frame, Period::Ignores, lines);
    NameIf(a->redTideCount != b->redTideCount || Differ(a->redTide, b->redTide), DiffValue::RedTideParameters, lines);
    NameIf(GE_ListCount(a->oilFractions) != GE_ListCount(b->oilFractions), DiffValue::OilFractionCount, lines);
    NameIf(Differ(a->coriolisAngle, b->coriolisAngle), DiffValue::CoriolisAngle, lines);
    NameIf(Differ(a->minimumOilThickness, b->minimumOilThickness), DiffValue::MinimumOilThickness, lines);
    for (int i = 0; i < SETTLING_TABLE_COUNT; ++i)
        TableDifferences(a->settling[i], b->settling[i], "the settling velocities", frame, Period::Follows, lines,
                         &substances.settling);
    TextListDifferences(a->settlingNames, b->settlingNames, DiffValue::SettlingNames, "", lines);
    NameIf(a->settlingNull != b->settlingNull, DiffValue::SettlingBlock, lines);
    NameIf(Differ(a->settlingExponent, b->settlingExponent), DiffValue::SettlingExponent, lines);
    NameIf(a->refinementFactor != b->refinementFactor || a->refinementLabelIndex != b->refinementLabelIndex,
           DiffValue::GridRefinement, lines);
    TextListDifferences(a->refinementLabels, b->refinementLabels, DiffValue::GridRefinementChoices, "", lines);
    NameIf(Differ(a->chezy, b->chezy), DiffValue::Chezy, lines);
    NameIf(Differ(a->criticalShearSedimentation, b->criticalShearSedimentation),
           DiffValue::ShearSedimentation, lines);
    NameIf(Differ(a->criticalShearErosion, b->criticalShearErosion), DiffValue::ShearErosion, lines);
    NameIf(a->sedimentationErosion != b->sedimentationErosion, DiffValue::SedimentationSwitch, lines);
    NameIf(a->tracks != b->tracks, DiffValue::Tracks, lines);
    const PhysicalParameters *x = a->physical, *y = b->physical;
    if (!x || !y) {
        NameIf(x != y, DiffValue::PhysicalParameters, lines);
        return;
    }
    NameIf(Differ(x->roughness, y->roughness), DiffValue::Roughness, lines);
    NameIf(Differ(x->dispersionA, y->dispersionA) || Differ(x->dispersionB, y->dispersionB),
           DiffValue::HorizontalDispersion, lines);
    NameIf(Differ(x->windDrag, y->windDrag), DiffValue::WindDrag, lines);
    NameIf(Differ(x->waterDensity, y->waterDensity), DiffValue::WaterDensity, lines);
    TableDifferences(x->wind, y->wind, "the wind table", frame, Period::Follows, lines);
}

template <typename T>
bool ArrayDiffers(const T *a, const T *b, int count)
{
    if (a == b || count <= 0)
        return false;
    return !a || !b || std::memcmp(a, b, sizeof(T) * static_cast<size_t>(count)) != 0;
}

void GridDifferences(const ScenarioRecord &a, const ScenarioRecord &b, Lines *lines)
{
    const bool shape = a.coordinatePairSelector != b.coordinatePairSelector || a.mmax != b.mmax ||
                       a.nmax != b.nmax || a.gridLayers != b.gridLayers || a.depthCount != b.depthCount ||
                       a.activeGridLength != b.activeGridLength;
    const int cells = a.mmax * a.nmax;
    NameIf(shape || ArrayDiffers(a.activeGrid, b.activeGrid, a.activeGridLength) ||
               ArrayDiffers(a.x, b.x, cells) || ArrayDiffers(a.y, b.y, cells) ||
               ArrayDiffers(a.segmentDepths, b.segmentDepths, a.depthCount),
           DiffValue::Grid, lines);
}

void TimeDifferences(const ScenarioRecord &a, const ScenarioRecord &b, const FollowingEnds *ends, const RowFrame &frame,
                     Lines *lines)
{
    static const DiffValue kSimulation[] = {DiffValue::SimulationStart, DiffValue::SimulationStop,
                                            DiffValue::ComputationalStep};
    for (int g = 0; g < TIME_GROUP_COUNT; ++g) {
        bool differs = false;
        for (int t = 0; t < 3; ++t) {
            const char *was = a.timeGroups[g][t], *is = b.timeGroups[g][t];
            if (t == TIME_STEP ? !TextDiffers(was, is, sizeof(DateTimeString)) : !TimeDiffers(was, is, frame))
                continue;
            if (g == TIME_GROUP_SIMULATION) {
                NameIf(!ends, kSimulation[t], lines);
                continue;
            }
            const std::string *oldEnd[] = {ends ? &ends->oldStart : nullptr, ends ? &ends->oldStop : nullptr,
                                           ends ? &ends->oldStep : nullptr};
            const std::string *end[] = {ends ? &ends->start : nullptr, ends ? &ends->stop : nullptr,
                                        ends ? &ends->step : nullptr};
            differs = differs || !ends || !Follows(Kept(was, frame).c_str(), is, *oldEnd[t], *end[t]);
        }
        // The spare times, which no file holds, are the *.hyd file's.
        if (g == TIME_GROUP_UNUSED)
            NameIf(differs && !(ends && ends->hydrodynamics), DiffValue::SpareTimes, lines);
        else if (g != TIME_GROUP_SIMULATION)
            NameIf(differs, DiffValue::OutputTimes,
                   std::string("the ") + (g == TIME_GROUP_HISTORY ? "history" : "map") + " file", lines);
    }
}

RowFrame FrameOf(const ScenarioRecord &a, const ScenarioRecord &b, const FollowingEnds *ends)
{
    RowFrame frame;
    frame.reference = std::string(b.hydReferenceTime, strnlen(b.hydReferenceTime, kDigits));
    frame.referenceBefore = std::string(a.hydReferenceTime, strnlen(a.hydReferenceTime, kDigits));
    frame.offsets = a.referenceOrigin == REFERENCE_UNKNOWN;
    if (frame.offsets || !DateTimeDiffMinutes(b.hydReferenceTime, a.hydReferenceTime, &frame.shift))
        frame.shift = 0.0;
    frame.shift = -frame.shift;
    // An old end that was no date-time: the tables' own end rows stood on
    // it (NaN).
    const auto minutes = [&b](const std::string &time) {
        double m = 0.0;
        return DateTimeDiffMinutes(b.hydReferenceTime, time.c_str(), &m) ? m : std::nan("");
    };
    if (ends) {
        frame.move = PeriodMove{minutes(ends->oldStart), minutes(ends->oldStop), minutes(ends->start),
                                minutes(ends->stop)};
        frame.ends = !std::isnan(frame.move.start) && !std::isnan(frame.move.stop);
    }
    return frame;
}

}  // namespace

std::vector<std::string> OilFieldsDiffering(const OilFraction &a, const OilFraction &b)
{
    static const struct {
        const char *label;
        float OilFraction::*value;
    } kValues[] = {
        {"Evaporation", &OilFraction::evaporation},
        {"Sticky probability", &OilFraction::stickyProbability},
        {"Volatile fraction", &OilFraction::volatileFraction},
        {"Emulsification C1", &OilFraction::emulsificationC1},
        {"Maximum water content C2", &OilFraction::maxWaterContentC2},
        {"Emulsification start", &OilFraction::emulsificationStart},
        {"Density", &OilFraction::density},
        {"Viscosity", &OilFraction::viscosity},
    };
    std::vector<std::string> fields;
    for (const auto &v : kValues)
        if (Differ(a.*v.value, b.*v.value))
            fields.push_back(v.label);
    if (a.dispersionOption != b.dispersionOption || Differ(a.dispersionRate, b.dispersionRate))
        fields.push_back(a.dispersionOption == 0 ? "Dispersion rate" : "Dispersion computed");
    return fields;
}

std::string ModelKindChange(int32_t from, int32_t to)
{
    return std::string("the ") + KindName(from) + " model, which becomes " + (to == MODEL_OIL ? "an " : "a ") +
           KindName(to) + " model";
}

std::vector<ScenarioDifference> ModelValuesDropped(const ScenarioRecord &s, int32_t from, int32_t to)
{
    Lines lines;
    const ProcessParameters *p = s.processParameters;
    if (from == to || !p)
        return lines;
    // A model that goes takes its parameters with it, whatever they hold:
    // the file of another kind has no place for them.
    NameIf(from == MODEL_TEMPERATURE, DiffValue::TemperatureParameters, &lines);
    if (from == MODEL_TEMPERATURE && Rows(p->intakes) > 0)
        lines.push_back(Difference(DiffValue::Object, DiffChange::Removed, DiffOwner::Table, "the intake table"));
    NameIf(from == MODEL_RED_TIDE, DiffValue::RedTideParameters, &lines);
    if (from == MODEL_OIL)
        for (const auto &list : {std::make_pair(s.instantaneousReleases, "instantaneous"),
                                 std::make_pair(s.continuousReleases, "continuous")})
            for (const Location *r : Elements<Location>(list.first))
                if (r && r->radiusOption == 1)
                    NameIf(true, DiffValue::Radius, std::string("the ") + list.second + " release " + r->name,
                           &lines, r->name, DiffOwner::Location);
    return lines;
}

std::string DifferenceText(const ScenarioDifference &d)
{
    // The words of a value, "the name" of "the substance Salt".
    static const std::pair<DiffValue, const char *> kWords[] = {
        {DiffValue::Name, "the name"}, {DiffValue::Units, "the units"}, {DiffValue::Description, "the description"},
        {DiffValue::DataFile, "the data file"}, {DiffValue::OilMark, "the oil mark"},
        {DiffValue::Settings, "the settings"}, {DiffValue::Layer, "the layer"},
        {DiffValue::ReleaseTime, "the release time"}, {DiffValue::StopTime, "the stop time"},
        {DiffValue::Position, "the position"}, {DiffValue::Radius, "the radius"},
        {DiffValue::ParticleShare, "the particle share"}, {DiffValue::LoadScale, "the load scale"},
        {DiffValue::Interpolation, "the interpolation"}, {DiffValue::File, "the file"},
        {DiffValue::MapSubstanceAndTime, "the map substance and time"},
        {DiffValue::MapSubstances, "the map substances"}, {DiffValue::MapTimes, "the map times"},
        {DiffValue::TemperatureVariant, "the temperature model variant"},
        {DiffValue::RedTideAvailability, "the availability of the red tide model"},
        {DiffValue::SimulationStart, "the simulation start"}, {DiffValue::SimulationStop, "the simulation stop"},
        {DiffValue::ComputationalStep, "the computational time step"}, {DiffValue::SpareTimes, "the spare times"},
        {DiffValue::OutputTimes, "the output times"}, {DiffValue::OutputReferenceDate, "the output reference date"},
        {DiffValue::TakeOverTime, "the take-over time"}, {DiffValue::InitialConditions, "the initial conditions"},
        {DiffValue::InitialConditionsFile, "the initial-conditions file"},
        {DiffValue::NumericalParameters, "the numerical parameters"},
        {DiffValue::ParticleCount, "the number of particles"},
        {DiffValue::VerticalDispersion, "the vertical dispersion option"}, {DiffValue::Scale, "the scale"},
        {DiffValue::DispersionCoefficient, "the dispersion coefficient"},
        {DiffValue::ProcessParameters, "the process parameters"},
        {DiffValue::TemperatureParameters, "the temperature parameters"},
        {DiffValue::RedTideParameters, "the red tide parameters"},
        {DiffValue::OilFractionCount, "the number of oil fractions"},
        {DiffValue::CoriolisAngle, "the Coriolis angle"},
        {DiffValue::MinimumOilThickness, "the minimum oil thickness"},
        {DiffValue::SettlingNames, "the names of the settling tables"},
        {DiffValue::SettlingBlock, "the settling block"}, {DiffValue::SettlingExponent, "the settling exponent"},
        {DiffValue::GridRefinement, "the grid refinement"},
        {DiffValue::GridRefinementChoices, "the grid refinement choices"},
        {DiffValue::Chezy, "the Chezy coefficient"},
        {DiffValue::ShearSedimentation, "the critical shear stress for sedimentation"},
        {DiffValue::ShearErosion, "the critical shear stress for erosion"},
        {DiffValue::SedimentationSwitch, "the sedimentation and erosion switch"}, {DiffValue::Tracks, "the tracks"},
        {DiffValue::PhysicalParameters, "the physical parameters"}, {DiffValue::Roughness, "the roughness"},
        {DiffValue::HorizontalDispersion, "the horizontal dispersion"}, {DiffValue::WindDrag, "the wind drag"},
        {DiffValue::WaterDensity, "the water density"}, {DiffValue::ReleaseNames, "the release names"},
        {DiffValue::OutputOptions, "the output options"}, {DiffValue::ZoomGrid, "the zoom grid"},
        {DiffValue::Grid, "the grid"}, {DiffValue::ReferenceTime, "the reference time of the hydrodynamics"},
        {DiffValue::HydrodynamicsSettings, "the hydrodynamics settings"},
        {DiffValue::LayerCount, "the number of layers"},
        {DiffValue::HydrodynamicsTimes, "the times of the hydrodynamics"}, {DiffValue::PageMarks, "the page marks"},
        {DiffValue::HydFile, "the *.hyd file"}, {DiffValue::HydrodynamicFiles, "the hydrodynamic files"},
        {DiffValue::ScenarioFile, "the scenario file"}, {DiffValue::Version, "the version"},
        {DiffValue::InputFile, "the input file"},
    };
    switch (d.value) {
    case DiffValue::Object:
        return d.change == DiffChange::Added ? "the new " + d.object.substr(std::min<size_t>(4, d.object.size()))
                                             : d.object;
    case DiffValue::RowAt:
        return "the row at " + d.detail + " of " + d.object;
    case DiffValue::RowNumber:
        return "row " + d.detail + " of " + d.object;
    case DiffValue::Columns:
        return d.object + " of " + d.detail;
    case DiffValue::Model:
        return "the " + d.before + " model, which becomes " + (d.after == KindName(MODEL_OIL) ? "an " : "a ") +
               d.after + " model";
    case DiffValue::OilName:
        return "the oil name of " + d.name;
    case DiffValue::OilParameters:
        return "the oil parameters of " + d.name + (d.detail.empty() ? "" : ": " + d.detail);
    case DiffValue::Title:
        return "title " + d.detail;
    case DiffValue::Layer:
        if (!d.before.empty() || !d.after.empty())
            return "the layer of " + d.object + ", from " + d.before + " to " + d.after;
        break;
    default:
        break;
    }
    for (const auto &w : kWords)
        if (w.first == d.value)
            return std::string(w.second) + (d.object.empty() ? "" : " of " + d.object);
    return d.object;
}

std::vector<std::string> DifferenceTexts(const std::vector<ScenarioDifference> &differences)
{
    std::vector<std::string> texts;
    for (const ScenarioDifference &d : differences)
        texts.push_back(DifferenceText(d));
    return texts;
}

std::vector<ScenarioDifference> ScenarioDifferenceRecords(const ScenarioRecord &a, const ScenarioRecord &b,
                                                          const FollowingEnds *ends, SubstancePairing pairing)
{
    Lines lines;
    if (a.modelKind != b.modelKind) {
        lines.push_back(Difference(DiffValue::Model, DiffChange::Differs, DiffOwner::Scenario, "", "", "",
                                           KindName(a.modelKind), KindName(b.modelKind)));
        const Lines dropped = ModelValuesDropped(a, a.modelKind, b.modelKind);
        lines.insert(lines.end(), dropped.begin(), dropped.end());
    }
    NameIf(a.temperatureVariant != b.temperatureVariant, DiffValue::TemperatureVariant, &lines);
    NameIf(a.redTideSwitch != b.redTideSwitch, DiffValue::RedTideAvailability, &lines);
    const RowFrame frame = FrameOf(a, b, ends);
    TimeDifferences(a, b, ends, frame, &lines);
    // What another *.hyd file gives is what its choice sets.
    const bool hydrodynamics = ends && ends->hydrodynamics;
    NameIf(!hydrodynamics && TextDiffers(a.outputReferenceDate, b.outputReferenceDate), DiffValue::OutputReferenceDate,
           &lines);
    NameIf(TextDiffers(a.takeOverTime, b.takeOverTime), DiffValue::TakeOverTime, &lines);

    const InitialConditions *ia = a.initialConditions, *ib = b.initialConditions;
    NameIf((!ia || !ib) ? ia != ib : ia->option != ib->option || ia->fileGiven != ib->fileGiven,
           DiffValue::InitialConditions, &lines);
    NameIf(ia && ib && TextDiffers(ia->iniFile, ib->iniFile), DiffValue::InitialConditionsFile, &lines);
    const NumericalParameters *na = a.numericalParameters, *nb = b.numericalParameters;
    if (!na || !nb) {
        NameIf(na != nb, DiffValue::NumericalParameters, &lines);
    } else {
        NameIf(na->particleCount != nb->particleCount, DiffValue::ParticleCount, &lines);
        NameIf(na->verticalDispersionOption != nb->verticalDispersionOption, DiffValue::VerticalDispersion, &lines);
        NameIf(Differ(na->scale, nb->scale), DiffValue::Scale, &lines);
        NameIf(Differ(na->dispersionCoefficient, nb->dispersionCoefficient), DiffValue::DispersionCoefficient,
               &lines);
    }

    ListDifferences<Substance>(
        a.substances, b.substances, [](const Substance *s) { return std::string("the substance ") + (s ? s->name : ""); },
        [&](const Substance &x, const Substance &y) { SubstanceDifferences(x, y, frame, &lines); },
        DiffOwner::Substance, pairing == SubstancePairing::Replaced, &lines);
    const SubstanceFrame substances = SubstanceFrameOf(a, b, pairing == SubstancePairing::Replaced);
    ProcessDifferences(a.processParameters, b.processParameters, frame, substances, &lines);

    bool names = a.releaseNameCount != b.releaseNameCount;
    for (int i = 0; !names && i < a.releaseNameCount && i < SCEN_MAX_RELEASE_NAMES; ++i)
        names = TextDiffers(a.releaseNames[i], b.releaseNames[i]);
    NameIf(names, DiffValue::ReleaseNames, &lines);
    NameIf(a.oilFractionCount != b.oilFractionCount, DiffValue::OilFractionCount, &lines);

    const Layers layers{ReleasePlaceLayers(a), ReleasePlaceLayers(b)};
    LocationListDifferences(a.instantaneousReleases, b.instantaneousReleases, "instantaneous release", frame, layers,
                            substances, &lines);
    LocationListDifferences(a.continuousReleases, b.continuousReleases, "continuous release", frame, layers, substances,
                            &lines);
    LocationListDifferences(a.userDefinedReleases, b.userDefinedReleases, "user-defined release", frame, layers,
                            substances, &lines);
    LocationListDifferences(a.observationPoints, b.observationPoints, "observation point", frame, layers, substances,
                            &lines);

    const OutputOptions *oa = a.outputOptions, *ob = b.outputOptions;
    if (!oa || !ob) {
        NameIf(oa != ob, DiffValue::OutputOptions, &lines);
    } else {
        const ZoomGrid *za = oa->zoomGrid, *zb = ob->zoomGrid;
        NameIf((!za || !zb) ? za != zb : Differ(*za, *zb), DiffValue::ZoomGrid, &lines);
        TableDifferences(oa->recovery, ob->recovery, "the recovery table", frame, Period::Follows, &lines);
    }

    if (!hydrodynamics) {
        GridDifferences(a, b, &lines);
        NameIf(TextDiffers(a.hydReferenceTime, b.hydReferenceTime) || a.referenceOrigin != b.referenceOrigin,
               DiffValue::ReferenceTime, &lines);
    }
    NameIf(a.hydWord != b.hydWord || a.hydFlag != b.hydFlag, DiffValue::HydrodynamicsSettings, &lines);
    if (!hydrodynamics) {
        NameIf(a.hydLayers != b.hydLayers || a.releaseLayers != b.releaseLayers, DiffValue::LayerCount, &lines);
        NameIf(Differ(a.hydTimes, b.hydTimes), DiffValue::HydrodynamicsTimes, &lines);
        NameIf(Differ(a.pageFlags, b.pageFlags), DiffValue::PageMarks, &lines);
        NameIf(TextDiffers(a.fileNames[FILE_HYD], b.fileNames[FILE_HYD]), DiffValue::HydFile, &lines);
        bool files = false;
        for (int f = FILE_HYD + 1; f < FILE_NAME_COUNT; ++f)
            files = files || TextDiffers(a.fileNames[f], b.fileNames[f]);
        NameIf(files, DiffValue::HydrodynamicFiles, &lines);
    }
    // The *.hyd file's description fills only title lines left empty.
    for (int t = 0; t < 3; ++t)
        if (TextDiffers(a.titles[t], b.titles[t]) && !(hydrodynamics && Blank(a.titles[t])))
            lines.push_back(Difference(DiffValue::Title, DiffChange::Differs, DiffOwner::Scenario, "", "",
                                               std::to_string(t + 1)));
    NameIf(TextDiffers(a.scenarioFile.dir.path, b.scenarioFile.dir.path) ||
               TextDiffers(a.scenarioFile.type, b.scenarioFile.type) ||
               TextDiffers(a.scenarioFile.name, b.scenarioFile.name) ||
               TextDiffers(a.scenarioFile.tag, b.scenarioFile.tag),
           DiffValue::ScenarioFile, &lines);
    NameIf(TextDiffers(a.version, b.version), DiffValue::Version, &lines);
    NameIf(TextDiffers(a.inputFile, b.inputFile), DiffValue::InputFile, &lines);
    // The marks of the breaks a file brought (keptBreaks) are no value of
    // the scenario: they decide only what a save refuses.
    // Each named once, in the order found (each of rows at one date-time:
    // the settling velocities' six tables hold each row once).
    Lines unique;
    std::set<std::pair<std::string, int>> seen;
    for (ScenarioDifference &line : lines)
        if (seen.insert({DifferenceText(line), line.occurrence}).second)
            unique.push_back(std::move(line));
    return unique;
}

std::vector<std::string> ScenarioDifferences(const ScenarioRecord &a, const ScenarioRecord &b,
                                             const FollowingEnds *ends)
{
    return DifferenceTexts(ScenarioDifferenceRecords(a, b, ends));
}
