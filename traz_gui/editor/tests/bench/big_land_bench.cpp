// A land boundary of 3,000,000 points opened on the map: the editor on the
// example model with its map window open, driven from this process as a
// user drives it (driven_editor.h).  Each round takes, in turn (the one
// that goes first changing from round to round):
//   the map's File > Open > Landboundary file, the file chosen in the
//     dialog, timed from the dialog's OK until the editor is idle with
//     every window drawn, another thread sending the main window one
//     message after another meanwhile;
//   a bare read of the same file into fresh memory.
// The ratio is the median of the rounds' ratios (pass mark 3); the longest
// wait of a message is printed beside it (pass mark 1 s).  After the land
// boundary, the next command's dialog (File Open) as the user waits for it
// against the same dialog once more, on the program idle (pass mark 1.5).  The example
// model (big_scenario.h) and the file, in the example's world, 1,000
// polylines of 3,000 points each written as a land-boundary file is written
// (blocks of a name, a size and the points), are made in the work folder.
// Run by hand under Wine (start it from a Unix shell through wine with the
// build tree's prefix), never by ctest; the program exits 1 when a figure
// is above its pass mark:
//   wine editor_big_land_bench.exe <traz_gui.exe> <example dir> <work dir> [--rounds=N] [benchmark options]
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_ratio.h"
#include "big_scenario.h"
#include "driven_editor.h"
#include "window_answers.h"

namespace fs = std::filesystem;

namespace {

constexpr WPARAM kOpenLandBoundary = 20003;
constexpr char kInputTitle[] = "Select an input file";
constexpr int kPolylines = 1000, kPointsEach = 3000;
constexpr double kMarkRatio = 3.0, kMarkWait = 1.0, kMarkNext = 1.5;

// The land boundary: polylines winding over the example's ground, each
// with its own offset.
bool WriteLandBoundary(const fs::path &path)
{
    std::ofstream out(path, std::ios::binary);
    char line[96];
    out << "* " << kPolylines << " polylines of " << kPointsEach << " points\n";
    for (int p = 0; p < kPolylines; ++p) {
        out << "L" << p << "\n" << kPointsEach << " 2\n";
        for (int k = 0; k < kPointsEach; ++k) {
            const double t = static_cast<double>(k) / kPointsEach;
            const double x = 19000.0 + 10000.0 * t, y = 40000.0 + 10.0 * p + 300.0 * std::sin(20.0 * t + p);
            std::snprintf(line, sizeof line, "%16.6f %16.6f\n", x, y);
            out << line;
        }
    }
    return static_cast<bool>(out);
}

bool ReadBare(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::vector<char> bytes(static_cast<size_t>(in.tellg()));
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    benchmark::DoNotOptimize(bytes.data());
    return in.gcount() == static_cast<std::streamsize>(bytes.size()) && !bytes.empty();
}


// File > Open > Landboundary file of the map with path chosen in the
// dialog; the seconds from its OK until the editor is idle (negative when
// a step fails), the longest wait of a message into *wait.
double OpenLandBoundary(driven_editor::Editor &e, const fs::path &path, double *wait)
{
    if (!e.Activate())
        return -1;
    PostMessageA(e.Map(0), WM_COMMAND, kOpenLandBoundary, 0);
    HWND dialog = nullptr;
    const DWORD pid = e.Pid();
    for (ULONGLONG end = GetTickCount64() + 30000; !dialog && GetTickCount64() < end; Sleep(1))
        dialog = window_answers::FindDialog(pid, kInputTitle, true);
    if (!dialog || !window_answers::ChooseFileName(dialog, path.string()))
        return -1;
    for (ULONGLONG end = GetTickCount64() + 30000; IsWindow(dialog) && IsWindowVisible(dialog); Sleep(1))
        if (GetTickCount64() > end)
            return -1;
    driven_editor::Asker asker(e.Main());
    const double seconds = bench_ratio::Seconds([&] { return e.Idle() && e.NoBox(); });
    *wait = std::max(*wait, asker.Stop());
    return seconds;
}

}  // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    driven_editor::Arguments a;
    a.rounds = 3;
    if (!driven_editor::TakeArguments(argc, argv, "editor_big_land_bench", &a))
        return 2;
    const fs::path folder = a.work / "land", file = folder / "coast.ldb";
    std::string why;
    if (!big_scenario::WriteModel(a.example.string(), folder.string(), { 0, 0, 0 }, &why) ||
        !WriteLandBoundary(file)) {
        std::fprintf(stderr, "cannot write the model and %s: %s\n", file.string().c_str(), why.c_str());
        return 1;
    }
    std::vector<bench_ratio::StepInTurn> steps{
        { "land boundary of 3,000,000 points against a read of its file", kMarkRatio, {}, {} },
        { "the next command's dialog after the land boundary against the same on the idle program", kMarkNext, {},
          {} },
    };
    std::string error;
    double wait = 0;
    {
        driven_editor::Editor e(a.program, folder.string());
        if (!e.Begin("trazest.inp") || !e.OpenMap())
            error = "the editor did not open the example and its map";
        else if (!bench_ratio::RoundsInTurn(a.rounds, steps, [&](int, bool oursFirst) {
                     for (const bool ours : { oursFirst, !oursFirst }) {
                         const double seconds = ours ? OpenLandBoundary(e, file, &wait)
                                                     : bench_ratio::Seconds([&] { return ReadBare(file); });
                         if (seconds < 0)
                             return false;
                         (ours ? steps[0].ours : steps[0].bare).push_back(seconds);
                         if (!ours)
                             continue;
                         // The next command's dialog, right after the land
                         // boundary and once more.
                         const double next = e.DialogSeconds(driven_editor::kMenuOpen, driven_editor::kOpenTitle);
                         const double idle = e.DialogSeconds(driven_editor::kMenuOpen, driven_editor::kOpenTitle);
                         if (next < 0 || idle < 0)
                             return false;
                         steps[1].ours.push_back(next);
                         steps[1].bare.push_back(idle);
                     }
                     return true;
                 }))
            error = "the land boundary did not open as a user's does";
    }
    bench_ratio::RegisterInTurn(steps, "ours", "bare read", error);
    bench_ratio::Keeper keeper;
    benchmark::RunSpecifiedBenchmarks(&keeper);
    if (!error.empty())
        std::printf("%s\n", error.c_str());
    bool ok = bench_ratio::PrintInTurn(steps, "") && error.empty();
    std::printf("longest wait of a message while the land boundary opened: %.3f s (pass mark %.2f)%s\n", wait,
                kMarkWait, wait <= kMarkWait ? "" : " FAILED");
    ok = ok && wait <= kMarkWait;
    benchmark::Shutdown();
    return ok ? 0 : 1;
}
