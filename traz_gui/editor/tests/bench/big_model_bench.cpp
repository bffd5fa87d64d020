// Costs of a big model, as benchmarks of one run whose ratios are printed
// last:
// - File Open of a scenario with 5,000 observation points and 1,000 releases
//   (the example model made big, big_scenario.h) in the editor, driven from
//   this process as a user would (the menu command, the file dialog
//   answered, until the editor is idle again and every window has drawn
//   what the Open changed), with two map windows open, against the same
//   Open in a second editor with none, the two editors' Opens taken in
//   turn, their ratio the median of the rounds' ratios;
// - the load of a 1000 x 1000 grid (ReadGridTable: grid table, coordinates
//   and depths read, checked and handed to the map library) against a bare
//   read of the same three files into memory; as the load keeps its arrays
//   from one load to the next, its ratio against the same read into buffers
//   kept between reads is printed as well.
// Run by hand under Wine (start it from a Unix shell through wine with the
// build tree's prefix), never by ctest; the program exits 1 when the Opens'
// ratio is above 1.3 or the load costs more than 1.5 times its read:
//   wine editor_big_model_bench.exe <traz_gui.exe> <example dir> <work dir> [benchmark options]
#include <windows.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "bench_ratio.h"
#include "big_scenario.h"
#include "driven_editor.h"
#include "editor_services.h"
#include "grid_fixture.h"
#include "load_hydrodynamics.h"
#include "scenario.h"

namespace fs = std::filesystem;

// The shell's state and services that the scenario and the loader reach
// (no pages here).
RUV_WIN MainWindow = NULL_WIN;
RUV_WIN PageWindows[EDITOR_PAGE_COUNT] = {};
int16_t ModifiedFlag = 0;
int32_t CurrentPage = 0;
int32_t PageSelection[EDITOR_PAGE_COUNT] = {};
int32_t PageFilled[EDITOR_PAGE_COUNT] = {};
void ResetMapPageBoxes(void) {}
void ResetTableSlots(int) {}
void UpdateTableTimes(ScenarioRecord *, const char *, const char *) {}
void ShowHydrodynamicsPage(ScenarioRecord *, RUV_WIN) {}
void FindLocationCellsAgain(void) {}
void RepaintWhileBusy(void) {}
const char *MakeProjectRelativePath(const char *fullPath) { return fullPath; }

namespace {

constexpr int32_t kGridSide = 1000;

std::string g_editor;
fs::path g_example, g_work;

// ------------------------------------------------------------ File Open

// The Opens of both arms are timed in turn, one in the editor with two map
// windows and one in the editor with none, the one that goes first
// changing from round to round, so that a change in the machine's load
// falls on both alike; each arm's benchmark then reports its own Opens,
// and their ratio is the median of the rounds' ratios.
// Pass mark 1.3.  Measured (two runs on a machine shared with other work,
// each after one of the program before the map drew once a step): 0.96
// and 1.12; the program before: 1.23 and 1.10.
constexpr int kOpenRounds = 7;
bench_ratio::StepInTurn g_opens{ "File Open of 5,000 points and 1,000 releases", 1.3, {}, {} };
std::string g_opensError;

void TimeOpensInTurn()
{
    const std::string folder = g_work.string();
    driven_editor::Editor withMaps(g_editor, folder), bare(g_editor, folder);
    if (!withMaps.Begin("trazest.inp") || !withMaps.OpenMap() || !withMaps.OpenMap() || !bare.Begin("trazest.inp")) {
        g_opensError = "the editor did not open the big model";
        return;
    }
    for (int round = 0; round < kOpenRounds; ++round) {
        const std::pair<driven_editor::Editor *, std::vector<double> *> maps{ &withMaps, &g_opens.ours },
            none{ &bare, &g_opens.bare };
        for (auto [editor, opens] : round % 2 == 0 ? std::array{ maps, none } : std::array{ none, maps }) {
            const double seconds = bench_ratio::Seconds([&] { return editor->Open("trazest.inp"); });
            if (seconds < 0) {
                g_opensError = "File Open did not end";
                return;
            }
            opens->push_back(seconds);
        }
    }
}

// ------------------------------------------------------------ the grid

std::string GridBase() { return (g_work / "grid" / "big").string(); }

bool WriteGrid()
{
    std::error_code ec;
    fs::create_directories(g_work / "grid", ec);
    return !ec && gridfix::WriteGridFiles(GridBase(), recio::Form::kUnformatted,
                                          gridfix::RegularGrid(kGridSide, kGridSide)) == recio::kOk;
}

void BM_LoadGrid(benchmark::State &state)
{
    const std::string table = GridBase() + ".lga";
    for (auto _ : state)
        if (ReadGridTable(&g_scenario, table.c_str()) != GRID_TABLE_READ) {
            state.SkipWithError("the grid was not read");
            break;
        }
}

// Reads a grid file (its suffix) whole into bytes.
void ReadGridFile(const char *suffix, std::vector<char> *bytes)
{
    std::ifstream in(GridBase() + suffix, std::ios::binary | std::ios::ate);
    bytes->resize(static_cast<size_t>(in.tellg()));
    in.seekg(0);
    in.read(bytes->data(), static_cast<std::streamsize>(bytes->size()));
    benchmark::DoNotOptimize(bytes->data());
}

// The bare loop: the three files read whole into fresh memory, as the load
// must put them somewhere new.
void BM_ReadGridFiles(benchmark::State &state)
{
    for (auto _ : state)
        for (const char *suffix : { ".lga", ".cco", ".dps" }) {
            std::vector<char> bytes;
            ReadGridFile(suffix, &bytes);
        }
}

// The same read into buffers kept from one iteration to the next, as the
// load keeps its arrays from one load to the next: what the load costs over
// the read itself once neither touches fresh memory.
void BM_ReadGridFilesKeptBuffers(benchmark::State &state)
{
    std::vector<char> buffers[3];
    for (auto _ : state) {
        int k = 0;
        for (const char *suffix : { ".lga", ".cco", ".dps" })
            ReadGridFile(suffix, &buffers[k++]);
    }
}

}  // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: editor_big_model_bench <traz_gui.exe> <example dir> <work dir> [options]\n");
        return 2;
    }
    g_editor = fs::absolute(argv[1]).string();
    g_example = argv[2];
    g_work = fs::absolute(argv[3]);
    std::string why;
    if (!big_scenario::WriteModel(g_example.string(), g_work.string(), { 5000, 500, 500 }, &why) || !WriteGrid()) {
        std::fprintf(stderr, "cannot make the big model in %s: %s\n", argv[3], why.c_str());
        return 1;
    }
    ResetScenario(&g_scenario);
    // An Open takes a large part of a second: a fixed number of them, timed
    // in turn before the benchmarks report them.
    TimeOpensInTurn();
    const std::vector<bench_ratio::StepInTurn> opens{ g_opens };
    bench_ratio::RegisterInTurn(opens, "two map windows", "none", g_opensError);
    benchmark::RegisterBenchmark("BM_LoadGrid", BM_LoadGrid)->Iterations(10)->UseRealTime()->Unit(
        benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ReadGridFiles", BM_ReadGridFiles)->Iterations(10)->UseRealTime()->Unit(
        benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ReadGridFilesKeptBuffers", BM_ReadGridFilesKeptBuffers)->Iterations(10)->UseRealTime()->Unit(
        benchmark::kMillisecond);
    bench_ratio::Keeper keeper;
    benchmark::RunSpecifiedBenchmarks(&keeper);
    // Pass mark 1.5 for the load.  Measured (two runs on a machine shared
    // with other work): 0.72 and 0.76.
    bool ok = keeper.PrintRatio("load of a 1000 x 1000 grid against a bare read of its files", "BM_LoadGrid",
                                "BM_ReadGridFiles") &&
              keeper.Mean("BM_LoadGrid") <= 1.5 * keeper.Mean("BM_ReadGridFiles");
    keeper.PrintRatio("load of a 1000 x 1000 grid against a read of its files into buffers kept between reads",
                      "BM_LoadGrid", "BM_ReadGridFilesKeptBuffers");
    ok = bench_ratio::PrintInTurn(opens, " with two map windows against none") && g_opensError.empty() && ok;
    benchmark::Shutdown();
    return ok ? 0 : 1;
}
