// What the program does for the GUI test driver when it runs with the
// environment variable TRAZ_GUI_TEST set: another process cannot read a
// menu, so the main window answers a registered message with the state of
// one of its menu items; nor can it see how often a window drew, so a map
// window answers another with the number of its drawings; nor whether the
// program has taken what was posted to it, so the main window answers a
// question with the state of its thread's queue; nor can it see the
// scenario the program holds, so the main window sends the state of the
// scenario, the map windows and the legend as a text, and what Save would
// write; nor can it make memory run out, so the main window fails one
// allocation when asked.
#ifndef TRAZ_GUI_TEST_PROTOCOL_H
#define TRAZ_GUI_TEST_PROTOCOL_H

// The environment variable that turns the answers on.
#define TRAZ_GUI_TEST_VARIABLE "TRAZ_GUI_TEST"

// RegisterWindowMessage name.  wParam: the item's command tag; result:
// GetMenuState(menu bar, tag, MF_BYCOMMAND) of the window's menu bar, that
// is MF_GRAYED/MF_DISABLED/MF_CHECKED bits, with TRAZ_GUI_TEST_ANSWERED set,
// or (LRESULT)-1 when the bar has no such item.  A window that does not
// answer gives 0 (DefWindowProc), which lacks the answered bit.
#define TRAZ_GUI_TEST_MENU_STATE "TrazGuiTestMenuState"
#define TRAZ_GUI_TEST_ANSWERED 0x40000000

// RegisterWindowMessage name.  Result: how many times a map window has
// drawn its objects since it opened, -1 for another window.
#define TRAZ_GUI_TEST_DRAW_COUNT "TrazGuiTestDrawCount"

// RegisterWindowMessage name.  wParam: a window (HWND) of the asking
// process.  The main window sends that window one WM_COPYDATA whose dwData
// is TRAZ_GUI_TEST_STATE_DATA and whose lpData holds the state as text
// (cbData bytes, no NUL), and then returns TRAZ_GUI_TEST_ANSWERED.  The
// asker sends the question with SendMessageTimeout: while it waits its
// thread takes the WM_COPYDATA the program sends back.  A question that
// comes while a command is under way (the program takes sent messages
// whenever one of its handlers looks at its queue, and while a box is up)
// gets TRAZ_GUI_TEST_ANSWERED | TRAZ_GUI_TEST_BUSY and no text: the state
// would be the command's half-done one.
//
// The text is one record a line ('\n'), its fields separated by tabs; in a
// text field a line end is written "\n", a tab "\t" and a backslash "\\".
//   break <rule> <always|save> <page> <sub-pane> <item> <message> <read|new>
//       a rule the scenario breaks (the scenario check of the model: its
//       stable name, whether it is kept at every moment or only enforced
//       by a save, the page and sub-pane it is mended on, -1 for none, the
//       location or substance concerned, -1 for none, the message, and
//       whether the scenario had it when it was read or made)
//   validity <history start> <stop> <step> <map start> <stop> <step>
//       the output-time validity flags of the field checks, 1 or 0 (a
//       field check skips its rules while a related field is not valid)
//   location <kind> <index> <m> <n> <x> <y> <name>
//       the scenario's locations: kind 7 observation points, 10
//       instantaneous and 11 continuous releases; x and y as "%.9g"
//   map <window> <kinds shown>
//       each open map window (numbered from 0) and the object kinds whose
//       attribute it shows, as "7,10,11" ("" for none)
//   object <window> <kind> <index> <m> <n> <x> <y> <name>
//       the point objects of kinds 7, 10 and 11 that the map window holds
//   legend <open|closed>
//   legend-row <label>
//       the rows of the open legend window as it last drew them, in order
#define TRAZ_GUI_TEST_STATE "TrazGuiTestState"
#define TRAZ_GUI_TEST_STATE_DATA 0x5452415Aul
#define TRAZ_GUI_TEST_BUSY 2

// RegisterWindowMessage name.  As TRAZ_GUI_TEST_STATE (the same data
// tag, the same BUSY answer while a command is under way), but the text
// is what Save would write now: a first line "edits <count> <marks>
// <names>" with the number of the user's edits that no store has taken yet
// (fields typed, clicked or chosen, tables shown whose texts differ from
// the scenario's), of them the controls marked edited, and those named
// "window/control" by their ids, comma-separated, then the input file's
// text with what the open time tables of the period show (as a change of
// the scenario takes it), tables of fewer than two rows as they are.  The
// driver compares it before and after an action that only shows, and
// before and after a change answered Yes.
#define TRAZ_GUI_TEST_SAVED "TrazGuiTestSaved"

// RegisterWindowMessage name.  Result: TRAZ_GUI_TEST_ANSWERED, with
// TRAZ_GUI_TEST_QUEUED added while posted messages or input wait in the
// queue of the window's thread.  A sent message is handled before anything
// posted, so an answer without TRAZ_GUI_TEST_QUEUED means the thread has
// taken everything posted to it before, the messages that its own handlers
// posted on the way included (the toolkit posts its focus changes).  A
// question taken in the midst of a handler (one that lets the windows
// paint, File Open of a big grid between its files, or one that takes
// what was sent to the thread while it waits) gets TRAZ_GUI_TEST_QUEUED |
// TRAZ_GUI_TEST_BUSY: the thread is not done with what it was given.  A
// box or menu that waits for the user there is done: its answer is the
// queue's (queue_state_answer.h).
#define TRAZ_GUI_TEST_QUEUE_STATE "TrazGuiTestQueueState"
#define TRAZ_GUI_TEST_QUEUED 1

// RegisterWindowMessage name.  wParam: n; the nth allocation of the
// scenario's memory (GE_Alloc, GE_ReAlloc) from now fails, once, as when
// memory runs out (0: none fails).  Result: TRAZ_GUI_TEST_ANSWERED.  The
// driver shows with it what a change does that cannot be worked out.
#define TRAZ_GUI_TEST_FAIL_ALLOCATION "TrazGuiTestFailAllocation"

#endif
