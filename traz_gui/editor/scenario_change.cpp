// One way for every change of the scenario (scenario_change.h).
#include "scenario_change.h"

#include <algorithm>
#include <memory>

#include "editor_services.h"
#include "ge_list.h"
#include "period_tables.h"
#include "scenario_copy.h"

const char kChangeNotWorkedOut[] = "The change could not be worked out: not enough memory.\nNothing has changed.";

bool AskBeforeLoss(const std::vector<std::string> &lost)
{
    if (lost.empty())
        return true;
    std::string question = "The change drops or moves:";
    for (const std::string &line : lost)
        question += "\n" + line;
    question += "\n\nYou will lose data. Do you want to continue?";
    return AskWholeQuestion(question.c_str());
}

namespace {

// A copy of the scenario that frees what it owns.
struct OwnedCopy {
    ScenarioRecord record{};
    OwnedCopy() = default;
    OwnedCopy(const OwnedCopy &) = delete;
    OwnedCopy &operator=(const OwnedCopy &) = delete;
    ~OwnedCopy() { DisposeScenarioCopy(&record); }
};

ChangeResult Failed(const std::string &why)
{
    if (!why.empty())
        PostErrorF("%s", why.c_str());
    return ChangeResult::Failed;
}

}  // namespace

ChangeResult ChangeScenario(ScenarioRecord *scenario, const ScenarioChange &change)
{
    // A step that met short memory on the way (and went on without what it
    // could not make) leaves a change that is not whole: none is made.
    const unsigned long failures = GE_AllocFailures();
    // The scenario as it stands, with what its open tables hold, and the
    // scenario the change makes of it: the same copy, changed.
    const auto before = std::make_unique<OwnedCopy>();
    if (!CopyScenario(*scenario, &before->record))
        return Failed(kChangeNotWorkedOut);
    TakeOpenTables(&before->record);
    const auto after = std::make_unique<OwnedCopy>();
    if (!CopyScenario(before->record, &after->record))
        return Failed(kChangeNotWorkedOut);
    ChangeMade made;
    {
        // Worked out on the copy alone: no window shows it.
        const TablePlanning planning;
        if (!change.make(after->record, &made))
            return Failed(made.why);
    }
    const SubstancePairing pairing = change.substancesReplaced || made.substancesReplaced
                                         ? SubstancePairing::Replaced
                                         : SubstancePairing::NameOrPlace;
    std::vector<ScenarioDifference> differences =
        ScenarioDifferenceRecords(before->record, after->record, made.follows ? &made.ends : nullptr, pairing);
    if (change.sets)
        differences.erase(std::remove_if(differences.begin(), differences.end(), change.sets), differences.end());
    const bool asks = change.asks ? change.asks(differences) : !differences.empty();
    if (GE_AllocFailures() != failures)
        return Failed(kChangeNotWorkedOut);
    if (asks && !AskBeforeLoss(DifferenceTexts(differences)))
        return ChangeResult::Declined;
    // Yes takes the very scenario asked about; `after` then holds what the
    // scenario held, for the windows to find their records again in.
    TakeScenarioPlan(scenario, &after->record);
    if (change.installed)
        change.installed(after->record);
    return ChangeResult::Installed;
}
