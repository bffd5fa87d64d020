/* What differs between two scenarios: a record for each value that
   differs (which value, of which object, before and after), put into the
   user's words last ("the row at 02 01 2026 12 00 00 of the wind table",
   "the layer of the continuous release Outfall, from layer 2 to 50 %
   depth", "the substance Salt").  A change works out the scenario it
   would make and asks with this list before the scenario takes it; what
   a change sets itself is left out by the records' fields, never by their
   words. */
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

/* Which value a difference is about.  Object is the object itself (a
   substance, a release, a table as a whole); the others are values of an
   object, or of the scenario where the object is empty. */
enum class DiffValue {
    Object, RowAt, RowNumber, Columns, Model, Layer,
    /* of a substance */
    Name, Units, Description, DataFile, OilMark, Settings, OilName, OilParameters,
    /* of a location */
    ReleaseTime, StopTime, Position, Radius, ParticleShare, LoadScale, Interpolation, File, MapSubstanceAndTime,
    MapSubstances, MapTimes,
    /* of the scenario */
    TemperatureVariant, RedTideAvailability, SimulationStart, SimulationStop, ComputationalStep, SpareTimes,
    OutputTimes, OutputReferenceDate, TakeOverTime, InitialConditions, InitialConditionsFile, NumericalParameters,
    ParticleCount, VerticalDispersion, Scale, DispersionCoefficient, ProcessParameters, TemperatureParameters,
    RedTideParameters, OilFractionCount, CoriolisAngle, MinimumOilThickness, SettlingNames, SettlingBlock,
    SettlingExponent, GridRefinement, GridRefinementChoices, Chezy, ShearSedimentation, ShearErosion,
    SedimentationSwitch, Tracks, PhysicalParameters, Roughness, HorizontalDispersion, WindDrag, WaterDensity,
    ReleaseNames, OutputOptions, ZoomGrid, Grid, ReferenceTime, HydrodynamicsSettings, LayerCount,
    HydrodynamicsTimes, PageMarks, HydFile, HydrodynamicFiles, Title, ScenarioFile, Version, InputFile
};

/* How the object of a difference fares. */
enum class DiffChange { Differs, Added, Removed };

/* What kind of object a difference is about. */
enum class DiffOwner { Scenario, Substance, Location, Table };

struct ScenarioDifference {
    DiffValue value;
    DiffChange change = DiffChange::Differs;
    DiffOwner owner = DiffOwner::Scenario;
    /* The object, as the user knows it ("the substance Salt", "the
       released masses of the instantaneous release Spill", "the history
       file"); empty for a value of the scenario itself. */
    std::string object;
    /* The object's own name where it has one ("Salt"). */
    std::string name;
    /* What of the value: a row's date-time or number, the labels of
       columns, the oil fields, a title's number. */
    std::string detail;
    /* The values before and after where the words show them (a release's
       place, the model kinds). */
    std::string before, after;
    /* Of rows of one table at one date-time (or number), which one, from
       1: each is a line of its own, though their words are the same. */
    int occurrence = 1;
};

/* The words of a difference, as the question shows it. */
std::string DifferenceText(const ScenarioDifference &difference);
std::vector<std::string> DifferenceTexts(const std::vector<ScenarioDifference> &differences);

/* How the substances of the two scenarios are paired: by name where both
   hold the same names once each, else by place where they hold as many
   (a list edited in place), else by name; or not at all, where another
   model replaced the set (a substance of the new one is no substance of
   the old one, whatever its name, and none of their table columns). */
enum class SubstancePairing { NameOrPlace, Replaced };

/* Each value in which after differs from before, a record each, each
   once; empty when they are the same but for ends that follow `ends`
   (NULL: nothing follows).  A row of a table is compared with what the
   change made of it (a table that follows the period: what its move makes,
   MoveTableRows) and named by its date-time before the change. */
std::vector<ScenarioDifference> ScenarioDifferenceRecords(const ScenarioRecord &before, const ScenarioRecord &after,
                                                          const FollowingEnds *ends = nullptr,
                                                          SubstancePairing pairing = SubstancePairing::NameOrPlace);

/* The same in words, a line each ("the row at 02 01 2026 12 00 00 of the
   wind table", "the layer of the continuous release Outfall", "the
   substance Salt"). */
std::vector<std::string> ScenarioDifferences(const ScenarioRecord &before, const ScenarioRecord &after,
                                             const FollowingEnds *ends = nullptr);

/* The fields of the Oil model pane in which two oil records differ, by
   their labels ("Evaporation", ..., "Density", "Viscosity", then
   "Dispersion rate" or "Dispersion computed" as a gives the dispersion). */
std::vector<std::string> OilFieldsDiffering(const OilFraction &a, const OilFraction &b);

/* Another model named: "the oil model, which becomes a tracer model". */
std::string ModelKindChange(int32_t from, int32_t to);

/* What a scenario of the kind `to` would not hold of this one, of the kind
   `from`, though the record keeps it or the switch resets it: the
   parameters of the temperature and red tide models (whose models go with
   them), the intake rows of a temperature scenario, the radii an oil
   scenario computes after Fay-Hoult (a release of another kind has a
   given radius).  A record each; ScenarioDifferenceRecords names them
   where the kind changes. */
std::vector<ScenarioDifference> ModelValuesDropped(const ScenarioRecord &scenario, int32_t from, int32_t to);

#endif
