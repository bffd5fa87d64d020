// The Substances page's changes that drop values, without windows
// (substance_changes.h).
#include "substance_changes.h"

#include <algorithm>
#include <string>

#include "scenario.h"

namespace {

const char kLastFraction[] = "At least one oil fraction should remain!";

// Why a change of the set could not be made, for the user.
std::string Why(SubstanceResult result)
{
    switch (result) {
    case SUBSTANCE_LAST_FRACTION: return kLastFraction;
    case SUBSTANCE_NO_MEMORY: return kChangeNotWorkedOut;
    default: return "";
    }
}

// A change of the page's set made on the copy: the page's selection there
// is the one the page takes on Yes.
ScenarioChange SetChange(SubstancePage *page, int *selected,
                         const std::function<SubstanceResult(SubstancePage *)> &apply)
{
    ScenarioChange change;
    change.make = [page, selected, apply](ScenarioRecord &copy, ChangeMade *made) {
        SubstancePage planned{page->kind, page->selected, &copy};
        const SubstanceResult result = apply(&planned);
        *selected = planned.selected;
        made->why = Why(result);
        return result == SUBSTANCE_DONE;
    };
    change.installed = [page, selected](const ScenarioRecord &was) {
        ScenarioRecordsReplaced(was);
        page->kind = page->scenario->modelKind;
        page->selected = *selected;
    };
    return change;
}

}  // namespace

ChangeResult SwitchModelKind(SubstancePage *page, int kind)
{
    const int from = page->kind;
    int selected = -1;
    ScenarioChange change = SetChange(page, &selected, [kind](SubstancePage *p) { return ChangeModelKind(p, kind); });
    // Every substance goes with the model.
    change.substancesReplaced = true;
    // What the switch makes of the old kind's own substances, untouched,
    // and the model it names anyway, drop nothing of the user's.
    const ScenarioRecord *scenario = page->scenario;
    change.asks = [from, scenario](const std::vector<ScenarioDifference> &differences) {
        return std::any_of(differences.begin(), differences.end(), [&](const ScenarioDifference &d) {
            if (d.value == DiffValue::Model || d.value == DiffValue::OilFractionCount ||
                d.value == DiffValue::PageMarks)
                return false;
            if (d.owner == DiffOwner::Substance && d.value == DiffValue::Object) {
                if (d.change == DiffChange::Added)
                    return false;
                for (int i = 0; i < SubstanceCount(scenario); ++i) {
                    const Substance *s = SubstanceAt(scenario, i);
                    if (s && d.name == s->name && IsUntouchedDefault(from, *s))
                        return false;
                }
            }
            return true;
        });
    };
    return ChangeScenario(page->scenario, change);
}

ChangeResult DeleteSelectedSubstance(SubstancePage *page)
{
    int selected = -1;
    return ChangeScenario(page->scenario,
                          SetChange(page, &selected, [](SubstancePage *p) { return DeleteSubstanceEntry(p); }));
}

ChangeResult UntickSelectedFraction(SubstancePage *page)
{
    const Substance *sub = SubstanceAt(page->scenario, page->selected);
    if (!IsStickyFraction(page->scenario, sub))
        return ChangeResult::Failed;
    const std::string name = sub->name;
    int selected = page->selected;
    ScenarioChange change = SetChange(page, &selected, [](SubstancePage *p) {
        int fractions = 0;
        for (int i = 0; i < SubstanceCount(p->scenario); ++i)
            fractions += IsStickyFraction(p->scenario, SubstanceAt(p->scenario, i)) ? 1 : 0;
        return fractions <= 1 ? SUBSTANCE_LAST_FRACTION : SetSubstanceSticky(p, false);
    });
    // The mark and the number of fractions are what the un-tick sets, and
    // the releases-from-file page fills its list anew.
    change.sets = [name](const ScenarioDifference &d) {
        return (d.value == DiffValue::OilMark && d.owner == DiffOwner::Substance && d.name == name) ||
               d.value == DiffValue::OilFractionCount || d.value == DiffValue::PageMarks;
    };
    return ChangeScenario(page->scenario, change);
}
