// File Open of a scenario on a big grid and what follows it, as benchmarks
// of one run whose ratios are printed last, each the median of the ratios
// of paired rounds whose arms are timed in turn (the one that goes first
// changing from round to round).  The models (ground_model.h): the
// example's scenario with its three locations over a 2000 x 2000 grid
// (64 MB of grid files), the same scenario without a location beside it
// (none.inp), the example's own scenario and grid beside them (example.inp,
// opened untimed so that the next Open finds another grid shown), and the
// same scenario over 500 x 500 cells.  The editors are driven from this
// process as a user drives them (driven_editor.h), each step until the
// editor is idle with every window drawn:
//   Open, grid shown: File Open of the scenario whose grid is shown
//     against a bare read of its *.hyd and grid files into fresh memory;
//   Open, new grid: the same Open after example.inp, against the read;
//   Open against Open without locations, both after example.inp;
//   first map click against the second: after an Open of none.inp (after
//     example.inp), Edit > Observation Points and Edit Mode > Add on the
//     map window, a click that adds a point, then a click beside it;
//   Zoom In and Zoom Out on the map window at 2000 x 2000 against the same
//     at 500 x 500 (two editors of the same window size);
// and, once, the editor's working set after ten Opens of the scenario
// against that after one, and Save, Open, Save of the scenario, which must
// give its file back byte for byte each time.
// Run by hand under Wine (start it from a Unix shell through wine with the
// build tree's prefix), never by ctest; the program exits 1 when a ratio is
// above its pass mark:
//   wine editor_big_open_bench.exe <traz_gui.exe> <example dir> <work dir> [--rounds=N] [benchmark options]
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench_ratio.h"
#include "big_scenario.h"
#include "driven_editor.h"
#include "ground_model.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kBigSide = 2000, kSmallSide = 500;
constexpr WPARAM kObservationPoints = 20013, kModeAdd = 20022, kZoomIn = 20027, kZoomOut = 20028;

// The files an Open of the big scenario reads that are of any size.
const char *const kGroundFiles[] = { "trazest.hyd", "ground.lga", "ground.cco", "ground.dps" };

// The bare arm of an Open: the files read whole into fresh memory.
bool ReadFiles(const fs::path &folder)
{
    size_t total = 0;
    for (const char *name : kGroundFiles) {
        std::ifstream in(folder / name, std::ios::binary | std::ios::ate);
        std::vector<char> bytes(static_cast<size_t>(in.tellg()));
        in.seekg(0);
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        total += static_cast<size_t>(in.gcount());
        benchmark::DoNotOptimize(bytes.data());
    }
    return total > 0;
}

// Beside the model in folder: none.inp (its scenario without a location)
// and example.inp over example.hyd (the example's own grid); false with a
// reason in *why.
bool WriteCompanions(const fs::path &example, const fs::path &folder, std::string *why)
{
    if (!big_scenario::Write((folder / "small.inp").string(), (folder / "none.inp").string(), { 0, 0, 0 }, why))
        return false;
    std::ifstream small(folder / "small.inp", std::ios::binary);
    std::stringstream text;
    text << small.rdbuf();
    std::string input = text.str();
    const size_t at = input.find("'trazest.hyd'");
    if (at == std::string::npos) {
        *why = "the example's scenario names no trazest.hyd";
        return false;
    }
    input.replace(at, 13, "'example.hyd'");
    std::ofstream(folder / "example.inp", std::ios::binary) << input;
    std::error_code ec;
    fs::copy_file(example / "trazest.hyd", folder / "example.hyd", fs::copy_options::overwrite_existing, ec);
    if (ec)
        *why = "cannot copy the example's *.hyd: " + ec.message();
    return !ec;
}

enum Step { kOpenShown, kOpenNew, kOpenBare, kClick, kZoomInStep, kZoomOutStep, kStepCount };

// The client middle of a window, with an offset of (dx, dy) pixels.
bool ClickMiddle(const driven_editor::Editor &e, HWND window, int dx, int dy)
{
    RECT r{};
    return window && GetClientRect(window, &r) && e.ClickAt(window, r.right / 2 + dx, r.bottom / 2 + dy);
}

struct Editors {
    driven_editor::Editor big, withMap, zoomBig, zoomSmall;
};

// One round: every step's two arms, in turn.
bool Round(Editors &e, const fs::path &folder, bool oursFirst, std::vector<bench_ratio::StepInTurn> *steps)
{
    auto timed = [&](Step s, bool ours, auto step) {
        const double seconds = bench_ratio::Seconds(step);
        if (seconds < 0)
            return false;
        ((*steps)[s].*(ours ? &bench_ratio::StepInTurn::ours : &bench_ratio::StepInTurn::bare)).push_back(seconds);
        return true;
    };
    auto read = [&] { return ReadFiles(folder); };
    auto open = [&](const char *name) { return [&e, name] { return e.big.Open(name) && e.big.NoBox(); }; };
    for (const bool ours : { oursFirst, !oursFirst }) {
        // Open of the grid shown (it is, after the last step of the round
        // before or the start) against the read.
        if (!(ours ? timed(kOpenShown, true, open("trazest.inp")) : timed(kOpenShown, false, read)))
            return false;
        // Open after another grid, against the read and against the Open
        // without locations.
        if (!e.big.Open("example.inp") ||
            !(ours ? timed(kOpenNew, true, open("trazest.inp")) : timed(kOpenNew, false, read)))
            return false;
        if (!e.big.Open("example.inp") ||
            !timed(kOpenBare, ours, open(ours ? "trazest.inp" : "none.inp")))
            return false;
        // Zoom In, then Zoom Out, at 2000 x 2000 or at 500 x 500.
        driven_editor::Editor &z = ours ? e.zoomBig : e.zoomSmall;
        if (!z.Activate() || !timed(kZoomInStep, ours, [&] { return z.Menu(z.Map(0), kZoomIn); }) ||
            !timed(kZoomOutStep, ours, [&] { return z.Menu(z.Map(0), kZoomOut); }))
            return false;
    }
    // The first click after an Open, then the second.
    driven_editor::Editor &m = e.withMap;
    if (!m.Open("example.inp") || !m.Open("none.inp") || !m.Menu(m.Map(0), kObservationPoints) ||
        !m.Menu(m.Map(0), kModeAdd))
        return false;
    if (!timed(kClick, true, [&] { return ClickMiddle(m, m.Map(0), 0, 0); }) ||
        !timed(kClick, false, [&] { return ClickMiddle(m, m.Map(0), 40, 0); }))
        return false;
    return e.big.Open("trazest.inp");
}

// The working set of the editor after one Open of the big scenario (after
// another grid) and after ten more, each Open's printed on the way (whether
// it grows with every Open or once); false when the system does not say.
bool MemoryOfOpens(driven_editor::Editor &e, size_t *one, size_t *ten)
{
    if (!e.Open("example.inp") || !e.Open("trazest.inp"))
        return false;
    *one = e.WorkingSet();
    std::printf("working set after Open 1: %.1f MB\n", *one / 1048576.0);
    for (int k = 0; k < 10; ++k) {
        if (!e.Open("trazest.inp"))
            return false;
        std::printf("working set after Open %d: %.1f MB\n", k + 2, e.WorkingSet() / 1048576.0);
    }
    *ten = e.WorkingSet();
    return *one > 0 && *ten > 0;
}

// The scenario's bytes as generated, after File Save, and after File Open
// and File Save once more: all three the same; false when a step fails or
// a file differs (what differs is said).
bool SaveOpenSave(driven_editor::Editor &e, const fs::path &folder, std::string *why)
{
    auto bytes = [&] {
        std::ifstream in(folder / "trazest.inp", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    const std::string generated = bytes();
    if (!e.Open("trazest.inp") || !e.Menu(e.Main(), driven_editor::kMenuSave) || !e.NoBox()) {
        *why = "File Save of the big scenario did not end as a user's does";
        return false;
    }
    const std::string saved = bytes();
    if (!e.Open("trazest.inp") || !e.Menu(e.Main(), driven_editor::kMenuSave) || !e.NoBox()) {
        *why = "File Open and Save of the big scenario did not end as a user's does";
        return false;
    }
    const std::string again = bytes();
    if (saved != generated || again != saved)
        *why = saved != generated ? "File Save changed the big scenario" : "Open and Save changed the big scenario";
    return saved == generated && again == saved;
}

}  // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    driven_editor::Arguments a;
    a.rounds = 3;
    if (!driven_editor::TakeArguments(argc, argv, "editor_big_open_bench", &a))
        return 2;
    const fs::path big = a.work / "grid2000", small = a.work / "grid500";
    std::string why;
    if (!ground_model::Write(a.example, big, kBigSide, &why) || !WriteCompanions(a.example, big, &why) ||
        !ground_model::Write(a.example, small, kSmallSide, &why)) {
        std::fprintf(stderr, "%s in %s\n", why.c_str(), a.work.string().c_str());
        return 1;
    }
    std::vector<bench_ratio::StepInTurn> steps(kStepCount);
    steps[kOpenShown] = { "Open of the grid shown against a read of its files", 3.0, {}, {} };
    steps[kOpenNew] = { "Open after another grid against a read of its files", 3.0, {}, {} };
    steps[kOpenBare] = { "Open against Open without locations", 1.2, {}, {} };
    steps[kClick] = { "first map click against the second", 1.5, {}, {} };
    steps[kZoomInStep] = { "Zoom In, 2000 x 2000 against 500 x 500", 1.5, {}, {} };
    steps[kZoomOutStep] = { "Zoom Out, 2000 x 2000 against 500 x 500", 1.5, {}, {} };
    std::string error;
    size_t one = 0, ten = 0;
    {
        Editors e{ { a.program, big.string() }, { a.program, big.string() }, { a.program, big.string() },
                   { a.program, small.string() } };
        if (!e.big.Begin("trazest.inp") || !e.withMap.Begin("example.inp") || !e.withMap.OpenMap() ||
            !e.zoomBig.Begin("trazest.inp") || !e.zoomBig.OpenMap() || !e.zoomSmall.Begin("trazest.inp") ||
            !e.zoomSmall.OpenMap())
            error = "the editors did not open the models";
        else if (!bench_ratio::RoundsInTurn(a.rounds, steps, [&](int, bool oursFirst) {
                     return Round(e, big, oursFirst, &steps);
                 }))
            error = "a step did not end as a user's does";
        else if (!MemoryOfOpens(e.big, &one, &ten))
            error = "the editor's working set is not known";
        else
            SaveOpenSave(e.big, big, &error);
    }
    bench_ratio::RegisterInTurn(steps, "ours", "baseline", error);
    bench_ratio::Keeper keeper;
    benchmark::RunSpecifiedBenchmarks(&keeper);
    if (!error.empty())
        std::printf("%s\n", error.c_str());
    bool ok = bench_ratio::PrintInTurn(steps, "") && error.empty();
    if (one > 0) {
        const double ratio = static_cast<double>(ten) / static_cast<double>(one);
        std::printf("working set after ten Opens against one: %.1f MB against %.1f MB = %.2f (pass mark 1.10)\n",
                    ten / 1048576.0, one / 1048576.0, ratio);
        ok = ok && ratio <= 1.10;
    }
    benchmark::Shutdown();
    return ok ? 0 : 1;
}
