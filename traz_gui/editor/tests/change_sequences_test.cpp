// Random sequences of the changes that move or drop values, over the
// example, the files of other writers (tracer, temperature with intakes,
// red tide, oil) and scenarios generated from the example, without
// windows, through the editor's own entry points: a simulation start and
// stop typed onto, between and past table rows, another computational
// step, *.hyd files of other periods, reference times, descriptions and
// layer counts, kind switches, substances added and deleted, "sticky"
// ticked and un-ticked, rows copied, inserted and deleted near the ends,
// values typed into an open table, titles emptied.  Each change that can
// lose data is answered Yes or No at random; failures are injected (a copy
// that fails, an allocation that fails anywhere on the way, a *.hyd that
// cannot be read), and *.hyd files whose grid cannot be read are picked.
// Files of each kind start from the states a folder is often in at Open
// (folder_states.h): their *.hyd missing, or their grid unreadable.
//
// The test knows on its own what a scenario holds, as the user knows it
// (the oracle below: every table row by date-time and column, every
// release, substance, output file and value of the pages), and holds the
// editor to it: a change that asks names every difference it makes but
// the ends that follow theirs, and names no row or output file that did
// not change; No, or a failure, leaves the scenario and what Save writes
// as they were; a step alone asks nothing.  The same sequence run with a
// save and reopen before a random step, and run again without the changes
// that were answered No (which must have left nothing behind, in the
// scenario or beside it), ends in the same file.
// The seed and number of sequences come from TRAZ_CHANGE_SEED and
// TRAZ_CHANGE_SEQUENCES (a fixed seed by default; a campaign sets others);
// TRAZ_CHANGE_SOURCE runs the sequences of one input file alone, and
// TRAZ_CHANGE_TRACE=1 prints the steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "datetime.h"
#include "editor_services.h"
#include "fakes.h"
#include "ge_list.h"
#include "hyd_reader.h"
#include "input_reader.h"
#include "input_writer.h"
#include "period_change.h"
#include "period_rules.h"
#include "period_tables.h"
#include "scenario.h"
#include "scenario_change.h"
#include "scenario_check.h"
#include "scenario_copy.h"
#include "scenario_fixtures.h"
#include "substance_changes.h"
#include "substance_set.h"
#include "time_checks.h"
#include "time_tables_core.h"
#include "folder_states.h"
#include "work_files.h"
#include "xyseries.h"

namespace fs = std::filesystem;

namespace {

const std::string kSource = TRAZ_TEST_SOURCE_DIR;
const std::string kData = kSource + "/traz_gui/model/tests/data/";
constexpr int kDigits = 14;

using work_files::CopyFiles;
using work_files::ReadFile;

std::string Stored(const char *time) { return std::string(time, strnlen(time, kDigits)); }
std::string Sim(const ScenarioRecord &s, int t) { return Stored(s.timeGroups[TIME_GROUP_SIMULATION][t]); }

void SetTime(char *slot, const std::string &time)
{
    std::snprintf(slot, sizeof(DateTimeString), "%s", time.c_str());
}

// Date-times as minutes from a fixed origin, so that rows under different
// reference times compare.
const char kOrigin[] = "20000101000000";
double Minutes(const std::string &time)
{
    double m = 0.0;
    return DateTimeDiffMinutes(kOrigin, time.c_str(), &m) ? m : 0.0;
}
std::string DateTime(double minutes) { return AddSecondsToDateTime(kOrigin, MinutesToSeconds(minutes)); }
std::string Dmy(double minutes) { return DateTimeToDmy(DateTime(minutes).c_str()); }

// The text with its one `from` made `to`.
std::string Replaced(std::string text, const std::string &from, const std::string &to)
{
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

std::string Joined(const std::vector<std::string> &lines)
{
    std::string text;
    for (const std::string &line : lines)
        text += "\n  " + line;
    return text;
}

template <typename T>
std::vector<T *> Items(const GE_List *list)
{
    std::vector<T *> items;
    T *item = nullptr;
    for (int i = 0; GE_ListGet(list, i, &item); ++i)
        if (item)
            items.push_back(item);
    return items;
}

int RowCount(const XYSeries *t) { return t && t->times ? t->times->count : 0; }
double RowMinutes(const XYSeries *t, int row) { return *static_cast<const double *>(GrowArrayAt(t->times, row)); }
float Value(const XYSeries *t, int row, int column)
{
    float value = 0.0f;
    if (t && t->values && row < t->values->count && column < t->seriesCount)
        std::memcpy(&value, static_cast<const char *>(GrowArrayAt(t->values, row)) + column * sizeof value,
                    sizeof value);
    return value;
}

// ---- the oracle: what a scenario holds, as the user knows it ----

// The period's move a change made: rows, output times and steps on an old
// end follow it onto the new one.
struct Move {
    bool known = false;
    double oldStart = 0, oldStop = 0, start = 0, stop = 0;  // minutes from the origin
    std::string oldStep, step;
};

// A table as the user sees it: by the words the question names it with,
// its columns by label (a substance's columns by its name and part), its
// rows by date-time (or number).
struct Table {
    std::string name;
    bool timed = true;
    bool follows = false;  // its rows follow the simulation period
    std::vector<std::string> labels;
    std::vector<std::pair<double, std::vector<float>>> rows;
};

// The columns of a table that follow the substances, as the editor heads
// them: one a substance; in an oil scenario a sticky fraction's dispersed
// and sticky parts (decay) or its dispersed part (settling).
std::vector<std::string> SubstanceLabels(const ScenarioRecord &s, int parts)
{
    std::vector<std::string> labels;
    for (const Substance *sub : Items<Substance>(s.substances)) {
        labels.push_back(sub->name);
        if (s.modelKind != MODEL_OIL || !sub->isOilFraction)
            continue;
        if (parts == 2) {
            labels.push_back(std::string(sub->name) + " disp.");
            labels.push_back(std::string(sub->name) + " sticky");
        } else if (parts == 1) {
            labels.push_back(std::string(sub->name) + " dispersed");
        }
    }
    return labels;
}

Table TableOf(const std::string &name, const XYSeries *t, const std::string &reference,
              std::vector<std::string> labels = {}, bool follows = false)
{
    Table table;
    table.name = name;
    table.timed = t && t->modeFlag == 1;
    table.follows = follows;
    const int columns = t ? t->seriesCount : 0;
    if (static_cast<int>(labels.size()) != columns) {
        labels.clear();
        for (int c = 0; c < columns; ++c)
            labels.push_back("#" + std::to_string(c));
    }
    table.labels = labels;
    const double base = Minutes(reference);
    for (int r = 0; t && t->values && r < t->values->count; ++r) {
        std::vector<float> values;
        for (int c = 0; c < columns; ++c)
            values.push_back(Value(t, r, c));
        table.rows.push_back({table.timed && r < RowCount(t) ? base + RowMinutes(t, r) : r, values});
    }
    return table;
}

// The lists of places of a scenario, by the question's names of their kinds.
struct LocationKind {
    GE_List *list;
    const char *kind;
};
std::vector<LocationKind> LocationKinds(const ScenarioRecord &s)
{
    return {{s.instantaneousReleases, "instantaneous release"},
            {s.continuousReleases, "continuous release"},
            {s.userDefinedReleases, "user-defined release"},
            {s.observationPoints, "observation point"}};
}

// Every table of a scenario, by the question's names.
std::vector<Table> Tables(const ScenarioRecord &s)
{
    std::vector<Table> tables;
    const std::string ref = Stored(s.hydReferenceTime);
    if (const ProcessParameters *p = s.processParameters) {
        if (p->physical)
            tables.push_back(TableOf("the wind table", p->physical->wind, ref, {}, true));
        tables.push_back(TableOf("the decay rates", p->decayRates, ref, SubstanceLabels(s, 2), true));
        for (const XYSeries *t : p->settling)
            tables.push_back(TableOf("the settling velocities", t, ref, SubstanceLabels(s, 1), true));
        // The intakes are the temperature model's own: a file of another
        // kind holds none.
        if (s.modelKind == MODEL_TEMPERATURE)
            tables.push_back(TableOf("the intake table", p->intakes, ref));
    }
    for (const Substance *sub : Items<Substance>(s.substances))
        tables.push_back(TableOf(std::string("the table of the substance ") + sub->name, sub->table, ref));
    for (const LocationKind &k : LocationKinds(s))
        for (const Location *l : Items<Location>(k.list)) {
            const std::string of = std::string("the ") + k.kind + " " + l->name;
            tables.push_back(
                TableOf("the release rates of " + of, l->releaseRates, ref, {}, k.list == s.continuousReleases));
            tables.push_back(TableOf(std::string(k.list == s.continuousReleases ? "the released concentrations of "
                                                                                : "the released masses of ") +
                                         of,
                                     l->masses, ref, SubstanceLabels(s, 0)));
        }
    if (s.outputOptions)
        tables.push_back(TableOf("the recovery table", s.outputOptions->recovery, ref, {}, true));
    return tables;
}

// A difference the question must name: the lines that would name it.
struct Needed {
    std::string what;                 // for a message
    std::vector<std::string> exact;   // a line equal to one of these
    std::vector<std::string> parts;   // or a line holding one of these
    bool loss = true;                 // a kind switch's own (no loss) needs no question
};

bool NamedBy(const std::vector<std::string> &question, const Needed &n)
{
    for (const std::string &line : question) {
        for (const std::string &e : n.exact)
            if (line == e)
                return true;
        for (const std::string &p : n.parts)
            if (line.find(p) != std::string::npos)
                return true;
    }
    return false;
}

// ---- the oracle of a table that follows a move of the period ----

// What a move makes of a table that follows the period, as the user is
// told the rule: row 0 follows the start it stood on, the last row the
// stop; every other row keeps its date-time, but one the move takes out
// of the period goes (row 0 then takes the start, the last row the stop);
// row 0 before the old start follows a new start that passes it, the
// last row after the old stop a new stop that passes it; an end row coming
// onto a new end where a row keeps its date-time goes; a table of one row
// stays, one left with one row holds it on both ends.
// Each row before: its time after (NaN: gone), whether it followed its
// end; and the table after, (time, row before) in time order.
struct RowsMoved {
    std::vector<double> at;
    std::vector<bool> follows;
    std::vector<std::pair<double, size_t>> table;
};

RowsMoved MovedRows(const std::vector<double> &t, const Move &m)
{
    const size_t n = t.size();
    RowsMoved r{t, std::vector<bool>(n, false), {}};
    const auto in = [](double x, double a, double b) { return x >= a && x <= b; };
    for (size_t i = 0; i < n && n > 1 && m.known; ++i) {
        const bool first = i == 0, last = i == n - 1;
        if ((first && t[i] == m.oldStart) || (last && t[i] == m.oldStop))
            r.at[i] = first ? m.start : m.stop, r.follows[i] = true;
        else if (in(t[i], m.oldStart, m.oldStop) && !in(t[i], m.start, m.stop))
            r.at[i] = first ? m.start : last ? m.stop : NAN;
        else if (first && t[i] < m.oldStart && t[i] > m.start && t[i] <= m.stop)
            r.at[i] = m.start, r.follows[i] = true;
        else if (last && t[i] > m.oldStop && t[i] < m.stop && t[i] >= m.start)
            r.at[i] = m.stop, r.follows[i] = true;
    }
    for (size_t end = 0; n > 1 && m.known && end < n; end += n - 1)
        for (size_t j = 0; j < n; ++j)
            if (!std::isnan(r.at[end]) && r.at[end] != t[end] && !r.follows[j] && r.at[j] == t[j] && t[j] == r.at[end])
                r.at[end] = NAN, r.follows[end] = false;
    for (size_t i = 0; i < n; ++i)
        if (!std::isnan(r.at[i]))
            r.table.push_back({r.at[i], i});
    if (n > 1 && r.table.size() == 1)
        r.table.push_back({r.table[0].first == m.start ? m.stop : m.start, r.table[0].second});
    std::stable_sort(r.table.begin(), r.table.end(),
                     [](const auto &x, const auto &y) { return x.first < y.first; });
    return r;
}

// The date-times (or numbers) of the rows of a table before a change that
// it drops or moves, or whose values differ from the row it made of them,
// each its own before the change (a table that follows the period against
// what the move makes of it; a row of the table after that the change did
// not make, its own), over the columns both hold; the columns that went
// or came holding a value; and whether the table after is what the change
// makes of the table before.
struct TableChange {
    std::set<double> rows;
    std::vector<std::string> columns;
    bool asMade = true;
};

TableChange Compare(const Table &a, const Table &b, const Move &move)
{
    TableChange change;
    std::vector<int> inA, inB;
    for (size_t i = 0; i < a.labels.size(); ++i) {
        const auto at = std::find(b.labels.begin(), b.labels.end(), a.labels[i]);
        if (at != b.labels.end()) {
            inA.push_back(static_cast<int>(i));
            inB.push_back(static_cast<int>(at - b.labels.begin()));
        } else if (std::any_of(a.rows.begin(), a.rows.end(), [&](const auto &r) { return r.second[i] != 0.0f; })) {
            change.columns.push_back(a.labels[i]);
        }
    }
    for (size_t i = 0; i < b.labels.size(); ++i)
        if (std::find(a.labels.begin(), a.labels.end(), b.labels[i]) == a.labels.end() &&
            std::any_of(b.rows.begin(), b.rows.end(), [&](const auto &r) { return r.second[i] != 0.0f; }))
            change.columns.push_back(b.labels[i]);
    const auto values = [](const std::vector<float> &row, const std::vector<int> &columns) {
        std::vector<float> v;
        for (int c : columns)
            v.push_back(row[static_cast<size_t>(c)]);
        return v;
    };
    std::vector<double> times;
    for (const auto &r : a.rows)
        times.push_back(r.first);
    // A table that does not follow the period, or a change that does not
    // move it: every row stays (Move{} moves nothing).
    const RowsMoved made = MovedRows(times, a.follows && a.timed ? move : Move{});
    for (size_t i = 0; i < times.size(); ++i)
        if (made.at[i] != times[i] && !made.follows[i])
            change.rows.insert(times[i]);
    change.asMade = made.table.size() == b.rows.size();
    for (size_t k = 0; change.asMade && k < made.table.size(); ++k)
        change.asMade = made.table[k].first == b.rows[k].first;
    if (change.asMade) {
        for (size_t k = 0; k < made.table.size(); ++k)
            if (values(a.rows[made.table[k].second].second, inA) != values(b.rows[k].second, inB))
                change.rows.insert(times[made.table[k].second]);
        return change;
    }
    using Row = std::pair<double, std::vector<float>>;
    std::multiset<Row> held;
    for (const Row &r : b.rows)
        held.insert({r.first, values(r.second, inB)});
    for (const auto &row : made.table) {
        const auto found = held.find({row.first, values(a.rows[row.second].second, inA)});
        if (found == held.end())
            change.rows.insert(times[row.second]);
        else
            held.erase(found);
    }
    for (const Row &r : held)
        change.rows.insert(r.first);
    return change;
}

std::string Bytes(const void *data, size_t size) { return std::string(static_cast<const char *>(data), size); }

// The values of the scenario and its objects that are not tables, each
// with the words that name it: "words" a line of them, "object|words" a
// line holding the object.
std::map<std::string, std::string> Values(const ScenarioRecord &s, bool blankTitlesFollow)
{
    std::map<std::string, std::string> v;
    const auto put = [&](const std::string &key, const std::string &value) { v[key] = value; };
    const auto flt = [](float f) { return std::to_string(f); };
    put("= model, which becomes ", std::to_string(s.modelKind));
    if (s.modelKind == MODEL_TEMPERATURE && s.processParameters)
        put("=the temperature parameters", Bytes(s.processParameters->temperature, sizeof s.processParameters->temperature));
    if (s.modelKind == MODEL_RED_TIDE && s.processParameters)
        put("=the red tide parameters", Bytes(s.processParameters->redTide, sizeof s.processParameters->redTide));
    if (const NumericalParameters *n = s.numericalParameters) {
        put("=the number of particles", std::to_string(n->particleCount));
        put("=the vertical dispersion option", std::to_string(n->verticalDispersionOption));
        put("=the scale", flt(n->scale));
        put("=the dispersion coefficient", flt(n->dispersionCoefficient));
    }
    if (const ProcessParameters *p = s.processParameters) {
        put("=the Chezy coefficient", flt(p->chezy));
        put("=the critical shear stress for sedimentation", flt(p->criticalShearSedimentation));
        put("=the critical shear stress for erosion", flt(p->criticalShearErosion));
        put("=the sedimentation and erosion switch", std::to_string(p->sedimentationErosion));
        put("=the settling exponent", flt(p->settlingExponent));
        put("=the grid refinement", std::to_string(p->refinementFactor));
        put("=the tracks", std::to_string(p->tracks));
        put("=the Coriolis angle", flt(p->coriolisAngle));
        put("=the minimum oil thickness", flt(p->minimumOilThickness));
        if (const PhysicalParameters *h = p->physical) {
            put("=the roughness", flt(h->roughness));
            put("=the horizontal dispersion", flt(h->dispersionA) + flt(h->dispersionB));
            put("=the wind drag", flt(h->windDrag));
            put("=the water density", flt(h->waterDensity));
        }
    }
    if (const InitialConditions *ic = s.initialConditions) {
        put("=the initial conditions", std::to_string(ic->option) + std::to_string(ic->fileGiven));
        put("=the initial-conditions file", ic->iniFile);
    }
    if (s.outputOptions && s.outputOptions->zoomGrid)
        put("=the zoom grid", Bytes(s.outputOptions->zoomGrid, sizeof *s.outputOptions->zoomGrid));
    put("=the take-over time", Stored(s.takeOverTime));
    for (int t = 0; t < 3; ++t) {
        std::string title = s.titles[t];
        while (!title.empty() && (title.back() == ' ' || title.back() == '\t'))
            title.pop_back();
        // A title the *.hyd's description fills where it was empty is the
        // file's.
        if (!(blankTitlesFollow && title.empty()))
            put("=title " + std::to_string(t + 1), title);
    }
    for (const Substance *sub : Items<Substance>(s.substances)) {
        const std::string of = std::string("substance ") + sub->name;
        OilFraction fresh{};
        if (OilFraction *made = CreateOilFraction()) {
            fresh = *made;
            GE_Free(made);
        }
        const OilFraction &oil = sub->oilFraction ? *sub->oilFraction : fresh;
        put(of + "|", "");
        put(of + "|units", std::string(sub->concentrationUnit) + "/" + sub->massUnit);
        put(of + "|description", sub->description);
        put(of + "|data file", sub->dataFile);
        put(of + "|oil mark", std::to_string(s.modelKind == MODEL_OIL && sub->isOilFraction));
        put(of + "|settings", Bytes(&sub->firstWord, sizeof sub->firstWord) + Bytes(sub->words, sizeof sub->words) +
                                  Bytes(sub->words2, sizeof sub->words2));
        put(of + "|oil", Bytes(&oil.evaporation, sizeof oil - offsetof(OilFraction, evaporation)));
    }
    const int layers = ReleasePlaceLayers(s);
    for (const LocationKind &k : LocationKinds(s))
        for (const Location *l : Items<Location>(k.list)) {
            const std::string of = std::string(k.kind) + " " + l->name;
            const bool user = k.list == s.userDefinedReleases, point = k.list == s.observationPoints;
            put(of + "|", "");
            put(of + "|position", flt(l->x) + flt(l->y) + flt(l->x2) + flt(l->y2));
            if (point)
                continue;
            put(of + "|release time", Stored(l->releaseTime));
            if (user)
                put(of + "|stop time", Stored(l->stopTime));
            put(of + "|place", user ? "layer " + std::to_string(l->userLayer)
                               : layers <= 1 ? "depth " + flt(l->depth)
                                             : "layer " + std::to_string(l->layer));
            put(of + "|radius", std::to_string(l->radiusOption) + flt(l->radius));
            put(of + "|share", flt(l->particleShare) + flt(l->loadScale) + std::to_string(l->interpolation));
            put(of + "|file", l->userText);
        }
    return v;
}

// What a change made of the scenario before: every difference, with the
// lines that name it, and the rows and output files that changed.
struct Differences {
    std::vector<Needed> needed;
    std::map<std::string, std::set<double>> rows;   // table -> date-times (numbers) that differ
    std::set<std::string> outputFiles;              // "history", "map"
    std::vector<std::string> notAsMoved;            // tables that follow a move, not as it makes them
};

// How a change is judged: what it sets itself, which names nothing.
struct Judging {
    Move move;
    bool hydrodynamics = false;        // the file's titles fill empty ones
    std::string unticked;              // the substance whose mark the un-tick sets
    int switchedFrom = -1;             // a kind switch, from this kind
    const ScenarioRecord *switchedScenario = nullptr;
};

// The untouched substances of a kind as a switch makes them: the user gave
// them nothing (the oracle's own list of the kinds' substances and units).
bool KindsOwn(const Substance &sub, int kind)
{
    static const std::map<int, std::vector<std::string>> kNames = {
        {MODEL_TRACER, {"tracer"}},
        {MODEL_TEMPERATURE, {"temperature"}},
        {MODEL_RED_TIDE, {"RED-Q", "RED-N", "RED-C", "NH4_file", "NO3_file"}},
        {MODEL_OIL, {"Ekofisk"}}};
    static const std::map<int, std::string> kUnits = {{MODEL_TRACER, "kg/m3"},
                                                      {MODEL_TEMPERATURE, "degree C"},
                                                      {MODEL_RED_TIDE, "mumolN/l"},
                                                      {MODEL_OIL, "kg/m3"}};
    const auto names = kNames.find(kind);
    if (names == kNames.end() ||
        std::find(names->second.begin(), names->second.end(), sub.name) == names->second.end())
        return false;
    const bool nutrient = kind == MODEL_RED_TIDE && std::strstr(sub.name, "_file");
    if (kUnits.at(kind) != sub.concentrationUnit || sub.description[0] ||
        std::string(sub.dataFile) != (nutrient ? "- none yet -" : "") || RowCount(sub.table) > 0)
        return false;
    if (kind != MODEL_OIL)
        return true;
    OilFraction *fresh = CreateOilFraction();
    const bool same = fresh && sub.oilFraction &&
                      std::memcmp(&fresh->evaporation, &sub.oilFraction->evaporation,
                                  sizeof *fresh - offsetof(OilFraction, evaporation)) == 0;
    GE_Free(fresh);
    return same;
}

Differences Compared(const ScenarioRecord &a, const ScenarioRecord &b, const Judging &j)
{
    Differences d;
    // Tables, by name and place among those of the name.
    const std::vector<Table> was = Tables(a), is = Tables(b);
    std::map<std::string, int> seenA;
    std::map<std::string, std::vector<const Table *>> byName;
    for (const Table &t : is)
        byName[t.name].push_back(&t);
    for (const Table &t : was) {
        const int place = seenA[t.name]++;
        const auto found = byName.find(t.name);
        if (found == byName.end() || place >= static_cast<int>(found->second.size())) {
            // A table that goes with rows is named, or its owner that goes.
            if (t.rows.empty())
                continue;
            const size_t of = t.name.find(" of the ");
            Needed n{t.name + " gone", {t.name}, {" of " + t.name}};
            if (of != std::string::npos)
                n.parts.push_back(t.name.substr(of + 8));
            d.needed.push_back(n);
            continue;
        }
        const Table &other = *found->second[static_cast<size_t>(place)];
        // A table without rows is the default of zeros.
        const auto zeros = [](const Table &z) {
            return std::all_of(z.rows.begin(), z.rows.end(), [](const auto &r) {
                return std::all_of(r.second.begin(), r.second.end(), [](float f) { return f == 0.0f; });
            });
        };
        if ((t.rows.empty() && zeros(other)) || (other.rows.empty() && zeros(t)))
            continue;
        const TableChange c = Compare(t, other, j.move);
        if (t.follows && j.move.known && !c.asMade)
            d.notAsMoved.push_back(t.name);
        for (double at : c.rows) {
            d.rows[t.name].insert(at);
            const std::string row = t.timed ? "the row at " + Dmy(at) + " of " + t.name
                                            : "row " + std::to_string(static_cast<int>(at) + 1) + " of " + t.name;
            d.needed.push_back({row, {row, t.name}, {}});
        }
        for (const std::string &label : c.columns)
            d.needed.push_back({t.name + " column " + label, {t.name}, {t.name + " of "}});
    }
    // Output files: their times on an old end follow it, their step the
    // computational step.
    for (int g : {TIME_GROUP_HISTORY, TIME_GROUP_MAP}) {
        const char *file = g == TIME_GROUP_HISTORY ? "history" : "map";
        bool differs = false;
        for (int t : {TIME_START, TIME_STOP}) {
            const std::string x = Stored(a.timeGroups[g][t]), y = Stored(b.timeGroups[g][t]);
            if (x == y)
                continue;
            const double m = Minutes(x), n = Minutes(y);
            differs = differs || !(j.move.known && ((m == j.move.oldStart && n == j.move.start) ||
                                                    (m == j.move.oldStop && n == j.move.stop)));
        }
        const std::string x = Stored(a.timeGroups[g][TIME_STEP]), y = Stored(b.timeGroups[g][TIME_STEP]);
        differs = differs || (x != y && !(j.move.known && x == j.move.oldStep && y == j.move.step));
        if (differs) {
            d.outputFiles.insert(file);
            const std::string line = std::string("the output times of the ") + file + " file";
            d.needed.push_back({line, {line}, {}});
        }
    }
    // The other values.
    const std::map<std::string, std::string> x = Values(a, j.hydrodynamics), y = Values(b, j.hydrodynamics);
    std::set<std::string> keys;
    for (const auto &e : x)
        keys.insert(e.first);
    for (const auto &e : y)
        keys.insert(e.first);
    for (const std::string &key : keys) {
        const auto p = x.find(key), q = y.find(key);
        if (p != x.end() && q != y.end() && p->second == q->second)
            continue;
        if (key[0] == '=') {
            // A title only the file filled where it was empty (seen on
            // one side): the file's own.
            if (j.hydrodynamics && key.rfind("=title ", 0) == 0 && p == x.end())
                continue;
            Needed n{key.substr(1), {}, {key.substr(1)}};
            // A model's parameters come with the model, and go with it
            // named.
            const bool comes = p == x.end() && key.find(" parameters") != std::string::npos;
            if (comes)
                n.parts = {" model, which becomes "};
            n.loss = !(j.switchedFrom >= 0 && (comes || key == "= model, which becomes "));
            d.needed.push_back(n);
            continue;
        }
        const std::string object = key.substr(0, key.find('|')), field = key.substr(key.find('|') + 1);
        if (field == "oil mark" && object == "substance " + j.unticked)
            continue;
        const std::string name = object.substr(object.find(' ') + 1);
        Needed n{key, {}, {object}};
        if (object.rfind("substance ", 0) == 0) {
            n.parts.push_back("oil parameters of " + object.substr(10));
            n.parts.push_back("oil name of " + object.substr(10));
            // A kind switch adds its own substances, and takes the old
            // kind's untouched ones.
            if (j.switchedFrom >= 0 && (p == x.end() || q == y.end())) {
                const std::string subName = object.substr(10);
                const Substance *gone = nullptr;
                for (const Substance *sub : Items<Substance>(a.substances))
                    if (subName == sub->name)
                        gone = sub;
                n.loss = p != x.end() && !(gone && KindsOwn(*gone, j.switchedFrom));
            }
        } else {
            // A release's: "instantaneous release Spill" in a line.
            n.parts = {object};
        }
        d.needed.push_back(n);
    }
    return d;
}

// ---- the question box ----

// What the box asked: its lines.
struct Question {
    bool asked = false;
    std::vector<std::string> lines;
};

// The question of the one box shown since `before` boxes were recorded
// (a change asks once at most).
Question AskedSince(size_t before)
{
    const std::vector<std::string> asks = fakes::Texts("ask");
    Question q;
    EXPECT_LE(asks.size(), before + 1) << "a change asked more than once";
    if (asks.size() <= before)
        return q;
    q.asked = true;
    std::istringstream text(asks[before]);
    std::string line;
    std::getline(text, line);  // what the change does: "The change drops or moves:"
    while (std::getline(text, line) && !line.empty())
        q.lines.push_back(line);
    return q;
}

// ---- open tables: a table window the user typed into ----

// One time table open in a window: what it shows (typed into, or built
// from the scenario), as the time tables module shows it to a move of the
// period.
class OpenTable : public OpenPeriodTables {
public:
    ~OpenTable() override { Close(); }
    bool IsOpen() const { return shown_ != nullptr; }
    int slot() const { return slot_; }
    int release() const { return release_; }

    bool Open(int slot, int release) const override
    {
        return shown_ && slot == slot_ && (release < 0 || release == release_);
    }
    // What the window shows when it is not the scenario's table: typed.
    XYSeries *Typed(int slot, bool) override
    {
        if (!shown_ || slot != slot_)
            return nullptr;
        XYSeries **mine = Where(g_scenario);
        if (mine && SameTable(*mine, shown_))
            return nullptr;
        return CopyTableExactly(shown_);
    }
    void Rebuild(ScenarioRecord *scenario, int slot) override
    {
        if (slot != slot_)
            return;
        XYSeries **table = Where(*scenario);
        DestroyXYSeries(shown_);
        shown_ = table ? CopyTableExactly(*table) : nullptr;
    }

    void Show(int slot, int release, XYSeries *shown)
    {
        Close();
        slot_ = slot;
        release_ = release;
        shown_ = shown;
    }
    XYSeries *shown() { return shown_; }
    // The window's table into the scenario (a store), the window closed.
    void StoreAndClose()
    {
        if (XYSeries **table = shown_ ? Where(g_scenario) : nullptr) {
            DestroyXYSeries(*table);
            *table = shown_;
            shown_ = nullptr;
        }
        Close();
    }
    void Close()
    {
        DestroyXYSeries(shown_);
        shown_ = nullptr;
    }
    XYSeries **Where(ScenarioRecord &s) const
    {
        Location *release = nullptr;
        if (slot_ == time_tables::kReleaseRates && !GE_ListGet(s.continuousReleases, release_, &release))
            return nullptr;
        return time_tables::SlotSeries(s, slot_, release);
    }

    static bool SameTable(const XYSeries *a, const XYSeries *b)
    {
        if (!a || !b || a->seriesCount != b->seriesCount || RowCount(a) != RowCount(b))
            return false;
        for (int r = 0; r < RowCount(a); ++r) {
            if (RowMinutes(a, r) != RowMinutes(b, r))
                return false;
            for (int c = 0; c < a->seriesCount; ++c)
                if (Value(a, r, c) != Value(b, r, c))
                    return false;
        }
        return true;
    }

private:
    int slot_ = -1, release_ = -1;
    XYSeries *shown_ = nullptr;
};

OpenTable g_open;

// ---- the random walk ----

struct Walk {
    std::mt19937 random;
    explicit Walk(unsigned seed) : random(seed) {}
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }
    bool Coin() { return Below(2) == 1; }
    // One of the items, which must not be empty.
    template <typename T>
    const T &Pick(const std::vector<T> &items)
    {
        EXPECT_FALSE(items.empty());
        return items[static_cast<size_t>(Below(std::max(1, static_cast<int>(items.size()))))];
    }
};

// The tables a move of the period moves, in the scenario's own slots.
struct Slot {
    XYSeries **where;
    int slot;      // the editor's table slot, -1 for none
    int release;   // a continuous release's place, -1 for none
};

std::vector<Slot> PeriodSlots(ScenarioRecord &s)
{
    std::vector<Slot> slots;
    if (ProcessParameters *p = s.processParameters) {
        if (p->physical)
            slots.push_back({&p->physical->wind, time_tables::kWind, -1});
        slots.push_back({&p->decayRates, time_tables::kDecay, -1});
        int slot = time_tables::kFirstSettling;
        for (XYSeries *&settling : p->settling)
            slots.push_back({&settling, slot++, -1});
    }
    Location *l = nullptr;
    for (int i = 0; GE_ListGet(s.continuousReleases, i, &l); ++i)
        if (l)
            slots.push_back({&l->releaseRates, time_tables::kReleaseRates, i});
    if (s.outputOptions)
        slots.push_back({&s.outputOptions->recovery, time_tables::kRecovery, -1});
    return slots;
}

// The date-times a typed stop or start likes to hit: the period's ends,
// the rows of the tables, the points between two rows and just past the
// first and last, the output and release times, whole hours around.
std::vector<std::string> TimesToType(const ScenarioRecord &s)
{
    std::set<double> minutes;
    const double start = Minutes(Sim(s, TIME_START)), stop = Minutes(Sim(s, TIME_STOP));
    minutes.insert(start);
    minutes.insert(stop);
    // The rows of the tables a file holds.
    for (const Slot &slot : PeriodSlots(const_cast<ScenarioRecord &>(s))) {
        const Table t = TableOf("", *slot.where, Stored(s.hydReferenceTime));
        if (!t.timed)
            continue;
        for (size_t i = 0; i < t.rows.size(); ++i) {
            minutes.insert(t.rows[i].first);
            if (i + 1 < t.rows.size())
                minutes.insert(std::floor((t.rows[i].first + t.rows[i + 1].first) / 60.0) * 30.0);
        }
        if (!t.rows.empty()) {
            minutes.insert(t.rows.front().first - 60.0);
            minutes.insert(t.rows.back().first + 60.0);
        }
    }
    for (int g : {TIME_GROUP_HISTORY, TIME_GROUP_MAP})
        for (int t : {TIME_START, TIME_STOP})
            minutes.insert(Minutes(Stored(s.timeGroups[g][t])));
    for (const Location *l : Items<Location>(s.instantaneousReleases))
        if (IsValidDateTime(l->releaseTime))
            minutes.insert(Minutes(l->releaseTime));
    for (int h = -6; h <= 6; ++h)
        minutes.insert(std::floor(start / 60.0) * 60.0 + 240.0 * h);
    // Within the hydrodynamics, on whole minutes.
    const double first = Minutes(Stored(s.hydTimes[HYD_TIME_START])), last = Minutes(Stored(s.hydTimes[HYD_TIME_STOP]));
    std::vector<std::string> times;
    for (double m : minutes)
        if (m >= first && m <= last && m == std::floor(m))
            times.push_back(DateTime(m));
    return times;
}

// ---- the sequence ----

// The *.hyd a user picks first after an Open that read no grid: the
// file's own at another place, another one, one whose grid cannot be read.
enum class FirstPick { Own, Another, UnreadableGrid };

// A scenario to start from: the example, a file of another writer, or the
// example with rows, releases and output times drawn at random; its folder
// in a state a user's folder is often in at Open.
struct Source {
    std::string name;       // the input file, in its folder
    std::string folder;     // where its files come from
    std::string hydFolder;  // where its *.hyd files are in the work folder ("": in it)
    bool generated = false;
    folder_states::AtOpen atOpen = folder_states::AtOpen::HydThere;
    FirstPick first = FirstPick::Another;  // after an Open that read no grid
};

std::vector<Source> Sources()
{
    std::vector<Source> sources = {{"trazest.inp", kSource + "/examples/estuary", "", false},
                                   {"trazest.inp", kSource + "/examples/estuary", "", true}};
    for (const auto &e : fs::directory_iterator(kData + "foreign"))
        if (e.path().extension() == ".inp")
            sources.push_back({e.path().filename().string(), kData + "foreign", "hyd", false});
    std::sort(sources.begin() + 2, sources.end(), [](const Source &a, const Source &b) { return a.name < b.name; });
    // A file of each kind with its *.hyd missing at Open or its grid
    // unreadable, in turn, the first *.hyd picked the file's own at another
    // place, another one or one whose grid cannot be read, in turn (each
    // kind in each state, with each pick, is FolderStateTest's); releases
    // read in layers and in depths while no grid gave the layers.
    const char *const kinds[] = {"v366_tracer_three_layers.inp", "v366_tracer_one_layer.inp", "v363_oil.inp",
                                 "v366_oil.inp", "v366_red_tide.inp", "v366_temperature_full_two.inp"};
    const folder_states::AtOpen states[] = {folder_states::AtOpen::HydMissing,
                                            folder_states::AtOpen::GridUnreadable};
    for (int k = 0; k < 6; ++k)
        sources.push_back({kinds[k], kData + "foreign", "hyd", false, states[k % 2], FirstPick(k % 3)});
    return sources;
}

bool Traced() { return std::getenv("TRAZ_CHANGE_TRACE") != nullptr; }

class ChangeSequences {
public:
    // `skipped`: the steps whose change is drawn but not made (a run that
    // never asked what another run answered No).
    ChangeSequences(const Source &source, unsigned seed, const std::string &dir, std::set<int> skipped = {})
        : source_(source), walk_(seed), dir_(dir), skipped_(std::move(skipped))
    {
    }
    ~ChangeSequences() { Forget(); }

    // The steps answered No.
    const std::set<int> &declined() const { return declined_; }

    // Runs `steps` steps, with a save and reopen before step `reopenAt`
    // (-1: none), and gives what Save writes at the end.
    std::string Run(int steps, int reopenAt)
    {
        // A program started afresh: no *.hyd read yet, whose times and
        // description lines would carry over to the next read.
        *GetHydDescription() = HydDescription{};
        SetHydStartValues(GetHydDescription());
        fs::remove_all(dir_);
        // Of the folder of other writers' files, the one read alone: the
        // others are files no sequence opens, and each file copied costs
        // much under Wine.
        if (source_.hydFolder.empty()) {
            CopyFiles(source_.folder, dir_);
        } else {
            fs::create_directories(dir_);
            fs::copy_file(source_.folder + "/" + source_.name, dir_ + "/" + source_.name);
        }
        if (!source_.hydFolder.empty())
            folder_states::PutHydFiles(source_.atOpen, kData + "old/hyd", HydFolder());
        fakes::SetProjectDirectory(dir_);
        pickFolder_.clear();
        if (source_.atOpen != folder_states::AtOpen::HydThere) {
            fakes::ScriptFileDialog("");
            if (!OpenWithoutGrid(source_.name))
                return "";
            // The *.hyd picked first, from a folder of its own, its question
            // answered Yes.
            pickFolder_ = dir_ + "/elsewhere";
            const std::string text = ReadFile(dir_ + "/" + source_.name);
            const size_t at = text.find("'hyd/") + 5;
            const std::string own = text.substr(at, text.find('\'', at) - at);
            folder_states::PutPicks(kData + "old/hyd", pickFolder_, own);
            forceYes_ = true;
            step_ = -1;
            Judging j = MovedFrom(g_scenario);
            j.hydrodynamics = true;
            if (source_.first == FirstPick::Own)
                Made("its own *.hyd " + own + " at another place", j,
                     [&] { return ChooseHydrodynamics(pickFolder_.c_str(), own.c_str()); });
            else if (source_.first == FirstPick::UnreadableGrid)
                Made("a *.hyd whose grid cannot be read", j,
                     [&] { return ChooseHydrodynamics(pickFolder_.c_str(), "unreadable_grid.hyd"); });
            else
                HydChange();
            forceYes_ = false;
            // Taken, its grid read or not.
            EXPECT_EQ(std::string(g_scenario.fileNames[FILE_HYD]).rfind(pickFolder_ + "/", 0), 0u) << change_;
            if (source_.first != FirstPick::UnreadableGrid) {
                EXPECT_GT(g_scenario.hydLayers, 0) << change_ << Joined(fakes::Texts("error"));
            }
            if (Traced())
                std::printf("first *.hyd %s: %s %s %s\n", change_.c_str(), Sim(g_scenario, TIME_START).c_str(),
                            Sim(g_scenario, TIME_STOP).c_str(), g_scenario.fileNames[FILE_HYD]);
        } else if (!Open(source_.name)) {
            return "";
        }
        if (source_.generated)
            Generate();
        for (step_ = 0; step_ < steps && !::testing::Test::HasFailure(); ++step_) {
            // A save the program refuses (a rule a change broke, which the
            // user mends first) gives nothing to reopen; nor does one whose
            // grid could not be read, which an Open reads without layers.
            if (step_ == reopenAt && !SaveRefusingBreak(g_scenario) && g_startup.gridAvailable)
                SaveAndReopen();
            Step();
            if (Traced())
                std::printf("%s\n", Where().c_str());
        }
        g_open.StoreAndClose();
        return Text();
    }

private:
    std::string HydFolder() const { return source_.hydFolder.empty() ? dir_ : dir_ + "/" + source_.hydFolder; }
    // Where the *.hyd files picked are: the scenario's own folder of them,
    // or after an Open that read no grid one of their own.
    std::string PickFolder() const { return pickFolder_.empty() ? HydFolder() : pickFolder_; }

    std::string Where() const
    {
        return source_.name + (source_.generated ? " (generated)" : "") + " step " + std::to_string(step_) + ": " +
               change_;
    }

    void Forget()
    {
        g_open.Close();
        scenario_fixtures::FreeGridArrays(&g_scenario);
        ResetScenario(&g_scenario);
    }

    bool Open(const std::string &name)
    {
        Forget();
        fakes::ClearRecord();
        std::snprintf(g_scenario.scenarioFile.dir.path, sizeof g_scenario.scenarioFile.dir.path, "%s", dir_.c_str());
        std::snprintf(g_scenario.scenarioFile.name, sizeof g_scenario.scenarioFile.name, "%s", name.c_str());
        int16_t obsolete = -1;
        const int32_t read = ReadInputFile(&obsolete);
        EXPECT_EQ(read, READ_OK) << name << Joined(fakes::Texts("error"));
        RefreshSubstanceTables(&g_startup, &g_scenario);
        return read == READ_OK;
    }

    // An input file whose *.hyd is missing, or whose grid cannot be read:
    // read with the box that says so.
    bool OpenWithoutGrid(const std::string &name)
    {
        Forget();
        fakes::ClearRecord();
        std::snprintf(g_scenario.scenarioFile.dir.path, sizeof g_scenario.scenarioFile.dir.path, "%s", dir_.c_str());
        std::snprintf(g_scenario.scenarioFile.name, sizeof g_scenario.scenarioFile.name, "%s", name.c_str());
        int16_t obsolete = -1;
        const int32_t read = ReadInputFile(&obsolete);
        EXPECT_EQ(read, READ_OK) << name;
        EXPECT_EQ(g_scenario.hydLayers, 0);
        RefreshSubstanceTables(&g_startup, &g_scenario);
        return read == READ_OK;
    }

    void SaveAs(const std::string &name)
    {
        std::snprintf(g_scenario.scenarioFile.name, sizeof g_scenario.scenarioFile.name, "%s.mdp", name.c_str());
        StartupRecord startup = g_startup;
        startup.mode = STARTUP_STAND_ALONE;
        EXPECT_EQ(WriteInputFile(&g_scenario, &startup), WRITE_OK) << Where() << Joined(fakes::RecordLines());
    }

    std::string Text() { return ScenarioInputText(&g_scenario); }

    // A save (which stores the open table) and the file opened again: the
    // record comes back as saved, as the oracle sees it.
    void SaveAndReopen()
    {
        if (Traced())
            std::printf("save and reopen\n");
        // The save stores the open table; its window stays open over the
        // file opened again, as the sequence without the reopen has it.
        const int openSlot = g_open.slot(), openRelease = g_open.release();
        const bool open = g_open.IsOpen();
        g_open.StoreAndClose();
        SaveAs("reopen");
        const std::string savedText = Text();
        ScenarioRecord saved{};
        EXPECT_TRUE(CopyScenario(g_scenario, &saved));
        saved.activeGrid = nullptr;
        saved.x = saved.y = saved.segmentDepths = nullptr;
        if (!Open("reopen.inp"))
            return DisposeScenarioCopy(&saved);
        if (open)
            g_open.Show(openSlot, openRelease, nullptr), g_open.Rebuild(&g_scenario, openSlot);
        // A row's time after another reference time may differ from the
        // one read back below a second, which no file holds.
        const bool sameText = Text() == savedText;
        EXPECT_TRUE(sameText) << "a save and reopen at step " << step_;
        const Differences d = Compared(saved, g_scenario, Judging{});
        std::vector<std::string> lost;
        for (const Needed &n : d.needed) {
            if (Traced())
                std::printf("reopen differs: %s\n", n.what.c_str());
            if (!(sameText && n.what.rfind("the row at ", 0) == 0))
                lost.push_back(n.what);
        }
        EXPECT_EQ(Joined(lost), "") << "a save and reopen at step " << step_;
        DisposeScenarioCopy(&saved);
    }

    // More rows near the ends, dye releases, output times and output steps
    // at random.
    void Generate()
    {
        for (int n = walk_.Below(6); n > 0; --n)
            RowCommand();
        const double start = Minutes(Sim(g_scenario, TIME_START)), stop = Minutes(Sim(g_scenario, TIME_STOP));
        std::vector<std::string> times;
        for (const std::string &t : TimesToType(g_scenario))
            if (Minutes(t) >= start && Minutes(t) <= stop)
                times.push_back(t);
        if (times.empty())
            return;
        for (Location *l : Items<Location>(g_scenario.instantaneousReleases))
            SetTime(l->releaseTime, walk_.Pick(times));
        std::string a = walk_.Pick(times), b = walk_.Pick(times);
        if (b < a)
            std::swap(a, b);
        if (a != b) {
            SetTime(g_scenario.timeGroups[TIME_GROUP_MAP][TIME_START], a);
            SetTime(g_scenario.timeGroups[TIME_GROUP_MAP][TIME_STOP], b);
        }
        // An output step of its own, which a *.hyd's step replaces.
        if (walk_.Coin())
            SetTime(g_scenario.timeGroups[TIME_GROUP_HISTORY][TIME_STEP], "00000000010000");
    }

    void Step()
    {
        change_ = "nothing";
        switch (walk_.Below(14)) {
        case 0:
        case 1:
        case 2:
            return PeriodChange();
        case 3:
            return StepChange();
        case 4:
        case 5:
            return HydChange();
        case 6:
            return SubstanceChange();
        case 7:
            return KindChange();
        case 8:
            return StickyChange();
        case 9:
            return TypeIntoTable();
        case 10:
            return FailingChange();
        case 11:
            return TitlesEmptied();
        default:
            return RowCommand();
        }
    }

    // ---- the changes and their judgement ----

    // The scenario as the user has it: with what the open table shows.
    void AsTheUserHasIt(ScenarioRecord *copy)
    {
        if (!g_open.IsOpen())
            return;
        XYSeries *shown = g_open.shown();
        if (XYSeries **table = g_open.Where(*copy)) {
            DestroyXYSeries(*table);
            *table = CopyTableExactly(shown);
        }
    }

    // A change made through the editor's entry point, its box answering
    // as drawn (Yes where a question is not expected, which then shows as
    // a question too many), and judged: the question against the oracle's
    // differences, No or a failure against the scenario before.
    template <typename Entry>
    void Made(const std::string &what, Judging judging, Entry entry, bool expectFailure = false)
    {
        change_ = what;
        SCOPED_TRACE(Where());
        ScenarioRecord before{};
        ASSERT_TRUE(CopyScenario(g_scenario, &before));
        AsTheUserHasIt(&before);
        const std::string text = Text();
        XYSeries *typed = g_open.IsOpen() ? CopyTableExactly(g_open.shown()) : nullptr;
        const bool yes = walk_.Coin() || forceYes_;
        if (skipped_.count(step_)) {
            // This run never asks what the other answered No.
            DisposeScenarioCopy(&before);
            DestroyXYSeries(typed);
            return;
        }
        const size_t asks = fakes::Texts("ask").size(), errors = fakes::Texts("error").size();
        fakes::ScriptAsk(yes ? 0 : 1);
        const ChangeResult result = entry();
        const Question question = AskedSince(asks);
        fakes::ClearAskScript();
        const bool failed = result == ChangeResult::Failed;
        if (expectFailure) {
            EXPECT_TRUE(failed) << "a change that cannot be made was made";
        }
        if (failed) {
            EXPECT_GT(fakes::Texts("error").size(), errors) << "a failed change said nothing";
        }
        if (result != ChangeResult::Installed) {
            // Nothing changed: the scenario, what Save writes, the open table.
            EXPECT_TRUE(!failed || !question.asked) << "a change that failed asked first";
            if (result == ChangeResult::Declined) {
                EXPECT_FALSE(yes);
                declined_.insert(step_);
            }
            ScenarioRecord now{};
            ASSERT_TRUE(CopyScenario(g_scenario, &now));
            AsTheUserHasIt(&now);
            for (const Needed &n : Compared(before, now, Judging{}).needed)
                ADD_FAILURE() << "No or a failure changed " << n.what;
            DisposeScenarioCopy(&now);
            EXPECT_EQ(Text(), text) << "No or a failure changed what Save writes";
            EXPECT_EQ(g_open.IsOpen(), typed != nullptr);
            if (typed && g_open.IsOpen()) {
                EXPECT_TRUE(OpenTable::SameTable(typed, g_open.shown())) << "No took what the open table showed";
            }
        } else {
            Judge(before, judging, question);
        }
        DisposeScenarioCopy(&before);
        DestroyXYSeries(typed);
    }

    // The question of an installed change against the oracle: every
    // difference named, asked exactly when something goes, no row or
    // output file named that did not change.
    void Judge(const ScenarioRecord &before, const Judging &judging, const Question &question)
    {
        Judging j = judging;
        if (j.move.known) {
            j.move.start = Minutes(Sim(g_scenario, TIME_START));
            j.move.stop = Minutes(Sim(g_scenario, TIME_STOP));
            j.move.step = Sim(g_scenario, TIME_STEP);
        }
        const Differences d = Compared(before, g_scenario, j);
        for (const std::string &table : d.notAsMoved)
            ADD_FAILURE() << table << " is not what the move of the period makes of it";
        const bool loss = std::any_of(d.needed.begin(), d.needed.end(), [](const Needed &n) { return n.loss; });
        if (loss && !question.asked) {
            std::string what;
            for (const Needed &n : d.needed)
                if (n.loss)
                    what += "\n  " + n.what;
            ADD_FAILURE() << "nothing asked, though the change made:" << what;
        }
        if (!loss && question.asked && j.switchedFrom >= 0)
            ADD_FAILURE() << "a kind switch asked where it drops nothing:" << Joined(question.lines);
        if (!question.asked)
            return;
        for (const Needed &n : d.needed)
            EXPECT_TRUE(NamedBy(question.lines, n))
                << "changed without a name: " << n.what << "\nthe question:" << Joined(question.lines);
        // The converse: a row or an output file named did change.
        for (const std::string &line : question.lines) {
            if (line.rfind("the output times of the ", 0) == 0) {
                const std::string file = line.substr(24, line.find(' ', 24) - 24);
                EXPECT_TRUE(d.outputFiles.count(file)) << "named, but unchanged: " << line;
            }
            if (line.rfind("the row at ", 0) == 0) {
                const std::string table = line.substr(line.find(" of ") + 4);
                const std::string at = line.substr(11, line.find(" of ") - 11);
                const auto rows = d.rows.find(table);
                bool found = false;
                for (double m : rows == d.rows.end() ? std::set<double>() : rows->second)
                    found = found || Dmy(m) == at;
                EXPECT_TRUE(found) << "named, but unchanged: " << line << "\nthe question:" << Joined(question.lines);
            }
        }
    }

    // Start, stop or both typed onto a row, between rows, past them or onto
    // an output or release time; the stop as the Time frame page checks it.
    void PeriodChange()
    {
        const std::vector<std::string> times = TimesToType(g_scenario);
        if (times.empty())
            return;
        std::string start = Sim(g_scenario, TIME_START), stop = Sim(g_scenario, TIME_STOP);
        const int which = walk_.Below(3);
        if (which != 1)
            start = walk_.Pick(times);
        if (which != 0)
            stop = walk_.Pick(times);
        if (Minutes(stop) <= Minutes(start))
            return;
        // A period the page would refuse is typed again.
        SimulationTimes next = ScenarioSimulationTimes(g_scenario);
        const bool refused = !StopTimeMessage(next, DateTimeToDmy(stop.c_str())).empty();
        next.start = start;
        if (refused || !StopTimeMessage(next, DateTimeToDmy(stop.c_str())).empty())
            return;
        const std::string step = Sim(g_scenario, TIME_STEP);
        Made("period " + start + " " + stop, MovedFrom(g_scenario),
             [&] { return ChangeSimulationPeriod(&g_scenario, start.c_str(), stop.c_str(), step.c_str()); });
    }

    static Judging MovedFrom(const ScenarioRecord &s)
    {
        Judging j;
        j.move.known = true;
        j.move.oldStart = Minutes(Sim(s, TIME_START));
        j.move.oldStop = Minutes(Sim(s, TIME_STOP));
        j.move.oldStep = Sim(s, TIME_STEP);
        return j;
    }

    // Another computational step that the Time frame page takes: nothing
    // else changes, nothing is asked.
    void StepChange()
    {
        static const char *const kSteps[] = {"00 00 0000 00 05 00", "00 00 0000 00 10 00", "00 00 0000 00 15 00",
                                             "00 00 0000 00 30 00", "00 00 0000 01 00 00"};
        const char *typed = kSteps[walk_.Below(5)];
        if (!ComputationalStepChangeMessage(g_scenario, typed).empty())
            return;
        const std::string step = DmyToDuration(typed);
        const std::string start = Sim(g_scenario, TIME_START), stop = Sim(g_scenario, TIME_STOP);
        const size_t asks = fakes::Texts("ask").size();
        Made("step " + step, MovedFrom(g_scenario),
             [&] { return ChangeSimulationPeriod(&g_scenario, start.c_str(), stop.c_str(), step.c_str()); });
        EXPECT_EQ(fakes::Texts("ask").size(), asks) << "a step alone asked";
    }

    // A *.hyd of another period, reference time, description or layer
    // count: the grid of the scenario's own (the bay's of one, two and
    // three layers for the files of other writers) under times drawn at
    // random; now and then one without description lines.
    std::string WriteHydFile(bool *stepRefused)
    {
        const bool bay = !source_.hydFolder.empty();
        std::string base = bay ? "bay" + std::to_string(1 + walk_.Below(3)) + ".hyd" : "trazest.hyd";
        const std::string folder = PickFolder() + "/";
        std::string text = ReadFile(folder + base);
        const auto replace = [&](const std::string &key, const std::string &time) {
            const size_t at = text.find(key);
            const size_t quote = text.find('\'', at);
            if (at != std::string::npos && quote != std::string::npos)
                text.replace(quote + 1, kDigits, time);
        };
        const auto value = [&](const std::string &key) {
            const size_t quote = text.find('\'', text.find(key));
            return text.substr(quote + 1, kDigits);
        };
        const double hydStart = Minutes(value("hydrodynamic-start-time")), hydStop = Minutes(value("hydrodynamic-stop-time"));
        const double now = Minutes(Sim(g_scenario, TIME_START));
        // Periods inside the hydrodynamics on whole hours, often the
        // scenario's own ends.
        const auto hour = [&](double from, double to) {
            const int hours = static_cast<int>((to - from) / 60.0);
            return from + 60.0 * walk_.Below(hours > 0 ? hours + 1 : 1);
        };
        double start = hour(hydStart, hydStop - 60.0), stop = hour(start + 60.0, hydStop);
        if (walk_.Below(3) == 0 && now >= hydStart && now < hydStop)
            start = now;
        replace("conversion-start-time", DateTime(start));
        replace("conversion-stop-time", DateTime(std::max(stop, start + 60.0)));
        static const double kShifts[] = {0.0, -1440.0, 60.0, -0.75, 1440.0};
        const double shift = kShifts[walk_.Below(5)];
        const std::string reference = DateTime(Minutes(value("reference-time")) + shift);
        replace("reference-time", reference);
        replace("conversion-ref-time", reference);
        // Lines of its own, or none (the last read's carry over); now and
        // then no conversion period either (the last read's carries over).
        const size_t begin = text.find("description\n"), end = text.find("end-description\n");
        if (begin != std::string::npos && end != std::string::npos) {
            if (walk_.Coin())
                text.erase(begin, end + 16 - begin);
            else
                text.replace(begin, end - begin, "description\n   'Run " + std::to_string(step_) + "'\n");
        }
        if (walk_.Below(4) == 0)
            for (const char *key : {"conversion-start-time", "conversion-stop-time"}) {
                const size_t at = text.find(key);
                text.erase(at, text.find('\n', at) + 1 - at);
            }
        // A step that breaks a release or output time's rule is left out:
        // the choice takes it without a word (and a save is then refused).
        const std::string step = value("conversion-timestep");
        *stepRefused = !ComputationalStepChangeMessage(g_scenario, std::string(DurationToDmy(step.c_str())).c_str()).empty();
        const std::string name = "v" + std::to_string(step_) + "_" + base;
        std::ofstream(folder + name, std::ios::binary) << text;
        return name;
    }

    void HydChange()
    {
        bool stepRefused = false;
        const std::string name = WriteHydFile(&stepRefused);
        if (stepRefused && !forceYes_)
            return;
        Judging j = MovedFrom(g_scenario);
        j.hydrodynamics = true;
        Made("*.hyd " + name, j, [&] { return ChooseHydrodynamics(PickFolder().c_str(), name.c_str()); });
    }

    // A change that cannot be made, or fails on the way: a copy that fails
    // at its first allocation, an allocation failing anywhere on the way
    // (the change then is made as asked or not at all), a *.hyd whose
    // companion name is too long with its folder, one that does not parse;
    // and one whose grid cannot be read, which is taken without a grid.
    void FailingChange()
    {
        const int kind = walk_.Below(5);
        if (kind <= 1) {
            const int nth = kind == 0 ? 1 : 1 + walk_.Below(600);
            const std::string start = Sim(g_scenario, TIME_START);
            std::vector<std::string> times = TimesToType(g_scenario);
            if (times.empty())
                return;
            const std::string stop = walk_.Pick(times);
            if (Minutes(stop) <= Minutes(start) ||
                !StopTimeMessage(ScenarioSimulationTimes(g_scenario), DateTimeToDmy(stop.c_str())).empty())
                return;
            const std::string step = Sim(g_scenario, TIME_STEP);
            Made(
                "period with allocation " + std::to_string(nth) + " failing", MovedFrom(g_scenario),
                [&] {
                    fakes::FailingAllocator failing(nth);
                    return ChangeSimulationPeriod(&g_scenario, start.c_str(), stop.c_str(), step.c_str());
                },
                kind == 0);
            return;
        }
        std::string text = ReadFile(PickFolder() + "/" + (source_.hydFolder.empty() ? "trazest.hyd" : "bay2.hyd"));
        const std::string name = "broken" + std::to_string(step_) + ".hyd";
        if (kind == 2) {
            const size_t at = text.find("grid-indices-file");
            const size_t quote = text.find('\'', at);
            text.insert(quote + 1, std::string(250, 'g'));
        } else if (kind == 3) {
            text = "task full-coupling\nreference-time '2019\n";
        } else {
            const size_t at = text.find("grid-indices-file");
            const size_t quote = text.find('\'', at);
            text.insert(quote + 1, "missing_");
        }
        std::ofstream(PickFolder() + "/" + name, std::ios::binary) << text;
        Judging j = MovedFrom(g_scenario);
        j.hydrodynamics = true;
        Made(std::string(kind == 4 ? "*.hyd whose grid cannot be read: " : "*.hyd that cannot be read: ") + name, j,
             [&] { return ChooseHydrodynamics(PickFolder().c_str(), name.c_str()); }, kind != 4);
    }

    // A substance added (asks nothing) or the selected one deleted.
    void SubstanceChange()
    {
        const int count = SubstanceCount(&g_scenario);
        if (walk_.Coin() || count <= 1) {
            change_ = "substance added";
            SubstancePage page{g_scenario.modelKind, count > 0 ? walk_.Below(count) : -1, &g_scenario};
            AddSubstanceEntry(&page, ("s" + std::to_string(step_)).c_str());
            RefreshSubstanceTables(&g_startup, &g_scenario);
            return;
        }
        SubstancePage page{g_scenario.modelKind, walk_.Below(count), &g_scenario};
        Made("substance " + std::to_string(page.selected) + " deleted", Judging{},
             [&] { return DeleteSelectedSubstance(&page); });
    }

    // "sticky" un-ticked on a fraction of an oil scenario (the last one
    // stays), or ticked on a substance that is none, which asks nothing.
    void StickyChange()
    {
        const int count = SubstanceCount(&g_scenario);
        if (g_scenario.modelKind != MODEL_OIL || count == 0)
            return RowCommand();
        SubstancePage page{MODEL_OIL, walk_.Below(count), &g_scenario};
        if (!IsStickyFraction(&g_scenario, SubstanceAt(&g_scenario, page.selected))) {
            change_ = "substance " + std::to_string(page.selected) + " ticked";
            EXPECT_EQ(SetSubstanceSticky(&page, true), SUBSTANCE_DONE) << Where();
            RefreshSubstanceTables(&g_startup, &g_scenario);
            return;
        }
        Judging j;
        j.unticked = SubstanceAt(&g_scenario, page.selected)->name;
        Made("substance " + std::to_string(page.selected) + " un-ticked", j, [&] { return UntickSelectedFraction(&page); },
             g_scenario.oilFractionCount <= 1);
    }

    void KindChange()
    {
        // The radio buttons a user clicks: tracer, red tide and oil.
        static const int kKinds[] = {MODEL_TRACER, MODEL_RED_TIDE, MODEL_OIL};
        const int kind = kKinds[walk_.Below(3)];
        if (kind == g_scenario.modelKind)
            return;
        SubstancePage page{g_scenario.modelKind, -1, &g_scenario};
        Judging j;
        j.switchedFrom = g_scenario.modelKind;
        Made("kind " + std::to_string(kind), j, [&] { return SwitchModelKind(&page, kind); });
    }

    // A value typed into a row of a table opened in its window, or the
    // window stored and closed: the user's own edits, which ask nothing.
    void TypeIntoTable()
    {
        if (g_open.IsOpen()) {
            change_ = "table stored and closed";
            g_open.StoreAndClose();
            return;
        }
        std::vector<Slot> slots;
        for (const Slot &s : PeriodSlots(g_scenario))
            if ((s.slot == time_tables::kWind || s.slot == time_tables::kRecovery ||
                 s.slot == time_tables::kReleaseRates) &&
                RowCount(*s.where) > 0)
                slots.push_back(s);
        if (slots.empty())
            return;
        const Slot s = walk_.Pick(slots);
        XYSeries *shown = CopyTableExactly(*s.where);
        const int row = walk_.Below(RowCount(shown));
        float typed = 7.25f + static_cast<float>(step_);
        std::memcpy(static_cast<char *>(GrowArrayAt(shown->values, row)), &typed, sizeof typed);
        g_open.Show(s.slot, s.release, shown);
        change_ = "value typed into table " + std::to_string(s.slot) + " row " + std::to_string(row);
    }

    // The Description page's lines emptied by the user: the next *.hyd's
    // description fills them.
    void TitlesEmptied()
    {
        change_ = "titles emptied";
        for (char *title : g_scenario.titles)
            title[0] = '\0';
    }

    // Copy, Insert or Delete row on a row at or next to an end of a table:
    // the user's own edit, which asks nothing.  The six settling tables
    // keep their rows together.
    void RowCommand()
    {
        std::vector<Slot> slots;
        for (const Slot &s : PeriodSlots(g_scenario))
            if (RowCount(*s.where) > 0 && !(g_open.IsOpen() && s.slot == g_open.slot()))
                slots.push_back(s);
        if (slots.empty())
            return;
        const Slot picked = walk_.Pick(slots);
        std::vector<XYSeries *> together;
        for (const Slot &s : slots)
            if (s.where == picked.where ||
                (time_tables::IsSettlingSlot(s.slot) && time_tables::IsSettlingSlot(picked.slot) &&
                 RowCount(*s.where) == RowCount(*picked.where)))
                together.push_back(*s.where);
        XYSeries *t = *picked.where;
        const int rows = RowCount(t);
        const int candidates[] = {0, 1, rows - 2, rows - 1};
        const int row = std::max(0, std::min(rows - 1, candidates[walk_.Below(4)]));
        const int command = walk_.Below(3);
        change_ = "row command " + std::to_string(command) + " on row " + std::to_string(row);
        const double here = RowMinutes(t, row);
        const double next = row + 1 < rows ? RowMinutes(t, row + 1) : here + 120.0;
        const double between = std::floor((here + next) / 60.0) * 30.0;
        for (XYSeries *each : together) {
            if (command == 0 && rows < time_tables::kMaxRows)
                CopyRowTo(each, row, row + 1, here);
            else if (command == 1 && rows < time_tables::kMaxRows && between > here && between < next)
                CopyRowTo(each, row, row + 1, between);
            else if (command == 2 && rows > 2 && row > 0 && row < rows - 1)
                DeleteRow(each, row);   // an end row goes with a row typed onto the end first
        }
    }

    // Each of the table's row arrays (times, values, phases) with a row made
    // at `row`, a copy of row `from`.
    static void CopyRowTo(XYSeries *t, int from, int row, double minutes)
    {
        for (GrowArray *a : {t->times, t->values, t->phases}) {
            if (!a || a->count <= from)
                continue;
            std::string bytes(static_cast<const char *>(GrowArrayAt(a, from)), static_cast<size_t>(a->elementSize));
            const int at = GrowArrayInsert(a, row, 1);
            ASSERT_GE(at, 0);
            std::memcpy(GrowArrayAt(a, at), bytes.data(), bytes.size());
        }
        *static_cast<double *>(GrowArrayAt(t->times, row)) = minutes;
    }

    static void DeleteRow(XYSeries *t, int row)
    {
        for (GrowArray **a : {&t->times, &t->values, &t->phases})
            if (*a && (*a)->count > row)
                *a = GrowArrayDelete(*a, row, 1);
    }

    Source source_;
    Walk walk_;
    std::string dir_;
    std::set<int> skipped_, declined_;
    std::string pickFolder_;
    bool forceYes_ = false;
    int step_ = 0;
    std::string change_ = "open";
};

}  // namespace

// What the pages do when the scenario takes a scenario worked out on a
// copy, without their windows: the open tables are built again from it,
// and the header tables follow the substances.
void ScenarioRecordsReplaced(const ScenarioRecord &)
{
    PeriodTablesTaken(&g_scenario);
    RefreshSubstanceTables(&g_startup, &g_scenario);
}

namespace {

int FromEnvironment(const char *name, int fallback)
{
    const char *text = std::getenv(name);
    return text && *text ? std::atoi(text) : fallback;
}

class ChangeSequencesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fakes::Reset();
        fakes::SetModelKindSource([] { return static_cast<int>(g_scenario.modelKind); });
        cwd_ = fs::current_path();
        MainWindow = fakes::CreateTestWindow(RUV_RECT{0, 0, 600, 800});
        SetScenarioDefaults(&g_startup, &g_scenario);
        // The editor's service that moves the tables after a load is the
        // editor's own, without windows; the open table is the test's.
        fakes::SetUpdateTableTimesHook(FollowPeriodTables);
        SetOpenPeriodTables(&g_open);
    }
    void TearDown() override
    {
        g_open.Close();
        SetOpenPeriodTables(nullptr);
        scenario_fixtures::FreeGridArrays(&g_scenario);
        ResetScenario(&g_scenario);
        fs::current_path(cwd_);
    }
    fs::path cwd_;
};

// Every source, a number of sequences each: straight, with a save and
// reopen before a random step, and without the changes answered No; the
// same file at the end of each.
TEST_F(ChangeSequencesTest, EveryChangeAsksForAllItMovesAndKeepsNothingHidden)
{
    const unsigned seed = static_cast<unsigned>(FromEnvironment("TRAZ_CHANGE_SEED", 71));
    const int sequences = FromEnvironment("TRAZ_CHANGE_SEQUENCES", 2);
    constexpr int kSteps = 14;
    // A folder of the seed's own: campaigns of other seeds run beside.
    const std::string work =
        fs::absolute(fs::path(TRAZ_TEST_BINARY_DIR) / "change_sequences" / std::to_string(seed)).generic_string();
    const std::vector<Source> sources = Sources();
    for (int n = 0; n < sequences && !HasFailure(); ++n)
        for (size_t i = 0; i < sources.size() && !HasFailure(); ++i) {
            const unsigned each = seed * 7919u + static_cast<unsigned>(n * 131 + static_cast<int>(i));
            const char *only = std::getenv("TRAZ_CHANGE_SOURCE");
            if (only && *only && sources[i].name != only)
                continue;
            const int reopenAt = static_cast<int>(each % kSteps);
            SCOPED_TRACE("seed " + std::to_string(each) + " " + sources[i].name);
            std::string straight, reopened, unasked;
            std::set<int> declined;
            {
                ChangeSequences run(sources[i], each, work + "/straight");
                straight = run.Run(kSteps, -1);
                declined = run.declined();
            }
            if (HasFailure())
                break;
            {
                ChangeSequences run(sources[i], each, work + "/reopened");
                reopened = run.Run(kSteps, reopenAt);
            }
            // A save and reopen between two changes changes nothing at the end.
            EXPECT_EQ(straight, reopened) << "reopened before step " << reopenAt;
            if (declined.empty())
                continue;
            {
                ChangeSequences run(sources[i], each, work + "/unasked", declined);
                unasked = run.Run(kSteps, -1);
            }
            // A change answered No leaves nothing behind that a later one
            // could find.
            EXPECT_EQ(straight, unasked) << "a change answered No left something behind";
        }
}

}  // namespace

namespace {

// ---- each change on its own: the faults of one kind, and their mutants ----

// A scenario opened from a folder of files copied into a work folder of
// the test's own, for the cases below.
class ChangeCaseTest : public ChangeSequencesTest {
protected:
    void Open(const std::vector<std::string> &folders, const std::string &name)
    {
        dir_ = fs::absolute(fs::path(TRAZ_TEST_BINARY_DIR) / "change_cases" /
                            ::testing::UnitTest::GetInstance()->current_test_info()->name())
                   .generic_string();
        fs::remove_all(dir_);
        for (const std::string &folder : folders)
            CopyFiles(kSource + "/" + folder, dir_);
        CopyFiles(kData + "old/hyd", dir_ + "/hyd");
        Read(name);
    }
    // The scenario `name` of the work folder read again, as Open reads it;
    // the messages it showed into `messages`, when given.
    void Read(const std::string &name, std::vector<std::string> *messages = nullptr)
    {
        fakes::SetProjectDirectory(dir_);
        g_open.Close();
        scenario_fixtures::FreeGridArrays(&g_scenario);
        ResetScenario(&g_scenario);
        *GetHydDescription() = HydDescription{};
        SetHydStartValues(GetHydDescription());
        std::snprintf(g_scenario.scenarioFile.dir.path, sizeof g_scenario.scenarioFile.dir.path, "%s", dir_.c_str());
        std::snprintf(g_scenario.scenarioFile.name, sizeof g_scenario.scenarioFile.name, "%s", name.c_str());
        int16_t obsolete = -1;
        ASSERT_EQ(ReadInputFile(&obsolete), READ_OK);
        RefreshSubstanceTables(&g_startup, &g_scenario);
        if (messages)
            *messages = fakes::Texts("message");
        fakes::ClearRecord();
    }
    // The question the next change asks, answered as given ("" when it asks
    // none).
    template <typename Entry>
    std::string Asked(bool yes, Entry entry, ChangeResult expected = ChangeResult::Installed)
    {
        const size_t asks = fakes::Texts("ask").size();
        fakes::ScriptAsk(yes ? 0 : 1);
        EXPECT_EQ(entry(), expected);
        fakes::ClearAskScript();
        const Question q = AskedSince(asks);
        std::string text;
        for (const std::string &line : q.lines)
            text += line + "\n";
        return text;
    }
    std::string Text() { return ScenarioInputText(&g_scenario); }
    std::string dir_;
};

// A change that meets a failure on its way changes nothing and says so:
// the copy of the scenario, the read of the *.hyd, or any allocation of
// the change itself failing, for each change in turn (SQLite's fault
// loop: every allocation from the first on, until one change is made
// whole).
TEST_F(ChangeCaseTest, EveryChangeMeetingAFailureOnTheWayChangesNothing)
{
    Open({"examples/estuary"}, "trazest.inp");
    std::ofstream(dir_ + "/later.hyd", std::ios::binary)
        << Replaced(ReadFile(dir_ + "/trazest.hyd"), "conversion-start-time    '20260601000000'",
                    "conversion-start-time    '20260601060000'");
    struct Change {
        const char *what;
        std::function<ChangeResult()> make;
    };
    SubstancePage page{MODEL_TRACER, 0, &g_scenario};
    const std::vector<Change> changes = {
        {"period", [] { return ChangeSimulationPeriod(&g_scenario, "20260601020000", "20260601120000",
                                                      "00000000003000"); }},
        {"*.hyd", [&] { return ChooseHydrodynamics(dir_.c_str(), "later.hyd"); }},
        {"kind", [&] { page = SubstancePage{g_scenario.modelKind, -1, &g_scenario}; return SwitchModelKind(&page, MODEL_OIL); }},
        {"delete", [&] { page = SubstancePage{g_scenario.modelKind, 0, &g_scenario}; return DeleteSelectedSubstance(&page); }},
    };
    for (const Change &c : changes) {
        const std::string text = Text();
        for (int nth = 1;; ++nth) {
            SCOPED_TRACE(std::string(c.what) + ", allocation " + std::to_string(nth) + " failing");
            const size_t errors = fakes::Texts("error").size();
            fakes::ScriptAsk(1);  // No, where it comes to a question
            ChangeResult result;
            bool failed = false;
            {
                fakes::FailingAllocator failing(nth);
                result = c.make();
                failed = failing.Failed();
            }
            fakes::ClearAskScript();
            if (!failed) {
                EXPECT_NE(result, ChangeResult::Failed);
                break;
            }
            EXPECT_EQ(result, ChangeResult::Failed);
            EXPECT_GT(fakes::Texts("error").size(), errors) << "a failure said nothing";
            EXPECT_EQ(Text(), text) << "a failure changed the scenario";
            if (HasFailure())
                return;
        }
        EXPECT_EQ(Text(), text) << "No changed the scenario";
    }
    EXPECT_EQ(fakes::Texts("error").front(), kChangeNotWorkedOut);
}

// A file whose T0 line cannot be read, opened without its *.hyd: a box
// names the line, and the times of the file keep the offsets it gives them
// from the reference time of the *.hyd picked later.  The pick asks what it
// asks, and makes what it makes, with the T0 line read or the *.hyd there
// at Open: no row or time of a reference the program made up.
TEST_F(ChangeCaseTest, TimesWithoutAReferenceKeepTheirOffsets)
{
    Open({"examples/estuary"}, "trazest.inp");
    fs::create_directories(dir_ + "/elsewhere");
    std::ofstream(dir_ + "/elsewhere/later.hyd", std::ios::binary)
        << Replaced(ReadFile(dir_ + "/trazest.hyd"), "conversion-start-time    '20260601000000'",
                    "conversion-start-time    '20260601060000'");
    for (const char *grid : {"trazest.lga", "trazest.cco", "trazest.dps"})
        fs::copy_file(dir_ + "/" + grid, dir_ + "/elsewhere/" + grid);
    const std::string input = ReadFile(dir_ + "/trazest.inp");
    std::ofstream(dir_ + "/dashes.inp", std::ios::binary)
        << Replaced(input, "'T0: 2026.06.01 00:00:00 (scu =       ls)'", "'T0: 2026-06-01 00:00:00 (scu = ls)'");
    const auto pick = [&] {
        const std::string asked =
            Asked(true, [&] { return ChooseHydrodynamics((dir_ + "/elsewhere").c_str(), "later.hyd"); });
        return asked + "---\n" + Text();
    };
    const std::string there = pick();
    EXPECT_NE(there.find("the release time of the instantaneous release Spill\n"), std::string::npos) << there;
    fs::remove(dir_ + "/trazest.hyd");
    Read("trazest.inp");
    EXPECT_EQ(pick(), there);
    std::vector<std::string> messages;
    Read("dashes.inp", &messages);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0],
              "Reading data: line 6 of the input file, its T0 line\n'T0: 2026-06-01 00:00:00 (scu = ls)'\n"
              "gives no reference time (T0: yyyy.mm.dd hh:mm:ss), and its *.hyd file is missing.\n"
              "The times of the file keep the days, hours, minutes and seconds it gives them: they count from "
              "the reference time of the *.hyd file chosen on the Hydrodynamics page.");
    EXPECT_EQ(pick(), there);
}

// An oil or red-tide scenario keeps its model when a *.hyd of another
// layer count cannot be read (a companion's name too long with its
// folder): the read's box, and nothing changes.
TEST_F(ChangeCaseTest, AHydThatCannotBeReadLeavesTheModel)
{
    Open({"traz_gui/model/tests/data/foreign"}, "v366_oil.inp");
    const std::string text = Text();
    std::string hyd = ReadFile(dir_ + "/hyd/bay2.hyd");
    hyd = Replaced(hyd, "volumes-file             'bay2.vol'",
                   "volumes-file             '" + std::string(250, 'v') + ".vol'");
    std::ofstream(dir_ + "/hyd/long.hyd", std::ios::binary) << hyd;
    EXPECT_EQ(Asked(true, [&] { return ChooseHydrodynamics((dir_ + "/hyd").c_str(), "long.hyd"); },
                    ChangeResult::Failed),
              "");
    EXPECT_EQ(g_scenario.modelKind, MODEL_OIL);
    EXPECT_EQ(Text(), text);
    ASSERT_FALSE(fakes::Texts("error").empty());
    EXPECT_EQ(fakes::Texts("error").back().rfind("Error reading hydrodynamic file:", 0), 0u);
}

// A file's own breaks travel with its releases through a *.hyd chosen:
// a save still writes what the file brought.
TEST_F(ChangeCaseTest, TheBreaksAFileBroughtStayItsOwnThroughAHydChosen)
{
    for (const char *name : {"release_between_steps.inp", "tables_end_early.inp"}) {
        SCOPED_TRACE(name);
        Open({"examples/estuary", "traz_gui/editor/tests/fixtures/save_read_files",
              "traz_gui/editor/tests/fixtures/change_plan"},
             name);
        ASSERT_EQ(SaveRefusingBreak(g_scenario), nullptr);
        Asked(true, [&] { return ChooseHydrodynamics(dir_.c_str(), "same_period.hyd"); });
        EXPECT_EQ(SaveRefusingBreak(g_scenario), nullptr);
    }
}

// A release's place read while no *.hyd gave the layers: from where its
// file put it (a layer over several, a depth over one) onto the layers of
// the *.hyd chosen, asked first.
TEST_F(ChangeCaseTest, ReleasesReadWithoutTheirHydMoveFromWhereTheFilePutThem)
{
    Open({"traz_gui/editor/tests/fixtures/file_life_layers"}, "layers.inp");
    EXPECT_EQ(g_scenario.releaseLayers, 3);
    const std::string asked = Asked(true, [&] { return ChooseHydrodynamics((dir_ + "/hyd").c_str(), "bay1.hyd"); });
    EXPECT_NE(asked.find("the layer of the instantaneous release Spill, from layer 3 to 83.33 % depth\n"),
              std::string::npos)
        << asked;
    EXPECT_NE(asked.find("the layer of the continuous release Outfall, from layer 2 to 50 % depth\n"), std::string::npos)
        << asked;
    Open({"traz_gui/editor/tests/fixtures/change_plan"}, "depths.inp");
    EXPECT_EQ(g_scenario.releaseLayers, 1);
    const std::string three = Asked(true, [&] { return ChooseHydrodynamics((dir_ + "/hyd").c_str(), "bay3.hyd"); });
    EXPECT_NE(three.find("the layer of the instantaneous release Spill, from 75 % depth to layer 3\n"),
              std::string::npos)
        << three;
    EXPECT_NE(three.find("the layer of the continuous release Outfall, from 40 % depth to layer 2\n"),
              std::string::npos)
        << three;
    EXPECT_EQ(SaveRefusingBreak(g_scenario), nullptr);
}

// The layers a release lay in are those of the scenario's *.hyd as Open
// read it: that file changed or gone since gives the releases over another
// layer count the same places, and the question the same lines.
TEST_F(ChangeCaseTest, ReleasesMoveOverTheLayersTheirHydGaveAtOpen)
{
    const auto thicknesses = [](const char *top, const char *middle, const char *bottom) {
        std::string block;
        for (const char *kind : {"hydrodynamic-layers", "water-quality-layers"})
            block += std::string(kind) + "\n " + top + "\n " + middle + "\n " + bottom + "\nend-" + kind + "\n";
        return block;
    };
    const struct {
        const char *what;
        std::function<void(const std::string &hyd)> since;
    } cases[] = {
        {"as read", [](const std::string &) {}},
        {"gone", [](const std::string &hyd) { fs::remove(hyd); }},
        {"other thicknesses",
         [&](const std::string &hyd) {
             std::ofstream(hyd, std::ios::binary) << ReadFile(dir_ + "/hyd/bay3.hyd") + thicknesses("0.1", "0.3", "0.6");
         }},
        {"unreadable", [](const std::string &hyd) { std::ofstream(hyd, std::ios::binary) << "not a description\n"; }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Open({"traz_gui/model/tests/data/foreign"}, "v366_tracer_three_layers.inp");
        // The scenario's own *.hyd: three layers of 60, 30 and 10 %.
        const std::string hyd = dir_ + "/hyd/thick3.hyd";
        std::ofstream(hyd, std::ios::binary) << ReadFile(dir_ + "/hyd/bay3.hyd") + thicknesses("0.6", "0.3", "0.1");
        std::ofstream(dir_ + "/thick.inp", std::ios::binary)
            << Replaced(ReadFile(dir_ + "/v366_tracer_three_layers.inp"), "'hyd/bay3.hyd'", "'hyd/thick3.hyd'");
        Read("thick.inp");
        ASSERT_EQ(g_scenario.hydLayers, 3);
        c.since(hyd);
        const std::string asked =
            Asked(true, [&] { return ChooseHydrodynamics((dir_ + "/hyd").c_str(), "bay1.hyd"); });
        // The middle of layer 2 lies at 60 + 30 / 2 %, of layer 3 at 90 + 10 / 2 %.
        EXPECT_NE(asked.find("the layer of the instantaneous release Spill A, from layer 2 to 75 % depth\n"),
                  std::string::npos)
            << asked;
        EXPECT_NE(asked.find("the layer of the continuous release Outfall, from layer 3 to 95 % depth\n"),
                  std::string::npos)
            << asked;
        const Location *spill = nullptr;
        ASSERT_TRUE(GE_ListGet(g_scenario.instantaneousReleases, 0, &spill));
        EXPECT_FLOAT_EQ(spill->depth, 75.0f);
    }
}

// A switch away from red tide names the model, its parameters (whatever
// they hold: the model goes with them) and every substance; away from
// temperature its intake rows; a *.hyd's step that replaces an output
// step of its own names that file's times.
TEST_F(ChangeCaseTest, WhatGoesWithAModelOrAStepIsNamed)
{
    Open({"traz_gui/model/tests/data/foreign"}, "v366_red_tide.inp");
    SubstancePage page{MODEL_RED_TIDE, -1, &g_scenario};
    EXPECT_EQ(Asked(false, [&] { return SwitchModelKind(&page, MODEL_TRACER); }, ChangeResult::Declined),
              "the red tide model, which becomes a tracer model\nthe red tide parameters\n"
              "the substance RedTide\nthe substance NO3_file\nthe substance NH4_file\nthe new substance tracer\n"
              "the decay rates\nthe settling velocities\n");
    Open({"traz_gui/model/tests/data/foreign"}, "v366_temperature_full_one.inp");
    page = SubstancePage{MODEL_TEMPERATURE, -1, &g_scenario};
    const std::string temperature = Asked(false, [&] { return SwitchModelKind(&page, MODEL_OIL); }, ChangeResult::Declined);
    EXPECT_NE(temperature.find("the intake table\n"), std::string::npos) << temperature;
    EXPECT_NE(temperature.find("the temperature parameters\n"), std::string::npos) << temperature;
    Open({"examples/estuary"}, "trazest.inp");
    SetTime(g_scenario.timeGroups[TIME_GROUP_HISTORY][TIME_STEP], "00000000010000");
    std::ofstream(dir_ + "/ten.hyd", std::ios::binary)
        << Replaced(ReadFile(dir_ + "/trazest.hyd"), "conversion-timestep      '00000000003000'",
                    "conversion-timestep      '00000000001000'");
    const std::string step = Asked(false, [&] { return ChooseHydrodynamics(dir_.c_str(), "ten.hyd"); },
                                   ChangeResult::Declined);
    EXPECT_NE(step.find("the output times of the history file\n"), std::string::npos) << step;
}

// Every table the program has, in every slot of its table of slots, with
// rows drawn at random (none to six, before, on, inside and after the old
// and the new ends, two at one date-time now and then), through a period
// typed (start, stop and step) or given by a *.hyd of another period or
// reference time, answered Yes: each table that follows the period is
// what the oracle's move makes of it (one without rows holds no value but
// 0), each other as it was, and the question names exactly the rows that
// go or move, each by its date-time before the change.  The seed and the
// number of changes come from TRAZ_PERIOD_ROWS_SEED and
// TRAZ_PERIOD_ROWS_CHANGES (a fixed seed by default; a campaign sets
// others).
TEST_F(ChangeCaseTest, EveryTableKeepsItsRowsThroughAMoveOfThePeriod)
{
    const unsigned seed = static_cast<unsigned>(FromEnvironment("TRAZ_PERIOD_ROWS_SEED", 93));
    const int changes = FromEnvironment("TRAZ_PERIOD_ROWS_CHANGES", 150);
    Open({"examples/estuary"}, "trazest.inp");
    // *.hyd files of the example's hydrodynamics (01 06 2026 00:00 to 02 06
    // 00:00) over other periods, and reference times a day earlier and an
    // hour later.
    const std::string hyd = ReadFile(dir_ + "/trazest.hyd");
    const struct {
        const char *name, *reference, *start, *stop;
    } kHyds[] = {
        {"day.hyd", "20260601000000", "20260601000000", "20260602000000"},
        {"middle.hyd", "20260531000000", "20260601060000", "20260601180000"},
        {"noon.hyd", "20260601010000", "20260601120000", "20260601130000"},
        {"late.hyd", "20260601000000", "20260601140000", "20260601230000"},
    };
    for (const auto &h : kHyds) {
        std::string text = hyd;
        for (const char *key : {"reference-time           '", "conversion-ref-time      '"})
            text = Replaced(text, key + std::string("20260601000000"), key + std::string(h.reference));
        text = Replaced(text, "conversion-start-time    '20260601000000", std::string("conversion-start-time    '") + h.start);
        text = Replaced(text, "conversion-stop-time     '20260602000000", std::string("conversion-stop-time     '") + h.stop);
        std::ofstream(dir_ + "/" + h.name, std::ios::binary) << text;
    }
    struct Kind {
        const char *name;  // as the question names its rows; "" for a table that keeps them
        bool timed;
    };
    const auto kindOf = [](int slot) -> Kind {
        switch (slot) {
        case time_tables::kWind:
            return {"the wind table", true};
        case time_tables::kDecay:
            return {"the decay rates", true};
        case time_tables::kReleaseRates:
            return {"the release rates of the continuous release Outfall", true};
        case time_tables::kRecovery:
            return {"the recovery table", true};
        case time_tables::kIntakes:
            return {"", true};
        case time_tables::kMasses:
        case time_tables::kConcentrations:
            return {"", false};
        default:
            return {"the settling velocities", true};
        }
    };
    const double first = Minutes("20260601000000");
    Walk walk(seed);
    std::string opened = "its *.hyd there";  // the folder's state at the last Open
    for (int change = 0; change < changes && !HasFailure(); ++change) {
        // The period before, and the change: a *.hyd, or a period typed
        // on whole half-hours of the hydrodynamics.
        const auto halfHour = [&] { return first + 30.0 * walk.Below(49); };
        const bool byHyd = walk.Below(3) == 0;
        const auto &file = kHyds[walk.Below(4)];
        double start = halfHour(), stop = halfHour();
        if (stop < start)
            std::swap(start, stop);
        Move move;
        move.known = true;
        move.oldStart = halfHour();
        move.oldStop = halfHour();
        if (move.oldStop < move.oldStart)
            std::swap(move.oldStart, move.oldStop);
        if (byHyd) {
            start = Minutes(file.start);
            stop = Minutes(file.stop);
            if (walk.Below(3) == 0)
                move.oldStart = start, move.oldStop = stop;
        } else if (walk.Below(4) == 0) {
            (walk.Coin() ? start : stop) = walk.Coin() ? move.oldStart : move.oldStop;
            start = std::min(start, stop);
        }
        move.start = start;
        move.stop = stop;
        // Now and then the scenario read again in a state a user's folder
        // is often in at Open: its *.hyd missing (the times then count from
        // its T0 line), or its grid unreadable.
        if (change % 5 == 0) {
            const std::vector<folder_states::State> &states = folder_states::States();
            const folder_states::AtOpen state = states[static_cast<size_t>(change / 5) % states.size()].atOpen;
            const std::string hydFile = dir_ + "/trazest.hyd", grid = dir_ + "/trazest.lga";
            const std::string hydText = ReadFile(hydFile), gridText = ReadFile(grid);
            if (state == folder_states::AtOpen::HydMissing)
                fs::remove(hydFile);
            if (state == folder_states::AtOpen::GridUnreadable)
                folder_states::SpoilGridTables(dir_);
            opened = states[static_cast<size_t>(change / 5) % states.size()].name;
            Read("trazest.inp");
            std::ofstream(hydFile, std::ios::binary) << hydText;
            std::ofstream(grid, std::ios::binary) << gridText;
        }
        SetTime(g_scenario.timeGroups[TIME_GROUP_SIMULATION][TIME_START], DateTime(move.oldStart));
        SetTime(g_scenario.timeGroups[TIME_GROUP_SIMULATION][TIME_STOP], DateTime(move.oldStop));
        // Every slot's table drawn anew: row times from the ends, the
        // hours beside them and the points between.
        std::vector<double> anchors;
        for (double end : {move.oldStart, move.oldStop, move.start, move.stop})
            for (double by : {-60.0, 0.0, 60.0})
                anchors.push_back(end + by);
        for (int i = 0; i < 3; ++i)
            anchors.push_back(std::floor((move.oldStart + move.oldStop + move.start + move.stop) / 120.0 +
                                         static_cast<double>(walk.Below(9)) - 4.0) *
                              30.0);
        const double reference = Minutes(Stored(g_scenario.hydReferenceTime));
        const time_tables::SubstanceColumns subs = time_tables::ScenarioSubstances(g_scenario, g_startup, "");
        struct Drawn {
            int slot;
            Kind kind;
            bool raw;                   // times as the table holds them: row numbers, or none
            std::vector<double> times;  // else minutes from the origin
            std::vector<std::vector<float>> values;
        };
        std::vector<Drawn> drawn;
        for (int slot = 0; slot < time_tables::kSlotCount; ++slot) {
            Location *release = nullptr;
            GE_ListGet(slot == time_tables::kMasses ? g_scenario.instantaneousReleases : g_scenario.continuousReleases, 0,
                       &release);
            XYSeries **where = time_tables::SlotSeries(g_scenario, slot, release);
            const int columns = time_tables::SlotColumns(slot, subs, g_scenario);
            if (!where || columns < 1)
                continue;
            const bool byNumber = slot == time_tables::kIntakes;
            Drawn d{slot, kindOf(slot), byNumber || !kindOf(slot).timed, {}, {}};
            const int rows = d.kind.timed ? walk.Below(7) : 1;
            // Now and then the table the program makes: its first and last
            // rows on the period's ends.
            const bool made = rows > 1 && d.kind.name[0] && walk.Coin();
            std::vector<double> inside;
            for (double a : anchors)
                if (a >= move.oldStart && a <= move.oldStop)
                    inside.push_back(a);
            for (int r = 0; r < rows; ++r)
                d.times.push_back(byNumber ? r + 1 : !d.kind.timed ? 0.0 : made ? walk.Pick(inside) : walk.Pick(anchors));
            std::sort(d.times.begin(), d.times.end());
            if (made)
                d.times.front() = move.oldStart, d.times.back() = move.oldStop;
            XYSeries *table = CreateXYSeries(XYS_LINEAR, d.raw ? 0 : 1, columns);
            for (int r = 0; r < rows; ++r) {
                std::vector<float> values;
                for (int c = 0; c < columns; ++c)
                    values.push_back(static_cast<float>(100 * slot + 10 * r + c + 1));
                d.values.push_back(values);
                scenario_fixtures::AddRow(table, d.times[static_cast<size_t>(r)] - (d.raw ? 0.0 : reference), values);
            }
            DestroyXYSeries(*where);
            *where = table;
            drawn.push_back(d);
        }
        const std::string step = walk.Coin() ? Sim(g_scenario, TIME_STEP) : "00000000001000";
        SCOPED_TRACE("change " + std::to_string(change) + ", opened with " + opened +
                     (byHyd ? std::string(", to ") + file.name : "") + ": " +
                     Dmy(move.oldStart) + " - " + Dmy(move.oldStop) + " to " + Dmy(move.start) + " - " +
                     Dmy(move.stop));
        const std::string asked = Asked(true, [&] {
            return byHyd ? ChooseHydrodynamics(dir_.c_str(), file.name)
                         : ChangeSimulationPeriod(&g_scenario, DateTime(start).c_str(), DateTime(stop).c_str(),
                                                  step.c_str());
        });
        // What the oracle makes of each table, against the scenario's now:
        // a line for each row that goes or moves, two rows at one date-time
        // two lines; the six settling tables are one table of the file, whose
        // row at a date-time is named once whatever of them hold it.
        std::map<std::string, int> named;
        const double now = Minutes(Stored(g_scenario.hydReferenceTime));
        for (const Drawn &d : drawn) {
            Location *release = nullptr;
            GE_ListGet(d.slot == time_tables::kMasses ? g_scenario.instantaneousReleases
                                                       : g_scenario.continuousReleases,
                       0, &release);
            const XYSeries *table = *time_tables::SlotSeries(g_scenario, d.slot, release);
            SCOPED_TRACE("slot " + std::to_string(d.slot));
            const bool follows = d.kind.name[0] != '\0';
            if (follows && d.times.empty()) {
                // The default of zeros.
                for (int r = 0; r < RowCount(table); ++r)
                    for (int c = 0; c < table->seriesCount; ++c)
                        EXPECT_EQ(Value(table, r, c), 0.0f);
                continue;
            }
            const RowsMoved made = MovedRows(d.times, follows ? move : Move{});
            std::map<std::string, int> ofTable;
            for (size_t i = 0; i < d.times.size(); ++i)
                if (made.at[i] != d.times[i] && !made.follows[i])
                    ++ofTable["the row at " + Dmy(d.times[i]) + " of " + d.kind.name];
            for (const auto &line : ofTable)
                named[line.first] = std::max(named[line.first], line.second);
            ASSERT_EQ(RowCount(table), static_cast<int>(made.table.size()));
            for (size_t k = 0; k < made.table.size(); ++k) {
                const int r = static_cast<int>(k);
                const double at = RowMinutes(table, r) + (d.raw ? 0.0 : now);
                EXPECT_EQ(at, made.table[k].first) << "row " << k;
                for (int c = 0; c < table->seriesCount; ++c)
                    EXPECT_EQ(Value(table, r, c), d.values[made.table[k].second][static_cast<size_t>(c)])
                        << "row " << k << " column " << c;
            }
        }
        std::multiset<std::string> rowLines;
        std::istringstream lines(asked);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("the row at ", 0) == 0 || line.rfind("row ", 0) == 0)
                rowLines.insert(line);
        std::vector<std::string> expected;
        for (const auto &line : named)
            expected.insert(expected.end(), static_cast<size_t>(line.second), line.first);
        EXPECT_EQ(Joined({rowLines.begin(), rowLines.end()}), Joined(expected)) << "the question:\n" << asked;
    }
}

// No leaves no trace of the change asked about: the *.hyd's description
// that the next read starts from, and what an open table shows.  A step
// alone asks nothing, whatever the open table holds.
TEST_F(ChangeCaseTest, NoLeavesNothingBehind)
{
    Open({"examples/estuary"}, "trazest.inp");
    const std::string hyd = ReadFile(dir_ + "/trazest.hyd");
    // A *.hyd of lines and a period of its own, answered No; then one of
    // neither, over titles left empty: it takes the lines and period of
    // the last *.hyd read, the scenario's own.
    std::string other = Replaced(hyd, "'Example estuary: bent channel and harbour'", "'Declined'");
    other = Replaced(other, "conversion-start-time    '20260601000000'", "conversion-start-time    '20260601060000'");
    std::ofstream(dir_ + "/declined.hyd", std::ios::binary) << other;
    std::string bare = hyd.substr(0, hyd.find("description\n")) + hyd.substr(hyd.find("end-description\n") + 16);
    for (const char *key : {"conversion-start-time", "conversion-stop-time"})
        bare.erase(bare.find(key), bare.find('\n', bare.find(key)) + 1 - bare.find(key));
    std::ofstream(dir_ + "/bare.hyd", std::ios::binary) << bare;
    Asked(false, [&] { return ChooseHydrodynamics(dir_.c_str(), "declined.hyd"); }, ChangeResult::Declined);
    for (char *title : g_scenario.titles)
        title[0] = '\0';
    Asked(true, [&] { return ChooseHydrodynamics(dir_.c_str(), "bare.hyd"); });
    EXPECT_STREQ(g_scenario.titles[0], "Example estuary: bent channel and harbou");  // what a title holds
    EXPECT_EQ(Sim(g_scenario, TIME_START), "20260601000000");

    // A value typed into the open wind table: a step alone asks nothing
    // and takes it; a period answered No leaves the table as typed.
    XYSeries *typed = CopyTableExactly(g_scenario.processParameters->physical->wind);
    const float value = 12.5f;
    std::memcpy(GrowArrayAt(typed->values, 0), &value, sizeof value);
    g_open.Show(time_tables::kWind, -1, typed);
    EXPECT_EQ(Asked(true, [&] {
                  return ChangeSimulationPeriod(&g_scenario, Sim(g_scenario, TIME_START).c_str(),
                                                Sim(g_scenario, TIME_STOP).c_str(), "00000000001000");
              }),
              "");
    EXPECT_EQ(Value(g_scenario.processParameters->physical->wind, 0, 0), value);
    typed = CopyTableExactly(g_scenario.processParameters->physical->wind);
    const float again = 14.5f;
    std::memcpy(GrowArrayAt(typed->values, 0), &again, sizeof again);
    g_open.Show(time_tables::kWind, -1, typed);
    XYSeries *shown = CopyTableExactly(typed);
    EXPECT_NE(Asked(false, [&] {
                  return ChangeSimulationPeriod(&g_scenario, Sim(g_scenario, TIME_START).c_str(), "20260601120000",
                                                Sim(g_scenario, TIME_STEP).c_str());
              }, ChangeResult::Declined),
              "");
    EXPECT_TRUE(OpenTable::SameTable(g_open.shown(), shown)) << "No changed what the open table shows";
    DestroyXYSeries(shown);
    g_open.Close();
}

}  // namespace

namespace {

// ---- the states a folder is in at Open: the *.hyd missing, the grid unreadable ----

// A file of each kind and layer count, and files that bring breaks of
// their own, from the files of other writers, with what each tells of the
// layers it was set up for while no grid gives them: one (a temperature
// model of two layers, an oil model without the Coriolis line), several,
// at least as many as given (releases in layers, the Coriolis line), or
// nothing (no release, or none with a place).
constexpr int kTellsNothing = 0, kTellsOne = 1;
const struct KindFile {
    const char *name;
    int tells;
} kEveryKind[] = {{"v366_tracer_one_layer.inp", kTellsNothing},  {"v366_tracer_three_layers.inp", 3},
                  {"v363_oil.inp", kTellsOne},                   {"v366_oil.inp", 2},
                  {"v366_red_tide.inp", kTellsNothing},          {"v366_temperature_full_two.inp", kTellsNothing},
                  {"v366_temperature_two_layer.inp", kTellsOne}, {"times_between_steps.inp", 3},
                  {"tables_end_early.inp", 3}};

// The layers of a bay's *.hyd: bay1.hyd has one.
int BayLayers(const std::string &hyd) { return hyd[3] - '0'; }

class FolderStateTest : public ChangeCaseTest {
protected:
    // The file of other writers `name` opened in a work folder of its own,
    // its *.hyd files (in hyd/) as the state has them.
    void OpenIn(folder_states::AtOpen state, const std::string &name)
    {
        dir_ = fs::absolute(fs::path(TRAZ_TEST_BINARY_DIR) / "folder_states" /
                            ::testing::UnitTest::GetInstance()->current_test_info()->name())
                   .generic_string();
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::copy_file(kData + "foreign/" + name, dir_ + "/" + name);
        folder_states::PutHydFiles(state, kData + "old/hyd", dir_ + "/hyd");
        Read(name);
    }
    // The *.hyd the file names, in hyd/.
    static std::string OwnHyd(const std::string &name)
    {
        const std::string text = ReadFile(kData + "foreign/" + name);
        const size_t at = text.find("'hyd/") + 5;
        return text.substr(at, text.find('\'', at) - at);
    }
};

// What a pick gives: its question, what Save writes, what a save refuses.
struct Outcome {
    std::string question, text, refused;
    int32_t kind = -1, layers = -1;
    bool operator==(const Outcome &o) const
    {
        return question == o.question && text == o.text && refused == o.refused && kind == o.kind &&
               layers == o.layers;
    }
};

std::ostream &operator<<(std::ostream &out, const Outcome &o)
{
    return out << "kind " << o.kind << ", " << o.layers << " layers, save refused for \"" << o.refused
               << "\"\nthe question:\n" << o.question << "what Save writes:\n" << o.text;
}

// A *.hyd picked after Open gives what it gives with the scenario's *.hyd
// there at Open, whether that file was missing or its grid could not be
// read: the same question, the same scenario (its model, its layers, the
// releases where the file put them, the breaks the file brought, which a
// save writes back), the same file saved.  Where the file does not tell
// whether it was set up for the layers picked, its model stays, and a
// note says so.  A *.hyd whose grid cannot be read is taken without a
// grid, after the grid's box.
TEST_F(FolderStateTest, APickGivesWhatItGivesWhateverStateTheFolderWasIn)
{
    for (const KindFile &file : kEveryKind) {
        const std::string name = file.name, own = OwnHyd(name);
        for (const folder_states::Pick &pick : folder_states::Picks(own, {"bay1.hyd", "bay3.hyd"})) {
            Outcome there;
            for (const folder_states::State &state : folder_states::States()) {
                SCOPED_TRACE(name + ", " + state.name + ", " + pick.name + " picked");
                OpenIn(state.atOpen, name);
                const int32_t kind = g_scenario.modelKind;
                folder_states::PutPicks(kData + "old/hyd", dir_ + "/elsewhere", own);
                Outcome o;
                o.question = Asked(true, [&] { return ChooseHydrodynamics((dir_ + "/elsewhere").c_str(), pick.name.c_str()); });
                EXPECT_STREQ(g_scenario.fileNames[FILE_HYD], (dir_ + "/elsewhere/" + pick.name).c_str());
                EXPECT_EQ(g_startup.gridAvailable, pick.gridRead ? 1 : 0);
                if (!pick.gridRead) {
                    ASSERT_FALSE(fakes::Texts("error").empty());
                    EXPECT_EQ(fakes::Texts("error").front().rfind("Error reading grid file (*.lga)", 0), 0u);
                    continue;
                }
                o.text = Text();
                const ScenarioBreak *refused = SaveRefusingBreak(g_scenario);
                o.refused = refused ? SaveRefusalText(*refused) : "";
                o.kind = g_scenario.modelKind;
                o.layers = g_scenario.hydLayers;
                // Whether the file tells that it was set up for the layers
                // picked, or for others.
                const int layers = BayLayers(pick.name);
                const bool unsure = file.tells == kTellsNothing || (file.tells > kTellsOne && layers >= file.tells);
                const std::vector<std::string> notes = fakes::Texts("note");
                const bool noted =
                    !notes.empty() && notes.back().rfind("The number of layers this scenario's model", 0) == 0;
                if (state.atOpen == folder_states::AtOpen::HydThere) {
                    there = o;
                    EXPECT_FALSE(noted);
                    continue;
                }
                EXPECT_EQ(noted, unsure && kind != MODEL_TRACER);
                if (unsure && layers != BayLayers(own))
                    EXPECT_EQ(o.kind, kind);
                else
                    EXPECT_EQ(o, there);
            }
        }
    }
}

}  // namespace
