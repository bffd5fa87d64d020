/* What differs between two scenarios, in the user's words
   (scenario_diff.h).  Every field of the record and of its sub-records is
   compared here; a field added to the record is added here too, which the
   test of every field holds to. */
#include "scenario_diff.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <utility>

#include "datetime.h"
#include "ge_list.h"
#include "xyseries.h"

namespace {

using Lines = std::vector<std::string>;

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

void NameIf(bool differs, const std::string &what, Lines *lines)
{
    if (differs)
        lines->push_back(what);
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

/* Where the rows of the before table lie in minutes of the after table's
   reference, and which of its minutes follow an end. */
struct RowFrame {
    double shift = 0.0;        /* before minutes minus this give after minutes */
    bool ends = false;
    double oldStart = 0.0, oldStop = 0.0, start = 0.0, stop = 0.0;
    std::string reference;     /* the after scenario's reference time */
};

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

/* The rows of a table, each by its time (the before table's taken into the
   after table's frame) and the bytes of its values and phases: of the
   columns given, in their order, or of every column (NULL). */
std::multiset<Row> RowsOf(const XYSeries *t, const RowFrame &frame, bool before,
                          const std::vector<int> *columns = nullptr)
{
    std::multiset<Row> rows;
    const bool kind2 = t->kind == XYS_HARMONIC;
    for (int i = 0; i < Rows(t); ++i) {
        double time = t->modeFlag == 1 ? *static_cast<const double *>(GrowArrayAt(t->times, i)) : i;
        if (t->modeFlag == 1 && before) {
            time -= frame.shift;
            // The last of two or more rows on the old stop follows the stop,
            // even where the old period had no length; a single row stays.
            if (frame.ends && i > 0 && i == Rows(t) - 1 && time == frame.oldStop)
                time = frame.stop;
            else if (frame.ends && time == frame.oldStart)
                time = frame.start;
            else if (frame.ends && time == frame.oldStop)
                time = frame.stop;
            // A table that covered an end from beyond it keeps covering it:
            // its outermost row, inside the new period, takes the new end.
            else if (frame.ends && i == Rows(t) - 1 && i > 0 && time > frame.oldStop && time < frame.stop)
                time = frame.stop;
            else if (frame.ends && i == 0 && Rows(t) > 1 && time < frame.oldStart && time > frame.start)
                time = frame.start;
        }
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
        rows.insert(Row{time, bytes});
    }
    return rows;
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

std::vector<double> RowTimes(const XYSeries *t, const RowFrame &frame, bool before)
{
    std::vector<double> times;
    for (const Row &row : RowsOf(t, frame, before))
        times.push_back(row.time);
    return times;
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

/* The columns of such a table in the two scenarios. */
struct ColumnPair {
    Columns before, after;
};

bool Unique(const Columns &columns)
{
    std::set<std::string> labels;
    for (const Column &c : columns)
        if (!labels.insert(c.label).second)
            return false;
    return true;
}

/* Each row of one table and not of the other, named by its time (by its
   number in a table without times); rows at one time named once.  Only
   the columns given are compared (every column: NULL). */
void RowDifferences(const XYSeries *before, const XYSeries *after, const std::string &name, const RowFrame &frame,
                    Lines *lines, const std::vector<int> *columnsBefore = nullptr,
                    const std::vector<int> *columnsAfter = nullptr)
{
    const std::multiset<Row> was = RowsOf(before, frame, true, columnsBefore),
                             is = RowsOf(after, frame, false, columnsAfter);
    std::set<double> times;
    for (const std::multiset<Row> *set : {&was, &is}) {
        const std::multiset<Row> &other = set == &was ? is : was;
        for (auto row = set->begin(); row != set->end(); row = set->upper_bound(*row))
            if (set->count(*row) != other.count(*row))
                times.insert(row->time);
    }
    for (double time : times)
        lines->push_back(after->modeFlag == 1 ? "the row at " + RowTime(frame, time) + " of " + name
                                              : "row " + std::to_string(static_cast<int>(time) + 1) + " of " + name);
}

/* A table whose columns follow the substances, compared column by column
   of the same label, wherever the substance's columns lie in either.  A
   column that goes and holds a value is named: the table where its
   substance goes as well ("the decay rates"), else the table with the
   columns of the substance that go ("the decay rates of heavy disp. and
   heavy sticky").  The rows are compared over the columns both hold. */
void SubstanceColumnDifferences(const XYSeries *before, const XYSeries *after, const std::string &name,
                                const RowFrame &frame, const ColumnPair &columns, Lines *lines)
{
    std::set<std::string> substancesAfter;
    for (const Column &c : columns.after)
        substancesAfter.insert(c.substance);
    const auto indexIn = [](const Columns &in, const std::string &label) {
        for (size_t i = 0; i < in.size(); ++i)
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
    NameIf(tableGoes, name, lines);
    for (const auto &substance : goes)
        lines->push_back(name + " of " + substance.second);
    // A new column comes empty; one that holds a value is named.
    for (size_t i = 0; i < columns.after.size(); ++i)
        NameIf(indexIn(columns.before, columns.after[i].label) < 0 && ColumnHoldsValue(after, static_cast<int>(i)),
               name + " of " + columns.after[i].label, lines);
    RowDifferences(before, after, name, frame, lines, &keptBefore, &keptAfter);
}

/* Each row of one table and not of the other, named by its time (by its
   number in a table without times); rows at one time named once.  A table
   whose columns follow the substances (`columns`) is compared column by
   substance. */
void TableDifferences(const XYSeries *before, const XYSeries *after, const std::string &name, const RowFrame &frame,
                      Lines *lines, const ColumnPair *columns = nullptr)
{
    if (!before && !after)
        return;
    if (columns && before && after && before->kind == after->kind && before->modeFlag == after->modeFlag &&
        columns->before.size() == static_cast<size_t>(before->seriesCount) &&
        columns->after.size() == static_cast<size_t>(after->seriesCount) && Unique(columns->before) &&
        Unique(columns->after)) {
        SubstanceColumnDifferences(before, after, name, frame, *columns, lines);
        return;
    }
    if (!before || !after || !SameColumns(before, after)) {
        // Columns that follow the substances hold nothing to lose where
        // every value is 0 and the rows keep their times.
        NameIf(!before || !after || HoldsValue(before) || HoldsValue(after) ||
                   RowTimes(before, frame, true) != RowTimes(after, frame, false),
               name, lines);
        return;
    }
    RowDifferences(before, after, name, frame, lines);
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
   with the first of its name; each without a pair is named, each pair
   compared. */
template <typename T, typename Name, typename Compare>
void ListDifferences(const GE_List *before, const GE_List *after, Name name, Compare compare, Lines *lines)
{
    const std::vector<T *> was = Elements<T>(before), is = Elements<T>(after);
    std::set<std::string> namesBefore, namesAfter;
    const bool byPlace = was.size() == is.size() &&
                         !(NamedOnce(was, &namesBefore) && NamedOnce(is, &namesAfter) && namesBefore == namesAfter);
    const auto pairOf = [&](size_t i, const std::vector<T *> &from, const std::vector<T *> &in) -> T * {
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
            lines->push_back(name(was[i]));
        else
            compare(*was[i], *pair);
    }
    for (size_t i = 0; i < is.size(); ++i)
        if (!pairOf(i, is, was))
            lines->push_back("the new " + name(is[i]).substr(4));
}

void TextListDifferences(const GE_List *a, const GE_List *b, const std::string &name, Lines *lines)
{
    const std::vector<char *> x = Elements<char>(a), y = Elements<char>(b);
    bool differs = (a == nullptr) != (b == nullptr) || x.size() != y.size();
    for (size_t i = 0; !differs && i < x.size(); ++i)
        differs = (x[i] == nullptr) != (y[i] == nullptr) || (x[i] && std::strcmp(x[i], y[i]) != 0);
    NameIf(differs, name, lines);
}

// ---- the sub-records ----

/* A substance without oil parameters holds those of a new fraction: a
   file holds none for it, and a tick gives it a new fraction's. */
void OilDifferences(const OilFraction *a, const OilFraction *b, const std::string &of, Lines *lines)
{
    if (!a && !b)
        return;
    OilFraction *fresh = a && b ? nullptr : CreateOilFraction();
    if (!(a && b) && !fresh) {
        lines->push_back("the oil parameters of " + of);
        return;
    }
    NameIf(a && b && TextDiffers(a->name, b->name), "the oil name of " + of, lines);
    const std::vector<std::string> fields = OilFieldsDiffering(a ? *a : *fresh, b ? *b : *fresh);
    GE_Free(fresh);
    std::string named;
    for (const std::string &field : fields)
        named += (named.empty() ? ": " : ", ") + field;
    NameIf(!fields.empty(), "the oil parameters of " + of + named, lines);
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

SubstanceFrame SubstanceFrameOf(const ScenarioRecord &a, const ScenarioRecord &b)
{
    return SubstanceFrame{SubstanceNames(a),
                          SubstanceNames(b),
                          {ColumnsOf(a, SubstanceTable::Decay), ColumnsOf(b, SubstanceTable::Decay)},
                          {ColumnsOf(a, SubstanceTable::Settling), ColumnsOf(b, SubstanceTable::Settling)},
                          {ColumnsOf(a, SubstanceTable::Released), ColumnsOf(b, SubstanceTable::Released)}};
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
    NameIf(TextDiffers(a.name, b.name), "the name of " + of, lines);
    NameIf(TextDiffers(a.concentrationUnit, b.concentrationUnit) || TextDiffers(a.massUnit, b.massUnit),
           "the units of " + of, lines);
    NameIf(TextDiffers(a.description, b.description), "the description of " + of, lines);
    NameIf(TextDiffers(a.dataFile, b.dataFile), "the data file of " + of, lines);
    NameIf(a.isOilFraction != b.isOilFraction, "the oil mark of " + of, lines);
    NameIf(a.firstWord != b.firstWord || Differ(a.words, b.words) || Differ(a.words2, b.words2),
           "the settings of " + of, lines);
    TableDifferences(a.table, b.table, "the table of " + of, frame, lines);
    OilDifferences(a.oilFraction, b.oilFraction, a.name, lines);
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
    NameIf(TextDiffers(a.name, b.name), "the name of " + of, lines);
    // Over another layer count a release is where the user gives it: its
    // place as the file holds it over those layers.
    // An observation point stays where it is.
    const bool userDefined = kind == "user-defined release", point = kind == "observation point";
    const std::string was = PlaceText(a, userDefined, layers.before), is = PlaceText(b, userDefined, layers.after);
    if (was != is && !point)
        lines->push_back("the layer of " + of + ", from " + was + " to " + is);
    else
        NameIf((point || layers.before == layers.after) && (a.layer != b.layer || a.layerIndex != b.layerIndex ||
                                                 Differ(a.depth, b.depth) || a.userLayer != b.userLayer),
               "the layer of " + of, lines);
    NameIf(TextDiffers(a.releaseTime, b.releaseTime), "the release time of " + of, lines);
    NameIf(TextDiffers(a.stopTime, b.stopTime), "the stop time of " + of, lines);
    NameIf(Differ(a.x, b.x) || Differ(a.y, b.y) || Differ(a.x2, b.x2) || Differ(a.y2, b.y2),
           "the position of " + of, lines);
    NameIf(a.radiusOption != b.radiusOption || Differ(a.radius, b.radius), "the radius of " + of, lines);
    NameIf(Differ(a.particleShare, b.particleShare), "the particle share of " + of, lines);
    NameIf(Differ(a.loadScale, b.loadScale), "the load scale of " + of, lines);
    NameIf(a.interpolation != b.interpolation, "the interpolation of " + of, lines);
    NameIf(TextDiffers(a.userText, b.userText), "the file of " + of, lines);
    // The substance a user-defined release takes from its file is the one
    // at its place in the list, wherever the list puts it.
    NameIf(SubstanceAtPlace(substances.before, a.substanceIndex) !=
                   SubstanceAtPlace(substances.after, b.substanceIndex) ||
               a.userWord3 - a.substanceIndex != b.userWord3 - b.substanceIndex ||
               a.mapSubstanceCount != b.mapSubstanceCount || a.mapTime != b.mapTime || a.userWord4 != b.userWord4,
           "the map substance and time of " + of, lines);
    NameIf(a.userOption != b.userOption || Differ(a.words, b.words) || Differ(a.spare, b.spare) ||
               Differ(a.spare2, b.spare2) || a.word != b.word || Differ(a.closingWords, b.closingWords) ||
               Differ(a.slots, b.slots),
           "the settings of " + of, lines);
    TextListDifferences(a.mapSubstances, b.mapSubstances, "the map substances of " + of, lines);
    TextListDifferences(a.mapTimes, b.mapTimes, "the map times of " + of, lines);
    TableDifferences(a.releaseRates, b.releaseRates, "the release rates of " + of, frame, lines);
    TableDifferences(a.masses, b.masses,
                     (kind == "continuous release" ? "the released concentrations of " : "the released masses of ") +
                         of,
                     frame, lines, &substances.released);
}

void LocationListDifferences(const GE_List *a, const GE_List *b, const std::string &kind, const RowFrame &frame,
                             const Layers &layers, const SubstanceFrame &substances, Lines *lines)
{
    ListDifferences<Location>(
        a, b, [&](const Location *l) { return "the " + kind + " " + (l ? l->name : ""); },
        [&](const Location &x, const Location &y) {
            LocationDifferences(x, y, kind, frame, layers, substances, lines);
        },
        lines);
}

void ProcessDifferences(const ProcessParameters *a, const ProcessParameters *b, const RowFrame &frame,
                        const SubstanceFrame &substances, Lines *lines)
{
    if (!a || !b) {
        NameIf(a != b, "the process parameters", lines);
        return;
    }
    TableDifferences(a->decayRates, b->decayRates, "the decay rates", frame, lines, &substances.decay);
    NameIf(a->temperatureCount != b->temperatureCount || Differ(a->temperature, b->temperature),
           "the temperature parameters", lines);
    TableDifferences(a->intakes, b->intakes, "the intake table", frame, lines);
    NameIf(a->redTideCount != b->redTideCount || Differ(a->redTide, b->redTide), "the red tide parameters", lines);
    NameIf(GE_ListCount(a->oilFractions) != GE_ListCount(b->oilFractions), "the number of oil fractions", lines);
    NameIf(Differ(a->coriolisAngle, b->coriolisAngle), "the Coriolis angle", lines);
    NameIf(Differ(a->minimumOilThickness, b->minimumOilThickness), "the minimum oil thickness", lines);
    for (int i = 0; i < SETTLING_TABLE_COUNT; ++i)
        TableDifferences(a->settling[i], b->settling[i], "the settling velocities", frame, lines,
                         &substances.settling);
    TextListDifferences(a->settlingNames, b->settlingNames, "the names of the settling tables", lines);
    NameIf(a->settlingNull != b->settlingNull, "the settling block", lines);
    NameIf(Differ(a->settlingExponent, b->settlingExponent), "the settling exponent", lines);
    NameIf(a->refinementFactor != b->refinementFactor || a->refinementLabelIndex != b->refinementLabelIndex,
           "the grid refinement", lines);
    TextListDifferences(a->refinementLabels, b->refinementLabels, "the grid refinement choices", lines);
    NameIf(Differ(a->chezy, b->chezy), "the Chezy coefficient", lines);
    NameIf(Differ(a->criticalShearSedimentation, b->criticalShearSedimentation),
           "the critical shear stress for sedimentation", lines);
    NameIf(Differ(a->criticalShearErosion, b->criticalShearErosion), "the critical shear stress for erosion",
           lines);
    NameIf(a->sedimentationErosion != b->sedimentationErosion, "the sedimentation and erosion switch", lines);
    NameIf(a->tracks != b->tracks, "the tracks", lines);
    const PhysicalParameters *x = a->physical, *y = b->physical;
    if (!x || !y) {
        NameIf(x != y, "the physical parameters", lines);
        return;
    }
    NameIf(Differ(x->roughness, y->roughness), "the roughness", lines);
    NameIf(Differ(x->dispersionA, y->dispersionA) || Differ(x->dispersionB, y->dispersionB),
           "the horizontal dispersion", lines);
    NameIf(Differ(x->windDrag, y->windDrag), "the wind drag", lines);
    NameIf(Differ(x->waterDensity, y->waterDensity), "the water density", lines);
    TableDifferences(x->wind, y->wind, "the wind table", frame, lines);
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
           "the grid", lines);
}

void TimeDifferences(const ScenarioRecord &a, const ScenarioRecord &b, const FollowingEnds *ends, Lines *lines)
{
    static const char *const kSimulation[] = {"the simulation start", "the simulation stop",
                                              "the computational time step"};
    for (int g = 0; g < TIME_GROUP_COUNT; ++g) {
        bool differs = false;
        for (int t = 0; t < 3; ++t) {
            const char *was = a.timeGroups[g][t], *is = b.timeGroups[g][t];
            if (!TextDiffers(was, is, sizeof(DateTimeString)))
                continue;
            if (g == TIME_GROUP_SIMULATION) {
                NameIf(!ends, kSimulation[t], lines);
                continue;
            }
            const std::string *oldEnd[] = {ends ? &ends->oldStart : nullptr, ends ? &ends->oldStop : nullptr,
                                           ends ? &ends->oldStep : nullptr};
            const std::string *end[] = {ends ? &ends->start : nullptr, ends ? &ends->stop : nullptr,
                                        ends ? &ends->step : nullptr};
            differs = differs || !ends || !Follows(was, is, *oldEnd[t], *end[t]);
        }
        // The spare times, which no file holds, are the *.hyd file's.
        if (g == TIME_GROUP_UNUSED)
            NameIf(differs && !(ends && ends->hydrodynamics), "the spare times", lines);
        else if (g != TIME_GROUP_SIMULATION)
            NameIf(differs,
                   std::string("the output times of the ") + (g == TIME_GROUP_HISTORY ? "history" : "map") + " file",
                   lines);
    }
}

RowFrame FrameOf(const ScenarioRecord &a, const ScenarioRecord &b, const FollowingEnds *ends)
{
    RowFrame frame;
    frame.reference = std::string(b.hydReferenceTime, strnlen(b.hydReferenceTime, kDigits));
    if (!DateTimeDiffMinutes(b.hydReferenceTime, a.hydReferenceTime, &frame.shift))
        frame.shift = 0.0;
    frame.shift = -frame.shift;
    frame.ends = ends && DateTimeDiffMinutes(b.hydReferenceTime, ends->oldStart.c_str(), &frame.oldStart) &&
                 DateTimeDiffMinutes(b.hydReferenceTime, ends->oldStop.c_str(), &frame.oldStop) &&
                 DateTimeDiffMinutes(b.hydReferenceTime, ends->start.c_str(), &frame.start) &&
                 DateTimeDiffMinutes(b.hydReferenceTime, ends->stop.c_str(), &frame.stop);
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
    Lines fields;
    for (const auto &v : kValues)
        NameIf(Differ(a.*v.value, b.*v.value), v.label, &fields);
    NameIf(a.dispersionOption != b.dispersionOption || Differ(a.dispersionRate, b.dispersionRate),
           a.dispersionOption == 0 ? "Dispersion rate" : "Dispersion computed", &fields);
    return fields;
}

std::string ModelKindChange(int32_t from, int32_t to)
{
    return std::string("the ") + KindName(from) + " model, which becomes " + (to == MODEL_OIL ? "an " : "a ") +
           KindName(to) + " model";
}

std::vector<std::string> ModelValuesDropped(const ScenarioRecord &s, int32_t from, int32_t to)
{
    Lines lines;
    const ProcessParameters *p = s.processParameters;
    if (from == to || !p)
        return lines;
    if (from == MODEL_TEMPERATURE) {
        NameIf(std::memcmp(p->temperature, DefaultTemperatureValues(), sizeof p->temperature) != 0,
               "the temperature parameters", &lines);
        NameIf(Rows(p->intakes) > 0, "the intake table", &lines);
    }
    if (from == MODEL_RED_TIDE)
        NameIf(std::memcmp(p->redTide, DefaultRedTideValues(), sizeof p->redTide) != 0,
               "the red tide parameters", &lines);
    if (from == MODEL_OIL)
        for (const auto &list : {std::make_pair(s.instantaneousReleases, "instantaneous"),
                                 std::make_pair(s.continuousReleases, "continuous")})
            for (const Location *r : Elements<Location>(list.first))
                if (r && r->radiusOption == 1)
                    lines.push_back(std::string("the radius of the ") + list.second + " release " + r->name);
    return lines;
}

std::vector<std::string> ScenarioDifferences(const ScenarioRecord &a, const ScenarioRecord &b,
                                             const FollowingEnds *ends)
{
    Lines lines;
    if (a.modelKind != b.modelKind) {
        lines.push_back(ModelKindChange(a.modelKind, b.modelKind));
        const Lines dropped = ModelValuesDropped(a, a.modelKind, b.modelKind);
        lines.insert(lines.end(), dropped.begin(), dropped.end());
    }
    NameIf(a.temperatureVariant != b.temperatureVariant, "the temperature model variant", &lines);
    NameIf(a.redTideSwitch != b.redTideSwitch, "the availability of the red tide model", &lines);
    TimeDifferences(a, b, ends, &lines);
    // What another *.hyd file gives is what its choice sets.
    const bool hydrodynamics = ends && ends->hydrodynamics;
    NameIf(!hydrodynamics && TextDiffers(a.outputReferenceDate, b.outputReferenceDate), "the output reference date",
           &lines);
    NameIf(TextDiffers(a.takeOverTime, b.takeOverTime), "the take-over time", &lines);

    const InitialConditions *ia = a.initialConditions, *ib = b.initialConditions;
    NameIf((!ia || !ib) ? ia != ib : ia->option != ib->option || ia->fileGiven != ib->fileGiven,
           "the initial conditions", &lines);
    NameIf(ia && ib && TextDiffers(ia->iniFile, ib->iniFile), "the initial-conditions file", &lines);
    const NumericalParameters *na = a.numericalParameters, *nb = b.numericalParameters;
    if (!na || !nb) {
        NameIf(na != nb, "the numerical parameters", &lines);
    } else {
        NameIf(na->particleCount != nb->particleCount, "the number of particles", &lines);
        NameIf(na->verticalDispersionOption != nb->verticalDispersionOption, "the vertical dispersion option",
               &lines);
        NameIf(Differ(na->scale, nb->scale), "the scale", &lines);
        NameIf(Differ(na->dispersionCoefficient, nb->dispersionCoefficient), "the dispersion coefficient", &lines);
    }

    const RowFrame frame = FrameOf(a, b, ends);
    ListDifferences<Substance>(
        a.substances, b.substances, [](const Substance *s) { return std::string("the substance ") + (s ? s->name : ""); },
        [&](const Substance &x, const Substance &y) { SubstanceDifferences(x, y, frame, &lines); }, &lines);
    const SubstanceFrame substances = SubstanceFrameOf(a, b);
    ProcessDifferences(a.processParameters, b.processParameters, frame, substances, &lines);

    bool names = a.releaseNameCount != b.releaseNameCount;
    for (int i = 0; !names && i < a.releaseNameCount && i < SCEN_MAX_RELEASE_NAMES; ++i)
        names = TextDiffers(a.releaseNames[i], b.releaseNames[i]);
    NameIf(names, "the release names", &lines);
    NameIf(a.oilFractionCount != b.oilFractionCount, "the number of oil fractions", &lines);

    const Layers layers{a.hydLayers, b.hydLayers};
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
        NameIf(oa != ob, "the output options", &lines);
    } else {
        const ZoomGrid *za = oa->zoomGrid, *zb = ob->zoomGrid;
        NameIf((!za || !zb) ? za != zb : Differ(*za, *zb), "the zoom grid", &lines);
        TableDifferences(oa->recovery, ob->recovery, "the recovery table", frame, &lines);
    }

    if (!hydrodynamics) {
        GridDifferences(a, b, &lines);
        NameIf(TextDiffers(a.hydReferenceTime, b.hydReferenceTime), "the reference time of the hydrodynamics",
               &lines);
    }
    NameIf(a.hydWord != b.hydWord || a.hydFlag != b.hydFlag, "the hydrodynamics settings", &lines);
    if (!hydrodynamics) {
        NameIf(a.hydLayers != b.hydLayers, "the number of layers", &lines);
        NameIf(Differ(a.hydTimes, b.hydTimes), "the times of the hydrodynamics", &lines);
        NameIf(Differ(a.pageFlags, b.pageFlags), "the page marks", &lines);
        NameIf(TextDiffers(a.fileNames[FILE_HYD], b.fileNames[FILE_HYD]), "the *.hyd file", &lines);
        bool files = false;
        for (int f = FILE_HYD + 1; f < FILE_NAME_COUNT; ++f)
            files = files || TextDiffers(a.fileNames[f], b.fileNames[f]);
        NameIf(files, "the hydrodynamic files", &lines);
    }
    // The *.hyd file's description fills only title lines left empty.
    for (int t = 0; t < 3; ++t)
        NameIf(TextDiffers(a.titles[t], b.titles[t]) && !(hydrodynamics && Blank(a.titles[t])),
               "title " + std::to_string(t + 1), &lines);
    NameIf(TextDiffers(a.scenarioFile.dir.path, b.scenarioFile.dir.path) ||
               TextDiffers(a.scenarioFile.type, b.scenarioFile.type) ||
               TextDiffers(a.scenarioFile.name, b.scenarioFile.name) ||
               TextDiffers(a.scenarioFile.tag, b.scenarioFile.tag),
           "the scenario file", &lines);
    NameIf(TextDiffers(a.version, b.version), "the version", &lines);
    NameIf(TextDiffers(a.inputFile, b.inputFile), "the input file", &lines);
    // Each named once, in the order found.
    Lines unique;
    std::set<std::string> seen;
    for (std::string &line : lines)
        if (seen.insert(line).second)
            unique.push_back(std::move(line));
    return unique;
}
