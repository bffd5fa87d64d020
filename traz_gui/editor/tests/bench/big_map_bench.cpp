// The map of a big grid against the map of a grid of a quarter of its
// cells: two editors on the example's scenario made to hold one location of
// each kind (big_scenario.h) over two hydrodynamic runs that differ in
// their grid alone, 1000 x 1000 and 500 x 500 cells over the same ground
// (grid table, coordinates and depths written here), driven
// from this process as a user drives them (driven_editor.h).  Each round
// takes in both editors in turn, the one that goes first changing from
// round to round, and times until its editor is idle with every window
// drawn, its main window brought to the front before (untimed):
//   open (View > Visualisation Area: the map window made and drawn);
//   redraw (its Options > Apply Options); zoom in (its Zoom > Zoom In) and
//   zoom out (its Zoom > Zoom Out, back to the whole map);
// then, untimed, the map window's close box.  Both map windows have the
// same size.  Each arm of a step reports its own times as a benchmark; the
// step's ratio is the median of the rounds' ratios, with the pass mark 1.5.
// Run by hand under Wine (start it from a Unix shell through wine with the
// build tree's prefix), never by ctest; the program exits 1 when a ratio is
// above its pass mark:
//   wine editor_big_map_bench.exe <traz_gui.exe> <example dir> <work dir> [--rounds=N] [benchmark options]
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_ratio.h"
#include "driven_editor.h"
#include "ground_model.h"

namespace fs = std::filesystem;

namespace {

constexpr WPARAM kApplyOptions = 20082, kZoomIn = 20027, kZoomOut = 20028;

struct Step {
    const char *name;
    bool (*step)(driven_editor::Editor &);
};

const Step kSteps[] = {
    { "open", [](driven_editor::Editor &e) { return e.OpenMap(); } },
    { "redraw", [](driven_editor::Editor &e) { return e.Menu(e.Map(0), kApplyOptions); } },
    { "zoom in", [](driven_editor::Editor &e) { return e.Menu(e.Map(0), kZoomIn); } },
    { "zoom out", [](driven_editor::Editor &e) { return e.Menu(e.Map(0), kZoomOut); } },
};

// Pass mark 1.5 for every step.  Measured (one run of 5 rounds on a
// machine shared with other work, the median of the paired ratios): open
// 0.96, redraw 0.77, zoom out 1.06; the program that drew every cell and
// grid line by itself, in the same run: 1.97, 2.63, 2.60.
constexpr double kPassMark = 1.5;

// One round of the steps in an editor, each step's time added to its
// arm's times (ours for the big grid), its map closed at the end.
bool Round(driven_editor::Editor &e, bool big, std::vector<bench_ratio::StepInTurn> *steps)
{
    // The other editor's windows were in front: this one comes forward
    // and draws before its steps are timed.
    if (!e.Activate())
        return false;
    for (size_t k = 0; k < steps->size(); ++k) {
        const double seconds = bench_ratio::Seconds([&] { return kSteps[k].step(e) && e.NoBox(); });
        if (seconds < 0)
            return false;
        ((*steps)[k].*(big ? &bench_ratio::StepInTurn::ours : &bench_ratio::StepInTurn::bare)).push_back(seconds);
    }
    return e.Close(e.Map(0)) && !e.Map(0);
}

void TimeRoundsInTurn(const driven_editor::Arguments &a, std::vector<bench_ratio::StepInTurn> *steps,
                      std::string *error)
{
    driven_editor::Editor big(a.program, (a.work / "grid1000").string());
    driven_editor::Editor small(a.program, (a.work / "grid500").string());
    if (!big.Begin("trazest.inp") || !small.Begin("trazest.inp")) {
        *error = "the editors did not open the example over their grids";
        return;
    }
    if (!bench_ratio::RoundsInTurn(a.rounds, *steps, [&](int, bool bigFirst) {
            return Round(bigFirst ? big : small, bigFirst, steps) && Round(bigFirst ? small : big, !bigFirst, steps);
        }))
        *error = "a map step did not end as a user's does";
}

}  // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    driven_editor::Arguments a;
    if (!driven_editor::TakeArguments(argc, argv, "editor_big_map_bench", &a))
        return 2;
    std::string why;
    if (!ground_model::Write(a.example, a.work / "grid1000", 1000, &why) ||
        !ground_model::Write(a.example, a.work / "grid500", 500, &why)) {
        std::fprintf(stderr, "%s in %s\n", why.c_str(), a.work.string().c_str());
        return 1;
    }
    std::vector<bench_ratio::StepInTurn> steps;
    for (const Step &s : kSteps)
        steps.push_back({ std::string("map ") + s.name, kPassMark, {}, {} });
    std::string error;
    TimeRoundsInTurn(a, &steps, &error);
    return bench_ratio::ReportInTurn(steps, "1000 x 1000", "500 x 500", ", 1000 x 1000 cells against 500 x 500", error);
}
