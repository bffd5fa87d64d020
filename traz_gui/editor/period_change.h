// A change of the simulation period made by the user, on the Time frame
// page or by choosing another *.hyd file: asked first when it would lose
// data (table rows the new period cuts, dye-release and output times that
// must move, releases another number of layers moves), and then followed
// at once, whatever pages were shown, by the time tables, the dye
// releases' times and layers and the output times.
#ifndef TRAZ_EDITOR_PERIOD_CHANGE_H
#define TRAZ_EDITOR_PERIOD_CHANGE_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hyd_reader.h"
#include "scenario.h"

// Asks whether to go on with a change that loses what the lines name (the
// first lines of a long list, and how many more): "The change drops or
// moves:" ... "You will lose data. Do you want to continue?".  True
// without a loss or on Yes.
bool AskBeforeLoss(const std::vector<std::string> &lost);

// The scenario takes the simulation start, stop and computational step
// (the step's rules already passed).  A new period that would lose data is
// asked for first, the question naming what goes: on No nothing changes
// and the result is false.  Otherwise the tables follow it (their rows on
// the old ends move onto the new ones, the rows it cuts go, every other
// row keeps its date-time), the recovery table drops the rows the change
// puts outside it, the dye releases' times move into it and the output
// times follow its ends or are cut to it.
bool ChangeSimulationPeriod(ScenarioRecord *scenario, const char *start, const char *stop, const char *step);

// What the load of another *.hyd file changes besides what the load does
// itself: the period the tables and times followed, the layer count of
// its grid (0 when unknown) with the thicknesses of the layers before and
// after (empty when the releases stay where they are), and whether the
// scenario becomes a tracer scenario.
struct HydrodynamicsChange {
    std::string oldStart, oldStop;
    std::vector<double> layersBefore, layersAfter;
    int32_t layers;
    bool kindChanges;
    // The scenario the choice makes, but for the grid, and the description
    // of the file it read; none where it could not be worked out.
    std::shared_ptr<ScenarioRecord> plan;
    std::shared_ptr<HydDescription> description;
};

// Before the *.hyd file at path is loaded: the scenario the load would
// make is worked out on a copy (the file's period, reference time and
// layers, the tables, release and output times, the recovery table and
// the releases following them, another model where the layer count
// changes), and the question names every difference from the scenario as
// it stands but the ends that follow the new period and what the file
// itself gives (nothing to ask for a file that cannot be read: the load
// reports it).  On No nothing changes and the result is false; on Yes
// change holds the scenario asked about, for TakePlannedHydrodynamics.
// Where it could not be worked out, a scenario of another kind than tracer
// on a grid of another layer count has become a tracer scenario, as the
// Substances page's kind switch makes it, and change holds what the load
// and FollowHydrodynamicsChange need.
bool ConfirmHydrodynamicsChange(ScenarioRecord *scenario, const char *path, HydrodynamicsChange *change);
// On Yes: the scenario (g_scenario) takes the scenario asked about whole,
// then the grid of the file is read from the directory given.  False
// (nothing done) when there is none: the file is then loaded.
bool TakePlannedHydrodynamics(HydrodynamicsChange *change, const char *directory);
// After g_scenario took a scenario worked out on a copy (TakeScenarioPlan),
// `was` holding what it held before: the pages find the records they
// show in the one taken, and the tables shown are built again from it.
void ScenarioRecordsReplaced(const ScenarioRecord &was);
// After a load: the dye releases' times follow the period the load set,
// the recovery table follows the period's move as the other tables did in
// the load, and the releases take their place over the new layers.
void FollowHydrodynamicsChange(ScenarioRecord *scenario, const HydrodynamicsChange &change);

#endif
