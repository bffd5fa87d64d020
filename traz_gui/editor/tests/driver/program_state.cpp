// Reading the editor's state from the program (program_state.h).
#include "program_state.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "gui_test_protocol.h"

namespace program_state {
namespace {

std::string g_received;
bool g_answered = false;

// Accepts WM_COPYDATA only when its dwData tag is TRAZ_GUI_TEST_STATE_DATA, copying exactly cbData
// bytes so the text needs no closing zero, and returns TRUE to the sender. A WM_COPYDATA with
// another tag gets FALSE, and every other message goes to DefWindowProcA.
LRESULT CALLBACK ReceiverProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COPYDATA) {
        const auto *data = reinterpret_cast<const COPYDATASTRUCT *>(lParam);
        if (data && data->dwData == TRAZ_GUI_TEST_STATE_DATA) {
            g_received.assign(static_cast<const char *>(data->lpData), data->cbData);
            g_answered = true;
            return TRUE;
        }
        return FALSE;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// The message-only window that takes the answers of this thread.
HWND Receiver()
{
    // Made on the first call and kept for the process; if CreateWindowA fails it stays null and
    // the next call tries again. A WM_COPYDATA sent to it while this thread waits in
    // SendMessageTimeoutA with SMTO_NORMAL is handled inside that wait.
    static HWND receiver = nullptr;
    if (!receiver) {
        WNDCLASSA c{};
        c.lpfnWndProc = ReceiverProc;
        c.hInstance = GetModuleHandleA(nullptr);
        c.lpszClassName = "TrazGuiTestStateReceiver";
        RegisterClassA(&c);
        receiver = CreateWindowA(c.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, c.hInstance, nullptr);
    }
    return receiver;
}

// Splits at each tab and undoes escapes: \n and \t give newline and tab, a backslash before any
// other character keeps that character, and a backslash at the line's end stays. There is always
// at least one field, so an empty line gives {""} and a trailing tab adds an empty last field.
std::vector<std::string> Split(const std::string &line)
{
    std::vector<std::string> fields;
    std::string field;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\t') {
            fields.push_back(field);
            field.clear();
        } else if (c == '\\' && i + 1 < line.size()) {
            const char e = line[++i];
            field += e == 'n' ? '\n' : e == 't' ? '\t' : e;
        } else {
            field += c;
        }
    }
    fields.push_back(field);
    return fields;
}

// Text without leading digits reads as 0, so a bad number never fails a parse.
int Int(const std::string &text) { return static_cast<int>(std::strtol(text.c_str(), nullptr, 10)); }

// Fields from at onward are kind, index, m, n, x, y and name; x and y stay text so they compare
// exactly as sent. Fields after the seventh are ignored.
bool ReadPoint(const std::vector<std::string> &f, size_t at, Point *p)
{
    if (f.size() < at + 7)
        return false;
    p->kind = Int(f[at]);
    p->index = Int(f[at + 1]);
    p->m = Int(f[at + 2]);
    p->n = Int(f[at + 3]);
    p->x = f[at + 4];
    p->y = f[at + 5];
    p->name = f[at + 6];
    return true;
}

// E.g. kind 7, index 0, "Harbour", x 21070, y 41500, cell (8, 11) gives: observation point 0
// "Harbour" at x 21070, y 41500 in cell (8, 11).
std::string Describe(const Point &p)
{
    return KindName(p.kind) + " " + std::to_string(p.index) + " \"" + p.name + "\" at x " + p.x + ", y " + p.y +
           " in cell (" + std::to_string(p.m) + ", " + std::to_string(p.n) + ")";
}

// The kinds MapFaults and LegendFaults check; their order is the order of the legend rows
// LegendFaults expects.
const int kKinds[] = {7, 10, 11};

// The characters of a name that a point of the map holds.
const size_t kMapNameChars = 39;

}  // namespace

namespace {

// Asks the program's main window one of the questions whose answer comes
// as a text; false when it gives none within timeout ms.
bool AskText(HWND mainWindow, const char *name, DWORD timeout, std::string *text)
{
    const HWND receiver = Receiver();
    // The same name gives the same message number in every process, so the program can recognise
    // the question.
    const UINT question = RegisterWindowMessageA(name);
    if (!receiver || !mainWindow)
        return false;
    // In the middle of a command the program tells nothing: it is asked
    // again until the command is over.
    const DWORD start = GetTickCount();
    for (;;) {
        g_answered = false;
        g_received.clear();
        DWORD_PTR result = 0;
        // The send waits only for the time left: with timeout 3000 and 2990 ms spent, it waits 10
        // ms; at 3000 the loop gives up without sending. A result without TRAZ_GUI_TEST_ANSWERED,
        // such as 0 from a window that ignores the message, counts as no answer.
        const DWORD spent = GetTickCount() - start;
        if (spent >= timeout ||
            !SendMessageTimeoutA(mainWindow, question, reinterpret_cast<WPARAM>(receiver), 0, SMTO_NORMAL,
                                 timeout - spent, &result) ||
            (result & TRAZ_GUI_TEST_ANSWERED) == 0)
            return false;
        if (!(result & TRAZ_GUI_TEST_BUSY))
            break;
        Sleep(10);
    }
    // Only ReceiverProc sets this, so a result marked answered still fails if no text came.
    if (!g_answered)
        return false;
    *text = g_received;
    return true;
}

}  // namespace

// If Parse rejects the text, state keeps what was read before the bad line.
bool Ask(HWND mainWindow, State *state, DWORD timeout)
{
    std::string text;
    return AskText(mainWindow, TRAZ_GUI_TEST_STATE, timeout, &text) && Parse(text, state);
}

// The first line is "edits" followed by tab-separated fields: edits, marks and the marked
// controls; the remaining lines are the file's text. E.g. "edits\t2\t1\tw/c\n…" gives 2, 1 and
// "w/c". Absent marks and marked fields read as 0 and empty, and Split always gives counts[0].
bool AskSaved(HWND mainWindow, Saved *saved, DWORD timeout)
{
    std::string text;
    if (!AskText(mainWindow, TRAZ_GUI_TEST_SAVED, timeout, &text))
        return false;
    const size_t end = text.find('\n');
    if (text.compare(0, 6, "edits\t") != 0 || end == std::string::npos)
        return false;
    const std::vector<std::string> counts = Split(text.substr(6, end - 6));
    saved->edits = Int(counts[0]);
    saved->marks = counts.size() > 1 ? Int(counts[1]) : 0;
    saved->marked = counts.size() > 2 ? counts[2] : std::string();
    saved->text = text.substr(end + 1);
    return true;
}

// Every line must start with a known key and carry enough fields; otherwise, including on an empty
// line, the whole parse fails.
bool Parse(const std::string &text, State *state)
{
    *state = State();
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const std::vector<std::string> f = Split(line);
        const std::string &what = f[0];
        if (what == "break" && f.size() >= 7) {
            // The fields are rule, then "always" or another word, page, subPane, item and message;
            // read holds only when an eighth field is "read".
            state->breaks.push_back({f[1], f[2] == "always", Int(f[3]), Int(f[4]), Int(f[5]), f[6],
                                     f.size() >= 8 && f[7] == "read"});
        } else if (what == "validity" && f.size() >= 7) {
            // A later validity line overwrites an earlier one.
            for (int i = 0; i < 6; ++i)
                state->validity[i] = Int(f[static_cast<size_t>(i) + 1]);
        } else if (what == "location") {
            Point p;
            if (!ReadPoint(f, 1, &p))
                return false;
            state->locations.push_back(p);
        } else if (what == "map" && f.size() >= 3) {
            MapWindow w;
            w.number = Int(f[1]);
            // E.g. "7,10" gives shown {7, 10}; an empty field gives none.
            std::istringstream kinds(f[2]);
            for (std::string k; std::getline(kinds, k, ',');)
                w.shown.push_back(Int(k));
            state->maps.push_back(w);
        } else if (what == "object" && f.size() >= 2) {
            Point p;
            // Field 1 names the window and the point starts at field 2. An object must follow the
            // map line of its own window, because it is added to the last window read.
            if (!ReadPoint(f, 2, &p) || state->maps.empty() || state->maps.back().number != Int(f[1]))
                return false;
            state->maps.back().objects.push_back(p);
        } else if (what == "legend" && f.size() >= 2) {
            // Any word other than "open" leaves the legend closed.
            state->legendOpen = f[1] == "open";
        } else if (what == "legend-row" && f.size() >= 2) {
            state->legendRows.push_back(f[1]);
        } else {
            return false;
        }
    }
    return true;
}

std::string KindName(int kind)
{
    switch (kind) {
    case 7: return "observation point";
    case 10: return "instantaneous release";
    case 11: return "continuous release";
    default: return "kind " + std::to_string(kind);
    }
}

int KindOf(const std::string &word)
{
    if (word == "7" || word == "observation") return 7;
    if (word == "10" || word == "instantaneous") return 10;
    if (word == "11" || word == "continuous") return 11;
    return -1;
}

// For each window and each kind in kKinds, matches the window's objects with the editor's
// locations of that kind by position in their lists, not by index. At most one fault is reported
// per window and kind: the first missing object, extra object, or difference in cell, coordinates
// or name.
std::vector<std::string> MapFaults(const State &state)
{
    std::vector<std::string> faults;
    for (const MapWindow &w : state.maps)
        for (int kind : kKinds) {
            std::vector<Point> held, edited;
            for (const Point &p : w.objects)
                if (p.kind == kind)
                    held.push_back(p);
            for (const Point &p : state.locations)
                if (p.kind == kind)
                    edited.push_back(p);
            const std::string where = "map window " + std::to_string(w.number) + ": ";
            for (size_t i = 0; i < std::max(held.size(), edited.size()); ++i) {
                if (i >= held.size()) {
                    faults.push_back(where + "no " + KindName(kind) + " " + std::to_string(i) + "; the editor has " +
                                     Describe(edited[i]));
                    break;
                }
                if (i >= edited.size()) {
                    faults.push_back(where + "holds " + Describe(held[i]) + ", which the editor does not have");
                    break;
                }
                // A point's name on the map holds fewer characters than a
                // location's.
                const Point &a = held[i], &b = edited[i];
                // E.g. a 40-character location name agrees with its first 39 characters on the
                // map.
                if (a.m != b.m || a.n != b.n || a.x != b.x || a.y != b.y ||
                    a.name != b.name.substr(0, kMapNameChars)) {
                    faults.push_back(where + "holds " + Describe(a) + "; the editor has " + Describe(b));
                    break;
                }
            }
        }
    return faults;
}

std::vector<std::string> LegendFaults(const State &state)
{
    if (!state.legendOpen)
        return {};
    // The kinds that have objects: the map windows' (all hold the same
    // sets), or the editor's without a map window.
    const std::vector<Point> &objects = state.maps.empty() ? state.locations : state.maps.front().objects;
    std::vector<std::string> expected;
    for (int kind : kKinds)
        if (std::any_of(objects.begin(), objects.end(), [&](const Point &p) { return p.kind == kind; }))
            expected.push_back(KindName(kind));
    // The order counts: the same rows in another order are a fault.
    if (expected == state.legendRows)
        return {};
    // E.g. {"a", "b"} gives "(a, b)" and an empty list gives "()".
    auto joined = [](const std::vector<std::string> &rows) {
        std::string s;
        for (const std::string &r : rows)
            s += (s.empty() ? "" : ", ") + r;
        return "(" + s + ")";
    };
    return {"the legend lists " + joined(state.legendRows) + ", the kinds with objects are " + joined(expected)};
}

std::vector<const Break *> StandingBreaks(const State &state)
{
    std::vector<const Break *> standing;
    for (const Break &b : state.breaks) {
        if (!b.always)
            continue;
        // E.g. validity 1 1 1 1 0 1 drops a break of "map.stop…" but keeps one of "history.stop…".
        // For rules with neither prefix the flags go unread. The pointers point into state.breaks.
        const bool history = b.rule.rfind("history.", 0) == 0, map = b.rule.rfind("map.", 0) == 0;
        const int *flags = state.validity + (map ? 3 : 0);
        if ((history || map) && !(flags[0] && flags[1] && flags[2]))
            continue;
        standing.push_back(&b);
    }
    return standing;
}

std::string BreakKey(const Break &b)
{
    // Page, subPane, always and read are not part of the key, so a break that only changes these
    // matches the baseline.
    return b.rule + "|" + std::to_string(b.item) + "|" + b.message;
}

std::vector<std::string> BreaksBeyond(const State &state, const std::set<std::string> &baseline)
{
    std::vector<std::string> faults;
    for (const Break *b : StandingBreaks(state)) {
        if (baseline.count(BreakKey(*b)))
            continue;
        std::string message;
        // Newlines in the message become "\n" so each fault stays on one line.
        for (char c : b->message)
            message += c == '\n' ? std::string("\\n") : std::string(1, c);
        faults.push_back("the scenario breaks a rule (" + b->rule + ", page " + std::to_string(b->page) +
                         (b->item >= 0 ? ", item " + std::to_string(b->item) : std::string()) +
                         ") that it did not break when it was opened: \"" + message + "\"");
    }
    return faults;
}

}  // namespace program_state
