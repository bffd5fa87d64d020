// A change of the simulation period made by the user, on the Time frame
// page or by choosing another *.hyd file: asked first when it would lose
// data (table rows outside the new period, dye-release or output times
// that must move), and then followed at once, whatever pages were shown,
// by the time tables, the dye releases' times and the output times.
#ifndef TRAZ_EDITOR_PERIOD_CHANGE_H
#define TRAZ_EDITOR_PERIOD_CHANGE_H

#include "scenario.h"

// The scenario takes the simulation start, stop and computational step
// (the step's rules already passed).  A new period that would lose data is
// asked for first, the question naming what goes ("You will lose data. Do
// you want to continue?"): on No nothing changes and the result is false.
// Otherwise the tables drop their rows outside it and move their ends onto
// it, the recovery table drops the rows the change puts outside it, the
// dye releases' times move into it and the output times are brought into
// it.
bool ChangeSimulationPeriod(ScenarioRecord *scenario, const char *start, const char *stop, const char *step);

// Before the *.hyd file at path is loaded: asks once, naming it, for what
// the load would lose: rows and release times outside the period it gives
// (nothing to ask for a file that cannot be read: the load reports it),
// and the substances of a scenario of another kind than tracer when its
// grid has another layer count (the load makes it a tracer scenario).  On
// No nothing changes and the result is false; on Yes such a scenario has
// become a tracer scenario, as the Substances page's kind switch makes it.
bool ConfirmHydrodynamicsChange(ScenarioRecord *scenario, const char *path);
// After a load: the dye releases' times follow the period the load set,
// and the recovery table drops the rows the move from oldStart..oldStop
// (stored date-times) put outside it (the load itself moves the other
// tables and sets the output times).
void FollowHydrodynamicsPeriod(ScenarioRecord *scenario, const char *oldStart, const char *oldStop);

#endif
