// The GUI monkey (monkey.h): one program, a seed and a number of actions.
// Each action is one thing a user can do at that moment: answer the box or
// file dialog that is up, or, with none up, pick one of the program's
// visible, enabled windows and click one of its reachable controls, type
// into a field, press a key, choose an enabled item of its menu bar, press
// its close box, or click and drag on the map.  After each action the
// program must still run and answer, show no toolkit error box and have
// changed nothing outside its work folder; and, while no box is up, its
// scenario may break no rule that holds at every moment (the scenario
// check) but those it broke right after the last File Open (the breaks a
// file brought, which the work folder's files of other writers have, are
// the file's own; a break is told by its rule, item and message), each map
// window must hold exactly the editor's locations and an open legend must
// list exactly the kinds that have objects.  An action that only shows
// something or moves the focus (a page, a sub-pane, a table window, the
// map, a list choice, a window closed, a click into a field, Tab) may mark
// no control of the program edited, and, taken while none of the monkey's
// own edits waits to be stored, must leave what Save writes as it was: the monkey knows its edits (text typed, a value
// clicked or chosen, a box answered), and a page switch that brings up no
// box stores them.  A value typed into a field of the main window and
// left by Tab with no box is kept: the monkey switches to another page and
// back (and to the field's pane and table), and the field shows it again;
// when it shows another value than before the typing, what Save writes
// has changed.  At the end the scenario is
// saved under a new name, opened, and saved under a second name: both
// saves must give the same files and both opens no box.
//
// The look tour (Options::lookTour) instead opens the example, each file
// of other writers and each file of the look fixtures in turn (or the one
// file Options::lookFile names), saves it as it was read, shows every
// page, sub-pane, list entry and time-table window, Tabs forward and back
// through every page's fields and closes the windows again, and saves once
// more: both saves must write the same data, no look may bring up a box
// but the program's notes, every step must reach the control it names,
// every Tab must land on a control the user can reach, and the Tabs must
// mark no control edited.
#include "monkey.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <utility>

#include "gui_test_protocol.h"
#include "named_losses.h"
#include "program_state.h"
#include "scenario_script.h"
#include "window_answers.h"

namespace fs = std::filesystem;

namespace monkey {
namespace {

using window_answers::CanReach;
using window_answers::ClassOf;
using window_answers::TextOf;

// splitmix64: the same numbers for the same seed on every machine.
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed) {}

    uint64_t Next()
    {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int Below(size_t n) { return n == 0 ? 0 : static_cast<int>(Next() % n); }
    bool Percent(int p) { return Below(100) < p; }
    template <class T>
    const T &Pick(const std::vector<T> &v) { return v[static_cast<size_t>(Below(v.size()))]; }

private:
    uint64_t state_;
};

struct Fault {
    std::string why;
};

struct MenuItem {
    long tag;
    std::string name;      // the item's name in the window description
    std::string caption;
};

// Menu items a monkey does not choose, and why.
const std::map<std::string, const char *> kAvoidedItems = {
    // Printing wants the print server, which the monkey's runs do not start.
    {"VA_CMD_PAGE_SETUP", "print server"},
    {"VA_CMD_PRINTER_SETUP", "print server"},
    {"VA_CMD_PRINT", "print server"},
};

// File Open: its menu item and its file dialog's title.
constexpr long kMenuOpen = 1003;
const char kOpenDialogTitle[] = "Select an existing Quarnex-TRAZ master file or input file";
const char kOpenQuestion[] = "Data may be changed. Do you really want to read new data ?";

// Texts typed into fields, a key at a time.
const std::vector<std::string> kTexts = {
    "0", "1", "2", "5", "10", "42", "100", "250", "1000", "86400", "99999", "1234567",
    "-1", "-0.5", "+3", "0.5", ".5", "5.", "3.14159", "0.001", "1e5", "1e-3", "1.5e+300", "-1e-300",
    "abc", "x", "12a", "1,5", "1..2", "--1", " ", "1 2",
    "01 06 2026 12 00 50", "01 06 2026 00 00 00", "31 12 2025 23 59 59", "02 06 2026 06 30 00",
    "01 06 2026 12 00 00", "01 06 2026 02 30 00",
    "32 13 2026 25 61 61", "01 01 1900 00 00 00", "00 00 0000 00 00 00", "29 02 2025 12 00 00",
    "01 06 2026", "12 00 00", "2026", "Estuary", "spill A", "obs 1", "dye",
    "Jack's pier", "'", "''", "\"quoted\"", "a'b\"c",
};

const char kLetters[] = "0123456789.-+eE abcxyzXYZ,;:/()_'\"";

class Monkey {
public:
    explicit Monkey(Options o) : o_(std::move(o)), random_(o_.seed) {}

    ~Monkey() { EndProgram(); }

    int Run()
    {
        run_ = fs::absolute(fs::path(o_.work) / "run");
        try {
            Prepare();
        } catch (const Fault &f) {
            std::printf("monkey: %s\n", f.why.c_str());
            return 2;
        }
        const auto began = std::chrono::steady_clock::now();
        if (o_.lookTour)
            return RunLookTour(began);
        try {
            Start();
            OpenExample();
            for (action_ = 1; action_ <= o_.actions; ++action_) {
                Act();
                Check();
                CheckLook();
                CheckKept();
            }
            action_ = o_.actions + 1;
            RoundTrip();
        } catch (const Fault &f) {
            Report(f.why);
            return 1;
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        // A run that must reach each of its checks fails where one never
        // held anything to judge.
        if (o_.requireChecks && (looksChecked_ == 0 || keptChecked_ == 0 || lossesChecked_ == 0)) {
            std::printf("monkey failed: seed %llu, %ld actions reached a check never (%d looks checked, %d typed "
                        "values kept, %d answers Yes checked)\n",
                        static_cast<unsigned long long>(o_.seed), o_.actions, looksChecked_, keptChecked_,
                        lossesChecked_);
            return 1;
        }
        std::printf("monkey passed: seed %llu, %ld actions (%d looks checked, %d typed values kept, %d answers "
                    "Yes checked), %.1f s (%.1f s per 1000 actions), %d restarts\n",
                    static_cast<unsigned long long>(o_.seed), o_.actions, looksChecked_, keptChecked_,
                    lossesChecked_, seconds,
                    o_.actions > 0 ? seconds * 1000.0 / static_cast<double>(o_.actions) : 0.0, restarts_);
        return 0;
    }

private:
    // ------------------------------------------------------------ set-up

    void Prepare()
    {
        std::error_code ec;
        fs::create_directories(o_.work, ec);
        fs::remove_all(run_, ec);
        fs::remove(fs::path(o_.work) / "failure.bmp", ec);
        fs::create_directories(run_, ec);
        const fs::path from = fs::path(o_.source) / o_.fixture;
        for (const auto &e : fs::directory_iterator(from, ec))
            if (!ec && !fs::copy_file(e.path(), run_ / e.path().filename(), ec))
                break;
        if (ec)
            throw Fault{"cannot copy the fixture " + from.string() + ": " + ec.message()};
        // Scenario files that other writers made, beside the example, and
        // the bay model they name: opened, edited and saved as the rest.
        const fs::path foreign = fs::path(o_.source) / "traz_gui/model/tests/data/foreign";
        const fs::path bay = fs::path(o_.source) / "traz_gui/model/tests/data/old/hyd";
        if (fs::is_directory(foreign, ec)) {
            for (const auto &e : fs::directory_iterator(foreign, ec))
                if (!ec && !fs::copy_file(e.path(), run_ / e.path().filename(), ec))
                    break;
            fs::create_directories(run_ / "hyd", ec);
            for (const auto &e : fs::directory_iterator(bay, ec))
                if (!ec && !fs::copy_file(e.path(), run_ / "hyd" / e.path().filename(), ec))
                    break;
            if (ec)
                throw Fault{"cannot copy the files of other writers: " + ec.message()};
        }
        // Files written by hand for the looks: a computed radius, stops
        // after the simulation's, an interpolation of the file's own.
        const fs::path looks = fs::path(o_.source) / "traz_gui/editor/tests/fixtures/look";
        if (o_.lookTour && fs::is_directory(looks, ec)) {
            for (const auto &e : fs::directory_iterator(looks, ec))
                if (!ec && !fs::copy_file(e.path(), run_ / e.path().filename(), fs::copy_options::overwrite_existing, ec))
                    break;
            if (ec)
                throw Fault{"cannot copy the look fixtures: " + ec.message()};
        }
        ReadMenus();
        watched_ = {{fs::absolute(o_.work), true}, {fs::absolute(from), true},
                    {fs::absolute(fs::path(o_.program)).parent_path(), false}};
        if (fs::is_directory(foreign, ec))
            watched_.insert(watched_.end(), {{fs::absolute(foreign), true}, {fs::absolute(bay), true}});
        for (const std::string &w : o_.watch)
            watched_.push_back({fs::absolute(w), true});
        for (const std::string &w : o_.watchFiles)
            watched_.push_back({fs::absolute(w), false});
        before_ = Snapshot();
    }

    // Every item of the program's menus, from the window descriptions.
    void ReadMenus()
    {
        const std::regex item(R"(^\s*item\s+(\w+)\s*=\s*(\d+)\s*"([^"]*)\")");
        for (const char *dir : {"traz_gui/editor/resources", "traz_gui/visarea/resources"}) {
            std::error_code ec;
            for (const auto &entry : fs::directory_iterator(fs::path(o_.source) / dir, ec)) {
                if (entry.path().extension() != ".ruv")
                    continue;
                std::ifstream in(entry.path());
                std::string line;
                std::smatch m;
                while (std::getline(in, line))
                    if (std::regex_search(line, m, item) && !kAvoidedItems.count(m[1]))
                        items_.push_back({std::stol(m[2]), m[1], m[3]});
            }
        }
        if (items_.empty())
            throw Fault{"no menu items found in the window descriptions under " + o_.source};
    }

    void Start()
    {
        std::string line = "\"" + o_.program + "\"";
        for (const std::string &a : o_.start)
            line += " " + a;
        SetEnvironmentVariableA(TRAZ_GUI_TEST_VARIABLE, "1");
        STARTUPINFOA si{};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi{};
        const std::string dir = run_.string();
        // Wine on a busy machine now and then fails to start a process
        // (error 1359); a user would start it again.
        bool started = false;
        DWORD error = 0;
        for (int attempt = 0; attempt < 3 && !started; ++attempt) {
            if (attempt > 0)
                Sleep(1000);
            started = CreateProcessA(o_.program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, dir.c_str(),
                                     &si, &pi) != FALSE;
            if (!started)
                error = GetLastError();
        }
        if (!started)
            throw Fault{"cannot start " + o_.program + " (error " + std::to_string(error) + ")"};
        process_ = pi.hProcess;
        pid_ = pi.dwProcessId;
        answering_ = nullptr;
        CloseHandle(pi.hThread);
        // A start slowed by a busy machine is no failure of the program.
        WaitForInputIdle(process_, window_answers::kStartLimit);
        if (!Poll(20000, [&] { return !Windows().empty() || !window_answers::Dialogs(pid_).empty(); }))
            throw Fault{"the program showed no window"};
    }

    // The first thing a user does in the program started without a
    // scenario: File Open of the example's input file.  A scenario in hand,
    // changed, is dropped after the question; nothing else may come
    // between the command and its dialog.  The example opens without a
    // box; once a Save has written another scenario over its input file,
    // that file may give the notes the file it came from gave (an
    // initial-condition file not found), and no other box.
    void OpenExample()
    {
        const bool example = Read(run_ / "trazest.inp") == Read(fs::path(o_.source) / o_.fixture / "trazest.inp");
        const std::vector<std::string> notes =
            example ? std::vector<std::string>() : std::vector<std::string>(fileNotes_.begin(), fileNotes_.end());
        const Asked asked = FileCommand(kMenuOpen, "Open", "trazest.inp");
        std::vector<std::string> before = OnScenarioInHand(asked.before);
        before.erase(std::remove(before.begin(), before.end(), std::string(kOpenQuestion)), before.end());
        if (!asked.dialog || !before.empty() || !BoxesBeyond(asked.after, notes).empty())
            throw Fault{std::string("Open of the example ") + (asked.dialog ? "gives" : "shows no file dialog but") +
                        " boxes:" + Joined(asked.before) + Joined(asked.after)};
    }

    void EndProgram() { window_answers::EndProcess(&process_); }

    // ------------------------------------------------------------ windows

    static bool Poll(DWORD ms, const std::function<bool()> &probe)
    {
        const DWORD start = GetTickCount();
        for (;;) {
            if (probe())
                return true;
            if (GetTickCount() - start > ms)
                return false;
            Sleep(20);
        }
    }

    // The visible, enabled top-level windows of the program that are not
    // dialogs (those are answered first).
    std::vector<HWND> Windows() const
    {
        std::vector<HWND> found;
        for (HWND h : window_answers::TopLevels(pid_)) {
            if (!IsWindowVisible(h) || !IsWindowEnabled(h))
                continue;
            const std::string cls = ClassOf(h);
            if (cls == "#32770" || cls == "#32768" || cls == "ComboLBox" || cls == "tooltips_class32")
                continue;
            found.push_back(h);
        }
        return found;
    }

    // The controls of a window a user can click or type into: reachable
    // windows without children of their own, not labels or frames.  The
    // walk leaves out hidden and disabled windows with all they hold.
    static std::vector<HWND> Controls(HWND top)
    {
        std::vector<HWND> found;
        if (CanReach(top))
            AddControls(top, &found);
        return found;
    }

    static void AddControls(HWND parent, std::vector<HWND> *found)
    {
        for (HWND h = GetWindow(parent, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
            const LONG_PTR style = GetWindowLongPtrA(h, GWL_STYLE);
            if (!(style & WS_VISIBLE) || (style & WS_DISABLED))
                continue;
            if (GetWindow(h, GW_CHILD)) {
                AddControls(h, found);
                continue;
            }
            const std::string cls = ClassOf(h);
            if (cls == "Static")
                continue;
            if (cls == "Button" && (style & BS_TYPEMASK) == BS_GROUPBOX)
                continue;
            RECT r{};
            GetClientRect(h, &r);
            if (r.right <= 0 || r.bottom <= 0)
                continue;
            found->push_back(h);
        }
    }

    static bool IsMap(HWND top) { return TextOf(top) == "Visualisation Area"; }

    bool IsMain(HWND top) const { return TextOf(top).rfind("Particle tracking", 0) == 0; }

    static std::string Cut(const std::string &text, size_t most = 24)
    {
        return text.size() <= most ? text : text.substr(0, most) + "...";
    }

    // "TITLE" / the ids from the window down / class "text".
    static std::string Describe(HWND h)
    {
        const HWND top = GetAncestor(h, GA_ROOT);
        if (h == top)
            return scn::Quote(Cut(TextOf(h), 40));
        std::string path;
        for (HWND w = h; w && w != top; w = GetParent(w))
            path = "/" + std::to_string(GetDlgCtrlID(w)) + path;
        return scn::Quote(Cut(TextOf(top), 40)) + path + " " + ClassOf(h) + " " + scn::Quote(Cut(TextOf(h)));
    }

    // ------------------------------------------------------------ input

    // One message of a user's input, never dropped: waited for until the
    // program has handled it (true) or shows a box (false), which takes
    // the rest of the action and which a later action answers.
    static bool Send(HWND h, UINT message, WPARAM w, LPARAM l, DWORD_PTR *result = nullptr)
    {
        const window_answers::Delivery d = window_answers::SendInputMessage(h, message, w, l);
        if (d.taken == window_answers::Taken::kLate)
            throw Fault{"the program took no input for " + std::to_string(window_answers::kInputLimit / 1000) +
                        " s (message " + std::to_string(message) + " to " + ClassOf(h) + ")"};
        if (result)
            *result = d.result;
        return d.taken == window_answers::Taken::kHandled;
    }

    // A question to the program that waits for its answer at most ms.
    static void Ask(HWND h, UINT message, UINT ms)
    {
        DWORD_PTR result = 0;
        SendMessageTimeoutA(h, message, 0, 0, SMTO_NORMAL, ms, &result);
    }

    static void Foreground(HWND h)
    {
        const HWND root = GetAncestor(h, GA_ROOT);
        for (int attempt = 0; attempt < 20 && GetForegroundWindow() != root; ++attempt) {
            SetForegroundWindow(root);
            Sleep(10);
        }
    }

    static void Keys(const std::vector<std::pair<WORD, bool>> &strokes)
    {
        std::vector<INPUT> inputs;
        for (const auto &s : strokes) {
            INPUT in{};
            in.type = INPUT_KEYBOARD;
            in.ki.wVk = s.first;
            in.ki.dwFlags = s.second ? KEYEVENTF_KEYUP : 0;
            inputs.push_back(in);
        }
        SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    }

    static void Key(WORD vk, bool shift = false)
    {
        std::vector<std::pair<WORD, bool>> s;
        if (shift)
            s.push_back({VK_SHIFT, false});
        s.push_back({vk, false});
        s.push_back({vk, true});
        if (shift)
            s.push_back({VK_SHIFT, true});
        Keys(s);
    }

    static void MouseAt(HWND h, int x, int y, bool right = false)
    {
        const LPARAM at = MAKELPARAM(x, y);
        // A box that comes up at the press takes the release.
        if (Send(h, WM_MOUSEMOVE, 0, at) &&
            Send(h, right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, right ? MK_RBUTTON : MK_LBUTTON, at))
            Send(h, right ? WM_RBUTTONUP : WM_LBUTTONUP, 0, at);
    }

    std::vector<const MenuItem *> EnabledItems(HWND window) const
    {
        std::vector<const MenuItem *> found;
        for (const MenuItem &m : items_) {
            const long state = window_answers::MenuState(window, m.tag);
            if (state >= 0 && !(state & (MF_GRAYED | MF_DISABLED)))
                found.push_back(&m);
        }
        return found;
    }

    // A cell of a table control (the table window 4000 holds its cells).
    static bool InTable(HWND edit) { return GetDlgCtrlID(GetParent(edit)) == 4000; }

    std::string RandomText()
    {
        const int kind = random_.Below(10);
        if (kind < 7)
            return random_.Pick(kTexts);
        std::string text;
        const int length = kind < 9 ? 1 + random_.Below(12) : 40 + random_.Below(260);
        const char repeated = kLetters[random_.Below(sizeof kLetters - 1)];
        for (int i = 0; i < length; ++i)
            text.push_back(kind < 9 ? kLetters[random_.Below(sizeof kLetters - 1)] : repeated);
        return text;
    }

    // ------------------------------------------------------------ actions

    void Log(const std::string &what)
    {
        const std::string line = "#" + std::to_string(action_) + " " + what;
        recent_.push_back(line);
        if (recent_.size() > 20)
            recent_.pop_front();
        if (o_.trace) {
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);
        }
    }

    void Act()
    {
        look_ = false;
        pageSwitch_ = false;
        editedBefore_ = edited_;
        before_saved_.reset();
        const bool boxWasUp = boxUp_;
        boxUp_ = false;
        // An action after which no box came up left no refusal behind.
        if (!boxWasUp && !boxAnswered_)
            refused_ = false;
        boxAnswered_ = boxWasUp;
        std::vector<HWND> dialogs;
        for (HWND d : window_answers::Dialogs(pid_))
            if (IsWindowEnabled(d))
                dialogs.push_back(d);
        if (!dialogs.empty()) {
            boxUp_ = true;
            return AnswerDialog(random_.Pick(dialogs));
        }
        for (HWND h : window_answers::TopLevels(pid_))
            if (IsWindowVisible(h) && ClassOf(h) == "ComboLBox") {
                const bool choose = random_.Percent(50);
                Log(std::string("dropped list: key ") + (choose ? "enter" : "escape"));
                Key(choose ? VK_RETURN : VK_ESCAPE);
                return Settle();
            }
        const std::vector<HWND> windows = Windows();
        if (windows.empty()) {
            Log("no window to act on: wait");
            return Settle();
        }
        // The main window gets about half of the actions.
        HWND main = nullptr;
        std::vector<HWND> others;
        for (HWND h : windows) {
            if (!main && IsMain(h))
                main = h;
            else
                others.push_back(h);
        }
        if (main && !refused_)
            NoteAccepted(main);
        // What Save writes before the action, for the look check, once
        // the program has taken the keys of the action before (their
        // marks come with them).
        program_state::Saved saved;
        if (main && Drain() && program_state::AskSaved(main, &saved, 20000)) {
            before_saved_ = std::make_unique<program_state::Saved>(saved);
            lastSaved_ = saved;
        } else {
            lastSaved_ = program_state::Saved{};
        }
        HWND target = main;
        if (!target || (!others.empty() && random_.Percent(50)))
            target = random_.Pick(others);
        ActOn(target);
    }

    void ActOn(HWND top)
    {
        // A user answers a refusal by typing the field again, mostly what
        // it held before.
        const HWND focus = Focused(top);
        if (focus && ClassOf(focus) == "Edit" && CanReach(focus)) {
            if (refused_ && boxAnswered_ && random_.Percent(70))
                return Restore(focus);
            if (random_.Percent(boxAnswered_ ? 60 : 5))
                return Type(focus, boxAnswered_);
        }
        const bool map = IsMap(top);
        const int roll = random_.Below(100);
        if (map && roll < 40)
            return MapMouse(top);
        if (roll < (map ? 70 : 22))
            return Menu(top);
        if (roll < (map ? 74 : 25))
            return Close(top);
        if (roll < (map ? 80 : 35))
            return PressKey(top);
        const std::vector<HWND> controls = Controls(top);
        if (controls.empty())
            return PressKey(top);
        const HWND c = random_.Pick(controls);
        if (ClassOf(c) == "Edit" && random_.Percent(70))
            return Type(c);
        Click(c);
    }

    void Click(HWND c)
    {
        const std::string cls = ClassOf(c);
        RECT r{};
        GetClientRect(c, &r);
        int x = r.right / 2, y = r.bottom / 2;
        std::string what = "click " + Describe(c);
        if (cls == "ListBox") {
            DWORD_PTR count = 0, top = 0, height = 0;
            Send(c, LB_GETCOUNT, 0, 0, &count);
            if (count > 0 && count != static_cast<DWORD_PTR>(LB_ERR)) {
                const int item = random_.Below(count);
                Send(c, LB_SETTOPINDEX, static_cast<WPARAM>(item), 0);
                Send(c, LB_GETTOPINDEX, 0, 0, &top);
                Send(c, LB_GETITEMHEIGHT, 0, 0, &height);
                x = 4;
                y = static_cast<int>((static_cast<DWORD_PTR>(item) - top) * height + height / 2);
                what += " item " + std::to_string(item);
            }
        } else if (cls != "Button") {
            x = random_.Below(static_cast<size_t>(std::max<LONG>(r.right, 1)));
            y = random_.Below(static_cast<size_t>(std::max<LONG>(r.bottom, 1)));
            what += " at " + std::to_string(x) + "," + std::to_string(y);
        }
        Log(what);
        if (IsLookControl(c) || cls == "Edit")
            Looks(what);
        pageSwitch_ = IsPageButton(c);
        Foreground(c);
        // A scroll bar tracks the mouse until the button comes up, which
        // only queued input brings: it is clicked as a user clicks.
        if (cls == "ScrollBar")
            InputClick(c, x, y);
        else
            MouseAt(c, x, y);
        Settle();
    }

    // A click of the mouse as input, at a point of the window's client
    // area: the button goes down and up through the input queue.
    static void InputClick(HWND h, int x, int y)
    {
        POINT at{x, y};
        ClientToScreen(h, &at);
        const int width = GetSystemMetrics(SM_CXVIRTUALSCREEN), height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
        const int left = GetSystemMetrics(SM_XVIRTUALSCREEN), top = GetSystemMetrics(SM_YVIRTUALSCREEN);
        INPUT in[3] = {};
        for (INPUT &i : in) {
            i.type = INPUT_MOUSE;
            i.mi.dx = static_cast<LONG>((at.x - left) * 65535LL / std::max(width - 1, 1));
            i.mi.dy = static_cast<LONG>((at.y - top) * 65535LL / std::max(height - 1, 1));
            i.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK;
        }
        in[0].mi.dwFlags |= MOUSEEVENTF_MOVE;
        in[1].mi.dwFlags |= MOUSEEVENTF_LEFTDOWN;
        in[2].mi.dwFlags |= MOUSEEVENTF_LEFTUP;
        SendInput(3, in, sizeof(INPUT));
    }

    // Keys go through the input queue, after messages sent meanwhile:
    // waits until the field shows the keys' selection, all its text or
    // the caret at its end.
    static void AwaitSelection(HWND edit, bool all)
    {
        Poll(300, [&] {
            DWORD_PTR length = 0, selection = 0;
            SendMessageTimeoutA(edit, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, 200, &length);
            SendMessageTimeoutA(edit, EM_GETSEL, 0, 0, SMTO_NORMAL, 200, &selection);
            return HIWORD(selection) == length && (!all || LOWORD(selection) == 0);
        });
    }

    // The control with the keyboard focus in the program's thread.
    static HWND Focused(HWND top)
    {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        return GetGUIThreadInfo(GetWindowThreadProcessId(top, nullptr), &info) ? info.hwndFocus : nullptr;
    }

    // Types back what a field held before the monkey first typed into it
    // while nothing was refused, and leaves it by Tab.
    void Restore(HWND edit)
    {
        const auto was = accepted_.find(edit);
        const std::string text = was != accepted_.end() ? was->second : "0";
        Log("restore " + Describe(edit) + " " + scn::Quote(text) + " tab");
        Foreground(edit);
        MouseAt(edit, 2, 2);
        Key(VK_HOME);
        Key(VK_END, true);
        AwaitSelection(edit, true);
        for (size_t typed = 0; typed < text.size() && CanReach(edit); ++typed)
            if (!Send(edit, WM_CHAR, static_cast<unsigned char>(text[typed]), 1))
                break;
        Key(VK_TAB);
        Sleep(40);
        Settle();
    }

    // With nothing refused, the texts of the main window's fields that
    // were left (every field but the focused one): what a refused field
    // gets back.
    void NoteAccepted(HWND main)
    {
        const HWND focus = Focused(main);
        for (HWND h : Controls(main))
            if (h != focus && ClassOf(h) == "Edit")
                accepted_[h] = TextOf(h);
    }

    void Type(HWND edit, bool replace = false)
    {
        typed_ = Typed{};
        typed_.field = edit;
        typed_.before = TextOf(edit);
        const std::string text = RandomText();
        std::string what = "type " + Describe(edit);
        Foreground(edit);
        MouseAt(edit, 2, 2);
        const int how = replace || InTable(edit) ? 0 : random_.Below(3);
        if (how == 0) {
            what += " (all replaced)";
            Key(VK_HOME);
            Key(VK_END, true);
            AwaitSelection(edit, true);
        } else if (how == 1) {
            what += " (at the end)";
            Key(VK_END);
            AwaitSelection(edit, false);
        }
        what += " " + scn::Quote(text);
        // The click may have made another field show a box: the keys then
        // go nowhere, as a user's would.
        size_t typed = 0;
        while (typed < text.size() && CanReach(edit))
            if (!Send(edit, WM_CHAR, static_cast<unsigned char>(text[typed++]), 1))
                break;
        if (typed < text.size())
            what += " (a box came up after " + std::to_string(typed) + " keys)";
        const int after = random_.Below(4);
        static const char *const kAfter[] = {"", " tab", " enter", " shift+tab"};
        what += kAfter[after];
        Log(what);
        if (after == 1) Key(VK_TAB);
        if (after == 2) Key(VK_RETURN);
        if (after == 3) Key(VK_TAB, true);
        if (after)
            Sleep(40);
        Settle();
        typed_.left = (after == 1 || after == 3) && typed == text.size();
    }

    void PressKey(HWND top)
    {
        static const struct {
            const char *name;
            WORD vk;
            bool shift;
        } kKeys[] = {
            {"tab", VK_TAB, false},       {"shift+tab", VK_TAB, true}, {"enter", VK_RETURN, false},
            {"escape", VK_ESCAPE, false}, {"backspace", VK_BACK, false}, {"delete", VK_DELETE, false},
            {"up", VK_UP, false},         {"down", VK_DOWN, false},    {"left", VK_LEFT, false},
            {"right", VK_RIGHT, false},   {"home", VK_HOME, false},    {"end", VK_END, false},
            {"space", VK_SPACE, false},   {"f1", VK_F1, false},
        };
        const auto &k = kKeys[random_.Below(sizeof kKeys / sizeof kKeys[0])];
        Log(std::string("key ") + k.name + " in " + Describe(top));
        // Esc closes a window other than the main one, as its close box;
        // Tab only moves the focus.
        if ((k.vk == VK_ESCAPE && !IsMain(top)) || k.vk == VK_TAB)
            Looks(std::string(k.name) + " in " + Describe(top));
        Foreground(top);
        Key(k.vk, k.shift);
        Sleep(40);
        Settle();
    }

    void Menu(HWND top)
    {
        const std::vector<const MenuItem *> items = EnabledItems(top);
        if (items.empty())
            return PressKey(top);
        // The file commands come up more often than their share.
        std::vector<const MenuItem *> file;
        for (const MenuItem *m : items)
            if (m->tag >= 1002 && m->tag <= 1005)
                file.push_back(m);
        const MenuItem *m = !file.empty() && random_.Percent(30) ? random_.Pick(file) : random_.Pick(items);
        // Leaving the program costs a new start: less often than its share.
        if (m->name == "CMD_EXIT" && random_.Percent(70))
            m = random_.Pick(items);
        Log("menu " + std::to_string(m->tag) + " " + scn::Quote(m->caption) + " in " + Describe(top));
        if (IsLookItem(m->tag))
            Looks("menu " + scn::Quote(m->caption));
        if (IsMain(top) && m->name == "CMD_EXIT")
            AskExit();
        Foreground(top);
        PostMessageA(top, WM_COMMAND, static_cast<WPARAM>(m->tag), 0);
        Settle();
    }

    void AskExit()
    {
        exitAsked_ = true;
        stayedAfterExit_ = 0;
    }

    void Close(HWND top)
    {
        Log("close box of " + Describe(top));
        if (IsMain(top))
            AskExit();
        else
            Looks("close box of " + Describe(top));
        PostMessageA(top, WM_SYSCOMMAND, SC_CLOSE, 0);
        Settle();
    }

    // Clicks, right clicks and drags on the map, clear of its lines.
    void MapMouse(HWND top)
    {
        RECT client{};
        GetClientRect(top, &client);
        std::vector<RECT> children;
        for (HWND c = GetWindow(top, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            if (!IsWindowVisible(c))
                continue;
            RECT r{};
            GetWindowRect(c, &r);
            MapWindowPoints(nullptr, top, reinterpret_cast<POINT *>(&r), 2);
            children.push_back(r);
        }
        auto point = [&] {
            POINT p{0, 0};
            for (int attempt = 0; attempt < 20; ++attempt) {
                p = {random_.Below(static_cast<size_t>(std::max<LONG>(client.right, 1))),
                     random_.Below(static_cast<size_t>(std::max<LONG>(client.bottom, 1)))};
                if (std::none_of(children.begin(), children.end(), [&](const RECT &r) { return PtInRect(&r, p); }))
                    break;
            }
            return p;
        };
        const POINT a = point();
        const int kind = random_.Below(10);
        Foreground(top);
        if (kind < 5) {
            Log("map click at " + std::to_string(a.x) + "," + std::to_string(a.y));
            MouseAt(top, a.x, a.y);
        } else if (kind < 6) {
            Log("map right click at " + std::to_string(a.x) + "," + std::to_string(a.y));
            MouseAt(top, a.x, a.y, true);
        } else if (kind < 7) {
            Log("map move to " + std::to_string(a.x) + "," + std::to_string(a.y));
            Send(top, WM_MOUSEMOVE, 0, MAKELPARAM(a.x, a.y));
        } else {
            const POINT b = point();
            Log("map drag " + std::to_string(a.x) + "," + std::to_string(a.y) + " to " + std::to_string(b.x) + "," +
                std::to_string(b.y));
            if (Send(top, WM_MOUSEMOVE, 0, MAKELPARAM(a.x, a.y)) &&
                Send(top, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(a.x, a.y)) &&
                Send(top, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM((a.x + b.x) / 2, (a.y + b.y) / 2)) &&
                Send(top, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(b.x, b.y)))
                Send(top, WM_LBUTTONUP, 0, MAKELPARAM(b.x, b.y));
        }
        Settle();
    }

    // ------------------------------------------------------------ looks

    // The ids of a control's parent and its own.
    static int ParentId(HWND c) { return GetDlgCtrlID(GetParent(c)); }

    // The buttons and lists that only show something: the page buttons,
    // the buttons of the sub-panes and time-table windows, the lists that
    // choose what a page shows, and OK, Cancel or a close that leaves a
    // window.  The lists a page stores (a release's layer, the settling
    // refinement, the substance, map substance and map time of a release
    // from file) choose a value.
    bool IsLookControl(HWND c) const
    {
        const std::string cls = ClassOf(c);
        const int id = GetDlgCtrlID(c), parent = ParentId(c);
        const HWND top = GetAncestor(c, GA_ROOT);
        if (cls == "ListBox")
            return !(id == 19 && (parent == 166 || parent == 142)) && !(id == 8 && parent == 130) &&
                   !(parent == 111 && (id == 16 || id == 17 || id == 19));
        if (cls != "Button" || (GetWindowLongPtrA(c, GWL_STYLE) & BS_TYPEMASK) > BS_DEFPUSHBUTTON)
            return false;
        if (GetParent(c) == top) {
            const std::string title = TextOf(top);
            if (IsMain(top))
                return id != 10 && ((id >= 1 && id <= 9) || id == 11 || id == 12);
            return (title == "Continuous release tables" && (id == 9 || id == 15)) ||
                   (title == "Instantaneous release" && id == 11) || (title == "Intake table" && id == 2) ||
                   (title == "Generate time table" && id == 5);
        }
        static const std::set<std::pair<int, int>> kShowing = {
            {127, 2}, {127, 3}, {127, 4}, {127, 5}, {183, 2}, {183, 3}, {111, 21}, {111, 22}, {166, 17},
            {142, 17}, {134, 23}, {128, 2}, {156, 2}, {132, 19},
        };
        return kShowing.count({parent, id}) != 0;
    }

    // A page button of the main window: its click stores every page and
    // window the user typed into.
    bool IsPageButton(HWND c) const
    {
        const HWND top = GetAncestor(c, GA_ROOT);
        const int id = GetDlgCtrlID(c);
        return ClassOf(c) == "Button" && GetParent(c) == top && IsMain(top) && id != 10 &&
               ((id >= 1 && id <= 9) || id == 11 || id == 12);
    }

    // The menu items that only show: the map window, About, and the map
    // window's own but those that read a file.
    static bool IsLookItem(long tag)
    {
        return tag == 1048 || tag == 1022 || (tag >= 20000 && tag != 20003 && tag != 20004);
    }

    void Looks(const std::string &what)
    {
        look_ = true;
        lookWhat_ = what;
    }

    // An action that only showed something or moved the focus marks no
    // control edited: the program may store and drop marks, never add one.
    // Taken while none of the monkey's own edits waited to be stored, it
    // also leaves what Save writes as it was.  Whether an edit waits is
    // the monkey's knowledge, not the program's: any action but a look may
    // have edited, and only a page switch that brought up no box has stored
    // it all.  A box a look brought up (a note) is answered by the next
    // action; the check waits for none.
    void CheckLook()
    {
        const bool boxUp = !window_answers::Dialogs(pid_).empty();
        if (!look_)
            edited_ = true;
        else if (pageSwitch_ && !boxUp)
            edited_ = false;
        if (!look_ || !before_saved_ || boxUp)
            return;
        const std::vector<HWND> windows = Windows();
        const auto main = std::find_if(windows.begin(), windows.end(), [&](HWND h) { return IsMain(h); });
        program_state::Saved after;
        if (main == windows.end() || !Drain() || !program_state::AskSaved(*main, &after, 20000))
            return;
        if (after.marks > before_saved_->marks)
            throw Fault{"a look marked " + std::to_string(after.marks - before_saved_->marks) +
                        " control(s) edited that the monkey did not edit (" + lookWhat_ + "): marked " +
                        scn::Quote(before_saved_->marked) + ", then " + scn::Quote(after.marked)};
        // A scenario that Save does not write (no substance, no
        // hydrodynamics) has no text to keep.
        if (editedBefore_ || before_saved_->text.empty())
            return;
        if (after.text != before_saved_->text)
            throw Fault{"a look changed what Save writes (" + lookWhat_ + "): " +
                        FirstDifference(before_saved_->text, after.text)};
        ++looksChecked_;
    }

    // ------------------------------------------------------------ named losses

    // After Yes to a question of what a change drops or moves: the parts of
    // the file that no change moves but one that names them are as Save
    // wrote them before the change (read while no edit waited for a store,
    // so that the change is all that came between).
    void CheckLossNamed(const std::string &question)
    {
        // What Save wrote before holds what the open tables showed; the
        // question names every line it acts on, however many.
        static const char kQuestion[] = "The change drops or moves:";
        if (question.compare(0, sizeof kQuestion - 1, kQuestion) != 0 || lastSaved_.text.empty() ||
            !window_answers::Dialogs(pid_).empty())
            return;
        const std::vector<HWND> windows = Windows();
        const auto main = std::find_if(windows.begin(), windows.end(), [&](HWND h) { return IsMain(h); });
        program_state::Saved after;
        if (main == windows.end() || !program_state::AskSaved(*main, &after, 20000) || after.text.empty())
            return;
        static const struct {
            const char *heading;
            std::vector<std::string> names;  // words of a question line that let it change
        } kSections[] = {
            {"Observation points", {"observation point"}},
            {"Physical parameters", {"roughness", "dispersion", "wind drag", "water density"}},
            {"Particles", {"particles"}},
            {"Zoom grid output parameters", {"zoom grid"}},
            {"Substances", {"substance", " model"}},
            {"Model specific parameters", {"parameters", "intake", " model"}},
            {"User defined releases", {"user-defined release"}},
        };
        const std::map<std::string, std::string> was = named_losses::Sections(lastSaved_.text),
                                                 is = named_losses::Sections(after.text);
        // A kind radio button of the Substances page clicked before the
        // box: the model is the user's choice, and a model without
        // parameters of its own loses none.
        const bool kindChosen = recent_.size() >= 2 && recent_[recent_.size() - 2].find("/119/") != std::string::npos &&
                                recent_[recent_.size() - 2].find(" Button ") != std::string::npos;
        for (const auto &section : kSections) {
            const auto a = was.find(section.heading), b = is.find(section.heading);
            if (a == was.end() || b == is.end() || a->second == b->second)
                continue;
            if (kindChosen && std::string(section.heading) == "Model specific parameters" &&
                a->second.find(" 0 ; number of model specific parameters") != std::string::npos)
                continue;
            const bool named = std::any_of(section.names.begin(), section.names.end(), [&](const std::string &n) {
                return question.find(n) != std::string::npos;
            });
            if (!named)
                throw Fault{"Yes to \"" + Cut(question, 200) + "\" changed the " + section.heading +
                            ", which it does not name: " + FirstDifference(a->second, b->second)};
        }
        // Every row, output time, release and substance that went or moved
        // is named, read from the two files alone.
        const std::vector<std::string> unnamed = named_losses::Unnamed(question, lastSaved_.text, after.text, kindChosen);
        if (!unnamed.empty())
            throw Fault{"Yes to \"" + Cut(question, 200) + "\" changed what it does not name: " + unnamed.front() +
                        (unnamed.size() > 1 ? " and " + std::to_string(unnamed.size() - 1) + " more" : "")};
        ++lossesChecked_;
    }

    // ------------------------------------------------------------ kept edits

    // The clicks that show a pane of the main window: its page button, then
    // the buttons of its sub-panes (parent, id).
    static const std::vector<std::pair<int, int>> *RouteTo(int pane)
    {
        static const std::map<int, std::vector<std::pair<int, int>>> kRoutes = {
            {106, {{0, 11}}}, {119, {{0, 2}}}, {104, {{0, 3}}}, {185, {{0, 12}}}, {108, {{0, 6}}},
            {166, {{0, 4}}}, {142, {{0, 7}}}, {144, {{0, 8}}}, {111, {{0, 9}}},
            {177, {{0, 9}, {111, 21}}}, {156, {{0, 9}, {111, 22}}}, {128, {{0, 5}, {127, 2}}},
            {184, {{0, 5}, {127, 3}, {183, 2}}}, {130, {{0, 5}, {127, 3}, {183, 3}}},
            {132, {{0, 5}, {127, 4}}}, {134, {{0, 5}, {127, 5}}}, {140, {{0, 5}, {127, 5}}},
            {180, {{0, 5}, {127, 5}}},
        };
        const auto r = kRoutes.find(pane);
        return r == kRoutes.end() ? nullptr : &r->second;
    }

    // The selected item of a list box, -1 for none.
    static int Selection(HWND list)
    {
        DWORD_PTR index = static_cast<DWORD_PTR>(LB_ERR);
        if (!list || !Send(list, LB_GETCURSEL, 0, 0, &index))
            return -1;
        return static_cast<int>(static_cast<LRESULT>(index));
    }

    // A click on the control (parent, id) of the main window that brings
    // up no box; false when it is not there or a box came up.
    bool ClickQuietly(int parent, int id, int item = -1)
    {
        const HWND c = TourControl(parent, id);
        if (!c)
            return false;
        int x = 4, y = 4;
        RECT r{};
        GetClientRect(c, &r);
        if (item < 0) {
            x = r.right / 2;
            y = r.bottom / 2;
        } else {
            DWORD_PTR top = 0, height = 0;
            Send(c, LB_SETTOPINDEX, static_cast<WPARAM>(item), 0);
            Send(c, LB_GETTOPINDEX, 0, 0, &top);
            Send(c, LB_GETITEMHEIGHT, 0, 0, &height);
            y = static_cast<int>((static_cast<DWORD_PTR>(item) - top) * height + height / 2);
        }
        Log("kept: click " + std::to_string(parent) + "/" + std::to_string(id) +
            (item >= 0 ? " item " + std::to_string(item) : std::string()));
        Foreground(c);
        MouseAt(c, x, y);
        Settle();
        Ping();
        return window_answers::Dialogs(pid_).empty();
    }

    // A text without the blanks at its ends.
    static std::string Trimmed(const std::string &text)
    {
        const size_t first = text.find_first_not_of(' ');
        return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1);
    }

    // The six numbers of a date-time or a time step as a field reads it
    // ("dd mm yyyy hh mm ss", 19 characters without the blanks at its
    // ends); false for another text.
    static bool TimeFields(const std::string &text, int f[6])
    {
        const std::string t = Trimmed(text);
        return t.size() == 19 && std::sscanf(t.c_str(), "%2d%2d%4d%2d%2d%2d", &f[0], &f[1], &f[2], &f[3], &f[4],
                                             &f[5]) == 6;
    }

    // Two texts of one value as a field reads them: the same text but for
    // the blanks at its ends, the same number, or the same date-time or
    // time step.
    static bool SameValue(const std::string &a, const std::string &b)
    {
        if (Trimmed(a) == Trimmed(b))
            return true;
        int fa[6], fb[6];
        if (TimeFields(a, fa) && TimeFields(b, fb))
            return std::equal(fa, fa + 6, fb);
        char *endA = nullptr, *endB = nullptr;
        const double x = std::strtod(a.c_str(), &endA), y = std::strtod(b.c_str(), &endB);
        const auto rest = [](const char *p) { return std::strspn(p, " ") == std::strlen(p); };
        return endA != a.c_str() && endB != b.c_str() && rest(endA) && rest(endB) &&
               static_cast<float>(x) == static_cast<float>(y);
    }

    // A shown text that is the left one rounded to the decimals it shows
    // (a table cell shows its value in the cell's layout once the page
    // stores it: 3.14159 comes back as 3.142).
    static bool RoundedShown(const std::string &left, const std::string &shown)
    {
        char *endL = nullptr, *endS = nullptr;
        const double x = std::strtod(left.c_str(), &endL), y = std::strtod(shown.c_str(), &endS);
        if (endL == left.c_str() || endS == shown.c_str() || *endL || *endS)
            return false;
        const size_t point = shown.find('.');
        if (point == std::string::npos || shown.find_first_of("eE") != std::string::npos)
            return false;
        const double half = 0.5 * std::pow(10.0, -static_cast<double>(shown.size() - point - 1));
        return std::fabs(x - y) <= half * (1 + 1e-9);
    }

    // How many numbers of a saved text have the value of the number
    // `shown`.
    static int CountValue(const std::string &text, const std::string &shown)
    {
        const double y = std::strtod(shown.c_str(), nullptr);
        int count = 0;
        size_t at = 0;
        while ((at = text.find_first_not_of(" \t\r\n,", at)) != std::string::npos) {
            const size_t end = std::min(text.find_first_of(" \t\r\n,", at), text.size());
            const std::string word = text.substr(at, end - at);
            char *rest = nullptr;
            const double x = std::strtod(word.c_str(), &rest);
            if (rest != word.c_str() && !*rest && static_cast<float>(x) == static_cast<float>(y))
                ++count;
            at = end;
        }
        return count;
    }

    // A value typed into a field of the main window and left by Tab, with
    // no box up, is kept: after another page and the way back to the
    // field's pane (the settling table and the list's entry typed into
    // chosen again), the field shows it, as the field reads its value,
    // or shows it rounded to its layout, and a value shown that differs
    // from the one before the typing has changed what Save writes.  A
    // rounded one is what Save writes: the saved text holds one number of
    // that value more than before.
    void CheckKept()
    {
        const Typed t = typed_;
        typed_ = Typed{};
        if (!t.left || !t.field || !IsWindow(t.field) || !CanReach(t.field))
            return;
        // The field's check as it was left may be on its way to a box (a
        // loaded machine lets the monkey look first): once the program has
        // taken all that the keys set off, a refusal is up, or on its way.
        if (!Drain() || !window_answers::Dialogs(pid_).empty() || BoxOnItsWay())
            return;
        const HWND top = GetAncestor(t.field, GA_ROOT);
        if (!IsMain(top))
            return;
        const HWND holder = GetParent(t.field);
        const bool cell = GetDlgCtrlID(holder) == 4000;
        const int id = GetDlgCtrlID(t.field), pane = cell ? ParentId(holder) : GetDlgCtrlID(holder);
        const std::vector<std::pair<int, int>> *route = RouteTo(pane);
        if (!route)
            return;
        // A page of locations or substances with none selected shows
        // fields that belong to nothing.
        static const std::map<int, int> kLists = {{166, 1}, {142, 1}, {144, 1}, {119, 4}};
        const auto list = kLists.find(pane);
        const int entry = list != kLists.end() ? Selection(TourControl(pane, list->second)) : -1;
        if (list != kLists.end() && entry < 0)
            return;
        const std::string left = TextOf(t.field);
        const int kind = pane == 130 ? Selection(TourControl(130, 9)) : -1;
        const std::string what = "the value " + scn::Quote(left) + " typed into " + Describe(t.field);
        // Away to a page that is not the field's, and back.
        const int away = route->front().second == 11 ? 3 : 11;
        if (!ClickQuietly(0, away))
            return;
        for (const auto &step : *route)
            if (!ClickQuietly(step.first, step.second))
                return;
        if (kind >= 0 && !ClickQuietly(130, 9, kind))
            return;
        // The entry typed into shown again (the Substances page shows its
        // first one when it is shown).
        if (entry >= 0 && Selection(TourControl(pane, list->second)) != entry &&
            !ClickQuietly(pane, list->second, entry))
            return;
        // A box a page switch brought up (a question of a page left) is
        // answered by the next action: the check is given up.
        Sleep(100);
        Ping();
        if (!window_answers::Dialogs(pid_).empty())
            return;
        HWND shown = nullptr;
        for (HWND h : window_answers::ShownDescendants(top))
            if (GetDlgCtrlID(h) == id && CanReach(h) &&
                (cell ? GetDlgCtrlID(GetParent(h)) == 4000 && ParentId(GetParent(h)) == pane : ParentId(h) == pane))
                shown = h;
        if (!shown)
            throw Fault{what + " and left: after another page and back the field is not shown"};
        const std::string again = TextOf(shown);
        const bool rounded = !SameValue(again, left) && RoundedShown(left, again);
        if (!SameValue(again, left) && !rounded)
            throw Fault{what + " and left: after another page and back it shows " + scn::Quote(again)};
        ++keptChecked_;
        if (SameValue(again, t.before) || !before_saved_ || before_saved_->text.empty())
            return;
        program_state::Saved after;
        if (!program_state::AskSaved(top, &after, 20000))
            return;
        if (after.text == before_saved_->text)
            throw Fault{what + " and left (it showed " + scn::Quote(t.before) +
                        "): the field shows it again, but Save would write what it wrote before"};
        if (rounded && CountValue(after.text, again) <= CountValue(before_saved_->text, again))
            throw Fault{what + " and left: the page shows it as " + scn::Quote(again) +
                        ", but Save would not write that value: " +
                        FirstDifference(before_saved_->text, after.text)};
    }

    // ------------------------------------------------------------ dialogs

    static bool IsFileDialog(HWND d) { return GetDlgItem(d, 0x47c) || GetDlgItem(d, 0x480); }

    static std::vector<HWND> PushButtons(HWND d)
    {
        std::vector<HWND> found;
        for (HWND h : window_answers::ShownDescendants(d)) {
            if (ClassOf(h) != "Button" || !IsWindowEnabled(h))
                continue;
            const LONG_PTR type = GetWindowLongPtrA(h, GWL_STYLE) & BS_TYPEMASK;
            if ((type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) && !TextOf(h).empty())
                found.push_back(h);
        }
        return found;
    }

    void AnswerDialog(HWND d)
    {
        if (IsFileDialog(d))
            return AnswerFileDialog(d);
        const std::string text = window_answers::BoxText(d);
        const std::vector<HWND> buttons = PushButtons(d);
        // A dialog that is not a box (an about box, a colour chooser) is a
        // window like others, now and then left by one of its buttons.
        if (!text.empty() && buttons.size() == 1)
            refused_ = true;
        if (!buttons.empty() && (!text.empty() || random_.Percent(40))) {
            if (opened_ && !text.empty())
                NoteOpenBox(text);
            const std::string caption = window_answers::WithoutMnemonic(TextOf(random_.Pick(buttons)));
            Log("box " + scn::Quote(Cut(text.empty() ? TextOf(d) : text, 60)) + " " + caption);
            window_answers::PressButton(d, caption);
            AwaitGone(d);
            if (caption == "Yes")
                CheckLossNamed(text);
            return;
        }
        const std::vector<HWND> controls = Controls(d);
        if (controls.empty()) {
            Log("key escape in " + Describe(d));
            Foreground(d);
            Key(VK_ESCAPE);
            return Settle();
        }
        const HWND c = random_.Pick(controls);
        if (ClassOf(c) == "Edit")
            return Type(c);
        Click(c);
    }

    std::vector<std::string> FilesInRun(const std::vector<std::string> &extensions) const
    {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto &e : fs::directory_iterator(run_, ec)) {
            if (!e.is_regular_file(ec))
                continue;
            const std::string ext = e.path().extension().string();
            if (extensions.empty() || std::find(extensions.begin(), extensions.end(), ext) != extensions.end())
                names.push_back(e.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    void AnswerFileDialog(HWND d)
    {
        const std::string title = TextOf(d);
        const bool save = title.find("Save") != std::string::npos;
        const bool scenario = save || title.find("Open") != std::string::npos ||
                              title.find("open") != std::string::npos;
        const int roll = random_.Below(100);
        std::string name;
        if (roll < 25) {
            Log("file dialog " + scn::Quote(title) + " cancelled");
            window_answers::CancelFileDialog(d);
            return AwaitGone(d);
        }
        std::vector<std::string> existing =
            FilesInRun(scenario ? std::vector<std::string>{".mdp", ".inp"} : std::vector<std::string>{});
        if (roll < 60 && !existing.empty()) {
            name = random_.Pick(existing);
        } else if (roll < 90) {
            name = "m" + std::to_string(action_) + (random_.Percent(80) ? ".mdp" : ".inp");
        } else {
            static const std::vector<std::string> kInvalid = {"", "no_such_folder\\x.mdp", "bad?name.mdp",
                                                             "bad*name", "x.", "con.mdp"};
            name = random_.Pick(kInvalid);
        }
        Log("file dialog " + scn::Quote(title) + " " + scn::Quote(name));
        window_answers::ChooseFileName(d, name);
        if (title == kOpenDialogTitle) {
            opened_ = true;
            openedBoxes_.clear();
        }
        AwaitGone(d);
    }

    // Waits until an answered dialog is gone, or asks a question of its
    // own, and the program has done what the answer set off.
    void AwaitGone(HWND d) const
    {
        // A dialog that stays (a file name it does not take) is answered
        // again by a later action.
        Poll(1000, [&] {
            return !IsWindow(d) || !IsWindowVisible(d) || window_answers::DialogQuestionUp(pid_, d);
        });
        Settle();
    }

    // Waits until the program has taken what was sent before (a sent
    // message waits for the work in hand, a box answers it at once).
    void Ping() const
    {
        std::vector<HWND> tops = window_answers::TopLevels(pid_);
        std::stable_partition(tops.begin(), tops.end(), [](HWND h) { return ClassOf(h) != "#32770"; });
        if (!tops.empty())
            Ask(tops.front(), WM_NULL, 20000);
    }

    // Waits until the program has taken everything posted to it and its
    // input, and what its handlers posted on the way (the queue-state
    // question of gui_test_protocol.h): once the answer says nothing waits,
    // the command in hand has ended, or its box is up (the box's own loop
    // answered).  False when no window of the program answers within the
    // timeout, or the program has ended.
    bool Drain(DWORD timeout = 20000) const
    {
        const DWORD start = GetTickCount();
        for (;;) {
            const DWORD left = timeout - std::min<DWORD>(timeout, GetTickCount() - start);
            const int queued = window_answers::QueueState(pid_, answering_, std::max<DWORD>(left, 1));
            if (queued == 0)
                return true;
            const bool answered = queued > 0;
            if (GetTickCount() - start >= timeout || !process_ || WaitForSingleObject(process_, 0) == WAIT_OBJECT_0)
                return false;
            Sleep(answered ? window_answers::BusyPollPause(GetTickCount() - start) : 20);
        }
    }

    // Waits a little for what the action set off: the program takes its
    // input, and a box it shows is up before the checks look.
    void Settle() const
    {
        Sleep(20);
        for (HWND h : window_answers::TopLevels(pid_)) {
            Ask(h, WM_NULL, 300);
            break;
        }
    }

    // ------------------------------------------------------------ checks

    void Check()
    {
        // A window may go between the listing and the question: the
        // program answers when one of its windows does.
        bool answers = false;
        std::vector<HWND> tops = window_answers::TopLevels(pid_);
        // A box going away answers late: the other windows are asked first.
        std::stable_partition(tops.begin(), tops.end(), [](HWND h) { return ClassOf(h) != "#32770"; });
        for (HWND h : tops) {
            DWORD_PTR result = 0;
            SetLastError(0);
            if (SendMessageTimeoutA(h, WM_NULL, 0, 0, SMTO_NORMAL, 20000, &result)) {
                answers = true;
                break;
            }
            if (GetLastError() == ERROR_TIMEOUT)
                break;
        }
        if (!answers && WaitForSingleObject(process_, exitAsked_ ? 10000 : 1000) != WAIT_OBJECT_0)
            throw Fault{"the program does not answer"};
        if (WaitForSingleObject(process_, 0) == WAIT_OBJECT_0) {
            DWORD code = 0;
            GetExitCodeProcess(process_, &code);
            CloseHandle(process_);
            process_ = nullptr;
            if (!exitAsked_ || code != 0)
                throw Fault{"the program ended with exit code " + std::to_string(code)};
            // A user who left the program starts it again.
            exitAsked_ = false;
            ++restarts_;
            Log("the program ended: start it again");
            Start();
            OpenExample();
        }
        // A Save under way, with no box of it up, holds its scratch file in
        // the temporary folder: the checks look once the program has taken
        // what the action set off.  A program still at work when the wait
        // ends (a machine under heavy load) is not at rest: its folders are
        // compared at a later check, which still finds a file it left.
        const bool atRest = Drain() || WaitForSingleObject(process_, 0) == WAIT_OBJECT_0;
        bool boxUp = false;
        for (HWND d : window_answers::Dialogs(pid_)) {
            boxUp = true;
            const std::string text = window_answers::BoxText(d);
            if (text.rfind("ERROR:", 0) == 0)
                throw Fault{"an error box: " + scn::Quote(text)};
        }
        // A user who chose to leave and answered every question: the
        // program ends in a moment, or stays when Cancel kept it.  It may
        // still end during the next actions; after a few checks that saw
        // it stay, it stays.
        if (!boxUp && exitAsked_) {
            Poll(300, [&] {
                return WaitForSingleObject(process_, 0) == WAIT_OBJECT_0 || !window_answers::Dialogs(pid_).empty();
            });
            if (WaitForSingleObject(process_, 0) == WAIT_OBJECT_0)
                return Check();
            if (window_answers::Dialogs(pid_).empty() && ++stayedAfterExit_ >= 4)
                exitAsked_ = false;
        }
        // A box may come up in the middle of a Save, while the file written
        // in place waits in a scratch file of the user's temporary folder
        // that goes once the write ends: the folders outside the work
        // folder are compared, with the start of the run, once no box is up
        // and the program has taken all it was given (above), and only if
        // no box came up while they were read.
        std::map<std::string, std::string> now = boxUp || !atRest ? before_ : Snapshot();
        if (!boxUp && !window_answers::Dialogs(pid_).empty())
            now = before_;
        if (now != before_) {
            std::string what;
            for (const auto &f : now) {
                auto b = before_.find(f.first);
                if (b == before_.end())
                    what += " written: " + f.first;
                else if (b->second != f.second)
                    what += " changed: " + f.first;
            }
            for (const auto &f : before_)
                if (!now.count(f.first))
                    what += " removed: " + f.first;
            throw Fault{"a file outside the work folder was touched:" + what};
        }
        if (!boxUp)
            CheckState();
    }

    // The scenario, the map windows and the legend as the program tells
    // them.  Judged only while no box is up before and after the question:
    // a box up means a command is under way.
    void CheckState()
    {
        const std::vector<HWND> windows = Windows();
        const auto main = std::find_if(windows.begin(), windows.end(), [&](HWND h) { return IsMain(h); });
        program_state::State state;
        if (main == windows.end() || !program_state::Ask(*main, &state, 20000) ||
            !window_answers::Dialogs(pid_).empty())
            return;
        std::string faults;
        if (opened_) {
            // Right after a File Open: what the scenario breaks now is the
            // file's own, which a save writes back as it was read.
            baseline_.clear();
            for (const program_state::Break *b : program_state::StandingBreaks(state))
                baseline_.insert(program_state::BreakKey(*b));
            opened_ = false;
        }
        for (const std::string &f : program_state::BreaksBeyond(state, baseline_))
            faults += "\n  " + f;
        for (const std::string &f : program_state::MapFaults(state))
            faults += "\n  " + f;
        for (const std::string &f : program_state::LegendFaults(state))
            faults += "\n  " + f;
        if (!faults.empty())
            throw Fault{"the scenario, the map or the legend is out of step:" + faults};
    }

    // Size and time of every file under the watched folders (recursively
    // where asked), the program's run folder left out.
    std::map<std::string, std::string> Snapshot() const
    {
        std::map<std::string, std::string> files;
        auto note = [&](const fs::directory_entry &e) {
            std::error_code ec;
            if (!e.is_regular_file(ec))
                return;
            const auto size = e.file_size(ec);
            const auto time = e.last_write_time(ec).time_since_epoch().count();
            files[e.path().string()] = std::to_string(size) + "@" + std::to_string(time);
        };
        for (const auto &w : watched_) {
            std::error_code ec;
            if (!w.second) {
                // A build may renew the programs and libraries meanwhile,
                // and its linker writes each first under a name of its own
                // (NAME.exe.tmpXXXX).
                for (const auto &e : fs::directory_iterator(w.first, ec)) {
                    const std::string ext = e.path().extension().string();
                    const std::string name = e.path().filename().string();
                    if (ext != ".exe" && ext != ".dll" && name.find(".exe.tmp") == std::string::npos &&
                        name.find(".dll.tmp") == std::string::npos)
                        note(e);
                }
                continue;
            }
            for (auto it = fs::recursive_directory_iterator(w.first, ec); !ec && it != fs::recursive_directory_iterator();
                 it.increment(ec)) {
                if (it->path() == run_) {
                    it.disable_recursion_pending();
                    continue;
                }
                note(*it);
            }
        }
        return files;
    }

    // ------------------------------------------------------------ the end

    // Answers what is up so that the main window takes a command: file
    // dialogs cancelled, boxes left by Cancel, OK or No.
    HWND Quiet()
    {
        int restores = 0;
        for (int round = 0; round < 40; ++round) {
            bool busy = false;
            for (HWND d : window_answers::Dialogs(pid_)) {
                if (!IsWindowEnabled(d))
                    continue;
                busy = true;
                if (IsFileDialog(d)) {
                    Log("file dialog " + scn::Quote(TextOf(d)) + " cancelled");
                    window_answers::CancelFileDialog(d);
                } else {
                    const std::string text = window_answers::BoxText(d);
                    if (!text.empty() && PushButtons(d).size() == 1)
                        refused_ = true;
                    if (opened_ && !text.empty())
                        NoteOpenBox(text);
                    bool pressed = false;
                    for (const char *caption : {"Cancel", "OK", "No", "Close"})
                        if (!pressed && window_answers::PressButton(d, caption)) {
                            Log("box " + scn::Quote(Cut(text.empty() ? TextOf(d) : text, 60)) + " " + caption);
                            pressed = true;
                        }
                    if (!pressed) {
                        Foreground(d);
                        Key(VK_ESCAPE);
                    }
                }
                Settle();
                Check();
                break;
            }
            for (HWND h : window_answers::TopLevels(pid_))
                if (IsWindowVisible(h) && ClassOf(h) == "ComboLBox") {
                    busy = true;
                    Key(VK_ESCAPE);
                    Settle();
                }
            if (busy)
                continue;
            const std::vector<HWND> windows = Windows();
            const auto main = std::find_if(windows.begin(), windows.end(), [&](HWND h) { return IsMain(h); });
            if (main == windows.end()) {
                Sleep(100);
                continue;
            }
            // A field that refused its text gets its old text back first.
            // The look tour types nothing, so nothing of its can have been
            // refused: a box with OK alone that comes up late (a note of
            // the Open before, on a loaded machine) is no refusal, and
            // typing into the field that has the focus then would be an
            // edit of the tour's own.
            const HWND focus = Focused(*main);
            if (!o_.lookTour && refused_ && restores < 3 && focus && ClassOf(focus) == "Edit" && CanReach(focus)) {
                ++restores;
                refused_ = false;
                Restore(focus);
                continue;
            }
            return *main;
        }
        throw Fault{"the main window cannot be reached"};
    }

    // Answers a box so that what was asked goes on: OK, or No to a
    // question whether to save first, or its first button; its text.
    std::string AnswerToGoOn(HWND d)
    {
        const std::string text = window_answers::BoxText(d);
        bool pressed = window_answers::PressButton(d, "OK") || window_answers::PressButton(d, "No");
        if (!pressed) {
            const std::vector<HWND> buttons = PushButtons(d);
            if (!buttons.empty())
                window_answers::PressButton(d, window_answers::WithoutMnemonic(TextOf(buttons.front())));
        }
        Poll(3000, [&] { return !IsWindow(d) || !IsWindowVisible(d); });
        return text.empty() ? TextOf(d) : text;
    }

    // The boxes that come up until none has for a moment and the program
    // has taken all that the command and the answers set off, with no box
    // on its way (at most ms, and the time to drain), each answered to go
    // on; their texts.  On a loaded machine a command's next box may come
    // long after the last: one left up would be answered later, by another
    // step, as if that step had brought it.
    std::vector<std::string> BoxesFor(DWORD ms, HWND except = nullptr)
    {
        std::vector<std::string> texts;
        const DWORD start = GetTickCount();
        DWORD quiet = GetTickCount();
        const auto boxUp = [&]() -> HWND {
            for (HWND d : window_answers::Dialogs(pid_))
                if (d != except && !IsFileDialog(d) && IsWindowEnabled(d))
                    return d;
            return nullptr;
        };
        while (GetTickCount() - start < ms) {
            if (const HWND d = boxUp()) {
                texts.push_back(AnswerToGoOn(d));
                quiet = GetTickCount();
                continue;
            }
            if (GetTickCount() - quiet >= 400 && (!Drain() || (!boxUp() && !BoxOnItsWay())))
                break;
            Sleep(30);
            Ping();
        }
        return texts;
    }

    static std::string Joined(const std::vector<std::string> &texts)
    {
        std::string s;
        for (const std::string &t : texts)
            s += " " + scn::Quote(t);
        return s;
    }

    struct Asked {
        bool dialog = false;               // the file dialog came and was answered
        std::vector<std::string> before;   // boxes before the file dialog
        std::vector<std::string> after;    // and after it
    };

    // Chooses File command tag of the main window and answers its file
    // dialog with name; the boxes on the way, answered to go on.
    Asked FileCommand(long tag, const char *what, const std::string &name)
    {
        const HWND main = Quiet();
        // Just started, the program enables its file commands in a moment
        // (on a machine with every core busy, a few seconds).
        if (!Poll(30000, [&] {
                const long state = window_answers::MenuState(main, tag);
                return state >= 0 && !(state & (MF_GRAYED | MF_DISABLED));
            }))
            throw Fault{std::string("File ") + what + " cannot be chosen"};
        Log(std::string("File ") + what + " " + scn::Quote(name));
        Foreground(main);
        PostMessageA(main, WM_COMMAND, static_cast<WPARAM>(tag), 0);
        HWND dialog = nullptr;
        Asked asked;
        auto up = [&] {
            for (HWND d : window_answers::Dialogs(pid_)) {
                if (IsFileDialog(d)) {
                    dialog = d;
                    return true;
                }
                if (IsWindowEnabled(d))
                    asked.before.push_back(AnswerToGoOn(d));
            }
            return false;
        };
        Poll(10000, up);
        if (!dialog && asked.before.empty())
            Poll(window_answers::kStartLimit, [&] { return up() || !window_answers::DialogBeingBuilt(pid_); });
        // A command may refuse before its dialog (a scenario that may not
        // be saved says why): the caller judges the boxes.
        if (!dialog && asked.before.empty())
            throw Fault{std::string("File ") + what + " shows no file dialog"};
        if (!dialog) {
            Check();
            return asked;
        }
        asked.dialog = true;
        window_answers::ChooseFileName(dialog, name);
        if (!Poll(10000, [&] {
                return !IsWindow(dialog) || !IsWindowVisible(dialog) ||
                       window_answers::DialogQuestionUp(pid_, dialog);
            }))
            throw Fault{std::string("the file dialog of File ") + what + " stays up"};
        Ping();
        asked.after = BoxesFor(5000, dialog);
        if (tag == kMenuOpen) {
            opened_ = true;
            openedBoxes_.clear();
            for (const std::string &box : asked.after)
                NoteOpenBox(box);
        }
        Check();
        return asked;
    }

    static std::string Read(const fs::path &p)
    {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // Where two texts first differ, as a line number and both lines.
    static std::string FirstDifference(const std::string &a, const std::string &b)
    {
        std::istringstream sa(a), sb(b);
        std::string la, lb;
        for (int line = 1;; ++line) {
            const bool ga = static_cast<bool>(std::getline(sa, la)), gb = static_cast<bool>(std::getline(sb, lb));
            if (!ga && !gb)
                return "no difference";
            if (!ga || !gb || la != lb)
                return "line " + std::to_string(line) + ": " + scn::Quote(ga ? la : "<end>") + " and " +
                       scn::Quote(gb ? lb : "<end>");
        }
    }

    // The boxes before an Open's file dialog but those that speak of the
    // scenario in hand: an oil scenario without oil fractions may be
    // saved, and File Open with no page shown stores the Substances page,
    // which then says that no oil fraction is given.
    static std::vector<std::string> OnScenarioInHand(std::vector<std::string> boxes)
    {
        boxes.erase(std::remove(boxes.begin(), boxes.end(), std::string("No oil fractions specified!")), boxes.end());
        return boxes;
    }

    void NoteOpenBox(const std::string &text)
    {
        openedBoxes_.push_back(text);
        fileNotes_.insert(text);
    }

    // The boxes that are not among those an Open gave before.
    static std::vector<std::string> BoxesBeyond(const std::vector<std::string> &boxes,
                                                const std::vector<std::string> &given)
    {
        std::vector<std::string> beyond;
        for (const std::string &b : boxes)
            if (std::find(given.begin(), given.end(), b) == given.end())
                beyond.push_back(b);
        return beyond;
    }

    // Both files of a save under the list name NAME.mdp are there.
    bool SavedPair(const std::string &name) const
    {
        return fs::exists(run_ / (name + ".inp")) && fs::exists(run_ / (name + ".mdp"));
    }

    // Where the saves under two list names differ: their input files, or
    // their list files but for the names; "" when they write the same.
    std::string DifferenceOfSaves(const std::string &first, const std::string &second) const
    {
        const std::string in1 = Read(run_ / (first + ".inp")), in2 = Read(run_ / (second + ".inp"));
        if (in1 != in2)
            return "the input files differ at " + FirstDifference(in1, in2);
        std::string list1 = Read(run_ / (first + ".mdp"));
        const std::string list2 = Read(run_ / (second + ".mdp"));
        for (size_t at = list1.find(first); at != std::string::npos; at = list1.find(first, at + second.size()))
            list1.replace(at, first.size(), second);
        if (list1 != list2)
            return "the list files differ (but for their names) at " + FirstDifference(list1, list2);
        return std::string();
    }

    void RoundTrip()
    {
        std::string first = "monkey_end_1";
        const std::string second = "monkey_end_2";
        Asked asked = FileCommand(1005, "Save as", first + ".mdp");
        if (!SavedPair(first)) {
            // The actions may leave a scenario that may not be saved (no
            // hydrodynamics, a field that refuses its text): the round trip
            // then starts from the example.
            std::printf("monkey note: seed %llu: at the end the scenario was not saved; boxes:%s\n",
                        static_cast<unsigned long long>(o_.seed), Joined(asked.before).c_str());
            std::printf("monkey note: and%s\n", Joined(asked.after).c_str());
            OpenExample();
            first = "monkey_end_0";
            asked = FileCommand(1005, "Save as", first + ".mdp");
            if (!SavedPair(first))
                throw Fault{"at the end Save as " + first + ".mdp wrote no scenario; boxes:" +
                            Joined(asked.before) + Joined(asked.after)};
        }
        // Opened again, the scenario may give the notes the file it came
        // from gave (an initial-condition file not found), and no other box.
        const std::vector<std::string> own = openedBoxes_;
        asked = FileCommand(kMenuOpen, "Open", first + ".mdp");
        if (!OnScenarioInHand(asked.before).empty() || !BoxesBeyond(asked.after, own).empty())
            throw Fault{"Open of the scenario just saved gives boxes:" + Joined(asked.before) + Joined(asked.after)};
        const std::vector<std::string> reopened = asked.after;
        asked = FileCommand(1005, "Save as", second + ".mdp");
        if (!SavedPair(second))
            throw Fault{"at the end Save as " + second + ".mdp wrote no scenario; boxes:" + Joined(asked.before) +
                        Joined(asked.after)};
        const std::string differ = DifferenceOfSaves(first, second);
        if (!differ.empty())
            throw Fault{"saved, opened and saved again, " + differ};
        asked = FileCommand(kMenuOpen, "Open", second + ".mdp");
        if (!OnScenarioInHand(asked.before).empty() || !BoxesBeyond(asked.after, reopened).empty())
            throw Fault{"Open of the second save gives boxes:" + Joined(asked.before) + Joined(asked.after)};
        const HWND main = Quiet();
        Log("File Exit");
        PostMessageA(main, WM_COMMAND, 1008, 0);
        const std::vector<std::string> boxes = BoxesFor(1000);
        if (!boxes.empty())
            throw Fault{"File Exit after Open asks:" + Joined(boxes)};
        if (WaitForSingleObject(process_, 10000) != WAIT_OBJECT_0)
            throw Fault{"the program did not end after File Exit"};
        DWORD code = 0;
        GetExitCodeProcess(process_, &code);
        if (code != 0)
            throw Fault{"the program ended with exit code " + std::to_string(code) + " after File Exit"};
    }

    // ------------------------------------------------------------ the look tour

    // The notes a look may bring up: the program says what it does not
    // show.
    static bool IsLookNote(const std::string &text)
    {
        static const char *const kNotes[] = {"Temperature model no longer supported",
                                             "Red tide model no longer supported", "No oil fractions specified!"};
        return std::any_of(std::begin(kNotes), std::end(kNotes), [&](const char *n) { return text == n; });
    }

    // A modal box disables the main window, then takes the messages sent
    // to its thread before it shows itself: the program answers that
    // nothing waits while the box is not yet up.  A disabled main window
    // with no other window the user could use is a box on its way.
    bool BoxOnItsWay() const
    {
        bool mainDisabled = false;
        bool otherEnabled = false;
        for (HWND h : window_answers::TopLevels(pid_)) {
            if (!IsWindowVisible(h))
                continue;
            if (IsMain(h))
                mainDisabled = !IsWindowEnabled(h);
            else if (IsWindowEnabled(h) && ClassOf(h) != "tooltips_class32")
                otherEnabled = true;
        }
        return mainDisabled && !otherEnabled;
    }

    // The boxes a look brought up: its notes answered, anything else a
    // fault of the look.  Each time the program has taken all that the
    // look, or the answer to its last box, set off (Drain), the box that
    // is up is answered; with none up, the look is over.
    void AnswerLookBoxes(const std::string &what)
    {
        const DWORD start = GetTickCount();
        while (GetTickCount() - start < 10000) {
            if (!Drain())
                throw Fault{"the program did not take the look " + what + " within 20 s"};
            HWND box = nullptr;
            for (HWND d : window_answers::Dialogs(pid_))
                if (IsWindowEnabled(d)) {
                    box = d;
                    break;
                }
            if (!box) {
                if (!BoxOnItsWay())
                    return;
                Sleep(10);
                continue;
            }
            const std::string text = window_answers::BoxText(box);
            if (!IsLookNote(text))
                throw Fault{"the look " + what + " brought up a box: " + scn::Quote(text.empty() ? TextOf(box) : text)};
            Log("box " + scn::Quote(text) + " OK");
            AnswerToGoOn(box);
        }
    }

    // A visible control of the main window: id inside the pane parent (the
    // main window's own child for parent 0).
    HWND TourControl(int parent, int id) const
    {
        const std::vector<HWND> windows = Windows();
        const auto main = std::find_if(windows.begin(), windows.end(), [&](HWND h) { return IsMain(h); });
        if (main == windows.end())
            return nullptr;
        for (HWND h : window_answers::ShownDescendants(*main))
            if (GetDlgCtrlID(h) == id && CanReach(h) &&
                (parent == 0 ? GetParent(h) == *main : ParentId(h) == parent))
                return h;
        return nullptr;
    }

    void TourClick(HWND c, const std::string &what)
    {
        Log("look: click " + what);
        Foreground(c);
        RECT r{};
        GetClientRect(c, &r);
        MouseAt(c, r.right / 2, r.bottom / 2);
        Ping();
        AnswerLookBoxes(what);
    }

    // A step of the tour clicks the control it names: one it cannot reach
    // fails the tour, unless the step is one that the scenario may not
    // offer (optional: the oil page, the model pane of a tracer).
    bool TourClick(int parent, int id, bool optional = false)
    {
        const HWND c = TourControl(parent, id);
        const std::string what = std::to_string(parent) + "/" + std::to_string(id);
        if (c)
            TourClick(c, what);
        else if (!optional)
            throw Fault{"the look tour cannot reach the control " + what};
        else
            Log("look: " + what + " not offered");
        return c != nullptr;
    }

    // Tab through the fields of the pane parent from its first field,
    // forward round the whole focus order and back: each key lands the
    // focus on a control the user can reach, in the main window.
    void TourTabs(int parent)
    {
        // A note the page brought up (a model no longer supported) first.
        AnswerLookBoxes("the page of " + std::to_string(parent));
        const std::vector<HWND> windows = Windows();
        const auto main = std::find_if(windows.begin(), windows.end(), [&](HWND h) { return IsMain(h); });
        if (main == windows.end())
            throw Fault{"the look tour finds no main window for the Tabs of " + std::to_string(parent)};
        std::vector<HWND> fields;
        size_t reachable = 0;
        for (HWND h : window_answers::ShownDescendants(*main))
            if (ParentId(h) == parent && CanReach(h)) {
                ++reachable;
                if (ClassOf(h) == "Edit")
                    fields.push_back(h);
            }
        if (fields.empty())
            return;
        TourClick(fields.front(), std::to_string(parent) + "/" + std::to_string(GetDlgCtrlID(fields.front())));
        const program_state::Saved marksBefore = SaveText();
        // Once round the pane's controls and one step more.
        const size_t steps = reachable + 1;
        for (const bool back : {false, true})
            for (size_t k = 0; k < steps; ++k) {
                const std::string what = std::string(back ? "shift+tab" : "tab") + " in " + std::to_string(parent);
                Log("look: key " + what);
                Foreground(*main);
                // The key is in the program's queue once SendInput returns:
                // the boxes' wait (Drain) holds until the program took it.
                Key(VK_TAB, back);
                AnswerLookBoxes(what);
                const HWND focus = Focused(*main);
                if (!focus || !CanReach(focus) || GetAncestor(focus, GA_ROOT) != *main)
                    throw Fault{"the key " + what + " took the focus to " +
                                (focus ? Describe(focus) + (CanReach(focus) ? "" : ", which the user cannot reach")
                                       : std::string("no control"))};
            }
        // The focus passed through every field, and nothing was typed.
        const program_state::Saved marksAfter = SaveText();
        if (marksAfter.marks != marksBefore.marks)
            throw Fault{"the Tabs through " + std::to_string(parent) + " marked " +
                        std::to_string(marksAfter.marks - marksBefore.marks) +
                        " control(s) edited, with nothing typed: marked " + scn::Quote(marksBefore.marked) +
                        ", then " + scn::Quote(marksAfter.marked)};
    }

    // Each item of a list chosen in turn, each followed by more looks.
    void TourList(int parent, int id, const std::function<void()> &each = nullptr, bool optional = false)
    {
        for (int item = 0;; ++item) {
            const HWND list = TourControl(parent, id);
            DWORD_PTR count = 0, top = 0, height = 0;
            if (!list && item == 0 && !optional)
                throw Fault{"the look tour cannot reach the list " + std::to_string(parent) + "/" + std::to_string(id)};
            if (!list || !Send(list, LB_GETCOUNT, 0, 0, &count) ||
                item >= static_cast<int>(count))
                return;
            Send(list, LB_SETTOPINDEX, static_cast<WPARAM>(item), 0);
            Send(list, LB_GETTOPINDEX, 0, 0, &top);
            Send(list, LB_GETITEMHEIGHT, 0, 0, &height);
            const std::string what = std::to_string(parent) + "/" + std::to_string(id) + " item " + std::to_string(item);
            Log("look: click " + what);
            Foreground(list);
            MouseAt(list, 4, static_cast<int>((static_cast<DWORD_PTR>(item) - top) * height + height / 2));
            Ping();
            AnswerLookBoxes(what);
            if (each)
                each();
        }
    }

    // A time-table window opened by its button and closed by its close
    // box: it goes, saying nothing.
    void TourTableWindow(int parent, int id, const char *title, bool optional = false)
    {
        if (!TourClick(parent, id, optional))
            return;
        HWND window = nullptr;
        Poll(3000, [&] {
            for (HWND h : window_answers::TopLevels(pid_))
                if (IsWindowVisible(h) && TextOf(h) == title)
                    window = h;
            return window != nullptr;
        });
        if (!window)
            throw Fault{std::string("the button ") + std::to_string(parent) + "/" + std::to_string(id) +
                        " showed no window \"" + title + "\""};
        Log(std::string("look: close box of \"") + title + "\"");
        PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
        Ping();
        AnswerLookBoxes(std::string("close box of ") + title);
        if (!Poll(3000, [&] { return !IsWindowVisible(window); }))
            throw Fault{std::string("the window \"") + title + "\", only looked at, stays up after its close box"};
    }

    // Every page with its sub-panes, list entries and time-table windows,
    // and the map window, shown and left.
    void ShowEverything()
    {
        // The pane of each page's fields, for the Tabs.
        static const std::map<int, int> kPagePane = {{11, 106}, {1, 102}, {2, 119}, {3, 104}, {12, 185},
                                                     {6, 108}, {4, 166}, {7, 142}, {8, 144}, {9, 111}};
        for (const int button : {11, 1, 2, 3, 12, 6, 5, 4, 7, 8, 9}) {
            if (!TourClick(0, button, button == 12))
                continue;
            switch (button) {
            // The page is not shown for a model no longer supported.
            case 2: TourList(119, 4, nullptr, true); break;
            case 5:
                TourClick(127, 2);
                TourTabs(128);
                TourClick(127, 3);
                TourClick(183, 2);
                TourTabs(184);
                TourClick(183, 3);
                TourList(130, 9);
                TourTabs(130);
                TourClick(127, 4);
                TourTabs(132);
                if (TourClick(127, 5, true)) {
                    for (const int model : {134, 140, 180})
                        TourTabs(model);
                    TourList(180, 39, nullptr, true);
                    TourTableWindow(134, 23, "Intake table", true);
                }
                break;
            case 4: TourList(166, 1, [&] { TourTableWindow(166, 17, "Instantaneous release"); }); break;
            case 7: TourList(142, 1, [&] { TourTableWindow(142, 17, "Continuous release tables"); }); break;
            case 8: TourList(144, 1); break;
            case 9:
                TourClick(111, 21);
                TourTabs(177);
                TourClick(111, 22);
                break;
            default: break;
            }
            const auto pane = kPagePane.find(button);
            if (pane != kPagePane.end())
                TourTabs(pane->second);
        }
        const HWND main = Quiet();
        const long state = window_answers::MenuState(main, 1048);
        if (state >= 0 && !(state & (MF_GRAYED | MF_DISABLED))) {
            Log("look: menu View > Visualisation Area");
            PostMessageA(main, WM_COMMAND, 1048, 0);
            Ping();
            AnswerLookBoxes("View > Visualisation Area");
            for (HWND h : Windows())
                if (IsMap(h)) {
                    Log("look: close box of the map");
                    PostMessageA(h, WM_SYSCOMMAND, SC_CLOSE, 0);
                    Ping();
                    AnswerLookBoxes("close box of the map");
                }
        }
    }

    // What Save would write now, as the program tells it.
    program_state::Saved SaveText()
    {
        program_state::Saved saved;
        if (!program_state::AskSaved(Quiet(), &saved, 20000))
            throw Fault{"the program does not tell what Save would write"};
        return saved;
    }

    // One file opened, saved as it was read, every window looked at, and
    // saved again: the two saves write the same data, and what Save would
    // write is the same before and after the looks.  A file that Save
    // refuses as it was read (a check of Save's own) is held to the
    // second alone.
    void TourFile(const std::string &file, int number)
    {
        const std::string first = "tour" + std::to_string(number) + "_a", second = "tour" + std::to_string(number) + "_b";
        Asked asked = FileCommand(kMenuOpen, "Open", file);
        asked = FileCommand(1005, "Save as", first + ".mdp");
        const bool saved = SavedPair(first);
        if (!saved)
            std::printf("look tour note: %s is not saved as it was read; boxes:%s%s\n", file.c_str(),
                        Joined(asked.before).c_str(), Joined(asked.after).c_str());
        const program_state::Saved before = SaveText();
        ShowEverything();
        const program_state::Saved after = SaveText();
        if (after.text != before.text)
            throw Fault{"looking at every window of " + file + " changed what Save would write, at " +
                        FirstDifference(before.text, after.text)};
        const HWND main = Quiet();
        if (saved && TextOf(main).find(" *]") != std::string::npos)
            throw Fault{"looking at every window of " + file + " marked the scenario modified: " +
                        scn::Quote(TextOf(main))};
        if (!saved)
            return;
        asked = FileCommand(1005, "Save as", second + ".mdp");
        if (!SavedPair(second))
            throw Fault{"after the looks at " + file + " Save as wrote nothing; boxes:" + Joined(asked.before) +
                        Joined(asked.after)};
        const std::string differ = DifferenceOfSaves(first, second);
        if (!differ.empty())
            throw Fault{"looking at every window of " + file + " changed what Save writes: " + differ};
        std::printf("look tour: %s unchanged\n", file.c_str());
    }

    int RunLookTour(std::chrono::steady_clock::time_point began)
    {
        std::vector<std::string> files = {"trazest.inp"};
        for (const std::string &f : FilesInRun({".inp"}))
            if (f != "trazest.inp")
                files.push_back(f);
        if (!o_.lookFile.empty()) {
            if (std::find(files.begin(), files.end(), o_.lookFile) == files.end()) {
                std::printf("monkey: the look tour has no file %s\n", o_.lookFile.c_str());
                return 2;
            }
            files = {o_.lookFile};
        }
        try {
            Start();
            for (size_t i = 0; i < files.size(); ++i) {
                action_ = static_cast<long>(i) + 1;
                TourFile(files[i], static_cast<int>(i));
            }
            const HWND main = Quiet();
            Log("File Exit");
            PostMessageA(main, WM_COMMAND, 1008, 0);
            BoxesFor(1000);
            WaitForSingleObject(process_, 10000);
        } catch (const Fault &f) {
            Report(f.why);
            return 1;
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        std::printf("look tour passed: %zu files, %.1f s\n", files.size(), seconds);
        return 0;
    }

    // ------------------------------------------------------------ failure

    void Report(const std::string &why)
    {
        if (o_.lookTour) {
            std::printf("LOOK TOUR FAILED: file %ld: %s\n", action_, why.c_str());
            std::printf("replay: traz_gui_driver --program %s --source %s --work %s --look-tour%s%s\n",
                        o_.program.c_str(), o_.source.c_str(), o_.work.c_str(), o_.lookFile.empty() ? "" : " ",
                        o_.lookFile.c_str());
        } else {
            std::printf("MONKEY FAILED: seed %llu, action %ld of %ld: %s\n", static_cast<unsigned long long>(o_.seed),
                        action_, o_.actions, why.c_str());
            std::printf("replay: traz_gui_driver --program %s --source %s --work %s --monkey %llu %ld\n",
                        o_.program.c_str(), o_.source.c_str(), o_.work.c_str(),
                        static_cast<unsigned long long>(o_.seed), std::min(action_, o_.actions));
        }
        std::printf("the last actions:\n");
        for (const std::string &line : recent_)
            std::printf("  %s\n", line.c_str());
        const fs::path shot = fs::absolute(fs::path(o_.work) / "failure.bmp");
        std::printf("work folder kept: %s\n", run_.string().c_str());
        if (Screenshot(shot.string(), nullptr))
            std::printf("screenshot: %s\n", shot.string().c_str());
        if (process_)
            std::printf("%s", window_answers::DescribeWindows(pid_, scn::Quote).c_str());
        std::fflush(stdout);
        EndProgram();
    }


    Options o_;
    Random random_;
    fs::path run_;
    std::vector<MenuItem> items_;
    std::vector<std::pair<fs::path, bool>> watched_;   // folder, recursively
    std::map<std::string, std::string> before_;
    // The keys of the standing breaks right after the last File Open: any
    // other break an action makes is a fault.
    std::set<std::string> baseline_;
    bool opened_ = false;         // a File Open was answered: the next check takes the baseline
    // The boxes the last File Open gave before that check: the notes of the
    // file read, which an Open of the scenario saved may give again; and
    // those of every File Open so far.
    std::vector<std::string> openedBoxes_;
    std::set<std::string> fileNotes_;
    std::deque<std::string> recent_;
    HANDLE process_ = nullptr;
    DWORD pid_ = 0;
    mutable HWND answering_ = nullptr;  // the program's window that answered the queue-state question
    long action_ = 0;
    bool exitAsked_ = false;      // the user chose to leave: the program may end
    int stayedAfterExit_ = 0;     // checks since then that saw it stay, no box up
    bool boxUp_ = false;          // this action answered a box or dialog
    bool boxAnswered_ = false;    // the one before did
    bool refused_ = false;        // a box told of a refusal (it had OK alone), not mended yet
    std::map<HWND, std::string> accepted_;   // fields' texts before the monkey typed
    int restarts_ = 0;
    int looksChecked_ = 0;                   // looks whose saves were compared
    int lossesChecked_ = 0;                  // Yes to a loss question, the file compared
    program_state::Saved lastSaved_;         // what Save wrote before the last action
    int keptChecked_ = 0;                    // typed values found again
    // The field the last action typed into: its text before, and whether
    // the typing was left by Tab with every key taken.
    struct Typed {
        HWND field = nullptr;
        std::string before;
        bool left = false;
    };
    Typed typed_;
    bool look_ = false;                      // this action only shows something
    bool pageSwitch_ = false;                // this action clicked a page button
    bool edited_ = true;                     // an edit of the monkey's may wait to be stored
    bool editedBefore_ = true;               // so it was before this action
    std::string lookWhat_;
    std::unique_ptr<program_state::Saved> before_saved_;   // what Save wrote before it
};

}  // namespace

int Run(const Options &options)
{
    return Monkey(options).Run();
}

std::vector<uint32_t> ScreenPixels(const RECT &part)
{
    const int w = part.right - part.left, h = part.bottom - part.top;
    std::vector<uint32_t> pixels;
    if (w <= 0 || h <= 0)
        return pixels;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void *bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap && bits) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        const bool ok = BitBlt(memory, 0, 0, w, h, screen, part.left, part.top, SRCCOPY) != FALSE;
        SelectObject(memory, old);
        GdiFlush();
        if (ok) {
            const auto *px = static_cast<const uint32_t *>(bits);
            pixels.assign(px, px + static_cast<size_t>(w) * static_cast<size_t>(h));
            for (uint32_t &p : pixels)
                p &= 0xFFFFFFu;
        }
    }
    if (bitmap)
        DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

bool Screenshot(const std::string &file, const RECT *part)
{
    const RECT r = part ? *part : RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    const int w = r.right - r.left, h = r.bottom - r.top;
    const std::vector<uint32_t> pixels = ScreenPixels(r);
    if (pixels.empty())
        return false;
    // A 24-bit BMP: rows from the bottom, each padded to four bytes.
    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = w;
    info.biHeight = h;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    const DWORD stride = (static_cast<DWORD>(w) * 3 + 3) & ~3u;
    std::vector<char> rows(static_cast<size_t>(stride) * static_cast<size_t>(h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t p = pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
            char *at = &rows[static_cast<size_t>(h - 1 - y) * stride + static_cast<size_t>(x) * 3];
            at[0] = static_cast<char>(p & 0xFF);
            at[1] = static_cast<char>((p >> 8) & 0xFF);
            at[2] = static_cast<char>((p >> 16) & 0xFF);
        }
    BITMAPFILEHEADER head{};
    head.bfType = 0x4D42;
    head.bfOffBits = sizeof head + sizeof info;
    head.bfSize = head.bfOffBits + static_cast<DWORD>(rows.size());
    std::ofstream out(fs::path(file), std::ios::binary);
    out.write(reinterpret_cast<const char *>(&head), sizeof head);
    out.write(reinterpret_cast<const char *>(&info), sizeof info);
    out.write(rows.data(), static_cast<std::streamsize>(rows.size()));
    return static_cast<bool>(out);
}

}  // namespace monkey
