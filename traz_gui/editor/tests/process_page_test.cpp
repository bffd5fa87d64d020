// The Process parameters page and its sub-panes on the editor's real
// windows: the model button of each kind, the release names of an oil
// scenario, the model-specific pane of each kind with the notes of the
// panes no longer supported, every pane's fields by their ids filled and
// stored, refused texts that leave the scenario's value alone, the
// settling and sedimentation enable rules, the six settling titles, and the
// oil pane with its selection, dispersion option, layer fields and a set
// of fractions that are all un-ticked.
#include "process_page.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dialog_controls.h"
#include "editor_shell.h"
#include "editor_test_support.h"
#include "field_check_boxes.h"
#include "general_pages.h"
#include "front_fixture.h"
#include "ruvv_attr.h"
#include "scenario_fixtures.h"
#include "substance_set.h"
#include "table_control.h"
#include "time_tables.h"

using namespace ruvf_test;
using editor_test::NativeOf;

// ---- the shell's services the page calls, on the test's panes ----
RUV_WIN MainWindow = NULL_WIN;
// Slot 6 of these shell globals holds the Process page that Page builds, and ModifiedFlag is the
// one the tests read back after a control changes the scenario.
RUV_WIN PageWindows[EDITOR_PAGE_COUNT] = {};
int16_t ModifiedFlag = 0;
int32_t CurrentPage = 0;
int32_t PageSelection[EDITOR_PAGE_COUNT] = {};
int32_t PageFilled[EDITOR_PAGE_COUNT] = {};
// The sub-panes indexed by sub-pane number; Page fills 0 to 5 and 10 to 12, and the zoom grid test
// adds 6.
static RUV_WIN panes[EDITOR_SUBPANE_COUNT] = {};
static int currentSubPane = -1;
static int currentTimeTable = -1;
// An index outside the array, such as -1 or EDITOR_SUBPANE_COUNT, gives NULL_WIN rather than
// reading past panes.
RUV_WIN SubPaneWindow(int index) { return index >= 0 && index < EDITOR_SUBPANE_COUNT ? panes[index] : NULL_WIN; }
int CurrentSubPane(void) { return currentSubPane; }
void SetCurrentSubPane(int index) { currentSubPane = index; }
int CurrentTimeTable(void) { return currentTimeTable; }
void SetCurrentTimeTable(int slot) { currentTimeTable = slot; }
// Index 0 is the tracer pane, whose only content here is the time table of slot 0, so it is stored
// through the table store; every other index goes to StoreProcessSubPane.
void StoreSubPane(int index, int)
{
    if (index == 0)
        StoreTableOfSlot(0);
    else
        StoreProcessSubPane(index);
}
// The flag is narrowed to int16_t so a test can compare ModifiedFlag with 1 after a control
// handler marks the scenario changed.
void SetModified(int flag) { ModifiedFlag = static_cast<int16_t>(flag); }
void EnablePageButtons(void) {}
void UpdateVisualisationAreaItem(RUV_WIN) {}
int VisualisationAreaAvailable(void) { return 0; }
void FindLocationCellsAgain(void) {}
void RepaintWhileBusy(void) {}
void HideAllSubPanes(void) {}
void ShowSubPane(RUV_WIN, int32_t, int) {}
void UpdateMainTitle(void) {}
void HelpRemoveWindow(RUV_WIN) {}
void ClearWithBackground(RUV_WIN) {}
void ResetMapPageBoxes(void) {}
void ScenarioRecordsReplaced(const ScenarioRecord &) {}
// Every question is answered no, so no code path that waits on a yes runs in these tests.
bool AskWholeQuestion(const char *) { return false; }
void ShowScenarioBreak(int, int, int) {}
// A fixed unit text, whatever the scenario holds.
const char *GetConcentrationUnit(void) { return "kg/m3"; }

namespace {

using scenario_fixtures::AddRow;

// The task window is read as an attribute of NULL_WIN and used as the parent of the frame and of
// window 174.
RUV_WIN Task() { return reinterpret_cast<RUV_WIN>(ruv_vobj_get_attr(NULL_WIN, RUV_ATTR_TASK_WINDOW)); }

// Every event reaches this handler and is ignored with 0, so the panes react only to the calls the
// tests make directly.
int32_t Quiet(RUV_WIN, RUV_EVENT *) { return 0; }

// Page 6 with its sub-panes as the editor makes them, and window 174.
struct Page {
    RUV_WIN frame = NULL_WIN;
    Page()
    {
        RUV_RECT r{10, 10, 760, 900};
        // The frame is a top-level window; the page pane inside it is stored in PageWindows[6],
        // where the page code looks for it.
        frame = ruv_win_create(1, &r, "Process", 0, Task(), 0x803, RUV_EVENT_MASK_ALL, Quiet, nullptr);
        PageWindows[6] = CreateChildPaneEx(frame, 127, Quiet, 176, 10, 780, 490, nullptr);
        RUV_WIN page = PageWindows[6];
        panes[0] = CreateChildPaneEx(page, 128, Quiet, 0, 70, 700, 700, nullptr);
        // Panes 12 and 4 are children of pane 11, so the settling and sedimentation panes sit
        // inside one container.
        panes[11] = CreateChildPaneEx(page, 183, Quiet, 0, 70, 700, 456, nullptr);
        panes[12] = CreateChildPaneEx(panes[11], 184, Quiet, 0, 70, 700, 456, nullptr);
        panes[4] = CreateChildPaneEx(panes[11], 130, Quiet, 0, 70, 700, 456, nullptr);
        panes[5] = CreateChildPaneEx(page, 132, Quiet, 0, 70, 700, 550, nullptr);
        panes[1] = CreateChildPaneEx(page, 134, Quiet, 0, 70, 700, 600, nullptr);
        panes[2] = CreateChildPaneEx(page, 140, Quiet, 0, 70, 700, 600, nullptr);
        panes[3] = CreateChildPaneEx(page, 180, Quiet, 0, 70, 700, 600, nullptr);
        // Window 174 is made from its resource under the task window, not under the page; the
        // temperature test checks that the store hides it.
        panes[10] = ruv_win_create_res(174, Task(), nullptr, Quiet, 0xFFFFFFFFu);
        // All sub-panes start hidden and only the page is visible, so a test that reads WS_VISIBLE
        // sees only what the page code itself showed.
        for (int i : {0, 11, 12, 4, 5, 1, 2, 3})
            SetWindowVisible(panes[i], 0);
        SetWindowVisible(page, 1);
        // The shared current pane, time table and oil selection are reset for each Page, so a test
        // that builds a new Page per case starts with nothing current.
        currentSubPane = -1;
        currentTimeTable = -1;
        SetSelectedOilFraction(-1);
    }
    ~Page()
    {
        // The table slots are reset before any pane is destroyed; the frame is destroyed last,
        // after the page pane inside it.
        ResetTableSlots(1);
        for (RUV_WIN &p : panes)
            if (p) {
                ruv_vobj_destroy(p);
                p = NULL_WIN;
            }
        ruv_vobj_destroy(PageWindows[6]);
        PageWindows[6] = NULL_WIN;
        ruv_vobj_destroy(frame);
    }
};

// A tracer scenario with the substances "dye" and "salt", or an oil
// scenario with the fractions "a", "b", "c"; two-row tables.
void MakeScenario(int32_t kind = MODEL_TRACER, int layers = 1)
{
    // Each call throws away the previous scenario and rebuilds the startup record and scenario
    // defaults, so tests that call it twice see only the second one.
    scenario_fixtures::DisposeScenario(&g_scenario);
    g_startup = StartupRecord();
    SetScenarioDefaults(&g_startup, &g_scenario);
    // The reference time and group 0's start, stop and step are given fixed texts, so the time
    // tables have a defined period to work in.
    std::strcpy(g_scenario.hydReferenceTime, "20260601000000");
    std::strcpy(g_scenario.timeGroups[0][TIME_START], "20260601010000");
    std::strcpy(g_scenario.timeGroups[0][TIME_STOP], "20260601230000");
    std::strcpy(g_scenario.timeGroups[0][TIME_STEP], "00000000000500");
    g_scenario.modelKind = kind;
    g_scenario.hydLayers = layers;
    g_scenario.redTideSwitch = 1;
    // Oil gives three fractions and the tracer gives two substances, and each name is also copied
    // into the startup record.
    const bool oil = kind == MODEL_OIL;
    const std::vector<std::string> names = oil ? std::vector<std::string>{"a", "b", "c"}
                                               : std::vector<std::string>{"dye", "salt"};
    for (size_t i = 0; i < names.size(); ++i) {
        if (oil)
            scenario_fixtures::AddOilFraction(&g_scenario, names[i].c_str());
        else
            scenario_fixtures::AddSubstance(&g_scenario, names[i].c_str());
        // At most 30 bytes including the terminator are written into the startup name, so longer
        // names are cut at 29 characters.
        std::snprintf(g_startup.substanceNames[i], 30, "%s", names[i].c_str());
        g_startup.oilFlags[i] = oil ? 1 : 0;
    }
    ProcessParameters *p = g_scenario.processParameters;
    const int n = static_cast<int>(names.size());
    // Replaces a series with a linear one of the given column count holding two rows, at times 60
    // and 1380, with every column set to the same value.
    const auto table = [](XYSeries *&t, int columns, float value) {
        DestroyXYSeries(t);
        t = CreateXYSeries(XYS_LINEAR, 1, columns);
        AddRow(t, 60.0, std::vector<float>(static_cast<size_t>(columns), value));
        AddRow(t, 1380.0, std::vector<float>(static_cast<size_t>(columns), value));
    };
    // Decay rates take 3 columns per oil fraction and 1 per substance: 9 columns for the three
    // fractions, 2 for "dye" and "salt".
    table(p->decayRates, n * (oil ? 3 : 1), 0.2f);
    table(p->physical->wind, 2, 4.0f);
    for (int k = 0; k < SETTLING_TABLE_COUNT; ++k)
        table(p->settling[k], n * (oil ? 2 : 1), 0.25f * static_cast<float>(k));
    ResetTableSlots(0);
}

// Runs f with the boxes of texts answered in order; every one must come.
template <typename F>
void WithBoxes(std::vector<std::string> texts, F f)
{
    // Every expected box is answered with 0, in the order given.
    std::vector<kt::Answer> script;
    for (const std::string &t : texts)
        script.push_back({t, 0});
    // stop is called after f so that a box that was expected but never came is noticed before the
    // guard leaves scope.
    kt::ModalGuard guard(script);
    f();
    guard.stop();
}

// The value of a series in a row.
float RowValue(XYSeries *series, int row, int column)
{
    // values has room for 8 columns only, so callers read columns below 8; the row time is read
    // and thrown away.
    double time = 0;
    float values[8] = {};
    // All columns are selected first, so the row read returns every value column and column
    // indexes the series' value columns.
    SelectXYSeries(series, XYS_ALL);
    EvaluateXYSeries(series, XYS_ROW, row, &time, values, nullptr);
    return values[column];
}

std::string Text(RUV_WIN pane, int32_t id) { return GetControlTitle(pane, id); }
// The window's own WS_VISIBLE bit is read, not IsWindowVisible, so a pane counts as shown even
// while its parent is hidden.
bool Shown(RUV_WIN w) { return (GetWindowLongA(NativeOf(w), GWL_STYLE) & WS_VISIBLE) != 0; }
bool ControlShown(RUV_WIN pane, int32_t id)
{
    return (GetWindowLongA(GetDlgItem(NativeOf(pane), id), GWL_STYLE) & WS_VISIBLE) != 0;
}
bool Enabled(RUV_WIN pane, int32_t id) { return IsWindowEnabled(GetDlgItem(NativeOf(pane), id)) != 0; }

// A click on a control as its handler meets it.
RUV_EVENT Click(int32_t id)
{
    // The event is zeroed and only its type and control id are set, which is all the handlers
    // under test read.
    RUV_EVENT e{};
    e.type = E_CONTROL;
    e.v.control.id = id;
    return e;
}

// Text typed into a field by the user: the field shows it, marked edited.
void Type(RUV_WIN pane, int32_t id, const char *text)
{
    // Setting the title alone would look unchanged to the store; marking the field edited makes
    // the store read it.
    SetControlTitle(pane, id, text);
    MarkFieldEdited(pane, id);
}

TEST(ProcessPage, TheModelButtonNamesTheKindAndIsHiddenForATracer)
{
    in_app([] {
        Page page;
        struct Case {
            int32_t kind;
            const char *title;
            bool shown;
        };
        // The tracer has no model of its own, so its button carries a title but is hidden; every
        // other kind shows it.
        const Case cases[] = {
            {MODEL_TRACER, "Tracer Model", false},
            {MODEL_TEMPERATURE, "Temp. Model", true},
            {MODEL_RED_TIDE, "Red Tide Model", true},
            {MODEL_OIL, "Oil Model", true},
        };
        for (const Case &k : cases) {
            MakeScenario(k.kind);
            // Showing the page for any of these kinds must raise no box.
            WithBoxes({}, [] { ShowProcessParametersPage(&g_scenario, PageWindows[6]); });
            EXPECT_EQ(Text(PageWindows[6], 5), k.title);
            EXPECT_EQ(ControlShown(PageWindows[6], 5), k.shown) << k.title;
        }
    });
}

TEST(ProcessPage, AnOilScenarioNamesItsReleasesInstantaneousFirstAndAtMost1000)
{
    in_app([] {
        Page page;
        struct Case {
            int instantaneous, continuous, expected;
        };
        // Instantaneous releases come first and the total is capped at 1000: 999 plus 5 keeps 999
        // spills and "outfall 0", and 600 plus 600 keeps 600 spills and outfalls 0 to 399.
        const Case cases[] = {{2, 1, 3}, {0, 0, 0}, {999, 5, 1000}, {600, 600, 1000}};
        for (const Case &k : cases) {
            MakeScenario(MODEL_OIL);
            for (int i = 0; i < k.instantaneous; ++i)
                scenario_fixtures::AddLocation(g_scenario.instantaneousReleases,
                                               ("spill number " + std::to_string(i) + " of the bay").c_str(), 0, 0);
            for (int i = 0; i < k.continuous; ++i)
                scenario_fixtures::AddLocation(g_scenario.continuousReleases, ("outfall " + std::to_string(i)).c_str(),
                                               0, 0);
            // The fields behind the table must stay as they are.
            const int32_t countBefore = g_scenario.oilFractionCount;
            WithBoxes({}, [] { ShowProcessParametersPage(&g_scenario, PageWindows[6]); });
            EXPECT_EQ(g_scenario.releaseNameCount, k.expected);
            EXPECT_EQ(g_scenario.oilFractionCount, countBefore);
            if (k.instantaneous > 0) {
                // Names are cut to 20 characters: "spill number 0 of the bay" becomes "spill
                // number 0 of th".
                EXPECT_STREQ(g_scenario.releaseNames[0], "spill number 0 of th");
            }
            // The first outfall's slot is checked only when every release fits; when some are cut,
            // the last slot is checked by the next block instead.
            if (k.continuous > 0 && k.instantaneous + k.continuous <= 1000) {
                EXPECT_STREQ(g_scenario.releaseNames[k.instantaneous], "outfall 0");
            }
            if (k.expected == 1000 && k.instantaneous < 1000) {
                // The last kept name is outfall 999 minus the spill count: outfall 0 for 999
                // spills, outfall 399 for 600.
                EXPECT_STREQ(g_scenario.releaseNames[999],
                             ("outfall " + std::to_string(999 - k.instantaneous)).c_str());
            }
        }
    });
}

TEST(ProcessPage, TheModelButtonShowsThePaneOfTheKind)
{
    in_app([] {
        struct Case {
            int32_t kind;
            int redTideSwitch;
            int pane;             // shown, -1 none
            int current;
            const char *note;
        };
        // Temperature always raises its note and shows no pane but still becomes current; red tide
        // does the same only when its switch is 0.
        const Case cases[] = {
            {MODEL_TRACER, 1, 0, 0, nullptr},
            {MODEL_TEMPERATURE, 1, -1, 1, "Temperature model no longer supported"},
            {MODEL_RED_TIDE, 0, -1, 2, "Red tide model no longer supported"},
            {MODEL_RED_TIDE, 1, 2, 2, nullptr},
            {MODEL_OIL, 1, 3, 3, nullptr},
        };
        for (const Case &k : cases) {
            // A new Page for each case, so the visibility left by one kind cannot leak into the
            // next.
            Page page;
            MakeScenario(k.kind);
            g_scenario.redTideSwitch = k.redTideSwitch;
            std::vector<std::string> boxes;
            if (k.note)
                boxes.push_back(k.note);
            // The physical pane first: the model button hides it.
            WithBoxes({}, [] { ShowProcessSubPane(5); });
            EXPECT_TRUE(Shown(panes[5]));
            // The note, if any, must appear exactly once when the model button is handled.
            WithBoxes(boxes, [&] {
                const RUV_EVENT e = Click(5);
                ProcessPageControl(PageWindows[6], &e);
            });
            EXPECT_EQ(CurrentSubPane(), k.current) << k.kind;
            EXPECT_FALSE(Shown(panes[5]));
            for (int i : {0, 1, 2, 3})
                EXPECT_EQ(Shown(panes[i]), i == k.pane) << "kind " << k.kind << " pane " << i;
            if (k.pane == 0) {
                EXPECT_EQ(CurrentTimeTable(), 0);
                ASSERT_TRUE(GetTableOfSlot(0));
                // The tracer time table of slot 0 has 3 columns for the scenario's two substances.
                EXPECT_EQ(GE_TableColumnCount(GetTableOfSlot(0)), 3);
            }
        }
    });
}

// Fields of a pane with the scenario's values they show and take.
struct FieldCase {
    int32_t id;
    float *value;
};

TEST(ProcessPage, TemperatureAndRedTideFieldsInTheirOrder)
{
    in_app([] {
        Page page;
        MakeScenario(MODEL_RED_TIDE);
        ProcessParameters *p = g_scenario.processParameters;
        const int32_t temperatureIds[] = {10, 11, 12, 13, 14, 15, 16, 17, 18, 24, 25};
        // The red tide ids are not in the order of the values; redTideIds[i] is the field that
        // shows redTide[i].
        const int32_t redTideIds[] = {7, 9, 11, 13, 8, 10, 12, 14, 36, 22, 37, 46, 47, 16, 17, 28, 41, 29, 40, 34, 32, 49, 23};
        for (int i = 0; i < TEMP_VALUE_COUNT; ++i)
            p->temperature[i] = 1.5f + static_cast<float>(i);
        for (int i = 0; i < RED_TIDE_VALUE_COUNT; ++i)
            p->redTide[i] = 0.25f + static_cast<float>(i);
        WithBoxes({}, [] { ShowProcessSubPane(2); });
        for (int i = 0; i < RED_TIDE_VALUE_COUNT; ++i)
            EXPECT_EQ(Text(panes[2], redTideIds[i]), std::to_string(i) + ".25") << redTideIds[i];
        Type(panes[2], 13, "7.5");
        // Id 23 is redTide[22], which keeps 22.25; id 7 is redTide[0], which keeps 0.25.
        Type(panes[2], 23, "1.5abc");   // refused: kept
        Type(panes[2], 7, "");          // empty: kept
        StoreProcessSubPane(2);
        EXPECT_FLOAT_EQ(p->redTide[3], 7.5f);
        EXPECT_FLOAT_EQ(p->redTide[22], 22.25f);
        EXPECT_FLOAT_EQ(p->redTide[0], 0.25f);

        // The temperature pane stays hidden but is filled and stored.
        WithBoxes({"Temperature model no longer supported"}, [] { ShowProcessSubPane(1); });
        EXPECT_FALSE(Shown(panes[1]));
        for (int i = 0; i < TEMP_VALUE_COUNT; ++i)
            EXPECT_EQ(Text(panes[1], temperatureIds[i]), std::to_string(i + 1) + ".5") << temperatureIds[i];
        Type(panes[1], 25, "-3");
        // Id 10 is temperature[0], which keeps 1.5 after the refused "x"; id 25 is temperature[10]
        // and takes -3.
        Type(panes[1], 10, "x");
        // Window 174 is made visible before the store, so the check below shows that storing pane
        // 1 hides it.
        SetWindowVisible(panes[10], 1);
        StoreProcessSubPane(1);
        EXPECT_FLOAT_EQ(p->temperature[10], -3.0f);
        EXPECT_FLOAT_EQ(p->temperature[0], 1.5f);
        EXPECT_FALSE(Shown(panes[10]));
    });
}

TEST(ProcessPage, PhysicalFieldsAndWindTableStoredOnlyWhenTheirChecksPass)
{
    in_app([] {
        Page page;
        MakeScenario();
        PhysicalParameters *phys = g_scenario.processParameters->physical;
        phys->roughness = 0.02f;
        phys->dispersionA = 0.5f;
        phys->dispersionB = 1.25f;
        phys->windDrag = 3.0f;
        phys->waterDensity = 1025.0f;
        WithBoxes({}, [] { ShowProcessSubPane(5); });
        EXPECT_TRUE(Shown(panes[5]));
        EXPECT_EQ(Text(panes[5], 8), "0.02");
        EXPECT_EQ(Text(panes[5], 6), "0.5");
        EXPECT_EQ(Text(panes[5], 7), "1.25");
        EXPECT_EQ(Text(panes[5], 9), "3");
        EXPECT_EQ(Text(panes[5], 10), "1025");
        // Showing the physical pane makes slot 2, the wind table, the current time table.
        EXPECT_EQ(CurrentTimeTable(), 2);
        ASSERT_TRUE(GetTableOfSlot(2));

        struct Case {
            int32_t id;
            const char *text;
            float *value;
            float expected;
        };
        const Case cases[] = {
            {8, "0", &phys->roughness, 0.02f},         // > 0 refused
            {8, "0.05", &phys->roughness, 0.05f},
            {6, "-2", &phys->dispersionA, -2.0f},       // any float
            {7, "", &phys->dispersionB, 1.25f},         // empty refused
            {7, "1.5abc", &phys->dispersionB, 1.25f},
            {9, "101", &phys->windDrag, 3.0f},          // any number 0..100
            {9, "2.5", &phys->windDrag, 2.5f},
            {9, "100", &phys->windDrag, 100.0f},
            {10, "-1000", &phys->waterDensity, 1025.0f},
            {10, "1000", &phys->waterDensity, 1000.0f},
        };
        // Each case types and stores one field alone, so the cases act in order on the same
        // values: the refused "0" for roughness is met while 0.02 is still stored.
        for (const Case &k : cases) {
            Type(panes[5], k.id, k.text);
            StorePhysicalField(g_scenario.processParameters, panes[5], k.id);
            EXPECT_FLOAT_EQ(*k.value, k.expected) << k.id << " '" << k.text << "'";
        }
        // An id that is not one of the five stores nothing.
        StorePhysicalField(g_scenario.processParameters, panes[5], 18);

        // The wind table's typed cell reaches the scenario with the pane.
        GE_TableSetCell(GetTableOfSlot(2), 0, 1, "7.500");
        Type(panes[5], 8, "0.03");
        // Storing the pane stores both the typed roughness and the wind table.
        StoreProcessSubPane(5);
        EXPECT_FLOAT_EQ(phys->roughness, 0.03f);
        EXPECT_FLOAT_EQ(RowValue(phys->wind, 0, 0), 7.5f);
    });
}

TEST(ProcessPage, SettlingFieldsFollowTheExponent)
{
    in_app([] {
        Page page;
        MakeScenario();
        ProcessParameters *p = g_scenario.processParameters;
        struct Case {
            float exponent;
            const char *typed;      // exponent typed before the store
            int listSelection;      // selected in list 8 before the store
            bool enabled;           // after the store
            int32_t factor;         // refinement factor after the store
        };
        // The refinement factor is the list selection plus 1 and its label index the factor minus
        // 1, but only when the stored exponent is not 0: selection 9 gives factor 10 and label
        // index 9, while exponent 0 keeps factor 3.
        const Case cases[] = {
            {0.0f, "0", 4, false, 3},       // 0: the refinement stays
            {0.0f, "0.5", 4, true, 5},
            {1.5f, "1.5", 9, true, 10},
            {1.5f, "0", 0, false, 3},
            {1.5f, "-1", 6, true, 7},       // refused: the exponent stays 1.5
        };
        for (const Case &k : cases) {
            // No pane is current before each show, so the pane is filled afresh from the
            // scenario's exponent and refinement.
            SetCurrentSubPane(-1);
            p->settlingExponent = k.exponent;
            p->refinementFactor = 3;
            p->refinementLabelIndex = 2;
            WithBoxes({}, [] {
                ShowProcessSubPane(11);
                ShowSettlingSubPane(4);
            });
            EXPECT_TRUE(Shown(panes[11]));
            EXPECT_TRUE(Shown(panes[4]));
            EXPECT_FALSE(Shown(panes[12]));
            EXPECT_EQ(CurrentSubPane(), 4);
            // List 8 offers ten refinement entries, the first shown as a padded "1", with the
            // stored label index 2 selected; list 9 holds the six settling kinds.
            EXPECT_EQ(CountList(panes[4], 8), 10);
            EXPECT_STREQ(GetListItem(panes[4], 8, 0), "        1");
            EXPECT_EQ(GetListSelIndex(panes[4], 8), 2);
            EXPECT_EQ(CountList(panes[4], 9), 6);
            // The refinement field and list are enabled only for a nonzero exponent, both when
            // shown and after the store.
            const bool shownEnabled = k.exponent != 0.0f;
            EXPECT_EQ(Enabled(panes[4], 3), shownEnabled);
            EXPECT_EQ(Enabled(panes[4], 8), shownEnabled);

            Type(panes[4], 2, k.typed);
            SetListItemSelected(panes[4], 8, k.listSelection, 1);
            MarkFieldEdited(panes[4], 8);
            StoreProcessSubPane(4);
            EXPECT_EQ(Enabled(panes[4], 3), k.enabled) << k.typed;
            EXPECT_EQ(Enabled(panes[4], 8), k.enabled) << k.typed;
            EXPECT_EQ(p->refinementFactor, k.factor) << k.typed;
            EXPECT_EQ(p->refinementLabelIndex, k.factor - 1) << k.typed;
        }
        // The last case's refused "-1" leaves the exponent of 1.5 it was given.
        EXPECT_FLOAT_EQ(p->settlingExponent, 1.5f);
    });
}

TEST(ProcessPage, EachSettlingKindShowsItsTitleAndTable)
{
    in_app([] {
        Page page;
        MakeScenario();
        const char *const titles[] = {
            "Non-cyclic component settling velocity [m/s]", "Amplitude of sinusoidal variation [m/s]",
            "Period of sinusoidal variation [hours]",       "Phase lag for sinusoidal variation [hours]",
            "Minimum settling velocity [m/s]",              "Maximum settling velocity [m/s]",
        };
        WithBoxes({}, [] { ShowSettlingSubPane(4); });
        // Kind k shows the table of slot 3 plus k, so slots 3 to 8 cover the six kinds and exactly
        // one of them is visible.
        for (int kind = 0; kind < SETTLING_KIND_COUNT; ++kind) {
            SetListItemSelected(panes[4], 9, kind, 1);
            WithBoxes({}, [] {
                RUV_EVENT e = Click(9);
                SettlingPaneControl(panes[4], &e);
            });
            EXPECT_EQ(Text(panes[4], 4), titles[kind]);
            EXPECT_EQ(SettlingTableKind(), kind);
            EXPECT_EQ(CurrentTimeTable(), 3 + kind);
            for (int slot = 3; slot <= 8; ++slot) {
                if (RUV_WIN t = GetTableOfSlot(slot)) {
                    EXPECT_EQ(Shown(t), slot == 3 + kind) << "kind " << kind << " slot " << slot;
                }
            }
        }
        // A value typed into the table shown reaches its series with the pane.
        GE_TableSetCell(GetTableOfSlot(8), 1, 2, "0.900");
        StoreProcessSubPane(4);
        EXPECT_FLOAT_EQ(RowValue(g_scenario.processParameters->settling[SETTLING_VMAX], 1, 1), 0.9f);

        // The kind is kept when the pane is shown again.
        WithBoxes({}, [] { ShowSettlingSubPane(12); });
        WithBoxes({}, [] { ShowSettlingSubPane(4); });
        EXPECT_EQ(Text(panes[4], 4), titles[5]);
        EXPECT_EQ(GetListSelIndex(panes[4], 9), 5);
        // Kind 6 is past the last kind: it raises an internal error box and leaves the kind at 5.
        WithBoxes({"Internal error in source pt_show"}, [] { ShowSettlingTableKind(panes[4], 6); });
        EXPECT_EQ(SettlingTableKind(), 5);
    });
}

TEST(ProcessPage, SedimentationSwitchEnablesItsFields)
{
    in_app([] {
        Page page;
        MakeScenario();
        ProcessParameters *p = g_scenario.processParameters;
        // The switch is tried on and then off; radio 11 is on and 12 is off, and fields 4, 5 and 6
        // follow it.
        for (int16_t on : {1, 0}) {
            SetCurrentSubPane(-1);
            p->sedimentationErosion = on;
            p->chezy = 55.0f;
            p->criticalShearSedimentation = 0.05f;
            p->criticalShearErosion = 0.4f;
            WithBoxes({}, [] { ShowSettlingSubPane(12); });
            EXPECT_TRUE(Shown(panes[12]));
            EXPECT_EQ(IsControlChecked(panes[12], 11) != 0, on == 1);
            EXPECT_EQ(IsControlChecked(panes[12], 12) != 0, on == 0);
            for (int32_t id : {4, 5, 6})
                EXPECT_EQ(Enabled(panes[12], id), on == 1) << id;
            EXPECT_EQ(Text(panes[12], 4), "55");
            EXPECT_EQ(Text(panes[12], 5), "0.05");
            EXPECT_EQ(Text(panes[12], 6), "0.4");

            // The other radio button turns the switch and the fields over.
            const int32_t other = on ? 12 : 11;
            ModifiedFlag = 0;
            RUV_EVENT e = Click(other);
            SedimentationPaneControl(panes[12], &e);
            EXPECT_EQ(p->sedimentationErosion, on ? 0 : 1);
            EXPECT_TRUE(IsControlChecked(panes[12], other));
            for (int32_t id : {4, 5, 6})
                EXPECT_EQ(Enabled(panes[12], id), on == 0) << id;
            EXPECT_EQ(ModifiedFlag, 1);

            Type(panes[12], 4, "60");
            // A negative shear is refused and keeps 0.05, while 0 is taken for the erosion shear.
            Type(panes[12], 5, "-0.1");   // refused
            Type(panes[12], 6, "0");
            StoreProcessSubPane(12);
            EXPECT_FLOAT_EQ(p->chezy, 60.0f);
            EXPECT_FLOAT_EQ(p->criticalShearSedimentation, 0.05f);
            EXPECT_FLOAT_EQ(p->criticalShearErosion, 0.0f);
        }
    });
}

// Values are offset by base so each fraction can be told apart: evaporation equals base, density
// is 850 plus base, and the dispersion rate is base plus 3.
void SetOil(OilFraction *f, float base, int option)
{
    f->evaporation = base;
    f->stickyProbability = 0.5f;
    f->volatileFraction = 0.25f;
    f->emulsificationC1 = base + 1;
    f->maxWaterContentC2 = 0.75f;
    f->emulsificationStart = base + 2;
    f->density = 850.0f + base;
    f->viscosity = 20.0f + base;
    f->dispersionOption = option;
    f->dispersionRate = base + 3;
}

OilFraction *Fraction(int i)
{
    OilFraction *f = nullptr;
    GE_ListGet(g_scenario.processParameters->oilFractions, i, &f);
    return f;
}

TEST(ProcessPage, OilPaneClampsTheSelectionAndShowsTheDispersionOption)
{
    in_app([] {
        struct Case {
            int stored;     // selection kept before the pane is shown
            int shown;
            const char *name;
            int option;
        };
        // A stored selection past the end is clamped to the last fraction and a negative one to 0:
        // 7 shows "c", -4 shows "a".
        const Case cases[] = {{7, 2, "c", 1}, {-4, 0, "a", 0}, {1, 1, "b", 0}};
        for (const Case &k : cases) {
            Page page;
            MakeScenario(MODEL_OIL);
            for (int i = 0; i < 3; ++i)
                SetOil(Fraction(i), static_cast<float>(i), i == 2 ? 1 : 0);
            g_scenario.processParameters->minimumOilThickness = 0.125f;
            SetSelectedOilFraction(k.stored);
            WithBoxes({}, [] { ShowProcessSubPane(PROCESS_MODEL_PANE); });
            EXPECT_TRUE(Shown(panes[3]));
            EXPECT_EQ(CountList(panes[3], 39), 3);
            EXPECT_EQ(SelectedOilFraction(), k.shown);
            EXPECT_EQ(GetListSelIndex(panes[3], 39), k.shown);
            EXPECT_EQ(Text(panes[3], 30), std::string("Oil parameters for ") + k.name);
            // Field 23 shows the evaporation, which SetOil set to the fraction's index, so
            // fraction 2 shows "2".
            EXPECT_EQ(Text(panes[3], 23), std::to_string(k.shown));
            EXPECT_EQ(Text(panes[3], 24), "0.5");
            EXPECT_EQ(Text(panes[3], 33), std::to_string(850 + k.shown));
            EXPECT_EQ(Text(panes[3], 29), std::to_string(k.shown + 3));
            EXPECT_EQ(IsControlChecked(panes[3], 13) != 0, k.option == 0);
            EXPECT_EQ(IsControlChecked(panes[3], 14) != 0, k.option == 1);
            // The rate field is enabled only with dispersion option 0; "c" has option 1, so its
            // field 29 is disabled.
            EXPECT_EQ(Enabled(panes[3], 29), k.option == 0);
            EXPECT_EQ(Text(panes[3], 5), "0.125");
        }
    });
}

TEST(ProcessPage, OilPaneStoresTheSelectedFractionAndTheLayerFieldOnlyWhenShown)
{
    in_app([] {
        for (int layers : {1, 3}) {
            Page page;
            MakeScenario(MODEL_OIL, layers);
            for (int i = 0; i < 3; ++i)
                SetOil(Fraction(i), static_cast<float>(i), 0);
            ProcessParameters *p = g_scenario.processParameters;
            p->coriolisAngle = 12.0f;
            SetSelectedOilFraction(0);
            WithBoxes({}, [] { ShowProcessSubPane(3); });
            // Fields 1 to 3 appear only with more than one layer; with a single layer field 1
            // stays empty and the coriolis angle is not stored.
            for (int32_t id : {1, 2, 3})
                EXPECT_EQ(ControlShown(panes[3], id), layers > 1) << id;
            EXPECT_EQ(Text(panes[3], 1), layers > 1 ? "12" : "");

            // Fraction "a": option 1 chosen, a refused density and sticky
            // probability, then "b" selected.
            RUV_EVENT radio = Click(14);
            OilPaneControl(panes[3], &radio);
            // The radio is marked edited after the click so that the store reads the option
            // chosen.
            MarkFieldEdited(panes[3], 14);
            EXPECT_FALSE(Enabled(panes[3], 29));
            Type(panes[3], 23, "0.75");
            Type(panes[3], 33, "0");
            Type(panes[3], 24, "1.5");
            // Density 0 and sticky probability 1.5 are refused, and the rate 9 is ignored because
            // option 1 is chosen.
            Type(panes[3], 27, "1");
            Type(panes[3], 29, "9");
            Type(panes[3], 5, "0.5");
            Type(panes[3], 1, "-45");
            SetListItemSelected(panes[3], 39, 1, 1);
            RUV_EVENT select = Click(39);
            // Selecting "b" stores "a" from the pane and then shows "b", which has option 0 and so
            // enables its rate field again.
            OilPaneControl(panes[3], &select);

            const OilFraction *a = Fraction(0);
            EXPECT_FLOAT_EQ(a->evaporation, 0.75f);
            EXPECT_FLOAT_EQ(a->density, 850.0f);
            EXPECT_FLOAT_EQ(a->stickyProbability, 0.5f);
            EXPECT_FLOAT_EQ(a->maxWaterContentC2, 1.0f);
            EXPECT_EQ(a->dispersionOption, 1);
            EXPECT_FLOAT_EQ(a->dispersionRate, 3.0f);  // the rate is read with option 0 only
            EXPECT_FLOAT_EQ(p->minimumOilThickness, 0.5f);
            EXPECT_FLOAT_EQ(p->coriolisAngle, layers > 1 ? -45.0f : 12.0f);

            EXPECT_EQ(SelectedOilFraction(), 1);
            EXPECT_EQ(Text(panes[3], 30), "Oil parameters for b");
            EXPECT_EQ(Text(panes[3], 23), "1");
            EXPECT_TRUE(IsControlChecked(panes[3], 13));
            EXPECT_TRUE(Enabled(panes[3], 29));

            // Option 0 with its rate.
            Type(panes[3], 29, "2.5");
            StoreOilPane(panes[3]);
            EXPECT_EQ(Fraction(1)->dispersionOption, 0);
            EXPECT_FLOAT_EQ(Fraction(1)->dispersionRate, 2.5f);
        }
    });
}

TEST(ProcessPage, OilPaneWithEveryFractionUntickedShowsAndStoresNothing)
{
    in_app([] {
        Page page;
        MakeScenario(MODEL_OIL);
        for (int i = 0; i < 3; ++i)
            SetOil(Fraction(i), static_cast<float>(i), 0);
        for (int i = 0; i < 3; ++i)
            SubstanceAt(&g_scenario, i)->isOilFraction = 0;
        // No substance is ticked as oil and the count is 0, so the selection of 2 cannot be kept
        // and becomes -1.
        g_scenario.oilFractionCount = 0;
        SetSelectedOilFraction(2);
        WithBoxes({}, [] { ShowProcessSubPane(3); });
        EXPECT_EQ(CountList(panes[3], 39), 0);
        EXPECT_EQ(SelectedOilFraction(), -1);
        EXPECT_EQ(Text(panes[3], 30), "Oil parameters for ");
        for (int32_t id : {23, 24, 25, 26, 27, 28, 33, 36, 29})
            EXPECT_EQ(Text(panes[3], id), "") << id;

        Type(panes[3], 23, "5");
        Type(panes[3], 33, "999");
        // With nothing selected the typed texts have no fraction to go to, and the three records
        // keep the values SetOil gave them.
        StoreOilPane(panes[3]);
        // The un-ticked records keep their parameters.
        ASSERT_EQ(GE_ListCount(g_scenario.processParameters->oilFractions), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(Fraction(i)->evaporation, static_cast<float>(i));
            EXPECT_FLOAT_EQ(Fraction(i)->density, 850.0f + static_cast<float>(i));
        }
    });
}

TEST(ProcessPage, ThePageShownAgainShowsTheScenariosValuesOnItsCurrentPane)
{
    in_app([] {
        Page page;
        MakeScenario(MODEL_OIL);
        for (int i = 0; i < 3; ++i)
            SetOil(Fraction(i), static_cast<float>(i), 0);
        // Fraction 1 is selected and its pane made current before the scenario is replaced.
        SetSelectedOilFraction(1);
        WithBoxes({}, [] { ShowProcessSubPane(3); });
        EXPECT_EQ(Text(panes[3], 30), "Oil parameters for b");
        // Another scenario comes in while the pane is current: the page
        // shows its fractions, not the old texts.
        MakeScenario(MODEL_OIL);
        SetOil(Fraction(0), 40.0f, 1);
        SetOil(Fraction(1), 41.0f, 1);
        WithBoxes({}, [] { ShowProcessParametersPage(&g_scenario, PageWindows[6]); });
        EXPECT_EQ(Text(panes[3], 23), "41");
        EXPECT_TRUE(IsControlChecked(panes[3], 14));
        StoreOilPane(panes[3]);
        EXPECT_FLOAT_EQ(Fraction(1)->evaporation, 41.0f);
        // The values the store reads back are the new scenario's: density 850 plus 41 is 891.
        EXPECT_FLOAT_EQ(Fraction(1)->density, 891.0f);
    });
}

TEST(ProcessPage, TheZoomGridStoreWithTheSecondCoordinatePairKeepsTheFirst)
{
    in_app([] {
        Page page;
        // The zoom grid pane is made here only, on the frame, as sub-pane 6.
        panes[6] = CreateChildPaneEx(page.frame, 177, Quiet, 0, 280, 580, 560, nullptr);
        MakeScenario();
        ZoomGrid *grid = g_scenario.outputOptions->zoomGrid;
        *grid = ZoomGrid{100, 900, 20, 500, 1, 2, 3, 4, 10, 12};
        struct Case {
            int32_t method;
            ZoomGrid expected;
        };
        const Case cases[] = {
            {1, {100, 900, 20, 500, 150, 850, 25, 450, 8, 6}},
            {0, {150, 850, 25, 450, 150, 850, 25, 450, 8, 6}},
        };
        for (const Case &k : cases) {
            g_scenario.coordinatePairSelector = k.method;
            FillZoomGridPane(panes[6]);
            // Ids 2, 3, 4 and 1 are x start, x end, y start and y end, and ids 5 and 8 are the
            // cell counts in x and y.
            const std::pair<int32_t, const char *> fields[] = {{2, "150"}, {3, "850"}, {4, "25"},
                                                               {1, "450"}, {5, "8"},   {8, "6"}};
            for (const auto &f : fields)
                Type(panes[6], f.first, f.second);
            StoreOutputSubPane(6);
            const ZoomGrid &g = *grid;
            const float got[] = {g.xStart, g.xEnd, g.yStart, g.yEnd, g.xStart2, g.xEnd2, g.yStart2, g.yEnd2};
            const float want[] = {k.expected.xStart,  k.expected.xEnd,  k.expected.yStart,  k.expected.yEnd,
                                  k.expected.xStart2, k.expected.xEnd2, k.expected.yStart2, k.expected.yEnd2};
            for (int i = 0; i < 8; ++i)
                EXPECT_FLOAT_EQ(got[i], want[i]) << "method " << k.method << " word " << i;
            EXPECT_EQ(g.cellsX, 8);
            EXPECT_EQ(g.cellsY, 6);
        }
        // The selector is put back to 0 for code that runs after this test.
        g_scenario.coordinatePairSelector = 0;
    });
}

}  // namespace
