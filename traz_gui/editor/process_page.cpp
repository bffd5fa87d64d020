// The Process parameters page (page 6) and its sub-panes (process_page.h):
// buttons 2 to 5 of the page choose the decay, settling, physical or
// model-specific pane; the settling choice (11) holds the settling-velocity
// (4) and the sedimentation (12) panes; the oil pane (3) edits the sticky
// oil fractions one at a time.
#include "process_page.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "dialog_controls.h"
#include "editor_shell.h"
#include "field_check_boxes.h"
#include "field_checks.h"
#include "ge_list.h"
#include "scenario.h"
#include "scenario_copy.h"
#include "status_bar.h"
#include "substance_set.h"
#include "time_tables.h"

namespace {

// Sub-panes of the page.
enum {
    // Indexes as SubPaneWindow takes them; 6 to 9 are none of this page's panes, and
    // IsProcessSubPane accepts only the ones listed here other than kTimeTableWindow.
    kDecayPane = 0,
    kTemperaturePane = 1,
    kRedTidePane = 2,
    kOilPane = 3,
    kSettlingPane = 4,
    kPhysicalPane = 5,
    // A window rather than a sub-pane: IsProcessSubPane rejects it, button 23 of the temperature
    // pane shows it with the intake table, and storing the temperature pane hides it.
    kTimeTableWindow = 10,
    kSettlingChoicePane = 11,
    kSedimentationPane = 12,
};

// Time-table slots.
enum { kDecaySlot = 0, kIntakeSlot = 1, kWindSlot = 2, kFirstSettlingSlot = 3, kLastSettlingSlot = 8 };

// Control id of temperature[i], by position; filling and storing walk this same table, so index i
// always pairs the same control with the same value.
constexpr int32_t kTemperatureIds[TEMP_VALUE_COUNT] = {10, 11, 12, 13, 14, 15, 16, 17, 18, 24, 25};
// Control id of redTide[i], by position and not in id order; the same table fills the pane, stores
// it and decides which controls RedTidePaneControl checks.
constexpr int32_t kRedTideIds[RED_TIDE_VALUE_COUNT] = {7,  9,  11, 13, 8,  10, 12, 14, 36, 22, 37, 46,
                                                       47, 16, 17, 28, 41, 29, 40, 34, 32, 49, 23};

// A settling exponent whose magnitude is at most this counts as zero and disables fields 3 and 8:
// 5e-7 disables them, 2e-6 enables them.
constexpr double kSettlingZero = 1e-6;

// Title of control 4 for each settling kind; kind k shows the table of slot kFirstSettlingSlot +
// k, so kinds 0..5 cover slots 3..8.
const char *const kSettlingTitles[SETTLING_KIND_COUNT] = {
    "Non-cyclic component settling velocity [m/s]",
    "Amplitude of sinusoidal variation [m/s]",
    "Period of sinusoidal variation [hours]",
    "Phase lag for sinusoidal variation [hours]",
    "Minimum settling velocity [m/s]",
    "Maximum settling velocity [m/s]",
};

// With no fraction listed the heading shows alone; otherwise FillOilPane appends the fraction's
// name.
constexpr const char *kOilHeading = "Oil parameters for ";

// The oil pane's fraction (-1 none) and the settling pane's table kind.
int g_oilSelected = -1;
// Kept between fills so list 9 and the table shown return to the same kind; only
// ShowSettlingTableKind changes it, after its range check.
int g_settlingKind = 0;

// The sub-panes whose fields show the scenario in hand, and the fraction
// the oil pane's fields were filled from.
constexpr int kPaneCount = 13;
// A pane is stored only once it has been filled for the scenario in hand (StoreProcessSubPane,
// StoreOilPane), so fields never filled from this scenario are never read back into it;
// ForgetProcessPanes clears every flag.
bool g_filled[kPaneCount] = {};
// Compared by pointer in StoreOilPane: the fraction fields are written back only while the
// selected record is this one; OilRecordsReplaced moves it to the new list.
const OilFraction *g_oilFilledFrom = nullptr;

// An index outside 0..12, such as kTimeTableWindow's neighbours beyond the array, is ignored.
void MarkFilled(int index)
{
    if (index >= 0 && index < kPaneCount)
        g_filled[index] = true;
}
// An index outside the array counts as never filled.
bool Filled(int index) { return index >= 0 && index < kPaneCount && g_filled[index]; }

// May be null; every filler and storer below checks it before use.
ProcessParameters *Process() { return g_scenario.processParameters; }

RUV_WIN Pane(int index) { return SubPaneWindow(index); }

// Six slots, 3 to 8 inclusive, one per settling kind.
bool IsSettlingSlot(int slot) { return slot >= kFirstSettlingSlot && slot <= kLastSettlingSlot; }

bool HasTable(int slot)
{
    const RUV_WIN table = GetTableOfSlot(slot);
    // A null table or one that is -1 counts as no table of that slot.
    return table != NULL_WIN && reinterpret_cast<intptr_t>(table) != -1;
}

// The check of a field being left.
int16_t CheckOnLeave(RUV_WIN pane, const RUV_EVENT *event, int16_t (*check)(RUV_WIN, int32_t))
{
    // Any event but leaving the field passes with 0; otherwise the pane's events are held by
    // EventsFrozen while the check runs, and the check's result is returned.
    if (FieldEventOf(event) != FieldEvent::Left)
        return 0;
    EventsFrozen frozen(pane);
    return check(pane, event->v.control.id);
}

// Bounds 0 and 1 are both accepted; used for the sticky probability, the volatile fraction and the
// maximum water content (fields 24, 25, 27).
int16_t CheckUnitInterval(RUV_WIN pane, int32_t id) { return CheckFloatInterval(pane, id, 0.0, 1.0); }
// A percentage is any number from 0 to 100 (the wind drag is a float, 3.5 %).
int16_t CheckPercentage(RUV_WIN pane, int32_t id) { return CheckFloatInterval(pane, id, 0.0, 100.0); }

// ---- storing checked fields ----

using Rule = std::string (*)(const char *);

// The message forms of the same bounds, used when storing, so the check on leaving and the store
// accept the same texts.
std::string UnitIntervalMessage(const char *text) { return FloatIntervalMessage(text, 0.0, 1.0); }
std::string PercentageMessage(const char *text) { return FloatIntervalMessage(text, 0.0, 100.0); }

// The field's value into target when its text passes the rule; a refused
// or empty text leaves target as it was.
void StoreFloat(RUV_WIN pane, int32_t id, Rule rule, float &target) { StoreNumberField(pane, id, rule, target); }

void ShowFloat(RUV_WIN pane, int32_t id, float value) { SetControlFloatText(pane, id, value); }

// A null window is skipped, so callers pass Pane() results without checking them.
void HideWindow(RUV_WIN window)
{
    if (window)
        SetWindowVisible(window, 0);
}

void ShowWindow(RUV_WIN window)
{
    if (window)
        SetWindowVisible(window, 1);
}

// ---- filling the panes ----

void FillTemperaturePane(RUV_WIN pane)
{
    if (!pane || !Process())
        return;
    // Marked before the fields are written, so StoreTemperaturePane reads them back later.
    MarkFilled(kTemperaturePane);
    for (int i = 0; i < TEMP_VALUE_COUNT; ++i)
        ShowFloat(pane, kTemperatureIds[i], Process()->temperature[i]);
}

void FillRedTidePane(RUV_WIN pane)
{
    if (!pane || !Process())
        return;
    MarkFilled(kRedTidePane);
    for (int i = 0; i < RED_TIDE_VALUE_COUNT; ++i)
        ShowFloat(pane, kRedTideIds[i], Process()->redTide[i]);
}

void FillPhysicalPane(RUV_WIN pane)
{
    // The physical block can be absent even when the process parameters exist; then nothing is
    // filled or marked.
    const PhysicalParameters *phys = Process() ? Process()->physical : nullptr;
    if (!pane || !phys)
        return;
    MarkFilled(kPhysicalPane);
    // The same ids, each with its field, as StorePhysicalField's switch.
    ShowFloat(pane, 8, phys->roughness);
    ShowFloat(pane, 6, phys->dispersionA);
    ShowFloat(pane, 7, phys->dispersionB);
    ShowFloat(pane, 9, phys->windDrag);
    ShowFloat(pane, 10, phys->waterDensity);
    // The wind table is put into this pane and made current, so the table commands act on the wind
    // slot while this pane is shown.
    SetTableData(&g_scenario, pane, kWindSlot, 0);
    SetCurrentTimeTable(kWindSlot);
}

// A list control filled with the texts of a list of text pointers, the
// index selected.
void FillTextList(RUV_WIN pane, int32_t id, GE_List *texts, int selected)
{
    // The list is redrawn once, after clearing and adding; a null text adds an empty item, and a
    // selection past the end, such as 5 with 3 items, selects nothing.
    SuspendListControl(pane, id);
    ClearList(pane, id);
    for (int i = 0; i < GE_ListCount(texts); ++i) {
        const char *text = nullptr;
        GE_ListGet(texts, i, &text);
        AddListItem(pane, id, -1, text ? text : "");
    }
    if (selected >= 0 && selected < CountList(pane, id))
        SetListItemSelected(pane, id, selected, 1);
    ResumeListControl(pane, id);
}

void EnableSedimentationControls(RUV_WIN pane, int flag)
{
    // Chezy and the two critical shear fields are editable only while sedimentation and erosion
    // are on.
    for (int32_t id : {4, 5, 6})
        SetControlEnabled(pane, id, flag ? 1 : 0);
}

void EnableSettlingFields(RUV_WIN pane, bool enabled)
{
    // The refinement controls 3 and 8 follow whether the settling exponent counts as zero.
    SetControlEnabled(pane, 3, enabled ? 1 : 0);
    SetControlEnabled(pane, 8, enabled ? 1 : 0);
}

void FillSettlingPane(RUV_WIN pane)
{
    ProcessParameters *p = Process();
    if (!pane || !p)
        return;
    MarkFilled(kSettlingPane);
    ShowFloat(pane, 2, p->settlingExponent);
    FillTextList(pane, 8, p->refinementLabels, p->refinementLabelIndex);
    EnableSettlingFields(pane, std::fabs(p->settlingExponent) > kSettlingZero);
    FillTextList(pane, 9, p->settlingNames, g_settlingKind);
    // Tables built before (a row command builds all six) are made again
    // from the scenario, whose substances may have changed since.
    for (int slot = kFirstSettlingSlot; slot <= kLastSettlingSlot; ++slot)
        if (HasTable(slot)) {
            SetTableData(&g_scenario, pane, slot, 0);
            // Each rebuilt table is hidden; ShowSettlingTableKind below shows only the current
            // kind's.
            if (RUV_WIN table = GetTableOfSlot(slot))
                ruv_vobj_set_visible(table, 0);
        }
    ShowSettlingTableKind(pane, g_settlingKind);
}

void FillSedimentationPane(RUV_WIN pane)
{
    ProcessParameters *p = Process();
    if (!pane || !p)
        return;
    MarkFilled(kSedimentationPane);
    ShowFloat(pane, 4, p->chezy);
    ShowFloat(pane, 5, p->criticalShearSedimentation);
    ShowFloat(pane, 6, p->criticalShearErosion);
    // Any nonzero switch counts as on: radio 11 for on, 12 for off.
    const int on = p->sedimentationErosion ? 1 : 0;
    FillRadioInRange(pane, on ? 11 : 12, 11, 12);
    // Shown, the switch stays as the scenario has it.
    EnableSedimentationControls(pane, on);
}

// The model-specific sub-pane filled from the scenario.
void FillProcessSubPane(int index)
{
    // The settling and sedimentation panes are not filled here; callers give them their own
    // fillers, and the choice pane has nothing to fill.
    switch (index) {
    case kDecayPane:
        SetTableData(&g_scenario, Pane(kDecayPane), kDecaySlot, 0);
        SetCurrentTimeTable(kDecaySlot);
        break;
    case kTemperaturePane: FillTemperaturePane(Pane(index)); break;
    case kRedTidePane: FillRedTidePane(Pane(index)); break;
    case kOilPane: ShowOilPane(Pane(index)); break;
    case kPhysicalPane: FillPhysicalPane(Pane(index)); break;
    default: break;
    }
}

// The tracer and any unknown kind fall back to the decay pane.
int ModelPaneOf(int32_t kind)
{
    switch (kind) {
    case MODEL_TEMPERATURE: return kTemperaturePane;
    case MODEL_RED_TIDE: return kRedTidePane;
    case MODEL_OIL: return kOilPane;
    default: return kDecayPane;
    }
}

// Only the low 16 bits of the switch count: 0x10000 gives false, 0x10001 true.
bool RedTideSupported() { return static_cast<int16_t>(g_scenario.redTideSwitch & 0xFFFF) != 0; }

bool IsProcessSubPane(int index)
{
    // The time-table window (10) and indexes 6 to 9 are not this page's panes.
    switch (index) {
    case kDecayPane:
    case kTemperaturePane:
    case kRedTidePane:
    case kOilPane:
    case kSettlingPane:
    case kPhysicalPane:
    case kSettlingChoicePane:
    case kSedimentationPane:
        return true;
    default:
        return false;
    }
}

void ClearMainStatus()
{
    // A message left by the pane being left does not stay on the main window's status bar.
    if (MainWindow)
        statbar_set_title(MainWindow, "");
}

// ---- storing the panes ----

void StoreTemperaturePane(RUV_WIN pane)
{
    if (pane && Process())
        for (int i = 0; i < TEMP_VALUE_COUNT; ++i)
            StoreFloat(pane, kTemperatureIds[i], FloatMessage, Process()->temperature[i]);
    // Hidden even when the pane or the process block is missing.
    HideWindow(Pane(kTimeTableWindow));
}

void StoreRedTidePane(RUV_WIN pane)
{
    if (pane && Process())
        for (int i = 0; i < RED_TIDE_VALUE_COUNT; ++i)
            StoreFloat(pane, kRedTideIds[i], FloatMessage, Process()->redTide[i]);
}

void StorePhysicalPane(RUV_WIN pane)
{
    ProcessParameters *p = Process();
    if (!pane || !p)
        return;
    // Each field is stored through StorePhysicalField with its own rule; a refused text leaves the
    // old value.
    for (int32_t id : {8, 6, 7, 9, 10})
        StorePhysicalField(p, pane, id);
    // The wind table goes back into its slot with the other physical values.
    StoreTable(&g_scenario, kWindSlot, 0);
}

void StoreSettlingPane(RUV_WIN pane)
{
    ProcessParameters *p = Process();
    if (!pane || !p)
        return;
    // Stored first so that the enabling below follows the stored value; a refused text keeps the
    // old exponent and its enabling.
    StoreFloat(pane, 2, FloatNonNegativeMessage, p->settlingExponent);
    const bool enabled = std::fabs(p->settlingExponent) > kSettlingZero;
    // The refinement the user chose in list 8.
    if (enabled && FieldEdited(pane, 8)) {
        const int selected = GetListSelIndex(pane, 8);
        if (selected >= 0) {
            p->refinementFactor = selected + 1;
            p->refinementLabelIndex = selected;
        }
    }
    EnableSettlingFields(pane, enabled);
    // Only the settling table currently shown is stored here.
    if (IsSettlingSlot(CurrentTimeTable()))
        StoreTable(&g_scenario, CurrentTimeTable(), 0);
}

void StoreSedimentationPane(RUV_WIN pane)
{
    ProcessParameters *p = Process();
    if (!pane || !p)
        return;
    StoreFloat(pane, 4, FloatNonNegativeMessage, p->chezy);
    StoreFloat(pane, 5, FloatNonNegativeMessage, p->criticalShearSedimentation);
    StoreFloat(pane, 6, FloatNonNegativeMessage, p->criticalShearErosion);
}

// ---- the oil fractions ----

// The sticky fractions the pane lists: the first oilFractionCount records
// of the oil block.
int OilFractionsShown()
{
    const ProcessParameters *p = Process();
    if (!p || !p->oilFractions)
        return 0;
    const int count = GE_ListCount(p->oilFractions);
    const int sticky = g_scenario.oilFractionCount;
    // oilFractionCount is clamped into 0..count: 7 with 5 records gives 5, -1 gives 0.
    return sticky < 0 ? 0 : sticky < count ? sticky : count;
}

OilFraction *OilFractionAt(int index)
{
    // An index of -1 or past the shown fractions yields null, which the storers test.
    if (index < 0 || index >= OilFractionsShown())
        return nullptr;
    OilFraction *fraction = nullptr;
    GE_ListGet(Process()->oilFractions, index, &fraction);
    return fraction;
}

// The fields of one fraction; all are blanked together when no fraction is listed.
constexpr int32_t kOilFractionFields[] = {23, 24, 25, 26, 27, 28, 33, 36, 29};

}  // namespace

// More than one release layer shows the layer fields 1 to 3 and lets field 1 (the Coriolis angle)
// be filled and stored.
bool OilLayerFieldsShown() { return ReleasePlaceLayers(g_scenario) > 1; }

// ---- the page ----

void ShowProcessParametersPage(ScenarioRecord *scenario, RUV_WIN page)
{
    if (!scenario || !page)
        return;
    // Indexed by the model kind only after the range check below.
    static const char *const kModelTitles[] = {"Tracer Model", "Temp. Model", "Red Tide Model", "Oil Model"};
    const int32_t kind = scenario->modelKind;
    if (kind < MODEL_TRACER || kind > MODEL_OIL) {
        PostErrorF("Internal error in source general: model kind %d", static_cast<int>(kind));
    } else {
        SetControlTitle(page, 5, kModelTitles[kind]);
        // Control 5 opens the model pane and is hidden for the tracer model.
        SetControlVisible(page, 5, kind != MODEL_TRACER ? 1 : 0);
    }
    // The release names are rebuilt for the oil model: instantaneous releases first, then
    // continuous, up to SCEN_MAX_RELEASE_NAMES, each cut to 20 characters; a null entry still
    // takes a place, with an empty name.
    if (kind == MODEL_OIL) {
        // Instantaneous releases first; the table holds 1000 names.
        int count = 0;
        for (GE_List *releases : {scenario->instantaneousReleases, scenario->continuousReleases}) {
            for (int i = 0; releases && i < GE_ListCount(releases) && count < SCEN_MAX_RELEASE_NAMES; ++i) {
                const Location *release = nullptr;
                GE_ListGet(releases, i, &release);
                std::snprintf(scenario->releaseNames[count], SCEN_RELEASE_NAME_LEN, "%.20s",
                              release ? release->name : "");
                ++count;
            }
        }
        scenario->releaseNameCount = count;
    }
    // The sub-pane shown with the page shows this scenario's values; a
    // model pane of another kind gives way to the pane of this kind.
    int current = CurrentSubPane();
    // With a pane of another page current, such as the time-table window, this page's panes are
    // left unfilled.
    if (!IsProcessSubPane(current))
        return;
    // E.g. the oil pane current and the scenario a temperature model: the oil pane is hidden and
    // the temperature pane becomes current; only the decay pane is shown here.
    if ((current == kTemperaturePane || current == kRedTidePane || current == kOilPane) &&
        current != ModelPaneOf(kind)) {
        HideWindow(Pane(current));
        current = ModelPaneOf(kind);
        SetCurrentSubPane(current);
        if (current == kDecayPane)
            ShowWindow(Pane(current));
    }
    // The settling and sedimentation panes have their own fillers; the others go through
    // FillProcessSubPane.
    if (current == kSettlingPane)
        FillSettlingPane(Pane(kSettlingPane));
    else if (current == kSedimentationPane)
        FillSedimentationPane(Pane(kSedimentationPane));
    else
        FillProcessSubPane(current);
    // The choice pane is shown together with either of its two sub-panes.
    if (current == kSettlingPane || current == kSedimentationPane)
        ShowWindow(Pane(kSettlingChoicePane));
}

void ShowProcessSubPane(int index)
{
    // A table of the pane left that cannot be stored keeps the user in it.
    if (index == -1 || !CheckShownTables(NULL_WIN, ""))
        return;
    ClearMainStatus();
    const int left = CurrentSubPane();
    // The pane left is stored before it is hidden and before the new pane is filled, so its edits
    // reach the scenario first.
    StoreSubPane(left, 0);
    HideWindow(SubPaneWindow(left));
    // Leaving any part of the settling choice hides the choice pane too.
    if (left == kSettlingChoicePane || left == kSedimentationPane || left == kSettlingPane)
        HideWindow(Pane(kSettlingChoicePane));

    // The model button resolves to the pane of the scenario's model kind.
    if (index == PROCESS_MODEL_PANE)
        index = ModelPaneOf(g_scenario.modelKind);
    // Filled even when, below, it is not shown.
    FillProcessSubPane(index);

    // The temperature pane is never shown, nor a red-tide pane whose switch is off; only a note is
    // posted, yet the index still becomes current.
    if (index == kTemperaturePane) {
        PostNoteF("%s", "Temperature model no longer supported");
    } else if (index == kRedTidePane && !RedTideSupported()) {
        PostNoteF("%s", "Red tide model no longer supported");
    } else {
        ShowWindow(SubPaneWindow(index));
        if (index == kSedimentationPane || index == kSettlingPane)
            ShowWindow(Pane(kSettlingChoicePane));
    }
    SetCurrentSubPane(index);
}

void ShowSettlingSubPane(int index)
{
    if (!CheckShownTables(NULL_WIN, ""))
        return;
    ClearMainStatus();
    StoreSubPane(CurrentSubPane(), 0);
    // Both settling sub-panes are hidden before the chosen one is filled and shown.
    HideWindow(Pane(kSettlingPane));
    HideWindow(Pane(kSedimentationPane));
    if (index == kSettlingPane) {
        FillSettlingPane(Pane(kSettlingPane));
    } else if (index == kSedimentationPane) {
        FillSedimentationPane(Pane(kSedimentationPane));
    } else {
        // Any other index posts an error and leaves the current pane as it was.
        PostErrorF("Internal error in source pt_show: settling sub-pane %d", index);
        return;
    }
    ShowWindow(Pane(index));
    SetCurrentSubPane(index);
}

void ShowSettlingTableKind(RUV_WIN pane, int kind)
{
    // Checked before kSettlingTitles is indexed; a refused kind leaves g_settlingKind unchanged.
    if (kind < 0 || kind >= SETTLING_KIND_COUNT) {
        PostErrorF("Internal error in source pt_show: settling table kind %d", kind);
        return;
    }
    if (!pane)
        return;
    SetControlTitle(pane, 4, kSettlingTitles[kind]);
    // E.g. kind 2 shows the table of slot 5 and makes it current.
    const int slot = kFirstSettlingSlot + kind;
    ShowSettlingTable(pane, slot);
    SetCurrentTimeTable(slot);
    g_settlingKind = kind;
}

int SettlingTableKind(void) { return g_settlingKind; }

// ---- storing ----

bool StoreProcessSubPane(int index)
{
    // A pane of this page that was never filled is skipped with true; the result is true for each
    // pane handled below, filled or not, and false for the decay and choice panes and any other
    // index.
    if (IsProcessSubPane(index) && index != kDecayPane && index != kSettlingChoicePane && !Filled(index))
        return true;
    switch (index) {
    case kTemperaturePane: StoreTemperaturePane(Pane(index)); return true;
    case kRedTidePane: StoreRedTidePane(Pane(index)); return true;
    case kOilPane: StoreOilPane(Pane(index)); return true;
    case kSettlingPane: StoreSettlingPane(Pane(index)); return true;
    case kPhysicalPane: StorePhysicalPane(Pane(index)); return true;
    case kSedimentationPane: StoreSedimentationPane(Pane(index)); return true;
    default: return false;
    }
}

void StorePhysicalField(ProcessParameters *process, RUV_WIN pane, int32_t control)
{
    PhysicalParameters *phys = process ? process->physical : nullptr;
    if (!phys || !pane)
        return;
    // Roughness and water density must be positive, the dispersion coefficients any number, the
    // wind drag 0 to 100; another control id stores nothing.
    switch (control) {
    case 8: StoreFloat(pane, 8, FloatPositiveMessage, phys->roughness); break;
    case 6: StoreFloat(pane, 6, FloatMessage, phys->dispersionA); break;
    case 7: StoreFloat(pane, 7, FloatMessage, phys->dispersionB); break;
    case 9: StoreFloat(pane, 9, PercentageMessage, phys->windDrag); break;
    case 10: StoreFloat(pane, 10, FloatPositiveMessage, phys->waterDensity); break;
    default: break;
    }
}

void ForgetProcessPanes(void)
{
    // After this every pane must be filled again before it may be stored.
    for (bool &filled : g_filled)
        filled = false;
    g_oilFilledFrom = nullptr;
}

void OilRecordsReplaced(const ScenarioRecord &was)
{
    // The oil pane's fields store into the fraction at the same place.
    const ProcessParameters *p = was.processParameters;
    // The remembered fraction is mapped to the record at the same position of the new list;
    // without either process block it becomes null, so no fraction fields are stored.
    g_oilFilledFrom = p && Process() ? AtSamePlace(p->oilFractions, Process()->oilFractions, g_oilFilledFrom)
                                     : nullptr;
}

void EnableSedimentationFields(RUV_WIN pane, int flag)
{
    // Unlike the filling, a click also writes the switch into the scenario at once.
    EnableSedimentationControls(pane, flag);
    if (Process())
        Process()->sedimentationErosion = static_cast<int16_t>(flag ? 1 : 0);
}

// ---- the oil pane ----

void ShowOilPane(RUV_WIN pane)
{
    // Order matters: the names are rebuilt and the layer fields shown or hidden before FillOilPane
    // reads them.
    RebuildOilNameList(&g_scenario);
    ShowOilLayerFields(pane);
    FillOilPane(pane);
}

void ShowOilLayerFields(RUV_WIN pane)
{
    // Controls 1, 2 and 3 (the list ends with 0) follow the number of release layers.
    if (pane)
        SetControlsVisible(pane, OilLayerFieldsShown() ? 1 : 0, 1, 2, 3, 0);
}

void FillOilPane(RUV_WIN pane)
{
    ProcessParameters *p = Process();
    if (!pane || !p)
        return;
    MarkFilled(kOilPane);
    const int count = OilFractionsShown();
    SuspendListControl(pane, 39);
    ClearList(pane, 39);
    for (int i = 0; i < count; ++i)
        AddListItem(pane, 39, -1, OilFractionAt(i)->name);
    ResumeListControl(pane, 39);

    if (count == 0) {
        // Every fraction un-ticked: nothing to edit.
        g_oilSelected = -1;
        g_oilFilledFrom = nullptr;
        SetControlTitle(pane, 30, kOilHeading);
        for (int32_t id : kOilFractionFields)
            SetControlTitle(pane, id, "");
    } else {
        // The selection is clamped into the list: 4 with 3 fractions gives 2, -1 gives 0.
        g_oilSelected = g_oilSelected < 0 ? 0 : g_oilSelected >= count ? count - 1 : g_oilSelected;
        const OilFraction *f = OilFractionAt(g_oilSelected);
        // Remembered so StoreOilPane writes the fields back only into this record.
        g_oilFilledFrom = f;
        SetControlTitle(pane, 30, (std::string(kOilHeading) + f->name).c_str());
        ShowFloat(pane, 23, f->evaporation);
        ShowFloat(pane, 24, f->stickyProbability);
        ShowFloat(pane, 25, f->volatileFraction);
        ShowFloat(pane, 26, f->emulsificationC1);
        ShowFloat(pane, 27, f->maxWaterContentC2);
        ShowFloat(pane, 28, f->emulsificationStart);
        ShowFloat(pane, 33, f->density);
        ShowFloat(pane, 36, f->viscosity);
        // Option 0 checks radio 13 and enables the rate field 29; option 1 checks 14 and disables
        // it; any other value posts an error and leaves the radios as they were.
        if (f->dispersionOption == 0 || f->dispersionOption == 1) {
            FillRadioInRange(pane, f->dispersionOption == 0 ? 13 : 14, 13, 14);
            SetControlEnabled(pane, 29, f->dispersionOption == 0 ? 1 : 0);
        } else {
            PostErrorF("Internal error in source oilfraction: dispersion option %d",
                       static_cast<int>(f->dispersionOption));
        }
        // The rate is shown whatever the option, enabled or not.
        ShowFloat(pane, 29, f->dispersionRate);
    }
    // The minimum thickness is shown even when no fraction is listed.
    ShowFloat(pane, 5, p->minimumOilThickness);
    if (OilLayerFieldsShown())
        ShowFloat(pane, 1, p->coriolisAngle);
    if (g_oilSelected >= 0)
        SetListItemSelected(pane, 39, g_oilSelected, 1);
}

void StoreOilPane(RUV_WIN pane)
{
    ProcessParameters *p = Process();
    // An oil pane never filled for this scenario stores nothing.
    if (!pane || !p || !Filled(kOilPane))
        return;
    // The fraction fields go back only into the fraction they show.
    OilFraction *f = OilFractionAt(g_oilSelected);
    // A selection that has moved, or a list replaced since the fill, leaves the fraction
    // untouched.
    if (f && f == g_oilFilledFrom) {
        StoreFloat(pane, 23, FloatNonNegativeMessage, f->evaporation);
        StoreFloat(pane, 24, UnitIntervalMessage, f->stickyProbability);
        StoreFloat(pane, 25, UnitIntervalMessage, f->volatileFraction);
        StoreFloat(pane, 26, FloatNonNegativeMessage, f->emulsificationC1);
        StoreFloat(pane, 27, UnitIntervalMessage, f->maxWaterContentC2);
        StoreFloat(pane, 28, FloatNonNegativeMessage, f->emulsificationStart);
        StoreFloat(pane, 33, FloatPositiveMessage, f->density);
        StoreFloat(pane, 36, FloatPositiveMessage, f->viscosity);
        // The option the user clicked; the rate goes with option 0.
        if (AnyFieldEdited(pane, {13, 14})) {
            if (IsControlChecked(pane, 13))
                f->dispersionOption = 0;
            else if (IsControlChecked(pane, 14))
                f->dispersionOption = 1;
        }
        if (IsControlChecked(pane, 13))
            StoreFloat(pane, 29, FloatNonNegativeMessage, f->dispersionRate);
    }
    StoreFloat(pane, 5, FloatNonNegativeMessage, p->minimumOilThickness);
    // Field 1 is hidden and never filled with one layer.
    if (OilLayerFieldsShown())
        StoreFloat(pane, 1, FloatMessage, p->coriolisAngle);
}

void OnOilFractionSelected(RUV_WIN pane)
{
    // Stored before the selection index moves, so the fields go back into the fraction they were
    // filled from.
    StoreOilPane(pane);
    g_oilSelected = GetListSelIndex(pane, 39);
    if (g_oilSelected >= 0) {
        FillOilPane(pane);
    } else {
        // With no selection the list is cleared of selection and the fields keep what they show.
        for (int i = 0; i < CountList(pane, 39); ++i)
            SetListItemSelected(pane, 39, i, 0);
    }
}

int SelectedOilFraction(void) { return g_oilSelected; }
// Neither clamped nor shown here; FillOilPane clamps it when it next fills the pane.
void SetSelectedOilFraction(int index) { g_oilSelected = index; }

// ---- control events ----

void ProcessPageControl(RUV_WIN, const RUV_EVENT *event)
{
    if (!IsClick(event))
        return;
    switch (event->v.control.id) {
    case 2: ShowProcessSubPane(kDecayPane); break;
    case 3: ShowProcessSubPane(kSettlingChoicePane); break;
    case 4: ShowProcessSubPane(kPhysicalPane); break;
    case 5: ShowProcessSubPane(PROCESS_MODEL_PANE); break;
    default: break;
    }
}

void SettlingChoicePaneControl(RUV_WIN, const RUV_EVENT *event)
{
    if (!IsClick(event))
        return;
    // Button 2 opens the sedimentation pane, 3 the settling pane.
    if (event->v.control.id == 2)
        ShowSettlingSubPane(kSedimentationPane);
    else if (event->v.control.id == 3)
        ShowSettlingSubPane(kSettlingPane);
}

void SedimentationPaneControl(RUV_WIN pane, const RUV_EVENT *event)
{
    const int32_t id = event->v.control.id;
    // Fields 4 to 6 are checked on leaving; radios 11 and 12 set the switch in the scenario at
    // once and mark it modified.
    if (id >= 4 && id <= 6) {
        CheckOnLeave(pane, event, CheckFloatNonNegative);
    } else if ((id == 11 || id == 12) && IsClick(event)) {
        CheckRadioInRange(pane, id, 11, 12);
        EnableSedimentationFields(pane, id == 11 ? 1 : 0);
        SetModified(1);
    }
}

void SettlingPaneControl(RUV_WIN pane, const RUV_EVENT *event)
{
    switch (event->v.control.id) {
    case 2:
        // Fields 3 and 8 are re-enabled only when the exponent passes its check (0).
        if (FieldEventOf(event) == FieldEvent::Left && CheckOnLeave(pane, event, CheckFloatNonNegative) == 0)
            EnableSettlingFields(pane, std::fabs(GetControlDouble(pane, 2)) > kSettlingZero);
        break;
    case 9: {
        // The selection stays with the kind shown.
        const int kind = GetListSelIndex(pane, 9);
        if (kind >= 0 && kind != g_settlingKind) {
            if (CheckTablesForSettlingKind())
                ShowSettlingTableKind(pane, kind);
            else
                SetListItemSelected(pane, 9, g_settlingKind, 1);
        }
        break;
    }
    case 8:
        // List 8 keeps its selection until the pane is stored.
        if (IsClick(event))
            MarkFieldEdited(pane, 8);
        break;
    default:
        break;
    }
}

void PhysicalPaneControl(RUV_WIN pane, const RUV_EVENT *event)
{
    switch (event->v.control.id) {
    case 6:
    case 7: CheckOnLeave(pane, event, CheckFloat); break;
    case 8:
    case 10: CheckOnLeave(pane, event, CheckFloatPositive); break;
    case 9: CheckOnLeave(pane, event, CheckPercentage); break;
    // Button 19 opens the table editor over this pane.
    case 19:
        if (IsClick(event))
            OpenTableEditor(pane);
        break;
    default: break;
    }
}

void TemperaturePaneControl(RUV_WIN, const RUV_EVENT *event)
{
    // Button 23 fills the time-table window with the intake table and shows it.
    if (event->v.control.id != 23 || !IsClick(event))
        return;
    RUV_WIN window = Pane(kTimeTableWindow);
    if (!window)
        return;
    SetTableData(&g_scenario, window, kIntakeSlot, 0);
    SetCurrentTimeTable(kIntakeSlot);
    ShowWindow(window);
}

// Every red-tide parameter is any number: a field left with another text
// gets its box and keeps the focus, as the other panes' fields do, rather
// than being dropped unseen when the pane is stored.
void RedTidePaneControl(RUV_WIN pane, const RUV_EVENT *event)
{
    // A match checks the field on leaving; ids outside kRedTideIds are ignored.
    for (const int32_t id : kRedTideIds)
        if (event->v.control.id == id) {
            CheckOnLeave(pane, event, CheckFloat);
            return;
        }
}

void OilPaneControl(RUV_WIN pane, const RUV_EVENT *event)
{
    switch (event->v.control.id) {
    case 39:
        if (IsClick(event))
            OnOilFractionSelected(pane);
        break;
    // The checks on leaving match the rules StoreOilPane stores with: field 1 any number; 5, 23,
    // 26, 28 and 29 non-negative; 24, 25 and 27 from 0 to 1; 33 and 36 positive.
    case 1: CheckOnLeave(pane, event, CheckFloat); break;
    case 5:
    case 23:
    case 26:
    case 28:
    case 29: CheckOnLeave(pane, event, CheckFloatNonNegative); break;
    case 24:
    case 25:
    case 27: CheckOnLeave(pane, event, CheckUnitInterval); break;
    case 33:
    case 36: CheckOnLeave(pane, event, CheckFloatPositive); break;
    case 13:
    case 14:
        if (IsClick(event)) {
            // A click enables the rate only for radio 13 and marks the scenario modified; the
            // option itself is stored by StoreOilPane.
            CheckRadioInRange(pane, event->v.control.id, 13, 14);
            SetControlEnabled(pane, 29, event->v.control.id == 13 ? 1 : 0);
            SetModified(1);
        }
        break;
    default: break;
    }
}
