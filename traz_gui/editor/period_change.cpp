// A change of the simulation period made by the user (period_change.h).
#include "period_change.h"

#include <cstring>
#include <string>
#include <vector>

#include "datetime.h"
#include "editor_services.h"
#include "load_hydrodynamics.h"
#include "period_rules.h"
#include "ruv.h"
#include "substances_page.h"
#include "time_tables.h"

namespace {

constexpr int kCompared = 15;

bool Same(const char *a, const char *b) { return std::strncmp(a, b, kCompared) == 0; }

void CopyTime(DateTimeString target, const char *time)
{
    std::strncpy(target, time, sizeof(DateTimeString) - 1);
    target[sizeof(DateTimeString) - 1] = '\0';
}

// What a period from start to stop would lose, one line each: table rows
// outside it, dye-release times and (with outputs) output times that must
// move.
std::vector<std::string> PeriodLosses(ScenarioRecord *scenario, const char *start, const char *stop, bool outputs)
{
    std::vector<std::string> lost;
    double first = 0.0, last = 0.0;
    if (DateTimeDiffMinutes(scenario->hydReferenceTime, start, &first) &&
        DateTimeDiffMinutes(scenario->hydReferenceTime, stop, &last))
        TableRowsOutsidePeriod(scenario, first, last, &lost);
    ReleaseTimesOutside(*scenario, start, stop, &lost);
    if (outputs)
        OutputFilesOutside(*scenario, start, stop, &lost);
    return lost;
}

// Asks when something is lost, naming it (the first lines of a long list,
// and how many more); true without a loss or on Yes.
bool AskBeforeLoss(const std::vector<std::string> &lost)
{
    constexpr size_t kNamed = 10;
    if (lost.empty())
        return true;
    std::string question = "The change drops or moves:";
    const size_t named = lost.size() > kNamed ? kNamed - 1 : lost.size();
    for (size_t i = 0; i < named; ++i)
        question += "\n" + lost[i];
    if (named < lost.size())
        question += "\nand " + std::to_string(lost.size() - named) + " more";
    question += "\n\nYou will lose data. Do you want to continue?";
    return ruv_dm_post_ask("Yes", "No", nullptr, "%s", question.c_str()) == 0;
}

}  // namespace

bool ChangeSimulationPeriod(ScenarioRecord *scenario, const char *start, const char *stop, const char *step)
{
    DateTimeString(&sim)[3] = scenario->timeGroups[TIME_GROUP_SIMULATION];
    const bool moves = !Same(start, sim[TIME_START]) || !Same(stop, sim[TIME_STOP]);
    if (moves && !AskBeforeLoss(PeriodLosses(scenario, start, stop, true)))
        return false;
    // The old period's times: the recovery table keeps what lay outside it.
    double firstBefore = 0.0, lastBefore = 0.0;
    const bool knownBefore = DateTimeDiffMinutes(scenario->hydReferenceTime, sim[TIME_START], &firstBefore) &&
                             DateTimeDiffMinutes(scenario->hydReferenceTime, sim[TIME_STOP], &lastBefore);
    // The period's texts may be the scenario's own slots: copied first.
    const std::string newStart = start, newStop = stop, newStep = step, oldStop = sim[TIME_STOP];
    CopyTime(sim[TIME_START], newStart.c_str());
    CopyTime(sim[TIME_STOP], newStop.c_str());
    CopyTime(sim[TIME_STEP], newStep.c_str());
    if (moves) {
        MoveReleaseTimesInto(*scenario, sim[TIME_START], sim[TIME_STOP]);
        FitOutputTimes(*scenario, oldStop.c_str(), sim[TIME_START], sim[TIME_STOP]);
        UpdateTableTimes(scenario);
        if (knownBefore)
            FitRecoveryTable(scenario, firstBefore, lastBefore);
    }
    return true;
}

bool ConfirmHydrodynamicsChange(ScenarioRecord *scenario, const char *path)
{
    std::vector<std::string> lost;
    std::string start, stop;
    const DateTimeString(&sim)[3] = scenario->timeGroups[TIME_GROUP_SIMULATION];
    // The load gives the output files the whole period: only the tables
    // and the release times can lose anything.
    if (HydConversionPeriod(path, *scenario, &start, &stop) &&
        (!Same(start.c_str(), sim[TIME_START]) || !Same(stop.c_str(), sim[TIME_STOP])))
        lost = PeriodLosses(scenario, start.c_str(), stop.c_str(), false);
    // Another layer count makes the scenario a tracer scenario, as the
    // Substances page's switch does.
    const int32_t layers = scenario->hydLayers > 0 ? HydGridLayers(path) : 0;
    const bool kindChanges = layers > 0 && layers != scenario->hydLayers && scenario->modelKind != MODEL_TRACER;
    if (kindChanges && TracerSwitchDropsValues())
        lost.push_back("the substances of the model, which becomes a tracer model");
    if (!AskBeforeLoss(lost))
        return false;
    if (kindChanges)
        SwitchToTracerKind();
    return true;
}

void FollowHydrodynamicsPeriod(ScenarioRecord *scenario, const char *oldStart, const char *oldStop)
{
    const DateTimeString(&sim)[3] = scenario->timeGroups[TIME_GROUP_SIMULATION];
    MoveReleaseTimesInto(*scenario, sim[TIME_START], sim[TIME_STOP]);
    // The old period's times, counted from the reference now in force.
    double first = 0.0, last = 0.0;
    if (DateTimeDiffMinutes(scenario->hydReferenceTime, oldStart, &first) &&
        DateTimeDiffMinutes(scenario->hydReferenceTime, oldStop, &last))
        FitRecoveryTable(scenario, first, last);
}
