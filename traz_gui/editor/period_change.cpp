// The changes of the simulation period made by the user, without windows
// (period_change.h).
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
#include "period_tables.h"
#include "release_layers.h"
#include "substance_set.h"
#include "time_tables.h"

namespace {

constexpr int kCompared = 15;

bool Same(const char *a, const char *b) { return std::strncmp(a, b, kCompared) == 0; }

void CopyTime(DateTimeString target, const char *time)
{
    std::strncpy(target, time, sizeof(DateTimeString) - 1);
    target[sizeof(DateTimeString) - 1] = '\0';
}

std::string Stored(const char *time) { return std::string(time, strnlen(time, DATETIME_LEN)); }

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

// The relative thicknesses the releases' places are given over before a
// *.hyd of `layers` layers is taken: those the scenario's own *.hyd gave
// when it was read (`own`: the file may have changed or gone since); while
// no grid gave the layers, equal layers as many as the file was written
// for, or none (nothing moves) where they are the new grid's or the file
// does not tell.
std::vector<double> PlacesBefore(const ScenarioRecord &scenario, const std::vector<double> &own, int32_t layers)
{
    if (scenario.hydLayers > 0)
        return own;
    const int32_t before = LayersWrittenFor(scenario, layers);
    if (before <= 0 || before == layers)
        return {};
    return std::vector<double>(static_cast<size_t>(before), 1.0 / before);
}

}  // namespace

ChangeResult ChangeSimulationPeriod(ScenarioRecord *scenario, const char *start, const char *stop, const char *step)
{
    // The period's texts may be the scenario's own slots: copied first.
    const std::string newStart = start, newStop = stop, newStep = step;
    ScenarioChange change;
    change.make = [&](ScenarioRecord &copy, ChangeMade *made) {
        const DateTimeString(&sim)[3] = copy.timeGroups[TIME_GROUP_SIMULATION];
        made->ends = FollowingEnds{Stored(sim[TIME_START]), Stored(sim[TIME_STOP]), Stored(sim[TIME_STEP]),
                                   newStart, newStop, newStep};
        made->follows = true;
        TakePeriod(&copy, newStart, newStop, newStep);
        return true;
    };
    change.installed = ScenarioRecordsReplaced;
    return ChangeScenario(scenario, change);
}

ChangeResult ChooseHydrodynamics(const char *directory, const char *name)
{
    const std::string dir = directory ? directory : "";
    const std::string path = dir.empty() ? std::string(name) : dir + "/" + name;
    // What the read gives besides the scenario: the description the next
    // read starts from and the grid, taken on Yes alone.
    auto description = std::make_unique<HydDescription>(*GetHydDescription());
    GridRead grid;
    bool unknownLayers = false;
    ScenarioChange change;
    change.make = [&](ScenarioRecord &copy, ChangeMade *made) {
        const DateTimeString(&sim)[3] = copy.timeGroups[TIME_GROUP_SIMULATION];
        FollowingEnds *ends = &made->ends;
        ends->oldStep = Stored(sim[TIME_STEP]);
        const int32_t layersBefore = copy.hydLayers;
        const int32_t kindBefore = copy.modelKind;
        // The layers of the scenario's own *.hyd, as its read gave them.
        const std::vector<double> own = LayerThicknesses(*description, layersBefore);
        // The file, read once and whole, taken into the copy.
        TakenPeriod taken;
        const int32_t read = TakeHydrodynamics(&copy, path.c_str(), description.get(), &taken);
        if (read != HYD_READ_OK) {
            made->why = HydReadMessage(read, path.c_str());
            return false;
        }
        // Where the scenario's times kept their offsets, its old ends are
        // those of the reference now given.
        ends->oldStart = taken.oldStart;
        ends->oldStop = taken.oldStop;
        // Its grid, read whole as well.  A grid that cannot be read (its box
        // says so: grid files are platform dependent) leaves the *.hyd
        // taken without one, as an Open of the scenario takes it; without a
        // grid read the scenario keeps the layers it has.
        ReadHydrodynamicsGridFiles(dir.c_str(), copy, &grid);
        const int32_t layers = grid.read ? grid.layers : layersBefore;
        const std::vector<double> from =
            kindBefore == MODEL_OIL ? std::vector<double>() : PlacesBefore(copy, own, layers);
        // Another layer count than the scenario was set up for (by its grid,
        // or as its file told while its grid was not read) makes a tracer
        // scenario, as the Substances page's kind switch makes it.  Where
        // its file does not tell, the model stays, and is told.
        const int32_t setUpFor = LayersWrittenFor(copy, layers);
        if (layers > 0 && setUpFor > 0 && layers != setUpFor && kindBefore != MODEL_TRACER) {
            SubstancePage page{kindBefore, -1, &copy};
            ChangeModelKind(&page, MODEL_TRACER);
            made->substancesReplaced = true;
        }
        unknownLayers = layers > 0 && setUpFor == 0 && kindBefore != MODEL_TRACER;
        if (grid.read)
            TakeLayerCount(&copy, setUpFor, layers);
        // The dye releases' times follow the period, the recovery table the
        // period's move (counted from the reference now in force), the
        // releases the layers.
        MoveReleaseTimesInto(copy, sim[TIME_START], sim[TIME_STOP]);
        double first = 0.0, last = 0.0;
        if (DateTimeDiffMinutes(copy.hydReferenceTime, ends->oldStart.c_str(), &first) &&
            DateTimeDiffMinutes(copy.hydReferenceTime, ends->oldStop.c_str(), &last))
            FitRecoveryTable(&copy, first, last);
        if (!from.empty())
            MoveReleasesToLayers(copy, from, LayerThicknesses(*description, layers));
        ends->start = Stored(sim[TIME_START]);
        ends->stop = Stored(sim[TIME_STOP]);
        ends->step = Stored(sim[TIME_STEP]);
        ends->hydrodynamics = true;
        made->follows = true;
        return true;
    };
    change.installed = [&](const ScenarioRecord &was) {
        *GetHydDescription() = *description;
        TakeHydrodynamicsGrid(&grid);
        ScenarioRecordsReplaced(was);
        if (unknownLayers)
            PostNoteF("The number of layers this scenario's model was set up for is not known: its *.hyd file "
                      "was missing, or its grid could not be read, when it was opened, and the file read "
                      "does not tell it.\nThe model is kept over the %d layers of\n%s\nPlease check it.",
                      g_scenario.hydLayers, MakeProjectRelativePath(path.c_str()));
    };
    return ChangeScenario(&g_scenario, change);
}
