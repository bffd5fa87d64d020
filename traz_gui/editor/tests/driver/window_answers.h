// Finding a program's windows and answering its boxes and file dialogs as a
// user would: texts and classes of windows, a process's top-level windows
// and dialogs, the text of a message box, pressing a box's button by its
// caption, and naming a file in an open or save dialog.  Used by the GUI
// test driver (another process) and by test programs that run the editor
// in-process and answer from a second thread.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

// (the editor's protocol header by its place: programs that use these
// answers need not have the editor's include folder)
#include "../../include/gui_test_protocol.h"

namespace window_answers {

constexpr UINT kSendTimeout = 1500;   // ms for one message to another thread
constexpr DWORD kInputLimit = 60000;  // ms a program may take for one input message
constexpr DWORD kStartLimit = 120000; // ms a started program may take to wait for its user
constexpr DWORD kBoxLook = 20;        // ms between two looks for a box while an input is handled

// The pause before the next queue-state question to a program still at
// work after waited ms: a thread at work on a long handler is asked less
// often, as each question is taken in the midst of it.
inline DWORD BusyPollPause(DWORD waited) { return std::min<DWORD>(20, 2 + waited / 4); }

inline std::vector<HWND> TopLevels(DWORD pid);
inline std::string ClassOf(HWND hwnd);

// How the program took an input message (SendInputMessage).
enum class Taken {
    kHandled,  // its handler has returned
    kBoxUp,    // its handler shows a box (or a menu) and waits in that box's loop
    kGone,     // the window or the program ended first
    kLate,     // neither within the limit: the program is stuck
};

struct Delivery {
    Taken taken = Taken::kHandled;
    DWORD_PTR result = 0;  // the handler's answer (kHandled)
    HWND box = nullptr;    // the window that came up (kBoxUp), when one did
};

namespace detail {

// Answers to the input messages sent, by their number, until collected.
struct Replies {
    ULONG_PTR sent = 0;
    std::vector<std::pair<ULONG_PTR, LRESULT>> answers;
};

inline Replies &TheReplies()
{
    static Replies replies;
    return replies;
}

inline void CALLBACK Replied(HWND, UINT, ULONG_PTR id, LRESULT answer)
{
    TheReplies().answers.emplace_back(id, answer);
}

// Takes the answer to message id when it has come (an answer reaches this
// thread as it looks at its queue); answers to messages given up on are
// let go.
inline bool Collect(ULONG_PTR id, LRESULT *answer)
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    auto &answers = TheReplies().answers;
    bool found = false;
    for (auto it = answers.begin(); it != answers.end();) {
        if (it->first == id) {
            *answer = it->second;
            found = true;
        }
        it = it->first <= id ? answers.erase(it) : it + 1;
    }
    return found;
}

}  // namespace detail

// Sends a user's input (a click, a key) to a window of another program
// and waits until its handler has returned, or until the handler shows a
// box and waits for its answer: the input is never dropped and nothing
// sent later runs ahead of it.  A message sent with a timeout is dropped
// when the program has not taken it by then, which loses a click or a key
// on a busy machine; this one is sent with a callback, which always comes.
// A box is up when a new dialog or menu of the program shows (or the
// window's top-level window turns disabled) while the program's thread
// answers another message before this one: only a loop inside the
// handler, the box's own, does that.  Another window that shows while the
// handler goes on (a combo box's list, a document window) is no box.  The
// caller then sends nothing more of the same input, as the box now takes
// a user's hand.
inline Delivery SendInputMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool wide = false,
                                 DWORD limit = kInputLimit)
{
    Delivery d;
    DWORD pid = 0;
    if (!IsWindow(hwnd) || !GetWindowThreadProcessId(hwnd, &pid)) {
        d.taken = Taken::kGone;
        return d;
    }
    const HWND root = GetAncestor(hwnd, GA_ROOT);
    const bool rootEnabled = IsWindowEnabled(root) != FALSE;
    std::vector<HWND> before;
    for (HWND h : TopLevels(pid))
        if (IsWindowVisible(h))
            before.push_back(h);
    const ULONG_PTR id = ++detail::TheReplies().sent;
    if (!(wide ? SendMessageCallbackW : SendMessageCallbackA)(hwnd, message, wParam, lParam, detail::Replied, id)) {
        d.taken = Taken::kGone;
        return d;
    }
    LRESULT answer = 0;
    const DWORD start = GetTickCount();
    auto shown = [&] {
        HWND found = nullptr;
        for (HWND h : TopLevels(pid))
            if (IsWindowVisible(h) && std::find(before.begin(), before.end(), h) == before.end() &&
                (ClassOf(h) == "#32770" || ClassOf(h) == "#32768"))
                found = h;
        return found;
    };
    // The answer is looked for every millisecond (its message to this
    // thread's queue does not always end a wait at once); the program's
    // windows are looked over for a box only every kBoxLook ms: a look asks
    // the system for every top-level window and its class, time taken from
    // the program on a machine with few cores, and most inputs are answered
    // before the first look.
    DWORD looked = start;
    for (;;) {
        if (detail::Collect(id, &answer)) {
            d.result = static_cast<DWORD_PTR>(answer);
            return d;
        }
        const DWORD now = GetTickCount();
        if (now - looked < kBoxLook) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
            continue;
        }
        looked = now;
        if (shown() || (rootEnabled && !IsWindowEnabled(root))) {
            // Messages sent to one thread are taken in the order sent: an
            // answer to this one while the input has none comes from a
            // loop inside the input's handler.
            DWORD_PTR ignored = 0;
            if (SendMessageTimeoutA(root, WM_NULL, 0, 0, SMTO_NORMAL, 200, &ignored)) {
                if (detail::Collect(id, &answer)) {
                    d.result = static_cast<DWORD_PTR>(answer);
                    return d;
                }
                d.taken = Taken::kBoxUp;
                d.box = shown();
                return d;
            }
        }
        if (!IsWindow(hwnd)) {
            d.taken = Taken::kGone;
            return d;
        }
        if (GetTickCount() - start >= limit) {
            d.taken = Taken::kLate;
            return d;
        }
    }
}

// The state of a program's thread as the queue-state question of
// gui_test_protocol.h answers it: 1 something waits in its queue (or it is
// at work and does not answer within wait ms), 0 its queue is empty, -1 no
// window of it answers the question.  `answering`, the window that
// answered last, is asked first, the others only when it no longer does.
inline int QueueState(DWORD pid, HWND &answering, DWORD wait)
{
    static const UINT message = RegisterWindowMessageA(TRAZ_GUI_TEST_QUEUE_STATE);
    int queued = -1;
    auto ask = [&](HWND h) {
        DWORD_PTR state = 0;
        if (!IsWindow(h))
            return false;
        SetLastError(0);
        if (!SendMessageTimeoutA(h, message, 0, 0, SMTO_NORMAL, wait, &state)) {
            // Every window of the program is the one thread's: none
            // answers sooner.
            if (GetLastError() == ERROR_TIMEOUT && IsWindow(h)) {
                queued = 1;
                return true;
            }
            return false;
        }
        if (!(state & TRAZ_GUI_TEST_ANSWERED))
            return false;
        queued = (state & TRAZ_GUI_TEST_QUEUED) ? 1 : 0;
        return true;
    };
    if (!ask(answering)) {
        answering = nullptr;
        for (HWND h : TopLevels(pid))
            if (ask(h)) {
                answering = h;
                break;
            }
    }
    return queued;
}

inline std::string Narrow(const std::wstring &w)
{
    if (w.empty())
        return std::string();
    int n = WideCharToMultiByte(CP_ACP, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr, nullptr);
    return s;
}

// A window's text through WM_GETTEXT in its W form (marshalled between
// processes); "" when the window does not answer.
inline std::string TextOf(HWND hwnd)
{
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(hwnd, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kSendTimeout, &length))
        return std::string();
    std::wstring buffer(static_cast<size_t>(length) + 1, L'\0');
    DWORD_PTR got = 0;
    if (!SendMessageTimeoutW(hwnd, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()),
                             SMTO_ABORTIFHUNG, kSendTimeout, &got))
        return std::string();
    buffer.resize(static_cast<size_t>(got));
    return Narrow(buffer);
}

inline std::string ClassOf(HWND hwnd)
{
    char name[128] = "";
    GetClassNameA(hwnd, name, sizeof name);
    return name;
}

inline std::string WithoutMnemonic(const std::string &caption)
{
    std::string out;
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size())
            ++i;
        out.push_back(caption[i]);
    }
    return out;
}

inline std::vector<HWND> TopLevels(DWORD pid)
{
    struct Search {
        DWORD pid;
        std::vector<HWND> found;
    } search{pid, {}};
    EnumWindows(
        [](HWND hwnd, LPARAM p) -> BOOL {
            auto *s = reinterpret_cast<Search *>(p);
            DWORD owner = 0;
            GetWindowThreadProcessId(hwnd, &owner);
            if (owner == s->pid)
                s->found.push_back(hwnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

inline std::vector<HWND> Descendants(HWND parent)
{
    std::vector<HWND> found;
    EnumChildWindows(
        parent,
        [](HWND hwnd, LPARAM p) -> BOOL {
            reinterpret_cast<std::vector<HWND> *>(p)->push_back(hwnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// The windows below parent that a user sees (IsWindowVisible of each), in
// the order Descendants lists them.  A hidden window is passed over with
// all it holds: the editor keeps the controls of every page, most of them
// hidden, and each question about another program's window is a request
// to the window server, time taken from the program on a machine with
// few cores.
inline void AddShown(HWND parent, std::vector<HWND> *found)
{
    for (HWND h = GetWindow(parent, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
        if (!(GetWindowLongPtrA(h, GWL_STYLE) & WS_VISIBLE))
            continue;
        found->push_back(h);
        AddShown(h, found);
    }
}

inline std::vector<HWND> ShownDescendants(HWND parent)
{
    std::vector<HWND> found;
    if (IsWindowVisible(parent))
        AddShown(parent, &found);
    return found;
}

// The visible dialogs (message boxes, file dialogs) of a process.
inline std::vector<HWND> Dialogs(DWORD pid)
{
    std::vector<HWND> boxes;
    for (HWND h : TopLevels(pid))
        if (IsWindowVisible(h) && ClassOf(h) == "#32770")
            boxes.push_back(h);
    return boxes;
}

// A dialog of the process is being built: the system builds a file
// dialog hidden and shows it once it has read the folder, which on a
// loaded machine takes longer than a check waits.
inline bool DialogBeingBuilt(DWORD pid)
{
    for (HWND h : TopLevels(pid))
        if (!IsWindowVisible(h) && ClassOf(h) == "#32770")
            return true;
    return false;
}

// A system box's text is static 0xFFFF; the toolkit's own question boxes
// show theirs in static 5, the editor's question of a change in the
// read-only field 5 that scrolls (its line ends read as the others').
inline std::string BoxText(HWND box)
{
    HWND text = GetDlgItem(box, 0xFFFF);
    if (!text) {
        text = GetDlgItem(box, 5);
        const bool readOnlyField = text && ClassOf(text) == "Edit" && (GetWindowLongA(text, GWL_STYLE) & ES_READONLY);
        if (text && ClassOf(text) != "Static" && !readOnlyField)
            text = nullptr;
    }
    std::string shown = text ? TextOf(text) : std::string();
    for (size_t at = shown.find("\r\n"); at != std::string::npos; at = shown.find("\r\n", at))
        shown.erase(at, 1);
    return shown;
}

// The first dialog of the process whose box text (or, with byTitle, whose
// title) is text; nullptr when none is up.
inline HWND FindDialog(DWORD pid, const std::string &text, bool byTitle)
{
    for (HWND d : Dialogs(pid))
        if ((byTitle ? TextOf(d) : BoxText(d)) == text)
            return d;
    return nullptr;
}

// Posts the click of the dialog's visible button captioned caption (case
// and mnemonic ignored); false when it has none.
inline bool PressButton(HWND dialog, const std::string &caption)
{
    for (HWND h : ShownDescendants(dialog)) {
        if (ClassOf(h) != "Button")
            continue;
        if (lstrcmpiA(WithoutMnemonic(TextOf(h)).c_str(), caption.c_str()) == 0) {
            PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(h), BN_CLICKED), reinterpret_cast<LPARAM>(h));
            return true;
        }
    }
    return false;
}

inline void CancelFileDialog(HWND dialog)
{
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

// UTF-8 text as UTF-16.
inline std::wstring WideOf(const std::string &text)
{
    std::wstring wide(text.size() + 1, L'\0');
    wide.resize(static_cast<size_t>(MultiByteToWideChar(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()),
                                                        &wide[0], static_cast<int>(wide.size()))));
    return wide;
}

// The file dialog's name field, and the edit control into which a user
// types it (a combo box, extended or not, holds its edit below it);
// nullptr when the dialog has none.
inline HWND FileNameField(HWND dialog, bool edit)
{
    HWND field = GetDlgItem(dialog, 0x47c);
    if (!field)
        field = GetDlgItem(dialog, 0x480);
    while (edit && field && ClassOf(field) != "Edit") {
        HWND inner = FindWindowExA(field, nullptr, nullptr, nullptr);
        if (!inner)
            break;
        field = inner;
    }
    return field;
}

// Puts name (UTF-8) into the file dialog's name field and presses OK:
// keyed in one key at a time (so the field keeps only what it takes, as
// for a user typing) or set whole; false when the dialog has no name field.
inline bool EnterFileName(HWND dialog, const std::string &name, bool keyed)
{
    HWND field = FileNameField(dialog, keyed);
    if (!field)
        return false;
    const std::wstring wide = WideOf(name);
    DWORD_PTR result = 0;
    // A text goes to another process only in a sent message that waits:
    // given the time of an input, so that it is not dropped.
    SendMessageTimeoutW(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(keyed ? L"" : wide.c_str()), SMTO_NORMAL,
                        kInputLimit, &result);
    if (keyed)
        for (wchar_t ch : wide)
            SendInputMessage(field, WM_CHAR, ch, 1, true);
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
    return true;
}

// Sets name (UTF-8) as the file dialog's name and presses OK.
inline bool ChooseFileName(HWND dialog, const std::string &name) { return EnterFileName(dialog, name, false); }

// A question the dialog itself asks (a box it owns) is up.
inline bool DialogQuestionUp(DWORD pid, HWND dialog)
{
    for (HWND d : Dialogs(pid))
        if (d != dialog && GetWindow(d, GW_OWNER) == dialog)
            return true;
    return false;
}

// A window a user can reach: visible, and it and every window above it
// enabled (a window under a modal box is not).
inline bool CanReach(HWND window)
{
    if (!IsWindowVisible(window))
        return false;
    for (HWND w = window; w && w != GetDesktopWindow(); w = GetAncestor(w, GA_PARENT))
        if (!IsWindowEnabled(w))
            return false;
    return true;
}

// The state of item tag in window's menu bar as the program answers it
// (gui_test_protocol.h): MF_ bits, -1 for no such item, -2 for a window
// that does not answer (or did not in time).
inline long MenuState(HWND window, long tag)
{
    static const UINT message = RegisterWindowMessageA(TRAZ_GUI_TEST_MENU_STATE);
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutA(window, message, static_cast<WPARAM>(tag), 0, SMTO_NORMAL, kSendTimeout, &result))
        return -2;
    const long state = static_cast<long>(static_cast<int>(result));
    if (state == -1)
        return -1;
    return (state & TRAZ_GUI_TEST_ANSWERED) ? (state & ~TRAZ_GUI_TEST_ANSWERED) : -2;
}

// Ends a started program that still runs and lets its handle go.
inline void EndProcess(HANDLE *process)
{
    if (!*process)
        return;
    if (WaitForSingleObject(*process, 0) == WAIT_TIMEOUT) {
        TerminateProcess(*process, 99);
        WaitForSingleObject(*process, 5000);
    }
    CloseHandle(*process);
    *process = nullptr;
}

// Every window of a process with its controls (class, text through
// quoted, hidden and disabled marks), one a line, for failure reports.
inline std::string DescribeWindows(DWORD pid, std::string (*quoted)(const std::string &))
{
    std::string out;
    char indent[64];
    for (HWND top : TopLevels(pid)) {
        out += "window " + quoted(TextOf(top)) + " class " + ClassOf(top) + (IsWindowVisible(top) ? "" : " (hidden)") +
               "\n";
        for (HWND h : Descendants(top)) {
            int depth = 0;
            for (HWND p = GetParent(h); p && p != top; p = GetParent(p))
                ++depth;
            std::snprintf(indent, sizeof indent, "  %*sid %d ", depth * 2, "", GetDlgCtrlID(h));
            out += indent + ClassOf(h) + " " + quoted(TextOf(h)) + (IsWindowVisible(h) ? "" : " hidden") +
                   (IsWindowEnabled(h) ? "" : " disabled") + "\n";
        }
    }
    return out;
}

}  // namespace window_answers
