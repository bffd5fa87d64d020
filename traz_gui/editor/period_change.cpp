// A change of the simulation period made by the user (period_change.h).
#include "period_change.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "datetime.h"
#include "editor_services.h"
#include "load_hydrodynamics.h"
#include "period_rules.h"
#include "release_layers.h"
#include "scenario_copy.h"
#include "scenario_diff.h"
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
// the move cuts and dye-release times outside it.
std::vector<std::string> PeriodLosses(ScenarioRecord *scenario, const char *start, const char *stop)
{
    std::vector<std::string> lost;
    double first = 0.0, last = 0.0;
    if (DateTimeDiffMinutes(scenario->hydReferenceTime, start, &first) &&
        DateTimeDiffMinutes(scenario->hydReferenceTime, stop, &last))
        TableRowsOutsidePeriod(scenario, first, last, &lost);
    ReleaseTimesOutside(*scenario, start, stop, &lost);
    return lost;
}

}  // namespace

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

namespace {

// The period and step taken, and what follows a move of the period: the
// dye releases' times, the output times, the tables and the recovery
// table.
void TakePeriod(ScenarioRecord *scenario, const std::string &start, const std::string &stop, const std::string &step)
{
    DateTimeString(&sim)[3] = scenario->timeGroups[TIME_GROUP_SIMULATION];
    const bool moves = !Same(start.c_str(), sim[TIME_START]) || !Same(stop.c_str(), sim[TIME_STOP]);
    // The old period's times: the recovery table keeps what lay outside it.
    double firstBefore = 0.0, lastBefore = 0.0;
    const bool knownBefore = DateTimeDiffMinutes(scenario->hydReferenceTime, sim[TIME_START], &firstBefore) &&
                             DateTimeDiffMinutes(scenario->hydReferenceTime, sim[TIME_STOP], &lastBefore);
    const std::string oldStart = sim[TIME_START], oldStop = sim[TIME_STOP];
    CopyTime(sim[TIME_START], start.c_str());
    CopyTime(sim[TIME_STOP], stop.c_str());
    CopyTime(sim[TIME_STEP], step.c_str());
    if (!moves)
        return;
    MoveReleaseTimesInto(*scenario, sim[TIME_START], sim[TIME_STOP]);
    FitOutputTimes(*scenario, oldStart.c_str(), oldStop.c_str(), sim[TIME_START], sim[TIME_STOP]);
    UpdateTableTimes(scenario, oldStart.c_str(), oldStop.c_str());
    if (knownBefore)
        FitRecoveryTable(scenario, firstBefore, lastBefore);
}

// A copy of the scenario that frees what it owns.
struct Plan {
    ScenarioRecord record{};
    bool made;
    explicit Plan(const ScenarioRecord &scenario) : made(CopyScenario(scenario, &record)) {}
    ~Plan() { DisposeScenarioCopy(&record); }
};

}  // namespace

bool ChangeSimulationPeriod(ScenarioRecord *scenario, const char *start, const char *stop, const char *step)
{
    const DateTimeString(&sim)[3] = scenario->timeGroups[TIME_GROUP_SIMULATION];
    // The period's texts may be the scenario's own slots: copied first.
    const std::string newStart = start, newStop = stop, newStep = step;
    const FollowingEnds ends{sim[TIME_START], sim[TIME_STOP], sim[TIME_STEP], newStart, newStop, newStep};
    {
        // The change worked out on copies, the windows left as they are:
        // the scenario as it stands, with what its open tables hold, and
        // the scenario it would make.  Every difference that is not an end
        // following its end is asked for.
        const TablePlanning planning;
        auto before = std::make_unique<Plan>(*scenario), after = std::make_unique<Plan>(*scenario);
        if (before->made && after->made) {
            TakePeriod(&before->record, ends.oldStart, ends.oldStop, ends.oldStep);
            UpdateTableTimes(&before->record, ends.oldStart.c_str(), ends.oldStop.c_str());
            double first = 0.0, last = 0.0;
            if (DateTimeDiffMinutes(scenario->hydReferenceTime, ends.oldStart.c_str(), &first) &&
                DateTimeDiffMinutes(scenario->hydReferenceTime, ends.oldStop.c_str(), &last))
                FitRecoveryTable(&before->record, first, last);
            TakePeriod(&after->record, newStart, newStop, newStep);
            if (!AskBeforeLoss(ScenarioDifferences(before->record, after->record, &ends)))
                return false;
        }
    }
    TakePeriod(scenario, newStart, newStop, newStep);
    return true;
}

bool ConfirmHydrodynamicsChange(ScenarioRecord *scenario, const char *path, HydrodynamicsChange *change)
{
    std::vector<std::string> lost;
    std::string start, stop, step;
    const DateTimeString(&sim)[3] = scenario->timeGroups[TIME_GROUP_SIMULATION];
    *change = HydrodynamicsChange{sim[TIME_START], sim[TIME_STOP], {}, {}};
    if (HydConversionPeriod(path, *scenario, &start, &stop, &step)) {
        if (!Same(start.c_str(), sim[TIME_START]) || !Same(stop.c_str(), sim[TIME_STOP]))
            lost = PeriodLosses(scenario, start.c_str(), stop.c_str());
        // The load gives every output file the whole period and its step.
        OutputFilesReset(*scenario, start.c_str(), stop.c_str(), step.c_str(), &lost);
    }
    // Another layer count moves the releases into the new layers, and
    // makes the scenario a tracer scenario, as the Substances page's
    // switch does.
    const int32_t layers = scenario->hydLayers > 0 ? HydGridLayers(path) : 0;
    const bool layersChange = layers > 0 && layers != scenario->hydLayers;
    // An oil scenario's releases lie at the surface over any layers.
    if (layersChange && scenario->modelKind != MODEL_OIL) {
        change->layersBefore = HydLayerThicknesses(scenario->fileNames[FILE_HYD], scenario->hydLayers);
        change->layersAfter = HydLayerThicknesses(path, layers);
        for (const std::string &moved : ReleasesMovedByLayers(*scenario, change->layersBefore, change->layersAfter))
            lost.push_back(moved);
    }
    const bool kindChanges = layersChange && scenario->modelKind != MODEL_TRACER;
    if (kindChanges) {
        const std::vector<std::string> dropped = TracerSwitchLosses();
        static const char *const kKinds[] = {"tracer", "temperature", "red tide", "oil"};
        // Another model is always a change to name, with or without values
        // that go with it.
        lost.push_back(std::string("the ") + kKinds[scenario->modelKind & 3] + " model, which becomes a tracer model" +
                       (dropped.empty() ? "" : ", with"));
        lost.insert(lost.end(), dropped.begin(), dropped.end());
    }
    if (!AskBeforeLoss(lost))
        return false;
    if (kindChanges)
        SwitchToTracerKind();
    return true;
}

void FollowHydrodynamicsChange(ScenarioRecord *scenario, const HydrodynamicsChange &change)
{
    const DateTimeString(&sim)[3] = scenario->timeGroups[TIME_GROUP_SIMULATION];
    MoveReleaseTimesInto(*scenario, sim[TIME_START], sim[TIME_STOP]);
    // The old period's times, counted from the reference now in force.
    double first = 0.0, last = 0.0;
    if (DateTimeDiffMinutes(scenario->hydReferenceTime, change.oldStart.c_str(), &first) &&
        DateTimeDiffMinutes(scenario->hydReferenceTime, change.oldStop.c_str(), &last))
        FitRecoveryTable(scenario, first, last);
    MoveReleasesToLayers(*scenario, change.layersBefore, change.layersAfter);
}
