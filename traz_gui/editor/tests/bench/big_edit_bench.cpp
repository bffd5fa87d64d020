// The edits of a big scenario against the same edits of the example: two
// editors, one on the example model made big (5,000 observation points and
// 500 + 500 releases, big_scenario.h), one on the example itself, each with
// a map window open and the Observation points page shown, driven from this
// process as a user drives them (driven_editor.h).  Each step of a round is
// taken in both editors in turn, the one that goes first changing from
// round to round, and timed until its editor is idle with every window
// drawn:
//   a list row clicked; X typed and left; the Name typed and left; New;
//   Delete; a click on the map in Edit Mode Add (the point it adds then
//   deleted, untimed); File Save; the map's Edit Mode > Modify; its View >
//   Legend (the legend then closed, untimed).
// Each arm of a step reports its own times as a benchmark; the step's ratio
// is the median of the rounds' ratios, and its pass mark is 2.  Run by hand
// under Wine (start it from a Unix shell through wine with the build tree's
// prefix), never by ctest; the program exits 1 when a ratio is above its
// pass mark:
//   wine editor_big_edit_bench.exe <traz_gui.exe> <example dir> <work dir> [--rounds=N] [benchmark options]
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_ratio.h"
#include "big_scenario.h"
#include "driven_editor.h"

namespace fs = std::filesystem;

namespace {

// Controls of the location pages, the main window's page button of the
// Observation points page, and the map window's menu items.
constexpr int kList = 1, kNew = 3, kDelete = 4, kName = 6, kX = 7, kObservationPage = 8;
constexpr WPARAM kEditObservations = 20013, kModeAdd = 20022, kModeModify = 20024, kLegend = 20057;
// A pixel of the map window inside an active cell of the example's grid,
// far from its locations (the two editors show the same grid in windows of
// the same size).
constexpr int kMapX = 150, kMapY = 100;

// One editor of a round: what the steps need to know of it.
struct Arm {
    driven_editor::Editor editor;
    Arm(const std::string &program, const std::string &folder) : editor(program, folder) {}
    bool Begin(const char *scenario)
    {
        return editor.Begin(scenario) && editor.OpenMap() && editor.Click(kObservationPage) &&
               editor.Menu(editor.Map(0), kEditObservations);
    }
};

// A step: what goes before it untimed, the step itself, and what goes
// after it untimed; each false when the editor did not do it.
struct Step {
    const char *name;
    bool (*before)(Arm &, int round);
    bool (*step)(Arm &, int round);
    bool (*after)(Arm &, int round);
};

bool Nothing(Arm &, int) { return true; }

// Two rows of the list, taken in turn.
int Row(int round) { return round % 2; }

const Step kSteps[] = {
    { "list row clicked", [](Arm &a, int r) { return a.editor.ScrollToRow(kList, Row(r)); },
      [](Arm &a, int r) { return a.editor.ClickRow(kList, Row(r)); }, Nothing },
    { "X typed and left", Nothing,
      [](Arm &a, int r) {
          // A metre east, then back.
          const double x = std::atof(a.editor.Text(kX).c_str()) + (r % 2 ? -1.0 : 1.0);
          char text[32];
          std::snprintf(text, sizeof text, "%.3f", x);
          return a.editor.TypeAndLeave(kX, text);
      },
      Nothing },
    { "Name typed and left", Nothing,
      [](Arm &a, int r) { return a.editor.TypeAndLeave(kName, r % 2 ? "renamed b" : "renamed a"); }, Nothing },
    { "page New", Nothing, [](Arm &a, int) { return a.editor.Click(kNew); }, Nothing },
    { "page Delete", Nothing, [](Arm &a, int) { return a.editor.Click(kDelete); }, Nothing },
    { "map Add (one click)", [](Arm &a, int) { return a.editor.Menu(a.editor.Map(0), kModeAdd); },
      [](Arm &a, int) { return a.editor.ClickAt(a.editor.Map(0), kMapX, kMapY); },
      [](Arm &a, int) { return a.editor.Click(kDelete); } },
    { "File Save", Nothing,
      [](Arm &a, int) { return a.editor.Menu(a.editor.Main(), driven_editor::kMenuSave) && a.editor.NoBox(); },
      Nothing },
    { "map Edit Mode > Modify", Nothing, [](Arm &a, int) { return a.editor.Menu(a.editor.Map(0), kModeModify); },
      Nothing },
    { "View > Legend", Nothing, [](Arm &a, int) { return a.editor.Menu(a.editor.Map(0), kLegend); },
      [](Arm &a, int) {
          const HWND legend = a.editor.Window("Legend");
          return legend && a.editor.Close(legend);
      } },
};

// Pass mark 2 for every step.  Measured (one run of 3 rounds on a machine
// shared with other work, the median of the paired ratios), in the order
// of the steps: 0.92, 1.05, 1.25, 1.11, 1.14, 1.30, 1.52, 1.04, 0.94; the
// program before the name list changed only the rows an edit changed and
// the map drew once a step, in the same run: 1.53, 2.97, 142, 298, 3.11,
// 382, 1.71, 1.61, 0.77.
constexpr double kPassMark = 2.0;

// One step in one editor, its time added to times; false when the editor
// did not do it as a user's editor does.
bool TimeStep(const Step &s, Arm &arm, int round, std::vector<double> *times)
{
    if (!s.before(arm, round))
        return false;
    const double seconds = bench_ratio::Seconds([&] { return s.step(arm, round); });
    if (seconds < 0)
        return false;
    times->push_back(seconds);
    return s.after(arm, round);
}

void TimeStepsInTurn(const driven_editor::Arguments &a, std::vector<bench_ratio::StepInTurn> *steps,
                     std::string *error)
{
    Arm big(a.program, (a.work / "big").string()), small(a.program, (a.work / "small").string());
    if (!big.Begin("trazest.inp") || !small.Begin("small.inp")) {
        *error = "the editors did not open their scenarios with a map window";
        return;
    }
    bench_ratio::RoundsInTurn(a.rounds, *steps, [&](int round, bool bigFirst) {
        Arm &first = bigFirst ? big : small, &second = bigFirst ? small : big;
        for (size_t k = 0; k < steps->size(); ++k) {
            bench_ratio::StepInTurn &s = (*steps)[k];
            if (!TimeStep(kSteps[k], first, round, bigFirst ? &s.ours : &s.bare) ||
                !TimeStep(kSteps[k], second, round, bigFirst ? &s.bare : &s.ours)) {
                *error = "the step \"" + s.name + "\" did not end as a user's does";
                return false;
            }
        }
        return true;
    });
}

}  // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    driven_editor::Arguments a;
    if (!driven_editor::TakeArguments(argc, argv, "editor_big_edit_bench", &a))
        return 2;
    std::string why;
    if (!big_scenario::WriteModel(a.example.string(), (a.work / "big").string(), { 5000, 500, 500 }, &why) ||
        !big_scenario::WriteModel(a.example.string(), (a.work / "small").string(), { 1, 1, 1 }, &why)) {
        std::fprintf(stderr, "cannot make the models in %s: %s\n", a.work.string().c_str(), why.c_str());
        return 1;
    }
    std::vector<bench_ratio::StepInTurn> steps;
    for (const Step &s : kSteps)
        steps.push_back({ s.name, kPassMark, {}, {} });
    std::string error;
    TimeStepsInTurn(a, &steps, &error);
    return bench_ratio::ReportInTurn(steps, "6,000 locations", "the example", ", 6,000 locations against the example's",
                                     error);
}
