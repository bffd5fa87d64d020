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
// editor is idle with every window drawn (an Open from its file dialog's
// OK, as the user waits for it):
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
// Then, a round each in an editor of its own, started over the example's
// grid (example.inp), the first File Open of the big scenario after the
// start, timed as the user waits for it, from the file dialog's OK:
//   first Open against a later one: the same scenario opened again after
//     example.inp;
//   first Open against a bare read of its files into fresh memory;
//   first Open of the same scenario over 4000 x 4000 cells against that of
//     2000 x 2000 (an editor of its own as well);
//   the next command's dialog (File Open) after an Open of the 4000 x
//     4000 scenario whose grid the map shows (from the moment the title
//     names it and the windows are drawn), against the same dialog on
//     the program idle;
// with the longest time a message sent to the main window waited during
// the first Opens (another thread sends one after another), and, in the
// first round, the memory the editor holds after the first Open of the
// 2000 x 2000 scenario against the bytes of its grid files (its working set
// less that before the Open), and how much of it opening example.inp then
// gives back.
// Run by hand under Wine (start it from a Unix shell through wine with the
// build tree's prefix), never by ctest; the program exits 1 when a ratio is
// above its pass mark:
//   wine editor_big_open_bench.exe <traz_gui.exe> <example dir> <work dir> [--rounds=N] [--first-opens]
//       [benchmark options]
// (--first-opens: the first Opens alone).
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench_ratio.h"
#include "big_scenario.h"
#include "driven_editor.h"
#include "ground_model.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kBigSide = 2000, kSmallSide = 500, kHugeSide = 4000;
constexpr WPARAM kObservationPoints = 20013, kModeAdd = 20022, kZoomIn = 20027, kZoomOut = 20028;

// The files an Open of the big scenario reads that are of any size.
const char *const kGroundFiles[] = { "trazest.hyd", "ground.lga", "ground.cco", "ground.dps" };

// The bytes of the files an Open of the big scenario reads.
double FileBytes(const fs::path &folder)
{
    double total = 0;
    std::error_code ec;
    for (const char *name : kGroundFiles)
        total += static_cast<double>(fs::file_size(folder / name, ec));
    return total;
}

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
    // Timed from the file dialog's OK, as the user waits for the Open: the
    // time the dialog takes to come (up to a second and more on a busy
    // machine) is the same in every Open.
    auto opened = [&e] { return e.big.Idle() && e.big.NoBox(); };
    auto timedOpen = [&](Step step, const char *name) { return e.big.StartOpen(name) && timed(step, true, opened); };
    for (const bool ours : { oursFirst, !oursFirst }) {
        // Open of the grid shown (it is, after the last step of the round
        // before or the start) against the read.
        if (!(ours ? timedOpen(kOpenShown, "trazest.inp") : timed(kOpenShown, false, read)))
            return false;
        // Open after another grid, against the read and against the Open
        // without locations.
        if (!e.big.Open("example.inp") ||
            !(ours ? timedOpen(kOpenNew, "trazest.inp") : timed(kOpenNew, false, read)))
            return false;
        if (!e.big.Open("example.inp") || !e.big.StartOpen(ours ? "trazest.inp" : "none.inp") ||
            !timed(kOpenBare, ours, opened))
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


enum FirstStep { kFirstAgainstLater, kFirstAgainstRead, kHugeAgainstBig, kNextCommand, kFirstStepCount };

// What the rounds of first Opens found beside their times.
struct FirstOpens {
    double longestWait = 0;                 // s, of a message during a first Open
    double held = 0, files = 0, kept = 0;   // bytes: after the Open less before, the files, after example.inp less before
};

// An Open of name as the user waits for it: from the file dialog's OK
// until the editor is idle with every window drawn (the time in the
// dialog, the same in every Open, is the user's); its seconds, negative
// when it fails.
double OpenAfterOk(const driven_editor::Editor &e, const char *name)
{
    if (!e.StartOpen(name))
        return -1;
    return bench_ratio::Seconds([&] { return e.Idle() && e.NoBox(); });
}

// The first Open of trazest.inp in an editor started over example.inp in
// folder: its seconds (negative when it fails), the longest wait of a
// message during it into *wait, and the editor's working set before and
// after it into *before and *after.
double FirstOpen(driven_editor::Editor &e, double *wait, size_t *before, size_t *after)
{
    if (!e.Begin("example.inp"))
        return -1;
    *before = e.WorkingSet();
    driven_editor::Asker asker(e.Main());
    const double seconds = OpenAfterOk(e, "trazest.inp");
    *wait = std::max(*wait, asker.Stop());
    *after = e.WorkingSet();
    return seconds;
}

// In an editor with the 4000 x 4000 scenario open and its grid on the
// map, File Open of the scenario once more; as soon as the title names it
// and the windows are drawn (the Open done, as the user sees it), the next
// command's dialog (File Open) as the user waits for it, against the same
// dialog once more, on the program idle: the Open's work is the Open's,
// or the map's as it draws, and leaves nothing for the next command.  A
// dialog's time varies by a factor of two from one to the next: three
// Opens, a pair of dialogs each.  False when a step fails.
bool NextCommandAfterOpen(const driven_editor::Arguments &a, const fs::path &huge, bench_ratio::StepInTurn *step)
{
    driven_editor::Editor e(a.program, huge.string());
    if (!e.Begin("trazest.inp") || !e.OpenMap())
        return false;
    for (int k = 0; k < 3; ++k) {
        if (!e.StartOpen("trazest.inp") || !e.TitleShows("trazest.inp"))
            return false;
        const double next = e.DialogSeconds(driven_editor::kMenuOpen, driven_editor::kOpenTitle);
        const double idle = e.DialogSeconds(driven_editor::kMenuOpen, driven_editor::kOpenTitle);
        if (next < 0 || idle < 0)
            return false;
        step->ours.push_back(next);
        step->bare.push_back(idle);
    }
    return true;
}

// One round of first Opens, each arm in turn (which goes first changing
// from round to round); the first round also takes the memory.  Then the
// next command after an Open.
bool FirstRound(const driven_editor::Arguments &a, const fs::path &big, const fs::path &huge, bool oursFirst,
                bool measureMemory, std::vector<bench_ratio::StepInTurn> *steps, FirstOpens *found)
{
    std::vector<bench_ratio::StepInTurn> &s = *steps;
    double first = -1, later = -1, read = -1, hugeFirst = -1;
    for (const bool ours : { oursFirst, !oursFirst }) {
        if (ours) {
            driven_editor::Editor e(a.program, big.string());
            size_t before = 0, after = 0;
            first = FirstOpen(e, &found->longestWait, &before, &after);
            if (first < 0 || !e.Open("example.inp"))
                return false;
            if (measureMemory) {
                found->files = FileBytes(big);
                found->held = static_cast<double>(after) - static_cast<double>(before);
                found->kept = static_cast<double>(e.WorkingSet()) - static_cast<double>(before);
            }
            later = OpenAfterOk(e, "trazest.inp");
        } else {
            read = bench_ratio::Seconds([&] { return ReadFiles(big); });
            driven_editor::Editor e(a.program, huge.string());
            size_t before = 0, after = 0;
            hugeFirst = FirstOpen(e, &found->longestWait, &before, &after);
        }
    }
    if (first < 0 || later < 0 || read < 0 || hugeFirst < 0)
        return false;
    s[kFirstAgainstLater].ours.push_back(first);
    s[kFirstAgainstLater].bare.push_back(later);
    s[kFirstAgainstRead].ours.push_back(first);
    s[kFirstAgainstRead].bare.push_back(read);
    s[kHugeAgainstBig].ours.push_back(hugeFirst);
    s[kHugeAgainstBig].bare.push_back(first);
    return NextCommandAfterOpen(a, huge, &s[kNextCommand]);
}

}  // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    // --first-opens: the rounds of first Opens alone.
    bool firstOnly = false;
    for (int k = 1; k < argc; ++k)
        if (std::string(argv[k]) == "--first-opens") {
            firstOnly = true;
            for (int j = k; j + 1 < argc; ++j)
                argv[j] = argv[j + 1];
            --argc;
            break;
        }
    driven_editor::Arguments a;
    a.rounds = 3;
    if (!driven_editor::TakeArguments(argc, argv, "editor_big_open_bench", &a))
        return 2;
    const fs::path big = a.work / "grid2000", small = a.work / "grid500", huge = a.work / "grid4000";
    std::string why;
    if (!ground_model::Write(a.example, big, kBigSide, &why) || !WriteCompanions(a.example, big, &why) ||
        !ground_model::Write(a.example, small, kSmallSide, &why) ||
        !ground_model::Write(a.example, huge, kHugeSide, &why) || !WriteCompanions(a.example, huge, &why)) {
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
        if (firstOnly) {
            steps.clear();
        } else if (!e.big.Begin("trazest.inp") || !e.withMap.Begin("example.inp") || !e.withMap.OpenMap() ||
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
    // The first Opens, each in a fresh editor.
    std::vector<bench_ratio::StepInTurn> firsts(kFirstStepCount);
    firsts[kFirstAgainstLater] = { "first Open after the start against a later Open", 1.5, {}, {} };
    firsts[kFirstAgainstRead] = { "first Open after the start against a read of its files", 3.0, {}, {} };
    firsts[kHugeAgainstBig] = { "first Open of 4000 x 4000 against 2000 x 2000", 4.5, {}, {} };
    firsts[kNextCommand] = { "the next command's dialog after an Open of 4000 x 4000 against the same on the idle "
                             "program", 1.5, {}, {} };
    FirstOpens found;
    if (error.empty() && !bench_ratio::RoundsInTurn(a.rounds, firsts, [&](int k, bool oursFirst) {
            return FirstRound(a, big, huge, oursFirst, k == 0, &firsts, &found);
        }))
        error = "a first Open did not end as a user's does";
    steps.insert(steps.end(), firsts.begin(), firsts.end());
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
    std::printf("longest wait of a message during a first Open: %.3f s (pass mark 1.00)%s\n", found.longestWait,
                found.longestWait <= 1.0 ? "" : " FAILED");
    ok = ok && found.longestWait <= 1.0;
    if (found.files > 0) {
        const double held = found.held / found.files;
        const double back = found.held > 0 ? 1.0 - found.kept / found.held : 0.0;
        std::printf("memory held after the first Open of 2000 x 2000 against its grid files: %.1f MB against %.1f MB "
                    "= %.2f (pass mark 2.00)%s\n",
                    found.held / 1048576.0, found.files / 1048576.0, held, held <= 2.0 ? "" : " FAILED");
        std::printf("of it given back by opening example.inp: %.1f MB kept, %.0f %% given back (pass mark 90 %%)%s\n",
                    found.kept / 1048576.0, 100.0 * back, back >= 0.9 ? "" : " FAILED");
        ok = ok && held <= 2.0 && back >= 0.9;
    }
    benchmark::Shutdown();
    return ok ? 0 : 1;
}
