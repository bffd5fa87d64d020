// The editor answers its windows' messages while File Open reads a
// scenario on a big grid (2000 x 2000 cells, 64 MB of grid files): the
// program is started over a small grid, the big scenario is chosen in
// File Open's dialog, and from the moment the dialog is gone until the
// editor is idle again another thread sends the main window a message
// after another.  An editor that paints (and so answers) between the
// files of the grid keeps every one of them waiting a part of the Open; one
// that does not keeps a message waiting for all of it.  No pass mark in
// seconds: the longest wait of one message is weighed against the whole
// Open in the same run.
//   editor_answers_during_open_check <traz_gui.exe> <example dir> <work dir>
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "driven_editor.h"
#include "ground_model.h"

namespace fs = std::filesystem;

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <traz_gui.exe> <example dir> <work dir>\n", argv[0]);
        return 2;
    }
    const fs::path work = fs::absolute(argv[3]), small = work / "grid100", big = work / "grid2000";
    std::string why;
    if (!ground_model::Write(argv[2], small, 100, &why) || !ground_model::Write(argv[2], big, 2000, &why)) {
        std::fprintf(stderr, "%s in %s\n", why.c_str(), work.string().c_str());
        return 1;
    }
    driven_editor::Editor e(fs::absolute(argv[1]).string(), small.string());
    if (!e.Begin("trazest.inp")) {
        std::fprintf(stderr, "the editor did not open the small model\n");
        return 1;
    }
    if (!e.StartOpen((big / "trazest.inp").string().c_str())) {
        std::fprintf(stderr, "File Open's dialog did not take the big scenario\n");
        return 1;
    }
    const ULONGLONG start = GetTickCount64();
    std::atomic<bool> done{false};
    ULONGLONG longest = 0, longestFrom = 0;
    bool answered = true;
    std::thread asker([&] {
        while (!done) {
            const ULONGLONG asked = GetTickCount64();
            DWORD_PTR result = 0;
            if (!SendMessageTimeoutA(e.Main(), WM_NULL, 0, 0, SMTO_NORMAL, driven_editor::kWait, &result)) {
                answered = false;
                return;
            }
            if (GetTickCount64() - asked > longest) {
                longest = GetTickCount64() - asked;
                longestFrom = asked - start;
            }
            Sleep(5);
        }
    });
    const bool idle = e.Idle() && e.NoBox();
    const ULONGLONG open = GetTickCount64() - start;
    done = true;
    asker.join();
    std::printf("Open of the big grid: %llu ms; the longest wait of a message during it: %llu ms, from %llu ms\n",
                static_cast<unsigned long long>(open), static_cast<unsigned long long>(longest),
                static_cast<unsigned long long>(longestFrom));
    if (!idle || !answered) {
        std::fprintf(stderr, "%s\n", !idle ? "the Open did not end as a user's does" : "a message was not answered");
        return 1;
    }
    if (2 * longest >= open) {
        std::fprintf(stderr, "the editor did not answer during the Open: one message waited for most of it\n");
        return 1;
    }
    return 0;
}
