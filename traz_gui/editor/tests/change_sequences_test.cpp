// Random sequences of the changes that move or drop values, over the
// example, the files of other writers and scenarios generated from the
// example, without windows: simulation start and stop typed onto, between
// and past table rows, another computational step, *.hyd files of other
// periods, reference times and layer counts, substances added and
// deleted, kind switches, and Copy, Insert and Delete row near the ends of
// the tables.  Each change that can lose data is worked out on a copy of
// the scenario and asked with what differs, then answered Yes or No at
// random.  After every step: No leaves the scenario and what Save writes
// as they were; Yes gives the scenario asked about, and every value it
// moved or dropped, found here on its own, is named in the question; the
// whole-scenario check finds no new break the question did not name; and
// a Save and reopen before a random step gives back the record saved, and
// the same file at the end.
// The seed and number of sequences come from TRAZ_CHANGE_SEED and
// TRAZ_CHANGE_SEQUENCES (a fixed seed by default; a campaign sets others).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "datetime.h"
#include "editor_services.h"
#include "fakes.h"
#include "ge_list.h"
#include "input_reader.h"
#include "input_writer.h"
#include "load_hydrodynamics.h"
#include "period_change.h"
#include "period_rules.h"
#include "period_tables.h"
#include "release_layers.h"
#include "scenario.h"
#include "scenario_check.h"
#include "scenario_copy.h"
#include "scenario_diff.h"
#include "scenario_fixtures.h"
#include "substance_set.h"
#include "substances_page.h"
#include "time_checks.h"
#include "time_tables_core.h"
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

bool Lists(const std::vector<std::string> &lines, const std::string &part)
{
    for (const std::string &line : lines)
        if (line.find(part) != std::string::npos)
            return true;
    return false;
}

std::string Joined(const std::vector<std::string> &lines)
{
    std::string text;
    for (const std::string &line : lines)
        text += "\n  " + line;
    return text;
}

// ---- the tables of a scenario, as the user knows them ----

struct Table {
    std::string name;  // as the question names it
    XYSeries **where;
    int slot = -1;     // the editor's table slot (-1: a release's, which always follows)
};

// The tables whose rows carry date-times and follow the period, with the
// recovery table, by the names the question uses.
std::vector<Table> TimeTables(const ScenarioRecord &scenario)
{
    // The slots are the scenario's own: a change moves the tables in them.
    ScenarioRecord &s = const_cast<ScenarioRecord &>(scenario);
    std::vector<Table> tables;
    if (ProcessParameters *p = s.processParameters) {
        if (p->physical)
            tables.push_back({"the wind table", &p->physical->wind, time_tables::kWind});
        tables.push_back({"the decay rates", &p->decayRates, time_tables::kDecay});
        int slot = time_tables::kFirstSettling;
        for (XYSeries *&settling : p->settling)
            tables.push_back({"the settling velocities", &settling, slot++});
    }
    Location *l = nullptr;
    for (int i = 0; GE_ListGet(s.continuousReleases, i, &l); ++i)
        if (l)
            tables.push_back({std::string("the release rates of the continuous release ") + l->name, &l->releaseRates});
    for (int i = 0; GE_ListGet(s.userDefinedReleases, i, &l); ++i)
        if (l)
            tables.push_back({std::string("the release rates of the user-defined release ") + l->name,
                              &l->releaseRates});
    if (s.outputOptions)
        tables.push_back({"the recovery table", &s.outputOptions->recovery, time_tables::kRecovery});
    return tables;
}

// Every table that follows a move of the period from oldStart..oldStop to
// the scenario's, as the editor moves the tables the user filled; the
// recovery table when it has two rows or more (that alone after a load,
// which moved the others).
void FollowTables(ScenarioRecord &s, const char *oldStart, const char *oldStop, bool recoveryOnly = false)
{
    time_tables::PeriodMove move{};
    if (!DateTimeDiffMinutes(s.hydReferenceTime, oldStart, &move.oldStart) ||
        !DateTimeDiffMinutes(s.hydReferenceTime, oldStop, &move.oldStop) ||
        !time_tables::SimulationMinutes(s, &move.start, &move.stop))
        return;
    for (const Table &t : TimeTables(s)) {
        const bool recovery = t.name == "the recovery table";
        if (time_tables::SeriesRows(*t.where) < (recovery ? 2 : 1) || (recoveryOnly && !recovery))
            continue;
        if (XYSeries *moved = time_tables::WithPeriodMoved(*t.where, move, "change sequence")) {
            DestroyXYSeries(*t.where);
            *t.where = moved;
        }
    }
}

int RowCount(const XYSeries *t) { return t && t->times && t->modeFlag == 1 ? t->times->count : 0; }

double RowMinutes(const XYSeries *t, int row) { return *static_cast<const double *>(GrowArrayAt(t->times, row)); }

// A row as date-time (minutes from the origin) and its values' bytes.
struct Row {
    double at;
    std::string values;
    bool operator<(const Row &o) const { return at < o.at || (at == o.at && values < o.values); }
};

std::vector<Row> Rows(const XYSeries *t, const std::string &reference)
{
    std::vector<Row> rows;
    const double base = Minutes(reference);
    for (int i = 0; i < RowCount(t); ++i)
        rows.push_back({base + RowMinutes(t, i),
                        std::string(static_cast<const char *>(GrowArrayAt(t->values, i)),
                                    static_cast<size_t>(t->values->elementSize))});
    return rows;
}

// A table's rows, for a message: date-time and first value.
std::string RowsText(const XYSeries *t, const ScenarioRecord &s)
{
    std::string text;
    for (const Row &r : Rows(t, s.hydReferenceTime)) {
        float first = 0.0f;
        std::memcpy(&first, r.values.data(), std::min(sizeof first, r.values.size()));
        text += " " + DateTime(r.at).substr(6, 6) + "=" + std::to_string(first);
    }
    return text;
}

// ---- changes the user makes to a table: Copy, Insert and Delete row ----

// Each of the table's row arrays (times, values, phases) with a row made at
// `row`, a copy of row `from`.
void CopyRowTo(XYSeries *t, int from, int row, double minutes)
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

void DeleteRow(XYSeries *t, int row)
{
    for (GrowArray **a : {&t->times, &t->values, &t->phases})
        if (*a && (*a)->count > row)
            *a = GrowArrayDelete(*a, row, 1);
}

// ---- the question box ----

// What the box asked: the lines it showed, and how many more it counted.
struct Question {
    bool asked = false;
    std::vector<std::string> lines;
    size_t more = 0;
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
    while (std::getline(text, line) && !line.empty()) {
        const unsigned long n = std::strtoul(line.c_str() + std::min<size_t>(4, line.size()), nullptr, 10);
        if (n > 0 && line == "and " + std::to_string(n) + " more")
            q.more = n;
        else
            q.lines.push_back(line);
    }
    return q;
}

// The editor's entry point run on the scenario, the box answering Yes or
// No as drawn where a question is expected (one not expected is answered
// Yes, and shows as a question too many).
template <typename Entry>
Question Drive(bool yes, bool expected, Entry entry)
{
    const size_t asks = fakes::Texts("ask").size();
    if (expected)
        fakes::ScriptAsk(yes ? 0 : 1);
    entry();
    return AskedSince(asks);
}

// ---- the random walk ----

struct Walk {
    std::mt19937 random;
    explicit Walk(unsigned seed) : random(seed) {}
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }
    bool Coin() { return Below(2) == 1; }
    template <typename T>
    const T &Pick(const std::vector<T> &items) { return items[static_cast<size_t>(Below(static_cast<int>(items.size())))]; }
};

// The date-times a typed stop or start likes to hit: the period's ends,
// the rows of the tables, the points between two rows and just past the
// first and last, the output and release times, whole hours around.
std::vector<std::string> TimesToType(const ScenarioRecord &s)
{
    std::set<double> minutes;
    const double start = Minutes(Sim(s, TIME_START)), stop = Minutes(Sim(s, TIME_STOP));
    minutes.insert(start);
    minutes.insert(stop);
    for (const Table &t : TimeTables(s)) {
        const std::vector<Row> rows = Rows(*t.where, s.hydReferenceTime);
        for (size_t i = 0; i < rows.size(); ++i) {
            minutes.insert(rows[i].at);
            if (i + 1 < rows.size())
                minutes.insert(std::floor((rows[i].at + rows[i + 1].at) / 60.0) * 30.0);
        }
        if (!rows.empty()) {
            minutes.insert(rows.front().at - 60.0);
            minutes.insert(rows.back().at + 60.0);
        }
    }
    for (int g : {TIME_GROUP_HISTORY, TIME_GROUP_MAP})
        for (int t : {TIME_START, TIME_STOP})
            minutes.insert(Minutes(Stored(s.timeGroups[g][t])));
    Location *l = nullptr;
    for (int i = 0; GE_ListGet(s.instantaneousReleases, i, &l); ++i)
        if (l && IsValidDateTime(l->releaseTime))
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

// ---- what a change moves, found without the question ----

// Each value the user would miss: what differs between before and after
// that is not an end following its end, a line naming the thing in the
// words the question uses (a part of its line).  Found on its own from
// the records, to hold the question to.
std::vector<std::string> MovedOrDropped(const ScenarioRecord &before, const ScenarioRecord &after, bool substancesSame)
{
    std::vector<std::string> missing;
    const double oldStart = Minutes(Sim(before, TIME_START)), oldStop = Minutes(Sim(before, TIME_STOP));
    const double start = Minutes(Sim(after, TIME_START)), stop = Minutes(Sim(after, TIME_STOP));
    const auto inside = [](double m, double a, double b) { return m > a && m < b; };
    // A table's row inside the old period, off its ends, keeps its
    // date-time and values, or the question names it (a row the new
    // period cuts goes, or moves onto an end; a single row stays).
    const std::vector<Table> was = TimeTables(before), is = TimeTables(after);
    if (substancesSame)
        for (size_t i = 0; i < was.size(); ++i) {
            // The table of that name, the six settling tables in order.
            const Table &t = was[i];
            const long same = std::count_if(was.begin(), was.begin() + static_cast<long>(i),
                                            [&](const Table &o) { return o.name == t.name; });
            auto match = is.begin();
            for (long n = 0; match != is.end(); ++match)
                if (match->name == t.name && n++ == same)
                    break;
            if (match == is.end() || !*t.where || !*match->where)
                continue;
            const std::vector<Row> rowsAfter = Rows(*match->where, after.hydReferenceTime);
            std::multiset<Row> kept(rowsAfter.begin(), rowsAfter.end());
            for (const Row &r : Rows(*t.where, before.hydReferenceTime)) {
                if (!inside(r.at, oldStart, oldStop))
                    continue;
                const auto found = kept.find(r);
                if (found == kept.end())
                    missing.push_back("the row at " + std::string(DateTimeToDmy(DateTime(r.at).c_str())) + " of " +
                                      t.name + "|" + RowsText(*t.where, before) + " ->" +
                                      RowsText(*match->where, after));
                else
                    kept.erase(found);
            }
        }
    // A release keeps its time, but where it followed an end, and its layer.
    for (GE_List *const *lists : {&before.instantaneousReleases, &before.continuousReleases,
                                  &before.userDefinedReleases}) {
        const GE_List *other = lists == &before.instantaneousReleases ? after.instantaneousReleases
                               : lists == &before.continuousReleases ? after.continuousReleases
                                                                     : after.userDefinedReleases;
        Location *a = nullptr, *b = nullptr;
        for (int i = 0; GE_ListGet(*lists, i, &a); ++i) {
            bool found = false;
            for (int j = 0; !found && GE_ListGet(other, j, &b); ++j)
                found = a && b && std::strcmp(a->name, b->name) == 0;
            if (!a || !found) {
                if (a)
                    missing.push_back(a->name);
                continue;
            }
            for (const auto &time : {std::make_pair(a->releaseTime, b->releaseTime),
                                     std::make_pair(a->stopTime, b->stopTime)}) {
                if (std::strncmp(time.first, time.second, kDigits) == 0 || !IsValidDateTime(time.first))
                    continue;
                const double m = Minutes(time.first), n = Minutes(time.second);
                if (!(m == oldStart && n == start) && !(m == oldStop && n == stop))
                    missing.push_back(std::string("time of the ") + "%" + a->name);
            }
            if (a->layer != b->layer || a->layerIndex != b->layerIndex || a->depth != b->depth)
                missing.push_back(std::string("the layer of the ") + "%" + a->name);
        }
    }
    // An output file keeps its times, but for those on the period's ends.
    for (int g : {TIME_GROUP_HISTORY, TIME_GROUP_MAP}) {
        bool moved = false;
        for (int t : {TIME_START, TIME_STOP}) {
            const std::string a = Stored(before.timeGroups[g][t]), b = Stored(after.timeGroups[g][t]);
            if (a == b)
                continue;
            const double m = Minutes(a), n = Minutes(b);
            moved = moved || !((m == oldStart && n == start) || (m == oldStop && n == stop));
        }
        // Its step, but where it followed the computational step.
        const std::string a = Stored(before.timeGroups[g][TIME_STEP]), b = Stored(after.timeGroups[g][TIME_STEP]);
        moved = moved || (a != b && !(a == Sim(before, TIME_STEP) && b == Sim(after, TIME_STEP)));
        if (moved)
            missing.push_back(g == TIME_GROUP_MAP ? "the output times of the map file"
                                                  : "the output times of the history file");
    }
    // Every substance, and the model.
    Substance *x = nullptr, *y = nullptr;
    for (int i = 0; GE_ListGet(before.substances, i, &x); ++i) {
        bool found = false;
        for (int j = 0; !found && GE_ListGet(after.substances, j, &y); ++j)
            found = x && y && std::strcmp(x->name, y->name) == 0;
        if (x && !found)
            missing.push_back(x->name);
    }
    if (before.modelKind != after.modelKind)
        missing.push_back("model");
    return missing;
}

// Whether a question's lines name a line of the list of differences:
// that line, or the whole of what it is a part of ("the decay rates" for
// "the row at 15 03 2019 09 00 00 of the decay rates").
bool Covers(const std::vector<std::string> &question, const std::string &line)
{
    return std::any_of(question.begin(), question.end(), [&](const std::string &q) {
        return line == q || (line.size() > q.size() + 4 && line.compare(line.size() - q.size() - 4, 4, " of ") == 0 &&
                             line.compare(line.size() - q.size(), q.size(), q) == 0);
    });
}

// Covers, or the line is an end row that followed its end from a row the
// question names (the row on the old stop named, the row on the new stop
// is that row), or the units of a substance under a model the question
// names as changing.
bool CoversFollowing(const std::vector<std::string> &question, const std::string &line, const FollowingEnds *ends)
{
    // An addition ("the new substance tracer") loses nothing.
    if (Covers(question, line) || line.rfind("the new ", 0) == 0)
        return true;
    if (line.rfind("the units of the substance ", 0) == 0 && Lists(question, " model, which becomes "))
        return true;
    // What belongs to a substance the question names as going (its
    // name, units, oil mark and parameters), and a whole table of which
    // it names rows.
    for (const std::string &q : question)
        for (const std::string head : {"the substance ", "the name of the substance "})
            if (q.rfind(head, 0) == 0) {
                const std::string name = " " + q.substr(head.size());
                if (line.size() > name.size() && line.compare(line.size() - name.size(), name.size(), name) == 0)
                    return true;
            }
    if (std::any_of(question.begin(), question.end(), [&](const std::string &q) {
            const std::string of = " of " + line;
            return q.size() > of.size() && q.compare(q.size() - of.size(), of.size(), of) == 0;
        }))
        return true;
    if (!ends)
        return false;
    for (const auto &end : {std::make_pair(ends->start, ends->oldStart), std::make_pair(ends->stop, ends->oldStop)}) {
        const std::string now = DateTimeToDmy(end.first.c_str()), was = DateTimeToDmy(end.second.c_str());
        const std::string row = "the row at " + now + " of ";
        if (line.rfind(row, 0) == 0 && Covers(question, "the row at " + was + " of " + line.substr(row.size())))
            return true;
    }
    return false;
}

// Whether the question names a line of MovedOrDropped: a part of one of
// its lines ("%name" a line that ends with the name, or names it before a
// comma; what follows "|" shows the values).
bool Named(const std::vector<std::string> &question, const std::string &line)
{
    const std::string what = line.substr(0, line.find('|'));
    const size_t mark = what.find('%');
    if (mark == std::string::npos)
        return Lists(question, what);
    const std::string head = what.substr(0, mark), name = what.substr(mark + 1);
    for (const std::string &line : question) {
        // The name ends the line, or its part before the old and new
        // places.
        const size_t at = line.find(head) == std::string::npos ? std::string::npos : line.rfind(name);
        if (at != std::string::npos && (at + name.size() == line.size() || line[at + name.size()] == ','))
            return true;
    }
    return false;
}

// The words of the question that name what a broken rule is about.
std::string RuleSubject(const std::string &rule)
{
    static const std::pair<const char *, const char *> kSubjects[] = {
        {"history.", "history file"}, {"map.", "map file"},       {"wind.", "wind table"},
        {"decay.", "decay rates"},    {"settling.", "settling"}, {"release.rates.", "release rates"},
        {"release.", "release"},      {"location.", "layer"},    {"substances.", "substance"},
        {"zoom.", "zoom"},            {"recovery.", "recovery"},
    };
    for (const auto &s : kSubjects)
        if (rule.rfind(s.first, 0) == 0)
            return s.second;
    return rule;
}

std::set<std::string> BreakKeys(const ScenarioRecord &s)
{
    std::set<std::string> keys;
    for (const ScenarioBreak &b : CheckScenario(s))
        keys.insert(b.rule + "|" + std::to_string(b.item) + "|" +
                    (b.owner ? static_cast<const Location *>(b.owner)->name : ""));
    return keys;
}

// ---- the sequence ----

// A scenario to start from: the example, a file of another writer, or the
// example with rows, releases and output times drawn at random.
struct Source {
    std::string name;       // the input file, in its folder
    std::string folder;     // where its files come from
    std::string hydFolder;  // where its *.hyd files are in the work folder ("": in it)
    bool generated = false;
};

std::vector<Source> Sources()
{
    std::vector<Source> sources = {{"trazest.inp", kSource + "/examples/estuary", "", false},
                                   {"trazest.inp", kSource + "/examples/estuary", "", true}};
    for (const auto &e : fs::directory_iterator(kData + "foreign"))
        if (e.path().extension() == ".inp")
            sources.push_back({e.path().filename().string(), kData + "foreign", "hyd", false});
    std::sort(sources.begin() + 2, sources.end(), [](const Source &a, const Source &b) { return a.name < b.name; });
    return sources;
}

class ChangeSequences {
public:
    ChangeSequences(const Source &source, unsigned seed, const std::string &dir)
        : source_(source), walk_(seed), dir_(dir)
    {
    }
    ~ChangeSequences() { Forget(); }

    // Runs `steps` steps, with a save and reopen before step `reopenAt`
    // (-1: none), and gives what Save writes at the end.
    std::string Run(int steps, int reopenAt)
    {
        fs::remove_all(dir_);
        CopyFiles(source_.folder, dir_);
        if (!source_.hydFolder.empty())
            CopyFiles(kData + "old/hyd", HydFolder());
        fakes::SetProjectDirectory(dir_);
        if (!Open(source_.name))
            return "";
        if (source_.generated)
            Generate();
        for (step_ = 0; step_ < steps && !::testing::Test::HasFailure(); ++step_) {
            // A save the program refuses (a rule a change broke, which the
            // user mends first) gives nothing to reopen.
            if (step_ == reopenAt && !SaveRefusingBreak(g_scenario)) {
                if (std::getenv("TRAZ_CHANGE_TRACE"))
                    std::printf("save and reopen\n");
                SaveAs("reopen");
                const std::string savedText = Text();
                ScenarioRecord saved{};
                EXPECT_TRUE(CopyScenario(g_scenario, &saved));
                // The grid, which Open reads anew from the *.hyd, is not the
                // file's: the copy leaves the arrays to the scenario.
                saved.activeGrid = nullptr;
                saved.x = saved.y = saved.segmentDepths = nullptr;
                if (!Open("reopen.inp"))
                    return "";
                // Open gives back the record Save wrote: nothing but the
                // file's name and the version of the layout it was read in
                // differs.  A row's time after another reference time may
                // differ from the one read back below a second, which no
                // file holds: Save then writes the same.
                const bool sameText = Text() == savedText;
                std::vector<std::string> lost = ScenarioDifferences(saved, g_scenario);
                lost.erase(std::remove_if(lost.begin(), lost.end(), [&](const std::string &line) {
                               return line == "the scenario file" || line == "the input file" ||
                                      line == "the grid" || line == "the version" ||
                                      (sameText && line.rfind("the row at ", 0) == 0);
                           }),
                           lost.end());
                EXPECT_EQ(Joined(lost), "") << "a save and reopen at step " << step_;
                DisposeScenarioCopy(&saved);
            }
            Step();
            if (std::getenv("TRAZ_CHANGE_TRACE"))
                std::printf("%s\n", Where().c_str());
        }
        return Text();
    }

private:
    std::string HydFolder() const { return source_.hydFolder.empty() ? dir_ : dir_ + "/" + source_.hydFolder; }

    std::string Where() const { return source_.name + (source_.generated ? " (generated)" : "") + " step " +
                                       std::to_string(step_) + ": " + change_; }

    void Forget()
    {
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
        breaks_ = BreakKeys(g_scenario);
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

    // More rows near the ends, dye releases and output times at random.
    void Generate()
    {
        for (int n = walk_.Below(6); n > 0; --n)
            RowCommand();
        // Times the fields take: inside the period.
        const double start = Minutes(Sim(g_scenario, TIME_START)), stop = Minutes(Sim(g_scenario, TIME_STOP));
        std::vector<std::string> times;
        for (const std::string &t : TimesToType(g_scenario))
            if (Minutes(t) >= start && Minutes(t) <= stop)
                times.push_back(t);
        Location *l = nullptr;
        for (int i = 0; GE_ListGet(g_scenario.instantaneousReleases, i, &l); ++i)
            SetTime(l->releaseTime, walk_.Pick(times));
        std::string a = walk_.Pick(times), b = walk_.Pick(times);
        if (b < a)
            std::swap(a, b);
        if (a != b) {
            SetTime(g_scenario.timeGroups[TIME_GROUP_MAP][TIME_START], a);
            SetTime(g_scenario.timeGroups[TIME_GROUP_MAP][TIME_STOP], b);
        }
        breaks_ = BreakKeys(g_scenario);
    }

    void Step()
    {
        switch (walk_.Below(10)) {
        case 0:
        case 1:
        case 2:
            return PeriodChange();
        case 3:
            return StepChange();
        case 4:
            return HydChange();
        case 5:
            return SubstanceChange();
        case 6:
            return KindChange();
        case 7:
            return StickyChange();
        default:
            return RowCommand();
        }
    }

    // ---- the changes ----

    // The move of the period from oldStart..oldStop to the scenario's, as
    // the editor makes it: the dye and user-defined releases' times, the
    // output times and every table that follows the period.
    static void FollowPeriod(ScenarioRecord &s, const std::string &oldStart, const std::string &oldStop)
    {
        MoveReleaseTimesInto(s, Sim(s, TIME_START).c_str(), Sim(s, TIME_STOP).c_str());
        FitOutputTimes(s, oldStart.c_str(), oldStop.c_str(), Sim(s, TIME_START).c_str(), Sim(s, TIME_STOP).c_str());
        FollowTables(s, oldStart.c_str(), oldStop.c_str());
    }

    static void TakePeriod(ScenarioRecord &s, const std::string &start, const std::string &stop,
                           const std::string &step)
    {
        const std::string oldStart = Sim(s, TIME_START), oldStop = Sim(s, TIME_STOP);
        SetTime(s.timeGroups[TIME_GROUP_SIMULATION][TIME_START], start);
        SetTime(s.timeGroups[TIME_GROUP_SIMULATION][TIME_STOP], stop);
        SetTime(s.timeGroups[TIME_GROUP_SIMULATION][TIME_STEP], step);
        if (oldStart != start || oldStop != stop)
            FollowPeriod(s, oldStart, oldStop);
    }

    // How the question the editor asks compares with the one worked out
    // here: the same lines (a period, a step, a Delete); every line of it
    // among others (a *.hyd, which names another model first); or, for a
    // switch of the model on the Substances page, every line of what goes
    // beyond what the user chose (chosen_).
    enum class Asks { Same, Among, BeyondChoice, SameBeyondMark };

    // What an un-tick of "sticky" sets itself: the mark, the number of
    // fractions and the page marks.
    static bool UntickSets(const std::string &line)
    {
        return line.rfind("the oil mark of the substance ", 0) == 0 || line == "the number of oil fractions" ||
               line == "the page marks";
    }

    // What a kind switch makes of the old kind's defaults: the kind, its
    // default substances and their marks, which the user chose.  A line of
    // it, or a substance it names, needs no question.
    bool Chosen(const std::string &line) const
    {
        // An addition ("the new substance Ekofisk") loses nothing; the
        // units are the new kind's.
        if (!chosen_.empty() && (line.rfind("the new ", 0) == 0 || line.rfind("the units of the substance ", 0) == 0))
            return true;
        // A substance by its name, or by the line of the list.
        const std::string kSubstance = "the substance ";
        const std::string name = line.rfind(kSubstance, 0) == 0 ? line.substr(kSubstance.size()) : line;
        const auto has = [&](const std::string &l) { return std::find(chosen_.begin(), chosen_.end(), l) != chosen_.end(); };
        return has(line) || has(kSubstance + name) || has("the name of " + kSubstance + name) ||
               (line == "model" && !chosen_.empty());
    }

    // The box's text of a list: its first lines, and a count of the rest.
    static Question Shown(const std::vector<std::string> &lines)
    {
        constexpr size_t kNamed = 10;
        Question q;
        q.asked = !lines.empty();
        const size_t named = lines.size() > kNamed ? kNamed - 1 : lines.size();
        q.lines.assign(lines.begin(), lines.begin() + static_cast<long>(named));
        q.more = lines.size() - named;
        return q;
    }

    // A change worked out here on a copy of the scenario (what differs,
    // but for ends that follow `ends`), then made by the editor's own entry
    // point on the scenario, its box answering Yes or No as drawn.  The
    // question it asked is held to the one worked out here; after a No
    // nothing has changed, after a Yes the scenario is the one worked out.
    template <typename Change, typename Entry>
    void Planned(const std::string &what, const FollowingEnds *ends, Asks asks, Change change, Entry entry)
    {
        change_ = what;
        SCOPED_TRACE(Where());
        ScenarioRecord before{}, plan{};
        ASSERT_TRUE(CopyScenario(g_scenario, &before));
        ASSERT_TRUE(CopyScenario(g_scenario, &plan));
        const std::string text = Text();
        std::vector<std::string> expected;
        chosen_.clear();
        const bool done = change(plan);
        if (done && asks == Asks::BeyondChoice)
            expected = KindChoice(before, plan.modelKind);
        else if (done)
            for (std::string &line : ScenarioDifferences(before, plan, ends))
                (asks == Asks::SameBeyondMark && UntickSets(line) ? chosen_ : expected).push_back(std::move(line));
        // The copy left the scenario as it was.
        EXPECT_EQ(Text(), text);
        const bool yes = expected.empty() || walk_.Coin();
        const Question question = Drive(yes, !expected.empty(), entry);
        Decided(before, plan, text, expected, question, asks, yes, ends);
        DisposeScenarioCopy(&plan);
        DisposeScenarioCopy(&before);
    }

    // What a switch of the kind to `to` drops beyond what the user chose.
    // The switch made of the scenario turned back to the old kind holds
    // the old kind's defaults with all the switch keeps: what the switch
    // makes of them is what the user chose (chosen_), but for values the
    // record keeps that a file of the new kind does not hold; what the
    // scenario holds beyond them goes.
    std::vector<std::string> KindChoice(const ScenarioRecord &before, int to)
    {
        ScenarioRecord switched{}, back{};
        std::vector<std::string> lost;
        SubstancePage page{before.modelKind, -1, &switched};
        if (CopyScenario(before, &switched) && ChangeModelKind(&page, to) == SUBSTANCE_DONE &&
            CopyScenario(switched, &back)) {
            page = SubstancePage{switched.modelKind, -1, &back};
            ChangeModelKind(&page, before.modelKind);
            const std::vector<std::string> kept = ModelValuesDropped(before, before.modelKind, to);
            for (std::string &line : ScenarioDifferences(back, switched))
                if (std::find(kept.begin(), kept.end(), line) == kept.end())
                    chosen_.push_back(std::move(line));
            for (std::string &line : ScenarioDifferences(before, back))
                if (!Chosen(line))
                    lost.push_back(std::move(line));
            for (std::string &line : ScenarioDifferences(before, switched))
                if (!Chosen(line) && std::find(lost.begin(), lost.end(), line) == lost.end())
                    lost.push_back(std::move(line));
        }
        DisposeScenarioCopy(&back);
        DisposeScenarioCopy(&switched);
        return lost;
    }

    // The question the editor asked against the one worked out here, and
    // the scenario after the answer.
    void Decided(const ScenarioRecord &before, const ScenarioRecord &plan, const std::string &text,
                 const std::vector<std::string> &expected, const Question &question, Asks asks, bool yes,
                 const FollowingEnds *ends)
    {
        if (expected.empty()) {
            EXPECT_FALSE(question.asked) << "asked where nothing goes:" << Joined(question.lines);
        } else if (!question.asked) {
            ADD_FAILURE() << "nothing asked, though the change drops or moves:" << Joined(expected);
        } else if (asks == Asks::Same || asks == Asks::SameBeyondMark) {
            const Question shown = Shown(expected);
            EXPECT_EQ(Joined(question.lines) + "\n  and " + std::to_string(question.more),
                      Joined(shown.lines) + "\n  and " + std::to_string(shown.more))
                << "the question is not the list of what differs";
        } else if (question.more == 0) {
            for (const std::string &line : expected)
                EXPECT_TRUE(CoversFollowing(question.lines, line, ends)) << "the question does not name: " << line << "\nthe question:" << Joined(question.lines);
        }
        if (yes) {
            // What the box named; where it counted the rest, the list
            // worked out here, which it matched as far as it showed.
            const std::vector<std::string> &named = question.more == 0 ? question.lines : expected;
            Answered(before, plan, named, ends, !chosen_.empty());
        } else {
            // No: nothing changes, and Save writes what it wrote.
            EXPECT_EQ(Joined(ScenarioDifferences(before, g_scenario)), "") << "No changed the scenario";
            EXPECT_EQ(Text(), text);
        }
    }

    // After a Yes (or a change that asked nothing): the scenario is the
    // one worked out, its differences are those named, what moved or went
    // is named, and no rule is newly broken without a name.  A kind switch
    // names nothing of what the user chose.
    void Answered(const ScenarioRecord &before, const ScenarioRecord &plan, const std::vector<std::string> &question,
                  const FollowingEnds *ends, bool kindChosen = false)
    {
        // The grid of a *.hyd is the load's own: the one worked out keeps none.
        std::vector<std::string> taken = ScenarioDifferences(plan, g_scenario);
        if (ends && ends->hydrodynamics)
            taken.erase(std::remove(taken.begin(), taken.end(), "the grid"), taken.end());
        EXPECT_EQ(Joined(taken), "") << "the scenario taken is not the one asked about";
        const auto chosen = [&](const std::string &line) { return kindChosen && Chosen(line); };
        for (const std::string &line : ScenarioDifferences(before, g_scenario, ends))
            EXPECT_TRUE(chosen(line) || CoversFollowing(question, line, ends))
                << "changed without a name: " << line << "\nthe question:" << Joined(question);
        const bool substancesSame = GE_ListCount(before.substances) == GE_ListCount(g_scenario.substances) &&
                                    before.modelKind == g_scenario.modelKind &&
                                    before.oilFractionCount == g_scenario.oilFractionCount;
        for (const std::string &what : MovedOrDropped(before, g_scenario, substancesSame))
            EXPECT_TRUE(chosen(what) || Named(question, what)) << "moved or dropped without a name: " << what
                                                               << "\nthe question:" << Joined(question);
        const std::set<std::string> now = BreakKeys(g_scenario);
        for (const std::string &key : now)
            if (!breaks_.count(key) && key.rfind("simulation.", 0) != 0) {
                // A line names the rule's subject, and the release it is
                // about.
                const std::string subject = RuleSubject(key.substr(0, key.find('|')));
                const std::string name = key.substr(key.rfind('|') + 1);
                EXPECT_TRUE(std::any_of(question.begin(), question.end(), [&](const std::string &line) {
                    return line.find(subject) != std::string::npos && line.find(name) != std::string::npos;
                }))
                    << "a new break the question does not name: " << key << "\nthe question:" << Joined(question);
            }
        breaks_ = now;
    }

    // Start, stop or both typed onto a row, between rows, past them or onto
    // an output or release time; the stop as the Time frame page checks it.
    void PeriodChange()
    {
        const std::vector<std::string> times = TimesToType(g_scenario);
        std::string start = Sim(g_scenario, TIME_START), stop = Sim(g_scenario, TIME_STOP);
        const int which = walk_.Below(3);
        if (which != 1)
            start = walk_.Pick(times);
        if (which != 0)
            stop = walk_.Pick(times);
        if (Minutes(stop) <= Minutes(start))
            return;
        // A period the page would refuse, or a save, is typed again.
        SimulationTimes next = ScenarioSimulationTimes(g_scenario);
        const bool refused = !StopTimeMessage(next, DateTimeToDmy(stop.c_str())).empty();
        next.start = start;
        if (refused || !StopTimeMessage(next, DateTimeToDmy(stop.c_str())).empty())
            return;
        const std::string step = Sim(g_scenario, TIME_STEP);
        const FollowingEnds ends{Sim(g_scenario, TIME_START), Sim(g_scenario, TIME_STOP), step, start, stop, step};
        Planned(
            "period " + start + " " + stop, &ends, Asks::Same,
            [&](ScenarioRecord &s) {
                TakePeriod(s, start, stop, step);
                return true;
            },
            [&] { ChangeSimulationPeriod(&g_scenario, start.c_str(), stop.c_str(), step.c_str()); });
    }

    // Another computational step that the Time frame page takes.
    void StepChange()
    {
        static const char *const kSteps[] = {"00 00 0000 00 05 00", "00 00 0000 00 10 00", "00 00 0000 00 15 00",
                                             "00 00 0000 00 30 00", "00 00 0000 01 00 00"};
        const char *typed = kSteps[walk_.Below(5)];
        if (!ComputationalStepChangeMessage(g_scenario, typed).empty())
            return;
        const std::string step = DmyToDuration(typed);
        const std::string start = Sim(g_scenario, TIME_START), stop = Sim(g_scenario, TIME_STOP);
        const FollowingEnds ends{start, stop, Sim(g_scenario, TIME_STEP), start, stop, step};
        Planned(
            "step " + step, &ends, Asks::Same,
            [&](ScenarioRecord &s) {
                TakePeriod(s, start, stop, step);
                return true;
            },
            [&] { ChangeSimulationPeriod(&g_scenario, start.c_str(), stop.c_str(), step.c_str()); });
    }

    // A *.hyd file of another period, reference time or layer count: the
    // grid of the scenario's own (the bay's of one, two and three layers
    // for the files of other writers) under times drawn at random.
    std::string WriteHydFile()
    {
        const bool bay = !source_.hydFolder.empty();
        std::string base = bay ? "bay" + std::to_string(1 + walk_.Below(3)) + ".hyd" : "trazest.hyd";
        const std::string folder = HydFolder() + "/";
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
        const std::string name = "v" + std::to_string(step_) + "_" + base;
        std::ofstream(folder + name, std::ios::binary) << text;
        return name;
    }

    // The load of a *.hyd worked out on a copy of the scenario: the
    // scenario held apart, the copy loaded in its place (with grid arrays of
    // its own) and followed as the editor follows a load; the question,
    // then the copy kept (Yes) or dropped and the scenario put back (No).
    void HydChange()
    {
        const std::string name = WriteHydFile();
        change_ = "*.hyd " + name;
        SCOPED_TRACE(Where());
        const std::string path = HydFolder() + "/" + name;
        // A step that breaks a release or output time's rule is left out:
        // the load takes it without a word (and a save is then refused).
        std::string step;
        if (!HydConversionPeriod(path.c_str(), g_scenario, &start_, &stop_, &step) ||
            !ComputationalStepChangeMessage(g_scenario, std::string(DurationToDmy(step.c_str())).c_str()).empty())
            return;
        const std::string text = Text();
        ScenarioRecord held = g_scenario;
        std::memset(&g_scenario, 0, sizeof g_scenario);
        ASSERT_TRUE(CopyScenario(held, &g_scenario));
        g_scenario.activeGrid = nullptr;
        g_scenario.x = g_scenario.y = g_scenario.segmentDepths = nullptr;
        const int32_t layers = held.hydLayers > 0 ? HydGridLayers(path.c_str()) : 0;
        const bool layersChange = layers > 0 && layers != held.hydLayers;
        std::vector<double> from, to;
        if (layersChange && held.modelKind != MODEL_OIL) {
            from = HydLayerThicknesses(held.fileNames[FILE_HYD], held.hydLayers);
            to = HydLayerThicknesses(path.c_str(), layers);
        }
        // Another layer count makes the scenario a tracer one, its
        // substances those of the kind.
        if (layersChange && g_scenario.modelKind != MODEL_TRACER) {
            SubstancePage page{g_scenario.modelKind, -1, &g_scenario};
            ChangeModelKind(&page, SUBSTANCE_KIND_TRACER_REQUEST);
        }
        const std::string oldStart = Sim(held, TIME_START), oldStop = Sim(held, TIME_STOP);
        const bool loaded = LoadHydrodynamics(HydFolder().c_str(), name.c_str()) == HYD_READ_OK;
        EXPECT_TRUE(loaded) << Joined(fakes::Texts("error"));
        if (loaded) {
            MoveReleaseTimesInto(g_scenario, Sim(g_scenario, TIME_START).c_str(), Sim(g_scenario, TIME_STOP).c_str());
            FollowTables(g_scenario, oldStart.c_str(), oldStop.c_str(), true);
            MoveReleasesToLayers(g_scenario, from, to);
        }
        const FollowingEnds ends{oldStart, oldStop, Sim(held, TIME_STEP),
                                 Sim(g_scenario, TIME_START), Sim(g_scenario, TIME_STOP), Sim(g_scenario, TIME_STEP),
                                 true};
        // Another model is named; what its switch makes of the old kind's
        // defaults is the model's.
        chosen_.clear();
        if (layersChange && held.modelKind != MODEL_TRACER)
            KindChoice(held, MODEL_TRACER);
        std::vector<std::string> expected;
        if (loaded)
            for (std::string &line : ScenarioDifferences(held, g_scenario, &ends))
                if (!Chosen(line) || line == ModelKindChange(held.modelKind, g_scenario.modelKind))
                    expected.push_back(std::move(line));
        // The scenario worked out kept apart (the grid is the load's), the
        // scenario put back.
        ScenarioRecord plan{};
        ASSERT_TRUE(CopyScenario(g_scenario, &plan));
        plan.activeGrid = nullptr;
        plan.x = plan.y = plan.segmentDepths = nullptr;
        scenario_fixtures::FreeGridArrays(&g_scenario);
        DisposeScenarioCopy(&g_scenario);
        g_scenario = held;
        EXPECT_EQ(Text(), text);
        if (::testing::Test::HasFailure())
            return DisposeScenarioCopy(&plan);
        // The editor's choice of the file: the question, the load on Yes,
        // and what follows the load; the grid arrays go with the load.
        ScenarioRecord before{};
        ASSERT_TRUE(CopyScenario(g_scenario, &before));
        const bool yes = expected.empty() || walk_.Coin();
        // Yes takes the scenario asked about whole: Save writes what it
        // would write of the copy the question was worked out on.
        const Question question = Drive(yes, !expected.empty(), [&] {
            HydrodynamicsChange change;
            if (!ConfirmHydrodynamicsChange(&g_scenario, path.c_str(), &change))
                return;
            const std::string planned = change.plan ? ScenarioInputText(change.plan.get()) : "";
            if (TakePlannedHydrodynamics(&change, HydFolder().c_str()))
                EXPECT_EQ(Text(), planned) << "Save after Yes writes another scenario than the one asked about";
            else if (LoadHydrodynamics(HydFolder().c_str(), name.c_str()) == HYD_READ_OK)
                FollowHydrodynamicsChange(&g_scenario, change);
        });
        // The grid arrays the copy shares are gone with a load: the copy
        // then has none, which shows as another grid.
        const auto dropGrid = [](ScenarioRecord &s) {
            s.activeGrid = nullptr;
            s.x = s.y = s.segmentDepths = nullptr;
        };
        if (before.x != g_scenario.x || before.activeGrid != g_scenario.activeGrid)
            dropGrid(before);
        Decided(before, plan, text, expected, question, Asks::Among, yes && loaded, &ends);
        dropGrid(before);
        DisposeScenarioCopy(&plan);
        DisposeScenarioCopy(&before);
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
            breaks_ = BreakKeys(g_scenario);
            return;
        }
        const int selected = walk_.Below(count);
        const auto remove = [&](ScenarioRecord &s) {
            SubstancePage page{s.modelKind, selected, &s};
            return DeleteSubstanceEntry(&page) == SUBSTANCE_DONE;
        };
        // The Delete button: the delete worked out on a copy, the question
        // with what differs, the substance deleted on Yes.
        Planned("substance " + std::to_string(selected) + " deleted", nullptr, Asks::Same, remove, [&] {
            ScenarioRecord planned{};
            std::vector<std::string> lost;
            if (CopyScenario(g_scenario, &planned) && remove(planned))
                lost = ScenarioDifferences(g_scenario, planned);
            DisposeScenarioCopy(&planned);
            if (AskBeforeLoss(lost))
                remove(g_scenario);
        });
        RefreshSubstanceTables(&g_startup, &g_scenario);
    }

    // "sticky" un-ticked on a fraction of an oil scenario, asked with what
    // it drops (the last fraction stays), or ticked on a substance that is
    // none, which asks nothing.
    void StickyChange()
    {
        const int count = SubstanceCount(&g_scenario);
        if (g_scenario.modelKind != MODEL_OIL || count == 0)
            return RowCommand();
        const int selected = walk_.Below(count);
        if (!IsStickyFraction(&g_scenario, SubstanceAt(&g_scenario, selected))) {
            change_ = "substance " + std::to_string(selected) + " ticked";
            SubstancePage page{MODEL_OIL, selected, &g_scenario};
            EXPECT_EQ(SetSubstanceSticky(&page, true), SUBSTANCE_DONE) << Where();
            RefreshSubstanceTables(&g_startup, &g_scenario);
            breaks_ = BreakKeys(g_scenario);
            return;
        }
        if (g_scenario.oilFractionCount <= 1)
            return;
        // The question the page asks: every difference of the plan but the
        // mark, the number of fractions and the page marks it sets.  It
        // names each table in which a dispersed or sticky column of the
        // fraction holds a value: in the file's layout a fraction has three
        // decay columns and two settling columns, the others one.
        const std::vector<std::string> asked = UntickDifferences(SubstancePage{MODEL_OIL, selected, &g_scenario});
        const std::string name = SubstanceAt(&g_scenario, selected)->name;
        int decay = 0, settling = 0;
        for (int i = 0; i < selected; ++i) {
            const bool sticky = IsStickyFraction(&g_scenario, SubstanceAt(&g_scenario, i));
            decay += sticky ? 3 : 1;
            settling += sticky ? 2 : 1;
        }
        const auto holds = [](const XYSeries *t, int column) {
            for (int r = 0; t && column < t->seriesCount && r < RowCount(t); ++r)
                if (static_cast<const float *>(GrowArrayAt(t->values, r))[column] != 0.0f)
                    return true;
            return false;
        };
        const ProcessParameters *p = g_scenario.processParameters;
        if (holds(p->decayRates, decay + 1) || holds(p->decayRates, decay + 2)) {
            EXPECT_TRUE(Lists(asked, "the decay rates of " + name)) << Where() << Joined(asked);
        }
        for (const XYSeries *t : p->settling)
            if (holds(t, settling + 1)) {
                EXPECT_TRUE(Lists(asked, "the settling velocities of " + name + " dispersed")) << Where() << Joined(asked);
            }
        // The box's un-tick: the question of what it drops, the un-tick
        // on Yes.
        const auto untick = [&](ScenarioRecord &s) {
            SubstancePage page{MODEL_OIL, selected, &s};
            return SetSubstanceSticky(&page, false) == SUBSTANCE_DONE;
        };
        Planned("substance " + std::to_string(selected) + " un-ticked", nullptr, Asks::SameBeyondMark, untick, [&] {
            if (AskBeforeLoss(UntickDifferences(SubstancePage{MODEL_OIL, selected, &g_scenario})))
                untick(g_scenario);
        });
        RefreshSubstanceTables(&g_startup, &g_scenario);
    }

    void KindChange()
    {
        // The radio buttons a user clicks: tracer and oil.
        const int kind = walk_.Coin() ? MODEL_OIL : MODEL_TRACER;
        if (kind == g_scenario.modelKind)
            return;
        const auto take = [&](ScenarioRecord &s) {
            SubstancePage page{s.modelKind, -1, &s};
            return ChangeModelKind(&page, kind) == SUBSTANCE_DONE;
        };
        // The kind's radio button: the question of what the switch drops,
        // the switch on Yes.
        Planned("kind " + std::to_string(kind), nullptr, Asks::BeyondChoice, take, [&] {
            const SubstancePage page{g_scenario.modelKind, -1, &g_scenario};
            if (AskBeforeLoss(KindSwitchDifferences(page, kind)))
                take(g_scenario);
        });
        RefreshSubstanceTables(&g_startup, &g_scenario);
    }

    // Copy, Insert or Delete row on a row at or next to an end of a table:
    // the user's own edit, which asks nothing.  An inserted row takes a
    // time between its neighbours, or an hour past the end; a deleted one
    // is not an end row, so that the table still covers the period and a
    // save takes it.
    void RowCommand()
    {
        std::vector<Table> tables;
        for (const Table &table : TimeTables(g_scenario))
            if (RowCount(*table.where) > 0)
                tables.push_back(table);
        if (tables.empty())
            return;
        const Table picked = walk_.Pick(tables);
        // The six settling tables keep their rows together.
        // A table edited in its window is stored marked filled: its rows
        // follow the period from then on.
        std::vector<XYSeries *> together;
        for (const Table &table : tables)
            if (table.name == picked.name && RowCount(*table.where) == RowCount(*picked.where)) {
                together.push_back(*table.where);
                if (table.slot >= 0)
                    g_startup.tableSlotFlags[table.slot] = table.slot;
            }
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
        breaks_ = BreakKeys(g_scenario);
    }

    Source source_;
    Walk walk_;
    std::string dir_;
    int step_ = 0;
    std::string change_ = "open";
    std::set<std::string> breaks_;
    std::string start_, stop_;
    std::vector<std::string> chosen_;  // what the user chose with a kind switch
};

}  // namespace

// The Substances page's switch to a tracer scenario that a *.hyd of
// another layer count makes, without the page's window: the kind switch
// of the substance set, and the header tables following it.
void SwitchToTracerKind(void)
{
    if (g_scenario.modelKind == MODEL_TRACER)
        return;
    SubstancePage page{g_scenario.modelKind, -1, &g_scenario};
    ChangeModelKind(&page, MODEL_TRACER);
    RefreshSubstanceTables(&g_startup, &g_scenario);
}

// What the pages do when the scenario takes a plan whole, without their
// windows: the tables that follow the period are marked filled, and the
// header tables follow the substances.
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
        // editor's own, without windows.
        fakes::SetUpdateTableTimesHook(FollowPeriodTables);
    }
    void TearDown() override
    {
        scenario_fixtures::FreeGridArrays(&g_scenario);
        ResetScenario(&g_scenario);
        fs::current_path(cwd_);
    }
    fs::path cwd_;
};

}  // namespace

namespace {

// Every source, a number of sequences each, straight and with a save and
// reopen before a random step: the same file at the end.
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
            const int reopenAt = static_cast<int>(each % kSteps);
            SCOPED_TRACE("seed " + std::to_string(each) + " " + sources[i].name);
            std::string straight, reopened;
            {
                ChangeSequences run(sources[i], each, work + "/straight");
                straight = run.Run(kSteps, -1);
            }
            if (HasFailure())
                break;
            {
                ChangeSequences run(sources[i], each, work + "/reopened");
                reopened = run.Run(kSteps, reopenAt);
            }
            // A save and reopen between two changes changes nothing at the end.
            EXPECT_EQ(straight, reopened) << "reopened before step " << reopenAt;
        }
}

}  // namespace
