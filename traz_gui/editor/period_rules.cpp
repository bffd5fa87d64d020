// What follows a change of the simulation period or of the computational
// step, without windows (period_rules.h).
#include "period_rules.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "datetime.h"
#include "ge_list.h"
#include "hyd_reader.h"
#include "scenario.h"
#include "time_checks.h"

namespace {

constexpr int kDigits = 14;

// Stored date-times compare as their digits; false for no date-time.
bool Before(const char *a, const char *b) { return std::strncmp(a, b, kDigits) < 0; }
bool Valid(const char *t) { return t && IsValidDateTime(t); }

void CopyTime(DateTimeString target, const char *time)
{
    std::snprintf(target, sizeof(DateTimeString), "%.*s", kDigits, time);
}

// A dye release's time, or NULL for none.
template <typename Each>
void ForEachDyeRelease(const ScenarioRecord &scenario, Each each)
{
    Location *release = nullptr;
    for (int i = 0; GE_ListGet(scenario.instantaneousReleases, i, &release); ++i)
        if (release && Valid(release->releaseTime))
            each(*release);
}

constexpr int kOutputGroups[] = {TIME_GROUP_HISTORY, TIME_GROUP_MAP};

// Edit forms, held apart from the converters' shared buffers.
std::string EditTime(const char *stored) { return DateTimeToDmy(stored); }
std::string EditStep(const char *stored) { return DurationToDmy(stored); }

}  // namespace

namespace {

// The times of the user-defined releases that lie in the period: each
// release's start, and its stop where a stop line follows (option 0).
template <typename Each>
void ForEachUserReleaseTime(const ScenarioRecord &scenario, Each each)
{
    Location *release = nullptr;
    for (int i = 0; GE_ListGet(scenario.userDefinedReleases, i, &release); ++i) {
        if (!release)
            continue;
        if (Valid(release->releaseTime))
            each(release->releaseTime, std::string("the release start time of ") + release->name);
        if (release->userOption == 0 && Valid(release->stopTime))
            each(release->stopTime, std::string("the release stop time of ") + release->name);
    }
}

}  // namespace

int ReleaseTimesOutside(const ScenarioRecord &scenario, const char *start, const char *stop,
                        std::vector<std::string> *names)
{
    int outside = 0;
    const auto count = [&](const char *time, const std::string &name) {
        if (Before(time, start) || Before(stop, time)) {
            ++outside;
            if (names)
                names->push_back(name);
        }
    };
    ForEachDyeRelease(scenario,
                      [&](const Location &r) { count(r.releaseTime, std::string("the release time of ") + r.name); });
    ForEachUserReleaseTime(scenario, count);
    return outside;
}

void MoveReleaseTimesInto(ScenarioRecord &scenario, const char *start, const char *stop)
{
    const auto move = [&](char *time, const std::string &) {
        if (Before(time, start))
            CopyTime(time, start);
        else if (Before(stop, time))
            CopyTime(time, stop);
    };
    ForEachDyeRelease(scenario, [&](Location &r) { move(r.releaseTime, ""); });
    ForEachUserReleaseTime(scenario, move);
}

namespace {

const char *OutputName(int g)
{
    return g == TIME_GROUP_HISTORY ? "the output times of the history file" : "the output times of the map file";
}

bool Same(const char *a, const char *b) { return std::strncmp(a, b, kDigits) == 0; }
bool Outside(const char *t, const char *start, const char *stop) { return Before(t, start) || Before(stop, t); }

// One output file's times after a move of the period: its start and stop
// and whether the move cut either.
struct FittedOutput {
    std::string start, stop;
    bool startCut = false, stopCut = false, whole = false;
    bool cut() const { return startCut || stopCut || whole; }
};

FittedOutput FitOutput(const DateTimeString (&group)[3], const char *oldStart, const char *oldStop,
                       const char *start, const char *stop)
{
    const char *os = group[TIME_START], *oe = group[TIME_STOP];
    FittedOutput f{std::string(os, strnlen(os, kDigits)), std::string(oe, strnlen(oe, kDigits))};
    if (!Valid(os) || !Valid(oe))
        return f;
    const auto insideOld = [&](const char *t) { return !Outside(t, oldStart, oldStop); };
    if (Same(os, oldStart)) {
        f.start = start;
    } else if (insideOld(os) && Before(os, start)) {
        f.start = start;
        f.startCut = true;
    } else if (insideOld(os) && !Before(os, stop)) {
        f.start = stop;
        f.startCut = true;
    }
    if (Same(oe, oldStop)) {
        f.stop = stop;
    } else if (insideOld(oe) && Before(stop, oe)) {
        f.stop = stop;
        f.stopCut = true;
    } else if (insideOld(oe) && Before(oe, start)) {
        f.stop = start;
        f.stopCut = true;
    }
    // No time left to write: the whole period.  So too where an end that
    // followed the period met the other end, in a period of some length.
    const bool moved = f.start != std::string(os, strnlen(os, kDigits)) || f.stop != std::string(oe, strnlen(oe, kDigits));
    if (Before(f.stop.c_str(), f.start.c_str()) ||
        (Same(f.start.c_str(), f.stop.c_str()) && (f.cut() || (moved && !Same(start, stop))))) {
        f.start = start;
        f.stop = stop;
        f.whole = true;
    }
    return f;
}

}  // namespace

int OutputFilesCut(const ScenarioRecord &scenario, const char *oldStart, const char *oldStop, const char *start,
                   const char *stop, std::vector<std::string> *names)
{
    int cut = 0;
    for (int g : kOutputGroups) {
        if (FitOutput(scenario.timeGroups[g], oldStart, oldStop, start, stop).cut()) {
            ++cut;
            if (names)
                names->push_back(OutputName(g));
        }
    }
    return cut;
}

void FitOutputTimes(ScenarioRecord &scenario, const char *oldStart, const char *oldStop, const char *start,
                    const char *stop)
{
    // The old period is held apart: it may be the scenario's own slots.
    const std::string first(oldStart, strnlen(oldStart, kDigits)), last(oldStop, strnlen(oldStop, kDigits));
    for (int g : kOutputGroups) {
        DateTimeString(&group)[3] = scenario.timeGroups[g];
        const FittedOutput f = FitOutput(group, first.c_str(), last.c_str(), start, stop);
        CopyTime(group[TIME_START], f.start.c_str());
        CopyTime(group[TIME_STOP], f.stop.c_str());
    }
}

std::string ComputationalStepChangeMessage(const ScenarioRecord &scenario, const char *stepText)
{
    const SimulationTimes now = ScenarioSimulationTimes(scenario);
    std::string message = ComputationalTimeStepMessage(now, stepText);
    if (!message.empty())
        return message;
    SimulationTimes next = now;
    next.step = DmyToDuration(stepText);
    // A rule the scenario keeps now and would not keep with the new step;
    // a time that already breaks a rule is not this step's doing.
    auto broken = [&](auto rule) {
        const std::string after = rule(next);
        return !after.empty() && rule(now).empty() ? after : std::string();
    };
    for (const OutputFile file : {OutputFile::History, OutputFile::Map}) {
        const DateTimeString(&group)[3] =
            scenario.timeGroups[file == OutputFile::History ? TIME_GROUP_HISTORY : TIME_GROUP_MAP];
        const std::string start = EditTime(group[TIME_START]), stop = EditTime(group[TIME_STOP]);
        const std::string step = EditStep(group[TIME_STEP]);
        // Each rule asked with every time of its file valid.
        const auto startRule = [&](const SimulationTimes &t) {
            OutputTimeValidity valid;
            return OutputStartTimeMessage(file, t, start.c_str(), valid);
        };
        const auto stopRule = [&](const SimulationTimes &t) {
            OutputTimeValidity valid;
            return OutputStopTimeMessage(file, t, stop.c_str(), start.c_str(), valid);
        };
        const auto stepRule = [&](const SimulationTimes &t) {
            OutputTimeValidity valid;
            return OutputTimeStepMessage(file, t, step.c_str(), valid);
        };
        for (const std::string &m : {broken(startRule), broken(stopRule), broken(stepRule)})
            if (!m.empty())
                return m;
    }
    ForEachDyeRelease(scenario, [&](const Location &r) {
        if (!message.empty())
            return;
        const std::string time = EditTime(r.releaseTime);
        message = broken([&](const SimulationTimes &t) { return ReleaseTimeMessage(t, time.c_str()); });
    });
    return message;
}
