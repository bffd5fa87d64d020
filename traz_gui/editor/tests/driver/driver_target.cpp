// A small Win32 program on which the GUI test driver's own scenarios run:
// a window with a menu bar, a pane of controls (two edits, a button, a list
// and a read-out) and a hidden second pane, a question box, a save dialog
// and an exit code taken from a field.  It answers the driver's menu-state
// message as the editor does.  Its Busy button keeps it from its messages
// for eight seconds, longer than the driver's questions to a program that
// does not answer wait together, and then counts in the read-out how often it was
// pressed and disables Save (enables it again at the next press); a '!'
// in the code field shows a box from inside the key's handler.  Its Slow
// button opens the window "Slow window" (an edit and an OK button that
// closes it) from a posted message, whose handler then goes on for a
// second: it takes what other threads send it on the way, and after each
// such look it empties the edit and gives it the focus, as the editor's
// windows fill their fields and hand the focus to the first once they are
// shown.  It answers the driver's queue-state question as the editor does.
#include <windows.h>
#include <commdlg.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "gui_test_protocol.h"
#include "queue_state_answer.h"

namespace {

enum : int {
    kSaveAs = 100, kGrayed = 101, kChecked = 102, kExit = 103,
    kPane = 300, kHiddenPane = 301,
    kName = 2, kCode = 3, kSave = 4, kList = 5, kReadout = 6, kBusy = 7, kSlow = 8,
    kSlowEdit = 1, kSlowOk = 2
};
constexpr UINT kOpenSlowWindow = WM_APP + 1;

HWND g_main, g_pane;
UINT g_menuState;
UINT g_queueState;
// Messages taken from the queue and being handled (the message loop's
// count, as the editor's toolkit keeps it).
int g_handling = 0;


void WriteText(const char *path)
{
    char text[256] = "";
    GetDlgItemTextA(g_pane, kName, text, sizeof text);
    if (FILE *f = std::fopen(path, "wb")) {
        std::fputs(text, f);
        std::fputc('\n', f);
        std::fclose(f);
    }
}

void Command(int id)
{
    switch (id) {
    case kSave: {
        int answer = MessageBoxA(g_main, "Save the text?", "Driver target", MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDYES) {
            WriteText("saved.txt");
            SetDlgItemTextA(g_pane, kReadout, "saved");
        } else if (answer == IDNO) {
            SetDlgItemTextA(g_pane, kReadout, "not saved");
        }
        break;
    }
    case kSaveAs: {
        char name[MAX_PATH] = "";
        OPENFILENAMEA ofn{};
        ofn.lStructSize = sizeof ofn;
        ofn.hwndOwner = g_main;
        ofn.lpstrFile = name;
        ofn.nMaxFile = sizeof name;
        ofn.lpstrTitle = "Save text as";
        ofn.Flags = OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR;
        if (GetSaveFileNameA(&ofn))
            WriteText(name);
        break;
    }
    case kBusy: {
        static int times = 0;
        Sleep(8000);
        char text[32];
        std::snprintf(text, sizeof text, "busy %d", ++times);
        SetDlgItemTextA(g_pane, kReadout, text);
        EnableWindow(GetDlgItem(g_pane, kSave), times % 2 == 0);
        break;
    }
    case kSlow:
        // The window opens from the queue, as the editor's do.
        PostMessageA(g_main, kOpenSlowWindow, 0, 0);
        break;
    case kExit: {
        char code[16] = "";
        GetDlgItemTextA(g_pane, kCode, code, sizeof code);
        PostQuitMessage(std::atoi(code));
        break;
    }
    default:
        break;
    }
}

LRESULT CALLBACK PaneProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_COMMAND) {
        if (LOWORD(wp) == kList && HIWORD(wp) == LBN_SELCHANGE) {
            HWND list = GetDlgItem(hwnd, kList);
            char text[64] = "";
            LRESULT sel = SendMessageA(list, LB_GETCURSEL, 0, 0);
            if (sel != LB_ERR)
                SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(text));
            SetDlgItemTextA(hwnd, kReadout, text);
        } else if (LOWORD(wp) == kCode && HIWORD(wp) == EN_CHANGE) {
            char code[16] = "";
            GetDlgItemTextA(hwnd, kCode, code, sizeof code);
            if (std::strchr(code, '!'))
                MessageBoxA(g_main, "Not a number", "Driver target", MB_OK);
        } else if (HIWORD(wp) == BN_CLICKED) {
            Command(LOWORD(wp));
        }
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
}

HWND Child(const char *cls, const char *text, DWORD style, int x, int y, int w, int h, HWND parent, int id)
{
    return CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
}

LRESULT CALLBACK SlowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_COMMAND && LOWORD(wp) == kSlowOk && HIWORD(wp) == BN_CLICKED) {
        DestroyWindow(hwnd);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
}

// The Slow window, and a second of its opening's handler: each look at the
// queue (one that takes none of the posted messages) lets in what other
// threads send, and the edit is filled (empty) and gets the focus after
// it.  Keys let in there are lost, as a press on a control there loses
// the focus at once.
void OpenSlowWindow()
{
    HWND slow = CreateWindowExA(0, "DriverTargetSlow", "Slow window", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU,
                                120, 120, 260, 120, g_main, nullptr, GetModuleHandleA(nullptr), nullptr);
    HWND edit = Child("EDIT", "", WS_BORDER | WS_TABSTOP, 10, 10, 120, 24, slow, kSlowEdit);
    Child("BUTTON", "OK", WS_TABSTOP | BS_PUSHBUTTON, 150, 10, 80, 24, slow, kSlowOk);
    ShowWindow(slow, SW_SHOW);
    UpdateWindow(slow);
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < 1000 && IsWindow(slow)) {
        MSG m;
        PeekMessageA(&m, nullptr, kOpenSlowWindow + 1, kOpenSlowWindow + 1, PM_NOREMOVE);
        if (IsWindow(slow)) {
            SetWindowTextA(edit, "");
            SetFocus(edit);
        }
        Sleep(10);
    }
}

LRESULT CALLBACK MainProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == g_queueState && g_queueState != 0)
        return queue_state_answer::Answer(g_handling > 0);
    if (msg == g_menuState && g_menuState != 0) {
        UINT state = GetMenuState(GetMenu(hwnd), static_cast<UINT>(wp), MF_BYCOMMAND);
        return state == static_cast<UINT>(-1) ? static_cast<LRESULT>(-1)
                                              : static_cast<LRESULT>(state | TRAZ_GUI_TEST_ANSWERED);
    }
    switch (msg) {
    case kOpenSlowWindow:
        OpenSlowWindow();
        return 0;
    case WM_COMMAND:
        Command(LOWORD(wp));
        return 0;
    case WM_CLOSE:
        Command(kExit);
        return 0;
    default:
        return DefWindowProcA(hwnd, msg, wp, lp);
    }
}


}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    if (GetEnvironmentVariableA(TRAZ_GUI_TEST_VARIABLE, nullptr, 0) > 0) {
        g_menuState = RegisterWindowMessageA(TRAZ_GUI_TEST_MENU_STATE);
        g_queueState = RegisterWindowMessageA(TRAZ_GUI_TEST_QUEUE_STATE);
    }

    WNDCLASSA wc{};
    wc.lpfnWndProc = MainProc;
    wc.hInstance = instance;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = "DriverTarget";
    RegisterClassA(&wc);
    wc.lpfnWndProc = PaneProc;
    wc.lpszClassName = "DriverTargetPane";
    RegisterClassA(&wc);
    wc.lpfnWndProc = SlowProc;
    wc.lpszClassName = "DriverTargetSlow";
    RegisterClassA(&wc);

    HMENU file = CreatePopupMenu();
    AppendMenuA(file, MF_STRING, kSaveAs, "Save &as...");
    AppendMenuA(file, MF_STRING | MF_GRAYED, kGrayed, "&Grayed");
    AppendMenuA(file, MF_STRING | MF_CHECKED, kChecked, "&Checked");
    AppendMenuA(file, MF_STRING, kExit, "E&xit");
    HMENU bar = CreateMenu();
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");

    g_main = CreateWindowExA(0, "DriverTarget", "Driver target", WS_OVERLAPPEDWINDOW, 50, 50, 420, 300, nullptr,
                             bar, instance, nullptr);
    g_pane = CreateWindowExA(WS_EX_CONTROLPARENT, "DriverTargetPane", "", WS_CHILD | WS_VISIBLE, 0, 0, 400, 240,
                             g_main, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kPane)), instance, nullptr);
    Child("EDIT", "", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 10, 10, 200, 24, g_pane, kName);
    Child("EDIT", "", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 10, 40, 200, 24, g_pane, kCode);
    Child("BUTTON", "&Save", WS_TABSTOP | BS_PUSHBUTTON, 220, 10, 80, 24, g_pane, kSave);
    HWND list = Child("LISTBOX", "", WS_BORDER | WS_TABSTOP | LBS_NOTIFY, 10, 70, 200, 80, g_pane, kList);
    for (const char *item : {"alpha", "beta", "gamma"})
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    Child("STATIC", "", 0, 10, 160, 200, 20, g_pane, kReadout);
    Child("BUTTON", "&Busy", WS_TABSTOP | BS_PUSHBUTTON, 220, 40, 80, 24, g_pane, kBusy);
    Child("BUTTON", "S&low", WS_TABSTOP | BS_PUSHBUTTON, 220, 70, 80, 24, g_pane, kSlow);
    HWND hidden = CreateWindowExA(0, "DriverTargetPane", "", WS_CHILD, 0, 0, 400, 240, g_main,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(kHiddenPane)), instance, nullptr);
    Child("EDIT", "hidden pane", WS_BORDER, 10, 10, 200, 24, hidden, kName);

    ShowWindow(g_main, SW_SHOW);
    UpdateWindow(g_main);
    SetFocus(GetDlgItem(g_pane, kName));

    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        ++g_handling;
        if (!IsDialogMessageA(g_main, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        --g_handling;
    }
    return static_cast<int>(msg.wParam);
}
