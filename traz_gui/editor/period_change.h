// The changes of the simulation period made by the user, without windows:
// a start, stop or step typed on the Time frame page, and another *.hyd
// file chosen on the Hydrodynamics page.  Each is made on a copy of the
// scenario, asked for with every difference it makes and installed whole
// on Yes (ChangeScenario): the time tables, the dye releases' times and
// layers, the output times and, over a grid of another layer count, the
// model follow it at once, whatever pages were shown.
#ifndef TRAZ_EDITOR_PERIOD_CHANGE_H
#define TRAZ_EDITOR_PERIOD_CHANGE_H

#include "scenario.h"
#include "scenario_change.h"

// The scenario takes the simulation start, stop and computational step
// (the step's rules already passed).  The tables and the recovery table
// follow the new period (MoveTableRows: a first and a last row that stood
// on the old ends take the new ones, every other row keeps its date-time
// unless the new period leaves it outside), the dye releases' times move
// into it and the output times follow its ends or are cut to it.  Asked for when anything
// but the ends that follow them differs; a step alone never asks.
ChangeResult ChangeSimulationPeriod(ScenarioRecord *scenario, const char *start, const char *stop, const char *step);

// The *.hyd file `name` in `directory` ("": name is the path) chosen for
// g_scenario: the file is read once, whole, with its grid; the scenario it
// makes (the file's period, reference time and layers, the tables, release
// and output times and the recovery table following them, the releases
// over the new layers and, over another layer count, a tracer model) is
// asked for whenever anything but the ends that follow and what the file
// itself gives differs.  Yes installs it with the file's description and
// grid (the map shows it).  A file that cannot be read is told and changes
// nothing; a grid that cannot be read is told, and Yes takes the file
// without a grid (the map shows none), as an Open of the scenario does.
ChangeResult ChooseHydrodynamics(const char *directory, const char *name);

#endif
