// One way for every change of the scenario that may move or drop values:
// a period start, stop or step, another *.hyd file (of any layer count),
// another model kind, a substance deleted, an oil fraction un-ticked.  The
// change is made on a copy of the scenario as it stands (with what the
// open tables hold), the question names every difference between the two
// (the whole list, however long), and Yes installs that very copy: nothing
// is worked out twice.  No, or a failure on the way (the copy, a read, the
// change itself), changes nothing and says why.  Without windows: the
// question and the message are the editor's services, and what the windows
// do once a scenario is installed is the change's own.
#ifndef TRAZ_EDITOR_SCENARIO_CHANGE_H
#define TRAZ_EDITOR_SCENARIO_CHANGE_H

#include <functional>
#include <string>
#include <vector>

#include "scenario.h"
#include "scenario_diff.h"

enum class ChangeResult { Installed, Declined, Failed };

// What making a change on the copy found.
struct ChangeMade {
    FollowingEnds ends;            // where it moves the period: the ends that follow theirs
    bool follows = false;          // ... when it does
    bool substancesReplaced = false;  // another model replaced the substances
    std::string why;               // why it could not be made, for the user (empty: told already)
};

// What the change does on the copy it is given, and what follows it.
struct ScenarioChange {
    // The change made on the copy: false when it cannot be made.
    std::function<bool(ScenarioRecord &copy, ChangeMade *made)> make;
    // The substances all go with the change (another model): none of the
    // new set is one of the old, whatever its name.
    bool substancesReplaced = false;
    // A difference the change sets itself, which the question leaves out
    // (none by default).
    std::function<bool(const ScenarioDifference &)> sets;
    // Whether the differences left are asked about (by default when there
    // is any; Yes and No as the user answers, else Yes).
    std::function<bool(const std::vector<ScenarioDifference> &)> asks;
    // After the scenario took the copy, `was` holding what it held: what
    // follows outside the record (the windows, the *.hyd's description and
    // grid).
    std::function<void(const ScenarioRecord &was)> installed;
};

// The change made on a copy, asked and installed into the scenario (see
// above); a failure's message is shown here.
ChangeResult ChangeScenario(ScenarioRecord *scenario, const ScenarioChange &change);

// Asks whether to go on with a change that drops or moves what the lines
// name, every one of them: "The change drops or moves:" ... "You will lose
// data. Do you want to continue?".  True without a line or on Yes.
bool AskBeforeLoss(const std::vector<std::string> &lost);

// What a failed copy tells the user.
extern const char kChangeNotWorkedOut[];

// After g_scenario took a scenario worked out on a copy, `was` holding
// what it held before: the pages find the records they show in the one
// taken, and the tables shown are built again from it (the windows'; the
// window-free tests give their own).
void ScenarioRecordsReplaced(const ScenarioRecord &was);

#endif
