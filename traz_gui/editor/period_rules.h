// What follows a change of the simulation period or of the computational
// step, without windows: the times of the dye releases and of the history
// and map output files brought into a new period, and the rules of those
// times that a new step would break.
// Times are the stored 14-digit date-times.
#ifndef TRAZ_EDITOR_PERIOD_RULES_H
#define TRAZ_EDITOR_PERIOD_RULES_H

#include <string>
#include <vector>

struct ScenarioRecord;

// Release times that lie before start or after stop: a dye
// (instantaneous) release's, "the release time of <name>" with names, and
// a user-defined release's start and stop ("the release start time of
// <name>", "the release stop time of <name>").
int ReleaseTimesOutside(const ScenarioRecord &scenario, const char *start, const char *stop,
                        std::vector<std::string> *names = nullptr);
// Each of those release times moved onto the nearer end of the period, as
// a table's first and last rows are.
void MoveReleaseTimesInto(ScenarioRecord &scenario, const char *start, const char *stop);

// The output files (history, map) whose times a move of the period from
// oldStart..oldStop to start..stop cuts (FitOutputTimes); with names, "the
// output times of the history file" (map file) for each.  A time on an end
// of the old period follows it, and is no cut.
int OutputFilesCut(const ScenarioRecord &scenario, const char *oldStart, const char *oldStop, const char *start,
                   const char *stop, std::vector<std::string> *names = nullptr);
// The output times brought into the period that replaces oldStart..oldStop:
// a time on an old end follows it onto the new one; any other time stays,
// but for a start or stop that lay inside the old period and lies outside
// the new one, which is cut to the new period's nearer end (and stays cut:
// the question before the cut is what keeps the user's value); a file left
// without time to write gets the whole period.  The steps stay.
void FitOutputTimes(ScenarioRecord &scenario, const char *oldStart, const char *oldStop, const char *start,
                    const char *stop);
// The message of a computational step typed in the edit form: the Time
// frame rule (the hydrodynamics step must be its multiple), then the first
// output-time or release-time rule that holds with the step in force and
// that this step would break; "" when the step may be taken.
std::string ComputationalStepChangeMessage(const ScenarioRecord &scenario, const char *stepText);

#endif
