/* What differs between two scenarios, in the user's words: the field, the
   table and its row, the release, the substance, the output file.  A
   change works out the scenario it would make and asks with this list
   before the scenario takes it. */
#ifndef TRAZ_SCENARIO_DIFF_H
#define TRAZ_SCENARIO_DIFF_H

#include <string>
#include <vector>

#include "scenario.h"

/* A move of the simulation period (stored date-times and steps).  A value
   on an old end that takes the new end (an output time, a table's first or
   last row) follows it, and the step of an output file that takes the new
   computational step follows that: no difference to name.  The simulation
   times themselves are what the change sets, and are not named either.
   With hydrodynamics set the move comes with another *.hyd file: what that
   file gives (its file names, times and reference time, the output
   reference date, the spare times, the layer count, the grid, the title
   lines it fills) is
   what the change sets as well. */
struct FollowingEnds {
    std::string oldStart, oldStop, oldStep;
    std::string start, stop, step;
    bool hydrodynamics = false;
};

/* Each value in which after differs from before, a line each ("the row at
   02 01 2026 12 00 00 of the wind table", "the layer of the continuous
   release Outfall", "the substance Salt"); empty when they are the same
   but for ends that follow `ends` (NULL: nothing follows). */
std::vector<std::string> ScenarioDifferences(const ScenarioRecord &before, const ScenarioRecord &after,
                                             const FollowingEnds *ends = nullptr);

/* The fields of the Oil model pane in which two oil records differ, by
   their labels ("Evaporation", ..., "Density", "Viscosity", then
   "Dispersion rate" or "Dispersion computed" as a gives the dispersion). */
std::vector<std::string> OilFieldsDiffering(const OilFraction &a, const OilFraction &b);

/* Another model named: "the oil model, which becomes a tracer model". */
std::string ModelKindChange(int32_t from, int32_t to);

/* What a scenario of the kind `to` would not hold of this one, of the kind
   `from`,
   though the record keeps it: typed temperature parameters and intake
   rows of a temperature scenario, typed red tide parameters of a red tide
   one, the radii an oil scenario computes after Fay-Hoult (a release of
   another kind has a given radius), named as ScenarioDifferences names
   them.  A line each; ScenarioDifferences
   names them where the kind changes. */
std::vector<std::string> ModelValuesDropped(const ScenarioRecord &scenario, int32_t from, int32_t to);

#endif
