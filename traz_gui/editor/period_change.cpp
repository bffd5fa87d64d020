// A change of the simulation period made by the user (period_change.h).
#include "period_change.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "datetime.h"
#include "editor_services.h"
#include "hyd_reader.h"
#include "load_hydrodynamics.h"
#include "period_rules.h"
#include "release_layers.h"
#include "scenario_copy.h"
#include "scenario_diff.h"
#include "ruv.h"
#include "substance_set.h"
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

// A copy of the scenario as it stands, with what its open tables hold:
// its tables taken over its own period (while a TablePlanning lives).
std::unique_ptr<Plan> AsItStands(const ScenarioRecord &scenario)
{
    auto plan = std::make_unique<Plan>(scenario);
    if (!plan->made)
        return plan;
    ScenarioRecord *record = &plan->record;
    const DateTimeString(&sim)[3] = record->timeGroups[TIME_GROUP_SIMULATION];
    const std::string start = sim[TIME_START], stop = sim[TIME_STOP];
    UpdateTableTimes(record, start.c_str(), stop.c_str());
    double first = 0.0, last = 0.0;
    if (DateTimeDiffMinutes(record->hydReferenceTime, start.c_str(), &first) &&
        DateTimeDiffMinutes(record->hydReferenceTime, stop.c_str(), &last))
        FitRecoveryTable(record, first, last);
    return plan;
}

// What choosing the *.hyd file at path makes of a scenario (already of
// the kind the choice gives), but for the grid, which the file's own load
// reads: the file's times, reference time and period are taken with the
// tables, the layer count is the grid's, and what follows the period and
// the layers follows; *planned gets the file's description.  False when
// the file cannot be read.
bool TakeHydrodynamicsChange(ScenarioRecord *record, const char *path, const HydrodynamicsChange &change,
                             HydDescription *planned)
{
    // The description a read leaves behind carries over to the next read:
    // the scenario's, until it takes this one.
    const auto description = std::make_unique<HydDescription>(*GetHydDescription());
    const bool read = TakeHydrodynamics(record, path) == HYD_READ_OK;
    if (read)
        *planned = *GetHydDescription();
    *GetHydDescription() = *description;
    if (!read)
        return false;
    if (change.layers > 0)
        TakeLayerCount(record, record->hydLayers, change.layers);
    FollowHydrodynamicsChange(record, change);
    return true;
}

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
        const std::unique_ptr<Plan> before = AsItStands(*scenario);
        auto after = std::make_unique<Plan>(*scenario);
        if (before->made && after->made) {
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
    const DateTimeString(&sim)[3] = scenario->timeGroups[TIME_GROUP_SIMULATION];
    *change = HydrodynamicsChange{sim[TIME_START], sim[TIME_STOP], {}, {}, 0, false, nullptr, nullptr};
    // Another layer count moves the releases into the new layers, and
    // makes the scenario a tracer scenario.  An oil scenario's releases
    // lie at the surface over any layers.
    change->layers = scenario->hydLayers > 0 ? HydGridLayers(path) : 0;
    const bool layersChange = change->layers > 0 && change->layers != scenario->hydLayers;
    if (layersChange && scenario->modelKind != MODEL_OIL) {
        change->layersBefore = HydLayerThicknesses(scenario->fileNames[FILE_HYD], scenario->hydLayers);
        change->layersAfter = HydLayerThicknesses(path, change->layers);
    }
    change->kindChanges = layersChange && scenario->modelKind != MODEL_TRACER;
    // Nothing to ask for a file that cannot be read: its load reports it.
    std::string start, stop, step;
    if (!HydConversionPeriod(path, *scenario, &start, &stop, &step))
        return true;
    // The scenario as it stands, with what its open tables hold, and the
    // scenario the file would make of it, both worked out on copies: every
    // difference but the ends that follow the new period and what the file
    // itself gives is asked for.  Another model is always a difference.
    const FollowingEnds ends{sim[TIME_START], sim[TIME_STOP], sim[TIME_STEP], start, stop, step, true};
    std::unique_ptr<Plan> before;
    {
        const TablePlanning planning;
        before = AsItStands(*scenario);
    }
    if (before->made) {
        // Another model first, as the Substances page's switch makes it:
        // always named, with what it drops beyond the old kind's defaults.
        std::vector<std::string> lines;
        auto switched = std::make_unique<Plan>(before->record);
        if (change->kindChanges) {
            const SubstancePage page{before->record.modelKind, -1, &before->record};
            lines = KindSwitchDifferences(page, MODEL_TRACER);
            lines.insert(lines.begin(), ModelKindChange(before->record.modelKind, MODEL_TRACER));
            SubstancePage switching{switched->record.modelKind, -1, &switched->record};
            ChangeModelKind(&switching, MODEL_TRACER);
        }
        // Then the file taken into the scenario of that kind.
        std::shared_ptr<ScenarioRecord> after(new ScenarioRecord{}, [](ScenarioRecord *record) {
            DisposeScenarioCopy(record);
            delete record;
        });
        auto description = std::make_shared<HydDescription>();
        bool planned = false;
        {
            // The copy holds what the open tables hold already.
            const TablePlanning planning(false);
            planned = switched->made && CopyScenario(switched->record, after.get()) &&
                      TakeHydrodynamicsChange(after.get(), path, *change, description.get());
        }
        if (planned) {
            for (std::string &line : ScenarioDifferences(switched->record, *after, &ends))
                if (std::find(lines.begin(), lines.end(), line) == lines.end())
                    lines.push_back(std::move(line));
            if (!AskBeforeLoss(lines))
                return false;
            // Yes takes this scenario whole.
            change->plan = after;
            change->description = description;
            return true;
        }
    }
    if (change->kindChanges)
        SwitchToTracerKind();
    return true;
}

bool TakePlannedHydrodynamics(HydrodynamicsChange *change, const char *directory)
{
    if (!change->plan)
        return false;
    ScenarioRecord *was = change->plan.get();
    TakeScenarioPlan(&g_scenario, was);
    *GetHydDescription() = *change->description;
    // What the windows hold of the scenario before is found again in the
    // one taken, and its tables shown are built again from it.
    ScenarioRecordsReplaced(*was);
    change->plan.reset();
    // The grid, which the plan does not read, over the layers taken.
    ReadHydrodynamicsGrid(directory, g_scenario.hydLayers);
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
