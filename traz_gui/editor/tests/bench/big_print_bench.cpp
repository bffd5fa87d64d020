// Printing the map of a big grid against the map of a small one, and
// Cancel in the middle of a print, with the project's print server
// (scripts/cups): two editors on the example's scenario over the same
// ground (ground_model.h), one with a 2000 x 2000 grid and one with a
// 500 x 500 grid, each with its map window open at the same size, driven
// from this process as a user drives them (driven_editor.h).  Each round
// prints in both in turn (File > Print area > Print), the one that goes
// first changing from round to round, and takes for each:
//   the time until the editor is idle again with its printing dialog gone;
//   the bytes of the job the queue received (its access log's request);
//   the longest time a message sent to the main window waited meanwhile
//     (another thread sends one after another).
// Then, in the big grid's editor, Cancel in the printing dialog 0.3 s after
// it came up: the time from Cancel until the dialog is gone ("Printing
// failed" comes up then and is answered), whether the queue received
// anything, and the longest wait of a message.
// Pass marks: print time and job 4 (big against small), a message's wait
// 0.5 s, Cancel 1 s and no job.
// Run by hand under Wine with the print server started (source
// scripts/cups/cups-env; traz_cups_start build/win), never by ctest; the
// program exits 1 when a figure is above its mark:
//   wine editor_big_print_bench.exe <traz_gui.exe> <example dir> <work dir> [--rounds=N] [benchmark options]
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench_ratio.h"
#include "driven_editor.h"
#include "ground_model.h"
#include "window_answers.h"

namespace fs = std::filesystem;

namespace {

constexpr WPARAM kPrint = 20008;
constexpr char kStatusTitle[] = "traz_gui";   // the printing dialog
constexpr double kMarkRatio = 4.0, kMarkWait = 0.5, kMarkCancel = 1.0;

// The print server's access log (its folder named by CUPS_SERVER), as a
// path this program opens; empty without a server.
std::string AccessLog()
{
    char server[MAX_PATH] = "";
    if (!GetEnvironmentVariableA("CUPS_SERVER", server, sizeof server))
        return "";
    std::string dir = server;
    const size_t slash = dir.rfind('/');
    if (slash == std::string::npos)
        return "";
    std::string path = "Z:" + dir.substr(0, slash) + "/log/access_log";
    for (char &c : path)
        if (c == '/')
            c = '\\';
    return path;
}

// The sizes (bytes) of the documents the queue received, one for each
// request that submitted one, in the log's order.
std::vector<double> JobsReceived(const std::string &log)
{
    std::vector<double> sizes;
    std::ifstream in(log);
    std::string line;
    while (std::getline(in, line)) {
        // ... "POST /printers/traz HTTP/1.1" 200 <bytes> Print-Job successful-ok
        const size_t post = line.find("\"POST /printers/");
        if (post == std::string::npos ||
            (line.find(" Print-Job ") == std::string::npos && line.find(" Send-Document ") == std::string::npos))
            continue;
        const size_t quote = line.find('"', post + 1);
        if (quote == std::string::npos)
            continue;
        unsigned status = 0;
        double bytes = 0;
        if (std::sscanf(line.c_str() + quote + 1, "%u %lf", &status, &bytes) == 2)
            sizes.push_back(bytes);
    }
    return sizes;
}

// The printing dialog of the process, nullptr when none is up.
HWND StatusDialog(DWORD pid)
{
    for (HWND d : window_answers::Dialogs(pid))
        if (window_answers::TextOf(d) == kStatusTitle)
            return d;
    return nullptr;
}


// Until the editor is idle with no printing dialog up (one shows while it
// prints, and the editor answers then as at rest); false when it does not
// come to rest.
bool PrintEnded(const driven_editor::Editor &e, DWORD pid)
{
    for (ULONGLONG end = GetTickCount64() + driven_editor::kWait; GetTickCount64() < end; Sleep(5))
        if (e.Idle() && !StatusDialog(pid))
            return true;
    return false;
}

struct Editor {
    driven_editor::Editor e;
    DWORD pid = 0;
};

// The size of the one job the queue received since `before` jobs (0 when
// none came within a minute).
double NewJob(const std::string &log, size_t before)
{
    for (ULONGLONG end = GetTickCount64() + 60000; GetTickCount64() < end; Sleep(50)) {
        const std::vector<double> jobs = JobsReceived(log);
        if (jobs.size() > before)
            return jobs.back();
    }
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    driven_editor::Arguments a;
    a.rounds = 3;
    if (!driven_editor::TakeArguments(argc, argv, "editor_big_print_bench", &a))
        return 2;
    const std::string log = AccessLog();
    if (log.empty()) {
        std::fprintf(stderr, "no print server: CUPS_SERVER is not set (scripts/cups/cups-env)\n");
        return 2;
    }
    std::string why;
    if (!ground_model::Write(a.example, a.work / "grid2000", 2000, &why) ||
        !ground_model::Write(a.example, a.work / "grid500", 500, &why)) {
        std::fprintf(stderr, "%s in %s\n", why.c_str(), a.work.string().c_str());
        return 1;
    }
    std::vector<bench_ratio::StepInTurn> steps{ { "print time", kMarkRatio, {}, {} },
                                                { "print job bytes", kMarkRatio, {}, {} } };
    std::string error;
    double longestWait[2] = { 0, 0 }, cancelTime = -1, cancelWait = 0;
    bool cancelQueued = false;
    {
        driven_editor::Editor big(a.program, (a.work / "grid2000").string());
        driven_editor::Editor small(a.program, (a.work / "grid500").string());
        if (!big.Begin("trazest.inp") || !big.OpenMap() || !small.Begin("trazest.inp") || !small.OpenMap())
            error = "the editors did not open the models and their maps";
        // One print: its time, its job's bytes, the longest wait.
        auto print = [&](driven_editor::Editor &e, bool isBig) {
            const size_t before = JobsReceived(log).size();
            if (!e.Activate())
                return false;
            driven_editor::Asker asker(e.Main());
            const double seconds = bench_ratio::Seconds([&] {
                PostMessageA(e.Map(0), WM_COMMAND, kPrint, 0);
                return PrintEnded(e, e.Pid()) && e.NoBox();
            });
            const double wait = asker.Stop();
            const double bytes = seconds > 0 ? NewJob(log, before) : 0;
            if (seconds < 0 || bytes <= 0)
                return false;
            (isBig ? steps[0].ours : steps[0].bare).push_back(seconds);
            (isBig ? steps[1].ours : steps[1].bare).push_back(bytes);
            longestWait[isBig ? 0 : 1] = std::max(longestWait[isBig ? 0 : 1], wait);
            std::printf("%s: %.3f s, job %.1f MB, longest wait of a message %.3f s\n",
                        isBig ? "2000 x 2000" : "500 x 500", seconds, bytes / 1e6, wait);
            std::fflush(stdout);
            return true;
        };
        if (error.empty() && !bench_ratio::RoundsInTurn(a.rounds, steps, [&](int, bool bigFirst) {
                return print(bigFirst ? big : small, bigFirst) && print(bigFirst ? small : big, !bigFirst);
            }))
            error = "a print did not end as a user's does, or the queue received no job";
        // Cancel 0.3 s into the big print.
        if (error.empty()) {
            const DWORD pid = big.Pid();
            const size_t before = JobsReceived(log).size();
            driven_editor::Asker asker(big.Main());
            big.Activate();
            PostMessageA(big.Map(0), WM_COMMAND, kPrint, 0);
            HWND status = nullptr;
            for (ULONGLONG end = GetTickCount64() + 60000; !status && GetTickCount64() < end; Sleep(5))
                status = StatusDialog(pid);
            Sleep(300);
            if (!status || !IsWindow(status) || !window_answers::PressButton(status, "Cancel")) {
                error = "the printing dialog did not stay up for Cancel";
            } else {
                const ULONGLONG pressed = GetTickCount64();
                while (IsWindow(status) && IsWindowVisible(status) && GetTickCount64() - pressed < 60000)
                    Sleep(2);
                cancelTime = static_cast<double>(GetTickCount64() - pressed) / 1000.0;
                HWND failed = nullptr;
                for (ULONGLONG end = GetTickCount64() + 60000; !failed && GetTickCount64() < end; Sleep(5))
                    failed = window_answers::FindDialog(pid, "Printing failed", false);
                if (failed)
                    window_answers::PressButton(failed, "OK");
                if (!PrintEnded(big, pid))
                    error = "the editor did not come to rest after Cancel";
                cancelWait = asker.Stop();
                // What a job would have taken to reach the queue, and more.
                Sleep(5000);
                cancelQueued = JobsReceived(log).size() > before;
            }
        }
    }
    bench_ratio::RegisterInTurn(steps, "2000 x 2000", "500 x 500", error);
    bench_ratio::Keeper keeper;
    benchmark::RunSpecifiedBenchmarks(&keeper);
    if (!error.empty())
        std::printf("%s\n", error.c_str());
    bool ok = bench_ratio::PrintInTurn(steps, ", 2000 x 2000 against 500 x 500") && error.empty();
    for (int k = 0; k < 2; ++k) {
        std::printf("longest wait of a message while printing %s: %.3f s (pass mark %.2f)%s\n",
                    k == 0 ? "2000 x 2000" : "500 x 500", longestWait[k], kMarkWait,
                    longestWait[k] <= kMarkWait ? "" : " FAILED");
        ok = ok && longestWait[k] <= kMarkWait;
    }
    if (cancelTime >= 0) {
        const bool cancelOk = cancelTime <= kMarkCancel && !cancelQueued && cancelWait <= kMarkWait;
        std::printf("Cancel 0.3 s into the 2000 x 2000 print: ended in %.3f s (pass mark %.2f), %s, longest wait of "
                    "a message %.3f s%s\n",
                    cancelTime, kMarkCancel, cancelQueued ? "the queue received a job" : "nothing reached the queue",
                    cancelWait, cancelOk ? "" : " FAILED");
        ok = ok && cancelOk;
    }
    benchmark::Shutdown();
    return ok ? 0 : 1;
}
