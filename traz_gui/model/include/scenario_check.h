// The check of a whole scenario: every rule that ties two values of the
// record together, judged on the record alone (no window).  It gives each
// rule the record breaks, with the message the user is shown and the page
// (and sub-pane, and the location, substance or row concerned) on which it
// is mended.  The GUI test driver's question and the monkey ask it after
// every step.
//
// A rule is either kept at every moment (Always: a value that depends on
// another follows it when it changes, or the change is not made) or one
// that a user may break on the way, by typing one value of a pair before
// the other (Save).
//
// A save is refused only by the rules of the fields' own checks (the times
// of the simulation, the output files and the releases, a continuous
// release's rate table) and by a table whose columns the substances do not
// fill (the file could not be read back), and only where the break is new
// since the scenario was read or made: what a file brought is written back
// as it was read.  Every other rule is only reported.
#ifndef TRAZ_SCENARIO_CHECK_H
#define TRAZ_SCENARIO_CHECK_H

#include <cstdint>
#include <string>
#include <vector>

struct ScenarioRecord;

enum class RuleScope { Always, Save };

// The pages (and sub-panes) on which a rule is mended.
enum {
    CHECK_PAGE_SUBSTANCES = 2,
    CHECK_PAGE_TIME_FRAME = 3,
    CHECK_PAGE_PROCESS = 6,
    CHECK_PAGE_INSTANTANEOUS = 7,
    CHECK_PAGE_CONTINUOUS = 8,
    CHECK_PAGE_OBSERVATION = 10,
    CHECK_PAGE_OUTPUT = 11
};
enum {
    CHECK_PANE_NONE = -1,
    CHECK_PANE_DECAY = 0,
    CHECK_PANE_SETTLING = 4,
    CHECK_PANE_PHYSICAL = 5,
    CHECK_PANE_ZOOM_GRID = 6,
    CHECK_PANE_RECOVERY = 7
};

struct ScenarioBreak {
    std::string rule;      // the rule's stable name, such as "history.stop.after-simulation"
    std::string message;   // what the user is told
    int32_t page;          // the page it is mended on (0..11)
    int32_t subPane;       // its sub-pane, CHECK_PANE_NONE for none
    int32_t item;          // the location or substance (0-based), -1 for none
    RuleScope scope;
    bool refusesSave;      // a save refuses it where it is new (see above)
    std::string subject;   // the table, location or field, named for the user; empty
                           // where the message names it
    const void *owner;     // the location record concerned, nullptr for none
};

// Every rule the scenario breaks, in the order of the pages.  In a new
// scenario, whose times no file or *.hyd gave, only the substances and the
// cells of the locations are judged; a file's times are judged whether
// its *.hyd and grid could be read or not.  Without substances no table's
// columns are judged (the writer refuses that scenario on its own).
std::vector<ScenarioBreak> CheckScenario(const ScenarioRecord &scenario);

// The first break of a scenario, or nullptr when it holds every rule; the
// break is held until the next call.
const ScenarioBreak *FirstScenarioBreak(const ScenarioRecord &scenario);

// What a save refused for a break tells the user: what it concerns, its
// message and "Data not saved".
std::string SaveRefusalText(const ScenarioBreak &broken);

// Takes the breaks of the scenario as it is now as its own: those of a
// file just read, or of a scenario just made.  A save never refuses them.
// The marks are kept in the records they concern (the scenario's, a
// release's), so that they travel with them through every copy.
void KeepScenarioBreaks(ScenarioRecord &scenario);

// Whether the scenario had the break when it was read or made: a break of
// a rule a save enforces, marked in the record it concerns.
bool ScenarioBreakKept(const ScenarioRecord &scenario, const ScenarioBreak &broken);

// Whether a break is of a rule that a save enforces, with a place among
// the kept marks (every such rule has one).
bool KeepableBreak(const ScenarioBreak &broken);

// The first break that refuses a save: one of a rule a save enforces that
// the scenario did not break when it was read or made.  nullptr when none;
// the break is held until the next call.
const ScenarioBreak *SaveRefusingBreak(const ScenarioRecord &scenario);

#endif
