// What follows a change of the simulation period or step, without windows:
// dye-release times moved into a new period, output times cut, following
// the stop or given the whole period, the output and release rules a new computational step
// would break, and the period a *.hyd file gives.  The simulation runs
// from 01:00 to 23:00 on 1 June 2026 with a 5-minute step and a 30-minute
// hydrodynamics step.
#include "period_rules.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "scenario.h"
#include "scenario_fixtures.h"

using scenario_fixtures::AddLocation;
using scenario_fixtures::NewScenario;
using scenario_fixtures::ScenarioPtr;

namespace {

void Set(char *slot, const char *time) { std::snprintf(slot, sizeof(DateTimeString), "%s", time); }

ScenarioPtr Estuary()
{
    ScenarioPtr s = NewScenario();
    for (int g = 0; g < TIME_GROUP_COUNT; ++g) {
        Set(s->timeGroups[g][TIME_START], "20260601010000");
        Set(s->timeGroups[g][TIME_STOP], "20260601230000");
        Set(s->timeGroups[g][TIME_STEP], "00000000000500");
    }
    Set(s->timeGroups[TIME_GROUP_HISTORY][TIME_STEP], "00000000003000");
    Set(s->timeGroups[TIME_GROUP_MAP][TIME_STEP], "00000000010000");
    Set(s->hydTimes[HYD_CONVERSION_START], "20260601000000");
    Set(s->hydTimes[HYD_CONVERSION_STOP], "20260602000000");
    Set(s->hydTimes[HYD_CONVERSION_STEP], "00000000003000");
    return s;
}

Location *DyeRelease(ScenarioRecord &s, const char *name, const char *time)
{
    Location *r = AddLocation(s.instantaneousReleases, name, 0.0f, 0.0f);
    Set(r->releaseTime, time);
    return r;
}

std::string Group(const ScenarioRecord &s, int group)
{
    return std::string(s.timeGroups[group][TIME_START]) + "-" + s.timeGroups[group][TIME_STOP] + "/" +
           s.timeGroups[group][TIME_STEP];
}

}  // namespace

TEST(PeriodRules, ReleaseTimesMoveOntoTheNearerEndOfTheNewPeriod)
{
    ScenarioPtr s = Estuary();
    const struct {
        const char *time, *moved;
    } cases[] = {
        {"20260601003000", "20260601060000"},  // before the new start
        {"20260601060000", "20260601060000"},  // on it
        {"20260601080000", "20260601080000"},  // inside
        {"20260601100000", "20260601100000"},  // on the new stop
        {"20260601120000", "20260601100000"},  // after it
    };
    std::vector<Location *> releases;
    int n = 0;
    for (const auto &c : cases)
        releases.push_back(DyeRelease(*s, ("r" + std::to_string(n++)).c_str(), c.time));
    // A release without a time is no time to move.
    DyeRelease(*s, "none", "");
    std::vector<std::string> names;
    EXPECT_EQ(ReleaseTimesOutside(*s, "20260601060000", "20260601100000", &names), 2);
    EXPECT_EQ(names, (std::vector<std::string>{"the release time of r0", "the release time of r4"}));
    MoveReleaseTimesInto(*s, "20260601060000", "20260601100000");
    for (size_t i = 0; i < releases.size(); ++i)
        EXPECT_STREQ(releases[i]->releaseTime, cases[i].moved) << cases[i].time;
    EXPECT_EQ(ReleaseTimesOutside(*s, "20260601060000", "20260601100000"), 0);
}

// A user-defined release's start, and its stop where a stop line follows,
// move onto the nearer end as a dye release's time does, each named.
TEST(PeriodRules, UserDefinedReleaseTimesMoveIntoTheNewPeriod)
{
    ScenarioPtr s = Estuary();
    Location *withStop = AddLocation(s->userDefinedReleases, "Map", 0.0f, 0.0f);
    Set(withStop->releaseTime, "20260601020000");
    Set(withStop->stopTime, "20260601200000");
    withStop->userOption = 0;
    Location *fromFile = AddLocation(s->userDefinedReleases, "File", 0.0f, 0.0f);
    Set(fromFile->releaseTime, "20260601080000");
    Set(fromFile->stopTime, "20260601220000");  // the map file's time: no stop
    fromFile->userOption = 1;
    std::vector<std::string> names;
    EXPECT_EQ(ReleaseTimesOutside(*s, "20260601060000", "20260601100000", &names), 2);
    EXPECT_EQ(names, (std::vector<std::string>{"the release start time of Map", "the release stop time of Map"}));
    MoveReleaseTimesInto(*s, "20260601060000", "20260601100000");
    EXPECT_STREQ(withStop->releaseTime, "20260601060000");
    EXPECT_STREQ(withStop->stopTime, "20260601100000");
    EXPECT_STREQ(fromFile->releaseTime, "20260601080000");
    EXPECT_STREQ(fromFile->stopTime, "20260601220000");
}

// The map file's times through a move of the period from 01:00..23:00: a
// time on an old end follows it, one the move cuts is cut to the new end
// and named, any other stays; a file left with no time to write gets the
// whole period.
TEST(PeriodRules, OutputTimesFollowTheEndsOrAreCut)
{
    const struct {
        const char *what, *start, *stop, *newStart, *newStop, *fitted;
        bool cut;
    } cases[] = {
        {"to the end, stop earlier", "20260601020000", "20260601230000", "20260601010000", "20260601100000",
         "20260601020000-20260601100000", false},
        {"to the end, stop later", "20260601020000", "20260601230000", "20260601010000", "20260602000000",
         "20260601020000-20260602000000", false},
        {"from the start, start later", "20260601010000", "20260601120000", "20260601060000", "20260601230000",
         "20260601060000-20260601120000", false},
        {"a stop the new stop cuts", "20260601020000", "20260601220000", "20260601010000", "20260601100000",
         "20260601020000-20260601100000", true},
        {"a start the new start cuts", "20260601020000", "20260601220000", "20260601030000", "20260601230000",
         "20260601030000-20260601220000", true},
        {"a stop inside both stays", "20260601020000", "20260601050000", "20260601010000", "20260601100000",
         "20260601020000-20260601050000", false},
        {"a stop that ended early stays", "20260601020000", "20260601220000", "20260601010000", "20260602000000",
         "20260601020000-20260601220000", false},
        // No time left: the whole period.
        {"starting on the new stop", "20260601100000", "20260601230000", "20260601010000", "20260601100000",
         "20260601010000-20260601100000", true},
        {"starting after it", "20260601120000", "20260601230000", "20260601010000", "20260601100000",
         "20260601010000-20260601100000", true},
        // A start that follows onto the file's own stop: no time left.
        {"a start followed onto the stop", "20260601010000", "20260601120000", "20260601120000", "20260601230000",
         "20260601120000-20260601230000", true},
        // A period of no length: both ends follow, nothing is cut.
        {"a stop onto the start", "20260601010000", "20260601230000", "20260601010000", "20260601010000",
         "20260601010000-20260601010000", false},
    };
    for (const auto &c : cases) {
        ScenarioPtr s = Estuary();
        Set(s->timeGroups[TIME_GROUP_MAP][TIME_START], c.start);
        Set(s->timeGroups[TIME_GROUP_MAP][TIME_STOP], c.stop);
        std::vector<std::string> names;
        EXPECT_EQ(OutputFilesCut(*s, "20260601010000", "20260601230000", c.newStart, c.newStop, &names),
                  c.cut ? 1 : 0)
            << c.what;
        EXPECT_EQ(names, c.cut ? std::vector<std::string>{"the output times of the map file"}
                               : std::vector<std::string>{})
            << c.what;
        FitOutputTimes(*s, "20260601010000", "20260601230000", c.newStart, c.newStop);
        EXPECT_EQ(Group(*s, TIME_GROUP_MAP), std::string(c.fitted) + "/00000000010000") << c.what;
        // The history file, over the whole period, follows its ends.
        EXPECT_EQ(Group(*s, TIME_GROUP_HISTORY), std::string(c.newStart) + "-" + c.newStop + "/00000000003000")
            << c.what;
    }
}

// What a change cut stays cut, and a time on an end of the period follows
// it from then on: the times depend on the times alone, so that a save
// and reopen between two changes changes nothing.  The map file's own
// 02:00-06:00 is cut by a stop of 03:00 and then follows the stop; one
// given the whole period follows both ends.
TEST(PeriodRules, ACutOutputTimeStaysCutAndFollowsTheEndsAfter)
{
    const struct {
        const char *mapStart, *mapStop;
        struct Step {
            const char *start, *stop, *groups;  // map, then history
        } steps[3];
    } sequences[] = {
        {"20260601020000",
         "20260601060000",
         {{"20260601010000", "20260601030000", "20260601020000-20260601030000 20260601010000-20260601030000"},
          {"20260601010000", "20260601120000", "20260601020000-20260601120000 20260601010000-20260601120000"},
          {"20260601040000", "20260601180000", "20260601040000-20260601180000 20260601040000-20260601180000"}}},
        {"20260601060000",
         "20260601230000",
         {{"20260601010000", "20260601030000", "20260601010000-20260601030000 20260601010000-20260601030000"},
          {"20260601010000", "20260602000000", "20260601010000-20260602000000 20260601010000-20260602000000"},
          {"20260601000000", "20260602000000", "20260601000000-20260602000000 20260601000000-20260602000000"}}},
    };
    for (const auto &sequence : sequences) {
        ScenarioPtr s = Estuary();
        Set(s->timeGroups[TIME_GROUP_MAP][TIME_START], sequence.mapStart);
        Set(s->timeGroups[TIME_GROUP_MAP][TIME_STOP], sequence.mapStop);
        for (const auto &step : sequence.steps) {
            const std::string oldStart = s->timeGroups[TIME_GROUP_SIMULATION][TIME_START];
            const std::string oldStop = s->timeGroups[TIME_GROUP_SIMULATION][TIME_STOP];
            FitOutputTimes(*s, oldStart.c_str(), oldStop.c_str(), step.start, step.stop);
            Set(s->timeGroups[TIME_GROUP_SIMULATION][TIME_START], step.start);
            Set(s->timeGroups[TIME_GROUP_SIMULATION][TIME_STOP], step.stop);
            EXPECT_EQ(Group(*s, TIME_GROUP_MAP).substr(0, 29) + " " + Group(*s, TIME_GROUP_HISTORY).substr(0, 29),
                      step.groups)
                << sequence.mapStart << " " << step.start << " " << step.stop;
        }
    }
}

TEST(PeriodRules, ANewStepIsRefusedWithTheFirstRuleItWouldBreak)
{
    const struct {
        const char *what;
        const char *step;         // typed
        const char *historyStep;  // stored, 30 min by default
        const char *mapStop;      // stored, 23:00 by default
        const char *release;      // a dye release's time, none when NULL
        const char *headline;     // of the refusal, "" to take the step
    } cases[] = {
        {"a finer step", "00 00 0000 00 01 00", nullptr, nullptr, "20260601020500", ""},
        {"a coarser step every time keeps", "00 00 0000 00 15 00", nullptr, nullptr, "20260601021500", ""},
        {"no divisor of the hydrodynamics step", "00 00 0000 00 20 00", nullptr, nullptr, nullptr,
         "Hydrodynamics time step not a multiple of computational time step"},
        {"a history step off it", "00 00 0000 00 15 00", "00000000001000", nullptr, nullptr,
         "History file time step not a multiple of computational time step"},
        {"a map stop off it", "00 00 0000 00 15 00", nullptr, "20260601225500", nullptr,
         "Stop time map file not at a multiple of computational time step"},
        {"a release time off it", "00 00 0000 00 15 00", nullptr, nullptr, "20260601020500",
         "Release time not at a multiple of computational time step"},
        // A history step that breaks its rule already is not the new step's
        // doing: the step is taken.
        {"a history step already off", "00 00 0000 00 10 00", "00000000000700", nullptr, nullptr, ""},
    };
    for (const auto &c : cases) {
        ScenarioPtr s = Estuary();
        if (c.historyStep)
            Set(s->timeGroups[TIME_GROUP_HISTORY][TIME_STEP], c.historyStep);
        if (c.mapStop)
            Set(s->timeGroups[TIME_GROUP_MAP][TIME_STOP], c.mapStop);
        if (c.release)
            DyeRelease(*s, "r", c.release);
        const std::string message = ComputationalStepChangeMessage(*s, c.step);
        if (c.headline[0] == '\0') {
            EXPECT_EQ(message, "") << c.what;
            continue;
        }
        EXPECT_EQ(message.substr(0, message.find('\n', 13)), std::string("Input error:\n") + c.headline) << c.what;
        EXPECT_NE(message.find(c.step), std::string::npos) << c.what << ": the message quotes the step";
    }
}

#include <cstdlib>
#include <random>

#include "scenario_copy.h"
#include "scenario_diff.h"

namespace {

// A random sequence of period changes, each worked out as a plan and
// answered Yes or No at random, over a scenario with output times and
// dye releases on, between and past the period's ends.  The seed and the
// number of sequences come from TRAZ_PLAN_SEED and TRAZ_PLAN_SEQUENCES
// (a fixed seed by default; a campaign sets others by hand).
struct PlanWalk {
    std::mt19937 random;
    explicit PlanWalk(unsigned seed) : random(seed) {}

    // A date-time on the hour between 31 May 20:00 and 2 June 04:00.
    std::string AnyTime()
    {
        const int hour = std::uniform_int_distribution<int>(-4, 28)(random);
        return AddSecondsToDateTime("20260601000000", hour * 3600.0);
    }
    // A time the sequence likes to hit: the period's ends, a release or
    // output time, or any time.
    std::string Near(const ScenarioRecord &s)
    {
        std::vector<std::string> times = {s.timeGroups[TIME_GROUP_SIMULATION][TIME_START],
                                          s.timeGroups[TIME_GROUP_SIMULATION][TIME_STOP],
                                          s.timeGroups[TIME_GROUP_MAP][TIME_START],
                                          s.timeGroups[TIME_GROUP_HISTORY][TIME_STOP]};
        Location *r = nullptr;
        for (int i = 0; GE_ListGet(s.instantaneousReleases, i, &r); ++i)
            times.push_back(r->releaseTime);
        if (std::uniform_int_distribution<int>(0, 2)(random) == 0)
            return AnyTime();
        return times[std::uniform_int_distribution<size_t>(0, times.size() - 1)(random)];
    }
    bool Coin() { return std::uniform_int_distribution<int>(0, 1)(random) == 1; }
};

// The model's part of a period change, as the editor makes it.
void TakePeriod(ScenarioRecord &s, const std::string &start, const std::string &stop)
{
    const std::string oldStart = s.timeGroups[TIME_GROUP_SIMULATION][TIME_START];
    const std::string oldStop = s.timeGroups[TIME_GROUP_SIMULATION][TIME_STOP];
    Set(s.timeGroups[TIME_GROUP_SIMULATION][TIME_START], start.c_str());
    Set(s.timeGroups[TIME_GROUP_SIMULATION][TIME_STOP], stop.c_str());
    MoveReleaseTimesInto(s, start.c_str(), stop.c_str());
    FitOutputTimes(s, oldStart.c_str(), oldStop.c_str(), start.c_str(), stop.c_str());
}

struct Record {
    ScenarioRecord s{};
    explicit Record(const ScenarioRecord &from) { CopyScenario(from, &s); }
    ~Record() { DisposeScenarioCopy(&s); }
};

bool Lists(const std::vector<std::string> &lines, const std::string &line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// One sequence; the final record, with a save and reopen (the record all
// that is kept) before step `reopenAt` (-1: none).
std::unique_ptr<Record> RunSequence(unsigned seed, int steps, int reopenAt)
{
    PlanWalk walk(seed);
    ScenarioPtr start = Estuary();
    for (int i = 0; i < 3; ++i)
        DyeRelease(*start, ("R" + std::to_string(i)).c_str(), walk.AnyTime().c_str());
    const std::string a = walk.AnyTime(), b = walk.AnyTime();
    Set(start->timeGroups[TIME_GROUP_MAP][TIME_START], std::min(a, b).c_str());
    Set(start->timeGroups[TIME_GROUP_MAP][TIME_STOP], std::max(a, b).c_str());
    auto live = std::make_unique<Record>(*start);
    for (int step = 0; step < steps; ++step) {
        SCOPED_TRACE("seed " + std::to_string(seed) + " step " + std::to_string(step));
        if (step == reopenAt)
            live = std::make_unique<Record>(live->s);
        ScenarioRecord &s = live->s;
        std::string first = walk.Near(s), last = walk.Near(s);
        if (last < first)
            std::swap(first, last);
        if (first == last)
            last = AddSecondsToDateTime(first.c_str(), 3600.0);
        const FollowingEnds ends{s.timeGroups[TIME_GROUP_SIMULATION][TIME_START],
                                 s.timeGroups[TIME_GROUP_SIMULATION][TIME_STOP],
                                 s.timeGroups[TIME_GROUP_SIMULATION][TIME_STEP],
                                 first,
                                 last,
                                 s.timeGroups[TIME_GROUP_SIMULATION][TIME_STEP]};
        Record before(s), plan(s);
        TakePeriod(plan.s, first, last);
        const std::vector<std::string> question = ScenarioDifferences(before.s, plan.s, &ends);
        // The question names each output file the move cuts and each dye
        // release it moves, as the rules find them on their own, and
        // nothing else.
        std::vector<std::string> cut, outside;
        OutputFilesCut(s, ends.oldStart.c_str(), ends.oldStop.c_str(), first.c_str(), last.c_str(), &cut);
        Location *r = nullptr;
        for (int i = 0; GE_ListGet(s.instantaneousReleases, i, &r); ++i)
            if (ReleaseTimesOutside(s, first.c_str(), last.c_str()) > 0 &&
                (std::strncmp(r->releaseTime, first.c_str(), 14) < 0 ||
                 std::strncmp(last.c_str(), r->releaseTime, 14) < 0))
                outside.push_back(std::string("the release time of the instantaneous release ") + r->name);
        // A file the rules cut whose times the plan changed, but for times
        // that follow an end, is named; a cut that leaves the times as
        // they were is not.
        for (int g : {TIME_GROUP_HISTORY, TIME_GROUP_MAP}) {
            const std::string line = g == TIME_GROUP_MAP ? "the output times of the map file"
                                                         : "the output times of the history file";
            bool moved = false;
            for (int t : {TIME_START, TIME_STOP}) {
                const char *was = before.s.timeGroups[g][t], *is = plan.s.timeGroups[g][t];
                const std::string &oldEnd = t == TIME_START ? ends.oldStart : ends.oldStop;
                const std::string &end = t == TIME_START ? first : last;
                moved = moved || (std::strcmp(was, is) != 0 && !(oldEnd == was && end == is));
            }
            EXPECT_EQ(Lists(question, line), moved && Lists(cut, line)) << line;
        }
        for (const std::string &line : outside)
            EXPECT_TRUE(Lists(question, line)) << line;
        for (const std::string &line : question)
            EXPECT_TRUE(Lists(cut, line) || Lists(outside, line)) << line;
        if (!walk.Coin()) {
            // No: the scenario stays as it was.
            EXPECT_TRUE(ScenarioDifferences(before.s, s).empty());
            continue;
        }
        TakePeriod(s, first, last);
        // Yes: the scenario is the plan, and the times on the old ends
        // follow the new ones.
        EXPECT_TRUE(ScenarioDifferences(plan.s, s).empty());
        for (int g : {TIME_GROUP_HISTORY, TIME_GROUP_MAP}) {
            for (int t : {TIME_START, TIME_STOP}) {
                const char *was = before.s.timeGroups[g][t], *is = s.timeGroups[g][t];
                if (std::strncmp(was, t == TIME_START ? ends.oldStart.c_str() : ends.oldStop.c_str(), 14) == 0) {
                    EXPECT_STREQ(is, t == TIME_START ? first.c_str() : last.c_str()) << g;
                }
                // No new break: a time that lay in the old period lies in the
                // new one.
                const auto inside = [](const char *time, const std::string &from, const std::string &to) {
                    return std::strncmp(time, from.c_str(), 14) >= 0 && std::strncmp(time, to.c_str(), 14) <= 0;
                };
                if (inside(was, ends.oldStart, ends.oldStop)) {
                    EXPECT_TRUE(inside(is, first, last)) << g << " " << was << " " << is;
                }
            }
            EXPECT_LE(std::strncmp(s.timeGroups[g][TIME_START], s.timeGroups[g][TIME_STOP], 14), 0);
        }
        EXPECT_EQ(ReleaseTimesOutside(s, first.c_str(), last.c_str()), 0);
    }
    return live;
}

int FromEnvironment(const char *name, int fallback)
{
    const char *text = std::getenv(name);
    return text && *text ? std::atoi(text) : fallback;
}

TEST(PeriodRules, RandomPeriodChangesAskForAllTheyChangeAndNothingHidden)
{
    const unsigned seed = static_cast<unsigned>(FromEnvironment("TRAZ_PLAN_SEED", 71));
    const int sequences = FromEnvironment("TRAZ_PLAN_SEQUENCES", 200);
    constexpr int kSteps = 12;
    for (int n = 0; n < sequences && !HasFailure(); ++n) {
        const unsigned each = seed * 7919u + static_cast<unsigned>(n);
        const int reopenAt = static_cast<int>(each % kSteps);
        const auto straight = RunSequence(each, kSteps, -1);
        const auto reopened = RunSequence(each, kSteps, reopenAt);
        // A save and reopen between two steps gives the same end.
        EXPECT_TRUE(ScenarioDifferences(straight->s, reopened->s).empty()) << "seed " << each;
    }
}

}  // namespace
