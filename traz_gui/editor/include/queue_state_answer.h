// The answer to the GUI test driver's queue-state question
// (TRAZ_GUI_TEST_QUEUE_STATE of gui_test_protocol.h), given by the editor
// and by the driver's own target program alike.
#ifndef TRAZ_QUEUE_STATE_ANSWER_H
#define TRAZ_QUEUE_STATE_ANSWER_H

#include <windows.h>

#include <cstring>

#include "gui_test_protocol.h"

namespace queue_state_answer {

inline BOOL CALLBACK FindShownDialog(HWND hwnd, LPARAM found)
{
    char name[8] = "";
    if (IsWindowVisible(hwnd) && GetClassNameA(hwnd, name, sizeof name) && std::strcmp(name, "#32770") == 0) {
        *reinterpret_cast<bool *>(found) = true;
        return FALSE;
    }
    return TRUE;
}

// True while the calling thread waits for the user in a loop of the
// system's own, which it entered in the midst of a handler: a message box
// or dialog (window class #32770) of the thread's is shown, a menu or a
// window's move or size is under way, or a press held on a caption box or
// a scroll bar is followed (the mouse is captured by a top-level window or
// a scroll bar; a button that holds a press waits in no loop).
inline bool InSystemLoopForTheUser()
{
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetCurrentThreadId(), &info))
        return false;
    if (info.flags & (GUI_INMENUMODE | GUI_POPUPMENUMODE | GUI_SYSTEMMENUMODE | GUI_INMOVESIZE))
        return true;
    if (HWND captured = info.hwndCapture) {
        char name[16] = "";
        if (GetAncestor(captured, GA_ROOT) == captured ||
            (GetClassNameA(captured, name, sizeof name) && std::strcmp(name, "ScrollBar") == 0))
            return true;
    }
    bool found = false;
    EnumThreadWindows(GetCurrentThreadId(), FindShownDialog, reinterpret_cast<LPARAM>(&found));
    return found;
}

// The answer of a thread that is (inHandler) or is not in the midst of
// handling a message it took from its queue.  Asked in the midst of a
// handler (a pump of its own, or a wait that takes what other threads
// send), the queue is as that handler has left it so far: the thread is
// not done with what it was given, and input the driver sent now would be
// handled before the rest of the handler, as a user's input never is.  A
// box or menu that waits for the user there is done: its answer is the
// queue's.
inline LRESULT Answer(bool inHandler)
{
    if (inHandler && !InSystemLoopForTheUser())
        return static_cast<LRESULT>(TRAZ_GUI_TEST_ANSWERED | TRAZ_GUI_TEST_QUEUED | TRAZ_GUI_TEST_BUSY);
    const bool queued = HIWORD(GetQueueStatus(QS_POSTMESSAGE | QS_INPUT)) != 0;
    return static_cast<LRESULT>(TRAZ_GUI_TEST_ANSWERED | (queued ? TRAZ_GUI_TEST_QUEUED : 0));
}

}  // namespace queue_state_answer

#endif
