// The Substances page (page 2) on the window-free substance set: list 4 the
// substances, field 8 the selected one's name, check box 12 its sticky mark
// (oil), field 10 with button 9 the nutrient file of "NH4_file" and
// "NO3_file" (red tide), radio buttons 1 (tracer), 13 (temperature), 2 (red
// tide) and 3 (oil) the model kind.
#include "substances_page.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "dialog_controls.h"
#include "editor_shell.h"
#include "field_check_boxes.h"
#include "ge_list.h"
#include "process_page.h"
#include "scenario.h"
#include "scenario_copy.h"
#include "substance_changes.h"
#include "status_bar.h"
#include "time_tables.h"
#include "utilities.h"
#include "xyseries.h"

namespace {

enum : int32_t {
    kTracerRadio = 1,
    kRedTideRadio = 2,
    kOilRadio = 3,
    kList = 4,
    kAdd = 5,
    kDelete = 6,
    kName = 8,
    kNutrientButton = 9,
    kNutrientFile = 10,
    kSticky = 12,
    kTemperatureRadio = 13
};

constexpr int kSubstancesPage = 2;

const int32_t kKindRadios[] = {kTracerRadio, kTemperatureRadio, kRedTideRadio, kOilRadio};

SubstancePage g_page{MODEL_TRACER, -1, &g_scenario};
// The substance whose nutrient file field 10 shows (none while it is
// hidden): the field stores into that one only, whatever was selected,
// renamed or added since.
const Substance *g_nutrientShownFor = nullptr;

int32_t RadioOfKind(int kind)
{
    return kind >= MODEL_TRACER && kind <= MODEL_OIL ? kKindRadios[kind] : kTracerRadio;
}

bool IsEdit(const RUV_EVENT *event) { return event->v.control.type == 17 || event->v.control.type == 21; }

bool RedTideSupported() { return static_cast<int16_t>(g_scenario.redTideSwitch & 0xFFFF) != 0; }

// List 4 refilled with the names; the page's selection selected.
void RefillList(RUV_WIN window)
{
    SuspendListControl(window, kList);
    ClearList(window, kList);
    for (int i = 0; i < SubstanceCount(g_page.scenario); ++i)
        AddListItem(window, kList, -1, SubstanceAt(g_page.scenario, i)->name);
    if (g_page.selected >= 0)
        SetListItemSelected(window, kList, g_page.selected, 1);
    ResumeListControl(window, kList);
}

// A nutrient's data file as field 10 shows it: relative to the scenario's
// folder where it lies under the same root (the record holds it absolute,
// as it holds the *.hyd file).
std::string ShownDataFile(const Substance *sub)
{
    return NamesNutrientFile(sub->dataFile) ? std::string(MakeProjectRelativePath(sub->dataFile)) : sub->dataFile;
}

// Field 10 and its button shown with the nutrient file of sub, or hidden
// and emptied (sub null).
void ShowNutrientFields(RUV_WIN window, const Substance *sub)
{
    SetControlTitle(window, kNutrientFile, sub ? ShownDataFile(sub).c_str() : "");
    g_nutrientShownFor = sub;
    SetControlVisible(window, kNutrientFile, sub ? 1 : 0);
    SetControlVisible(window, kNutrientButton, sub ? 1 : 0);
}

bool ShowsNutrientFile(const Substance *sub)
{
    return sub && g_page.kind == MODEL_RED_TIDE && IsNutrientSubstance(sub->name);
}

// The first substance selected and shown, with nothing stored into it
// from the fields of the set before.
void ShowFirstSubstance(RUV_WIN window)
{
    g_page.selected = -1;
    RefillList(window);
    if (SubstanceCount(g_page.scenario) > 0) {
        SetListItemSelected(window, kList, 0, 1);
        ShowSubstanceFields(window);
    }
}

// A switch to another kind replaces every substance, and with them their
// values: worked out on a copy first, and asked for, naming what goes,
// when it drops anything but the old kind's own untouched substances.  Yes
// installs it, and the page shows the kind's set (SubstanceRecordsReplaced);
// No keeps the kind, its radio button checked again.  The kind shown
// clicked again changes nothing.
void KindClicked(RUV_WIN window, int kind)
{
    if (kind == g_page.kind) {
        CheckRadioGroup(window, RadioOfKind(kind), kKindRadios, 4);
        EnableInitialConditionButton(kind == MODEL_OIL ? 1 : 0);
        SetModified(1);
        return;
    }
    // What the fields hold counts too: stored, and shown again.
    ShowSubstanceFields(window);
    if (SwitchModelKind(&g_page, kind) == ChangeResult::Installed)
        SetModified(1);
    else
        CheckRadioGroup(window, RadioOfKind(g_page.kind), kKindRadios, 4);
}

// The name typed into field 8 given to the selected substance: a name
// another substance has is refused with a box, and the field shows the
// name the substance keeps.  True when the name was taken.
bool TakeTypedName(RUV_WIN window)
{
    const std::string typed = GetControlTitle(window, kName);
    const SubstanceResult result = RenameSubstanceEntry(&g_page, typed.c_str());
    if (result == SUBSTANCE_NAME_TAKEN) {
        PostErrorF("Substance %s already exists !", typed.c_str());
        if (const Substance *sub = SubstanceAt(g_page.scenario, g_page.selected))
            SetControlTitle(window, kName, sub->name);
    }
    return result == SUBSTANCE_DONE;
}

}  // namespace

SubstancePage *SubstancesPageRecord(void) { return &g_page; }

void ShowSubstancesPage(RUV_WIN window)
{
    if (!window)
        return;
    g_page.scenario = &g_scenario;
    g_page.selected = -1;
    g_page.kind = g_scenario.modelKind;

    for (int32_t id : kKindRadios)
        SetControlEnabled(window, id, 1);
    SetControlEnabled(window, kTemperatureRadio, 0);
    SetControlEnabled(window, kRedTideRadio, RedTideSupported() ? 1 : 0);
    CheckRadioGroup(window, RadioOfKind(g_page.kind), kKindRadios, 4);
    ShowNutrientFields(window, nullptr);
    SetControlVisible(window, kSticky, g_page.kind == MODEL_OIL ? 1 : 0);

    if (SubstanceCount(g_page.scenario) > 0) {
        ShowFirstSubstance(window);
        SubstancePageLayout(window, g_page.kind);
    } else {
        SetModelKind(SUBSTANCE_KIND_TRACER_REQUEST, window);
    }
    RefreshSubstanceTables(&g_startup, g_page.scenario);
}

// After a change of the substance set or the model kind: the startup
// tables follow, and every table and pane built on the old set is
// forgotten before anything could be stored from it.
static void SubstanceSetChanged()
{
    RefreshSubstanceTables(&g_startup, g_page.scenario);
    ForgetSubstanceTables();
    ForgetProcessPanes();
}

void StoreSubstanceFields(RUV_WIN window)
{
    Substance *sub = SubstanceAt(g_page.scenario, g_page.selected);
    if (sub && window) {
        if (FieldEdited(window, kName))
            TakeTypedName(window);
        SetSubstanceUnits(sub, g_page.kind);
        if (sub == g_nutrientShownFor && ShowsNutrientFile(sub) && FieldEdited(window, kNutrientFile)) {
            // Only a name typed or chosen is stored, taken in the
            // scenario's folder: it names the same file after a Save as
            // into another folder.
            const std::string text = GetControlText(window, kNutrientFile, sizeof sub->dataFile);
            char full[SCEN_FILE_NAME_LEN] = "";
            if (text != ShownDataFile(sub)) {
                const bool resolved = NamesNutrientFile(text.c_str()) &&
                                      ResolvePathIn(g_startup.directoryText, text.c_str(), full, sizeof full) &&
                                      std::strlen(full) < sizeof sub->dataFile;
                std::snprintf(sub->dataFile, sizeof sub->dataFile, "%s", resolved ? full : text.c_str());
            }
        }
    }
    if (window)
        ShowNutrientFields(window, nullptr);
}

int ShowSubstanceFields(RUV_WIN window)
{
    StoreSubstanceFields(window);
    g_page.selected = GetListSelIndex(window, kList);
    const Substance *sub = SubstanceAt(g_page.scenario, g_page.selected);
    if (!sub) {
        g_page.selected = -1;
        return -1;
    }
    SetControlTitle(window, kName, sub->name);
    if (g_page.kind == MODEL_OIL)
        FillCheckBox(window, kSticky, IsStickyFraction(g_page.scenario, sub) ? 1 : 0);
    if (ShowsNutrientFile(sub))
        ShowNutrientFields(window, sub);
    return g_page.selected;
}

bool AddSubstance(const char *name, RUV_WIN window)
{
    StoreSubstanceFields(window);
    switch (AddSubstanceEntry(&g_page, name)) {
    case SUBSTANCE_LIST_FULL:
        PostNoteF("Maximum number of substances is %d !", SCEN_MAX_SUBSTANCES);
        return false;
    case SUBSTANCE_DONE:
        break;
    default:
        return false;
    }
    const Substance *sub = SubstanceAt(g_page.scenario, g_page.selected);
    SetControlTitle(window, kName, sub->name);
    if (ShowsNutrientFile(sub))
        ShowNutrientFields(window, sub);
    if (g_page.kind == MODEL_OIL)
        FillCheckBox(window, kSticky, 1);
    RefillList(window);
    SubstanceSetChanged();
    return true;
}

void RenameSubstance(RUV_WIN window, int32_t control)
{
    if (control != kName)
        return;
    if (!TakeTypedName(window))
        return;
    RefillList(window);
    SubstanceSetChanged();
}

bool ToggleStickyFraction(RUV_WIN window)
{
    const bool sticky = IsControlChecked(window, kSticky) != 0;
    if (!sticky && IsStickyFraction(g_page.scenario, SubstanceAt(g_page.scenario, g_page.selected))) {
        // Un-ticking drops the fraction's dispersed and sticky columns and
        // its oil parameters (a plain substance is saved without them): the
        // last fraction stays, as Delete keeps it, and the un-tick, worked
        // out on a copy first, is made only when the user agrees to the
        // question that names what it drops.  Refused, the box is ticked
        // again.
        if (UntickSelectedFraction(&g_page) != ChangeResult::Installed) {
            FillCheckBox(window, kSticky, 1);
            return false;
        }
    } else if (SetSubstanceSticky(&g_page, sticky) != SUBSTANCE_DONE) {
        return false;
    }
    RefillList(window);
    SubstanceSetChanged();
    return true;
}

void SetModelKind(int kind, RUV_WIN window)
{
    if (kind == g_page.kind)
        return;
    const int shown = kind == SUBSTANCE_KIND_TRACER_REQUEST ? MODEL_TRACER : kind;
    CheckRadioGroup(window, RadioOfKind(shown), kKindRadios, 4);
    ShowNutrientFields(window, nullptr);
    ChangeModelKind(&g_page, kind);
    SubstancePageLayout(window, g_page.kind);
    ShowFirstSubstance(window);
    SubstanceSetChanged();
    // The substance the status named is gone with the kind.
    EndPageStatus(window);
}

void SubstanceRecordsReplaced(const ScenarioRecord &was)
{
    if (was.modelKind == g_scenario.modelKind) {
        // The nutrient file field stores into the same substance, the
        // scenario's own now.
        g_nutrientShownFor = AtSamePlace(was.substances, g_scenario.substances, g_nutrientShownFor);
        RefreshSubstanceTables(&g_startup, &g_scenario);
        return;
    }
    // Another model: the page shows the kind's set, as the switch does.
    RUV_WIN window = PageWindows[kSubstancesPage];
    g_page = SubstancePage{g_scenario.modelKind, -1, &g_scenario};
    CheckRadioGroup(window, RadioOfKind(g_page.kind), kKindRadios, 4);
    ShowNutrientFields(window, nullptr);
    SubstancePageLayout(window, g_page.kind);
    ShowFirstSubstance(window);
    SubstanceSetChanged();
    EnableInitialConditionButton(g_page.kind == MODEL_OIL ? 1 : 0);
    // The substance the status named is gone with the kind.
    EndPageStatus(window);
}

void ScenarioRecordsReplaced(const ScenarioRecord &was)
{
    SubstanceRecordsReplaced(was);
    OilRecordsReplaced(was);
    PeriodTablesReplaced(was);
}

void SelectNutrientFile(RUV_WIN window)
{
    std::string name = SelectInputFile("fil");
    if (name.empty())
        return;
    // The file is named with the folder it was chosen in, in project mode
    // too: a name alone would be taken in the scenario's folder, and name
    // another file when it was chosen elsewhere.
    RUV_FILE_DIR dir;
    char text[SCEN_DATA_FILE_LEN + 1] = "";
    if (ruv_fsys_get_dir(&dir) && ruv_fsys_convert_dir_to_str(&dir, text, sizeof text)) {
        std::string path = text;
        for (char &c : path)
            if (c == '\\')
                c = '/';
        name = path + "/" + name;
    } else {
        PostNoteF("%s", "Current directory not found!");
    }
    // The field shows the file as Save names it, relative to the
    // scenario's folder; another file chosen is an edit of the scenario,
    // as a name typed is.
    const std::string shown = MakeProjectRelativePath(name.c_str());
    if (shown == GetControlText(window, kNutrientFile, SCEN_DATA_FILE_LEN))
        return;
    SetControlTitle(window, kNutrientFile, shown.c_str());
    MarkFieldEdited(window, kNutrientFile);
    SetModified(1);
}

void LimitNameLength(RUV_WIN window, int32_t control)
{
    // The nutrient file keeps what its record field holds.
    LimitFieldText(window, control, control == kName ? SUBSTANCE_TYPED_NAME_MAX : SCEN_DATA_FILE_LEN - 1, true);
}

void SubstancePageLayout(RUV_WIN window, int kind)
{
    if (kind == MODEL_TEMPERATURE && ReleasePlaceLayers(g_scenario) < 2) {
        // The list takes the room of the model choice (design units,
        // halved into the pane's pixels as the pane itself).
        if (RUV_WIN list = ruv_win_get_ctl(window, kList)) {
            RUV_RECT rect;
            rect.top = 115 / 2;
            rect.left = 20 / 2;
            rect.bottom = 230 / 2;
            rect.right = 300 / 2;
            ruv_vobj_move(list, &rect);
        }
    }
    SetControlVisible(window, kSticky, kind == MODEL_OIL ? 1 : 0);
}

void FillUnitList(RUV_WIN window, int32_t listControl)
{
    ClearList(window, listControl);
    for (int i = 0; i < UNIT_PAIR_COUNT; ++i)
        AddListItem(window, listControl, -1, UnitPairText(i).c_str());
}

void FillSubstanceList(GE_List *list, int mode, RUV_WIN window, int32_t listControl)
{
    const char *unit = GetConcentrationUnit();
    for (int i = 0; i < GE_ListCount(list); ++i) {
        Substance *sub = nullptr;
        GE_ListGet(list, i, &sub);
        if (sub)
            AddListItem(window, listControl, -1, SubstanceListText(sub, mode, unit).c_str());
    }
}

void StoreSubstancesPage(ScenarioRecord *scenario, RUV_WIN page)
{
    StoreSubstanceFields(page);
    // The temperature model's variant and its intakes are the file's: a
    // store of the page, shown or not, keeps them.  The intake table is
    // made anew, empty, only when it has not the shape its model needs (a
    // kind left, over one layer).
    ProcessParameters *p = scenario->processParameters;
    if (ReleasePlaceLayers(*scenario) < 2 && p) {
        const int32_t series = IntakeSeriesCount(scenario->modelKind, scenario->temperatureVariant);
        if (p->intakes == nullptr || p->intakes->seriesCount != series) {
            if (XYSeries *fresh = CreateXYSeries(XYS_LINEAR, 0, series)) {
                DestroyXYSeries(p->intakes);
                p->intakes = fresh;
            }
        }
    }
    RefreshSubstanceTables(&g_startup, scenario);
    if (g_page.kind == MODEL_OIL && scenario->oilFractionCount == 0)
        PostErrorF("%s", "No oil fractions specified!");
}

bool FillSubstancesPage(int n)
{
    if (n != 2)
        return false;
    ShowSubstancesPage(PageWindows[2]);
    return true;
}

bool StoreSubstancesPageOf(int n)
{
    if (n != 2)
        return false;
    StoreSubstancesPage(&g_scenario, PageWindows[2]);
    return true;
}

// The Delete button and the Delete key: the delete worked out on a copy,
// the question naming the substance and every value that goes with it,
// the copy installed on Yes.  A delete that is refused (the last oil
// fraction) asks nothing and says why.
static void AskAndDeleteSubstance(RUV_WIN page)
{
    if (DeleteSelectedSubstance(&g_page) != ChangeResult::Installed)
        return;
    RefillList(page);
    SetControlTitle(page, kName, " ");
    ShowNutrientFields(page, nullptr);
    SubstanceSetChanged();
    SetModified(1);
    // The status of a new substance ends with it.
    EndPageStatus(page);
}

void SubstancesPageKey(RUV_WIN page, const RUV_EVENT *event)
{
    if (IsDeleteKeyInList(page, event, kList) && GetListSelIndex(page, kList) >= 0)
        AskAndDeleteSubstance(page);
}

void SubstancesPageControl(RUV_WIN page, const RUV_EVENT *event)
{
    const int32_t id = event->v.control.id;
    switch (id) {
    case kTracerRadio:
    case kRedTideRadio:
    case kOilRadio:
        KindClicked(page, id == kTracerRadio ? MODEL_TRACER : id == kRedTideRadio ? MODEL_RED_TIDE : MODEL_OIL);
        break;
    case kTemperatureRadio:
        KindClicked(page, MODEL_OIL);
        break;
    case kList:
        if (ShowSubstanceFields(page) >= 0)
            statbar_set_title(page, "Edit current name and units");
        break;
    case kAdd:
        // The new substance's name takes what is typed next, as the
        // status says.
        if (!AddSubstance("", page))
            break;
        SetModified(1);
        statbar_set_title(page, "Edit name of new substance");
        SetControlFocusSelected(page, kName);
        break;
    case kDelete:
        AskAndDeleteSubstance(page);
        break;
    case kName:
        if (!IsEdit(event))
            break;
        if (event->v.control.data.edit.change == 0) {
            LimitNameLength(page, kName);
            SetModified(1);
        } else if (!event->v.control.data.edit.gained && FieldEdited(page, kName)) {
            // Only a name typed renames: the field keeps the focus across
            // File Open and New, showing a name of the scenario before.
            RenameSubstance(page, kName);
        }
        break;
    case kNutrientButton:
        SelectNutrientFile(page);
        break;
    case kNutrientFile:
        // Written in quotes, as the names are.
        if (IsEdit(event) && event->v.control.data.edit.change == 0)
            LimitNameLength(page, kNutrientFile);
        break;
    case kSticky:
        SetControlChecked(page, kSticky, IsControlChecked(page, kSticky) ? 0 : 1);
        // A question answered No, or a fraction that must stay, changes
        // nothing.
        if (ToggleStickyFraction(page))
            SetModified(1);
        break;
    default:
        break;
    }
}
