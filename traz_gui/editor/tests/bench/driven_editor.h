// The editor driven from a benchmark as a user drives it: started in a
// folder, a scenario chosen in File Open's dialog, map windows opened from
// the View menu, buttons and list rows clicked, fields typed into and left
// with Tab, menu items chosen, the map clicked; each step ends when the
// editor is idle again with every window drawn.  The program runs with the
// test answers on (gui_test_protocol.h), so that a wait knows when it has
// taken everything posted to it.  Used by the benchmarks of big models.
#pragma once

#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench_ratio.h"
#include "program_start.h"

namespace driven_editor {

constexpr char kOpenTitle[] = "Select an existing Quarnex-TRAZ master file or input file";
constexpr char kMapTitle[] = "Visualisation Area";
constexpr char kChangedQuestion[] = "Data may be changed. Do you really want to read new data ?";
constexpr WPARAM kMenuOpen = 1003, kMenuSave = 1004, kMenuMap = 1048;
constexpr DWORD kWait = 600000;  // ms: a step of a big model before its speed-up took half a minute

// The map windows of a process, in the order the system lists them.
inline std::vector<HWND> MapWindows(DWORD pid)
{
    std::vector<HWND> maps;
    for (HWND h : program_start::TopLevels(pid))
        if (program_start::TextOf(h) == kMapTitle)
            maps.push_back(h);
    return maps;
}

// Whether a shown window of the program, or a shown child of one, still
// has something to paint.
inline bool PaintPending(DWORD pid)
{
    for (HWND top : program_start::TopLevels(pid)) {
        if (GetUpdateRect(top, nullptr, FALSE))
            return true;
        for (HWND child : window_answers::Descendants(top))
            if (IsWindowVisible(child) && GetUpdateRect(child, nullptr, FALSE))
                return true;
    }
    return false;
}

// Whether the thread of window has taken everything posted to it, and what
// its handlers posted on the way; false when it does not answer within the
// wait.  While the program is at work it is asked less and less often (up
// to every 10 ms): each question is a message it answers between the
// steps of its work, and a flood of them would be work of its own, which
// a busy machine makes dearer, counted in the time of what it does.
inline bool QueueTaken(HWND window)
{
    static const UINT question = RegisterWindowMessageA(TRAZ_GUI_TEST_QUEUE_STATE);
    const ULONGLONG start = GetTickCount64();
    for (ULONGLONG end = start + kWait; GetTickCount64() < end;
         Sleep(static_cast<DWORD>(std::min<ULONGLONG>(10, 1 + (GetTickCount64() - start) / 16)))) {
        DWORD_PTR state = 0;
        if (!SendMessageTimeoutA(window, question, 0, 0, SMTO_NORMAL, kWait, &state) ||
            !(state & TRAZ_GUI_TEST_ANSWERED))
            return false;
        if (!(state & TRAZ_GUI_TEST_QUEUED))
            return true;
    }
    return false;
}

// The arguments of a benchmark that drives the editor, after Google
// Benchmark's own:  <traz_gui.exe> <example dir> <work dir> [--rounds=N].
struct Arguments {
    std::string program;
    std::filesystem::path example, work;
    int rounds = 5;
};

// False, with the usage printed, when they are not all there.
inline bool TakeArguments(int argc, char **argv, const char *name, Arguments *out)
{
    std::vector<char *> args(argv, argv + argc);
    out->rounds = bench_ratio::TakeRounds(&args, out->rounds);
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: %s <traz_gui.exe> <example dir> <work dir> [--rounds=N] [benchmark options]\n",
                     name);
        return false;
    }
    out->program = std::filesystem::absolute(args[1]).string();
    out->example = args[2];
    out->work = std::filesystem::absolute(args[3]);
    return true;
}

class Editor {
public:
    Editor(std::string program, std::string folder) : program_(std::move(program)), folder_(std::move(folder)) {}
    Editor(const Editor &) = delete;
    Editor &operator=(const Editor &) = delete;
    ~Editor() { program_start::End(&p_); }

    // Starts the program stand-alone in its folder and opens scenario
    // there; false when the program or its window does not come, or Open
    // fails.
    bool Begin(const char *scenario)
    {
        SetEnvironmentVariableA(TRAZ_GUI_TEST_VARIABLE, "1");
        if (!program_start::Start(program_, "", folder_, &p_))
            return false;
        main_ = program_start::WaitReady(p_, "Particle tracking", 60000);
        return main_ && Open(scenario);
    }

    // Until the editor is idle with everything drawn: it has taken what was
    // posted to it, waits for input, and no window has anything left to
    // paint (a paint comes after all else).
    bool Idle() const
    {
        for (ULONGLONG end = GetTickCount64() + kWait; GetTickCount64() < end; Sleep(1)) {
            if (!QueueTaken(main_) || WaitForInputIdle(p_.process, kWait) != 0)
                return false;
            if (!PaintPending(p_.pid))
                return true;
        }
        return false;
    }

    // File Open of name in the folder, until the editor is idle after the
    // read; false when the dialog does not come, or a box is up after it.
    // The question of a scenario changed since it was read is answered OK.
    bool Open(const char *name) const { return StartOpen(name) && Idle() && NoBox(); }

    // File Open of name chosen in the dialog, until the dialog is gone (the
    // read then runs); false when the dialog does not come or stays.
    bool StartOpen(const char *name) const
    {
        PostMessageA(main_, WM_COMMAND, kMenuOpen, 0);
        HWND dialog = nullptr;
        for (ULONGLONG end = GetTickCount64() + 30000; !dialog && GetTickCount64() < end; Sleep(1)) {
            dialog = window_answers::FindDialog(p_.pid, kOpenTitle, true);
            if (HWND question = window_answers::FindDialog(p_.pid, kChangedQuestion, false))
                window_answers::PressButton(question, "OK");
        }
        if (!dialog || !window_answers::ChooseFileName(dialog, name))
            return false;
        for (ULONGLONG end = GetTickCount64() + 30000; IsWindow(dialog) && IsWindowVisible(dialog); Sleep(1))
            if (GetTickCount64() > end)
                return false;
        return true;
    }

    // The seconds from the main window's menu command tag until its dialog
    // titled title is up (as the user waits for it), the dialog then
    // cancelled and the editor idle again; negative when the dialog does
    // not come.
    double DialogSeconds(WPARAM tag, const char *title) const
    {
        HWND dialog = nullptr;
        // (looked for every 2 ms: each look asks the server that the
        // program's windows ask too)
        const double seconds = bench_ratio::Seconds([&] {
            PostMessageA(main_, WM_COMMAND, tag, 0);
            for (ULONGLONG end = GetTickCount64() + kWait; !dialog && GetTickCount64() < end; Sleep(2))
                dialog = window_answers::FindDialog(p_.pid, title, true);
            return dialog != nullptr;
        });
        if (!dialog)
            return -1;
        window_answers::CancelFileDialog(dialog);
        for (ULONGLONG end = GetTickCount64() + 30000; IsWindow(dialog) && IsWindowVisible(dialog); Sleep(1))
            if (GetTickCount64() > end)
                return -1;
        return Idle() && NoBox() ? seconds : -1;
    }

    // A glance of the user's at the program (a fifth of a second after
    // the last step), then until the main window's title names the
    // scenario name (as the title shows it: "<folder>/<name> " and the
    // modified mark) and no window has anything left to paint: what a
    // user sees of an Open done.
    bool TitleShows(const char *name) const
    {
        Sleep(200);
        const std::string shown = "/" + std::string(name) + " ";
        for (ULONGLONG end = GetTickCount64() + kWait; GetTickCount64() < end; Sleep(2))
            if (program_start::TextOf(main_).find(shown) != std::string::npos && !PaintPending(p_.pid))
                return true;
        return false;
    }

    // View > Visualisation Area: one more map window, drawn.
    bool OpenMap()
    {
        const size_t before = MapWindows(p_.pid).size();
        if (!Menu(main_, kMenuMap))
            return false;
        for (ULONGLONG end = GetTickCount64() + kWait; MapWindows(p_.pid).size() <= before; Sleep(1))
            if (GetTickCount64() > end)
                return false;
        return Idle();
    }

    // The main window brought to the front, as a click on its title bar
    // brings it, and drawn where other windows covered it.
    bool Activate() const
    {
        SetForegroundWindow(main_);
        return Idle();
    }

    // The window's menu item tag chosen, as the menu sends it.
    bool Menu(HWND window, WPARAM tag) const
    {
        PostMessageA(window, WM_COMMAND, tag, 0);
        return Idle();
    }

    // A press and release of the left button at client pixel (x, y) of
    // window.
    bool ClickAt(HWND window, int x, int y) const
    {
        const LPARAM at = MAKELPARAM(x, y);
        PostMessageA(window, WM_MOUSEMOVE, 0, at);
        PostMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessageA(window, WM_LBUTTONUP, 0, at);
        return Idle();
    }

    // The visible control id of the main window's pages, clicked in its
    // middle; false when there is none.
    bool Click(int id) const
    {
        const HWND control = Control(id);
        RECT r{};
        return control && GetClientRect(control, &r) && ClickAt(control, r.right / 2, r.bottom / 2);
    }

    // Row k of the visible list box id scrolled to the top (as the user
    // scrolls to it: not part of the click), then clicked.
    bool ScrollToRow(int id, int k) const
    {
        const HWND list = Control(id);
        DWORD_PTR done = 0;
        return list && SendMessageTimeoutA(list, LB_SETTOPINDEX, static_cast<WPARAM>(k), 0, SMTO_NORMAL, kWait, &done) &&
               Idle();
    }
    bool ClickRow(int id, int k) const
    {
        const HWND list = Control(id);
        DWORD_PTR top = 0, height = 0;
        if (!list || !SendMessageTimeoutA(list, LB_GETTOPINDEX, 0, 0, SMTO_NORMAL, kWait, &top) ||
            !SendMessageTimeoutA(list, LB_GETITEMHEIGHT, 0, 0, SMTO_NORMAL, kWait, &height))
            return false;
        return ClickAt(list, 4, static_cast<int>((static_cast<DWORD_PTR>(k) - top) * height + height / 2));
    }

    // Field id clicked into, its text selected and replaced by text typed,
    // then left with Tab.
    bool TypeAndLeave(int id, const std::string &text) const
    {
        const HWND field = Control(id);
        if (!field || !Click(id))
            return false;
        DWORD_PTR done = 0;
        SendMessageTimeoutA(field, EM_SETSEL, 0, -1, SMTO_NORMAL, kWait, &done);
        for (const char c : text)
            PostMessageA(field, WM_CHAR, static_cast<unsigned char>(c), 1);
        PostMessageA(field, WM_KEYDOWN, VK_TAB, 0x000F0001);
        PostMessageA(field, WM_KEYUP, VK_TAB, 0xC00F0001);
        return Idle();
    }

    // The text of the visible control id.
    std::string Text(int id) const { return program_start::TextOf(Control(id)); }

    // No box or dialog of the program is up.
    bool NoBox() const { return window_answers::Dialogs(p_.pid).empty(); }

    // The shown top-level window titled title, nullptr for none.
    HWND Window(const char *title) const
    {
        for (HWND h : program_start::TopLevels(p_.pid))
            if (program_start::TextOf(h) == title)
                return h;
        return nullptr;
    }

    // The window's close box.
    bool Close(HWND window) const
    {
        PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
        return Idle();
    }

    // The program's working set (bytes), 0 when the system does not say.
    size_t WorkingSet() const
    {
        PROCESS_MEMORY_COUNTERS counters{};
        return GetProcessMemoryInfo(p_.process, &counters, sizeof counters) ? counters.WorkingSetSize : 0;
    }

    HWND Main() const { return main_; }
    DWORD Pid() const { return p_.pid; }
    HWND Map(size_t k) const
    {
        const std::vector<HWND> maps = MapWindows(p_.pid);
        return k < maps.size() ? maps[k] : nullptr;
    }

private:
    HWND Control(int id) const { return main_ ? program_start::FindVisible(main_, id) : nullptr; }

    std::string program_, folder_;
    program_start::Started p_;
    HWND main_ = nullptr;
};

// While it lives, another thread sends the window one message after
// another and keeps the longest wait of one (seconds).
class Asker {
public:
    explicit Asker(HWND window)
        : thread_([this, window] {
              while (!done_) {
                  const ULONGLONG asked = GetTickCount64();
                  DWORD_PTR result = 0;
                  if (!SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, kWait, &result))
                      answered_ = false;
                  longest_ = std::max(longest_.load(), GetTickCount64() - asked);
                  Sleep(5);
              }
          })
    {
    }
    ~Asker() { Stop(); }
    double Stop()
    {
        if (thread_.joinable()) {
            done_ = true;
            thread_.join();
        }
        return answered_ ? static_cast<double>(longest_) / 1000.0 : 1e9;
    }

private:
    std::atomic<bool> done_{ false }, answered_{ true };
    std::atomic<ULONGLONG> longest_{ 0 };
    std::thread thread_;
};

}  // namespace driven_editor
