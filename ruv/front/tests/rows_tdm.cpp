// Conformance rows of the standard dialog functions (tdm).  The valid calls
// show their dialogs; the fixture's dismisser answers them.
#include <cstdlib>
#include <cstring>
#include <string>

#include "conformance.h"
#include "printing.h"
#include "ruvv_font.h"

using namespace ruvf_test;

// The file's own names: the table's files compile together.
namespace rows_tdm {

namespace {

// A specification of a file in the temporary directory: one that is there
// (the open dialog's OK takes it) or one that is not (the save dialog's OK
// asks nothing more).
RUV_FILE_SPEC temp_spec(bool existing)
{
    // The spec is zeroed, so the directory and name start empty.
    RUV_FILE_SPEC spec{};
    // GetTempPathA ends the path with a backslash, so appending the name gives the file's full
    // path.
    GetTempPathA(sizeof spec.dir.path, spec.dir.path);
    std::strcpy(spec.name, existing ? "ruvf_dm_there.txt" : "ruvf_dm_none.txt");
    std::string path = std::string(spec.dir.path) + spec.name;
    if (existing) {
        // CREATE_ALWAYS makes or empties the file. The handle is closed at once, since only the
        // file's presence counts.
        HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        CloseHandle(h);
    } else {
        // The file is deleted so the save dialog finds no file by that name. DeleteFileA failing
        // on an absent file is ignored.
        DeleteFileA(path.c_str());
    }
    return spec;
}

// Clicks button in the next dialog of the system's dialog class titled
// title, visible or not (the folder dialog may stay hidden while it fills
// its tree), from a thread timer inside the dialog's modal loop.
struct Answer {
    const char *title;
    int button;
    // This is set once the click is posted, so later ticks do nothing.
    bool done;
};
// This is the one pending answer, shared by answering and the timer callback; it is NULL when none
// is pending.
Answer *g_answer = nullptr;

void CALLBACK answer_tick(HWND, UINT, UINT_PTR id, DWORD)
{
    // Ticks that come before the dialog appears, or after the click, return without doing
    // anything.
    if (!g_answer || g_answer->done)
        return;
    // #32770 is the system's dialog class name.
    HWND h = FindWindowA("#32770", g_answer->title);
    if (!h)
        return;
    g_answer->done = true;
    // The timer is killed before the click is posted, so no later tick clicks again.
    KillTimer(nullptr, id);
    // This posts WM_COMMAND as a BN_CLICKED from the button, with the control's handle in lParam,
    // as a real click would send it.
    PostMessageA(h, WM_COMMAND, MAKEWPARAM(g_answer->button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(h, g_answer->button)));
}

template <typename F>
intptr_t answering(const char *title, int button, F call)
{
    Answer a{ title, button, false };
    g_answer = &a;
    // This is a thread timer with no window. Its callback runs only when this thread dispatches
    // WM_TIMER, which the dialog's modal loop does every 30 ms while call blocks.
    UINT_PTR t = SetTimer(nullptr, 0, 30, answer_tick);
    intptr_t r = call();
    // The timer and pointer are cleared once call returns, whether or not a click was posted.
    KillTimer(nullptr, t);
    g_answer = nullptr;
    return r;
}

RUV_FONT *bogus_font()
{
    // This zero-filled record was never made by ruvv_font_create; it serves the "a font that is
    // none" row.
    static RUV_FONT f{};
    return &f;
}

// A font for the dialog, given back with the program.
RUV_FONT *a_font()
{
    // The font is made on the first call and kept, so each later call answers the same font.
    static RUV_FONT *f = ruvv_font_create();
    return f;
}

// A record of the default printer, or of none where the system has none.
RUV_PRINT_RECORD *a_record()
{
    // The record is made once, on the first call, and kept for every row that uses it.
    static RUV_PRINT_RECORD *r = ruvk_print_create(nullptr);
    return r;
}

// A record the kernel's validity test refuses whatever printers there are:
// a block of zeros names no device.
RUV_PRINT_RECORD *a_record_of_nothing()
{
    // calloc zeroes the block, which is made once and kept.
    static RUV_PRINT_RECORD *r = static_cast<RUV_PRINT_RECORD *>(std::calloc(1, sizeof(RUV_PRINT_RECORD)));
    return r;
}

} // namespace

// Only the folder and open rows wrap their calls in answering; the other valid calls leave their
// dialogs to the fixture's dismisser.
static Rows rows{
    Row{ "ruv_dm_post_about_box", "tdm" }
        .refuses()
        .valid([](Ctx &) { ruv_dm_post_about_box(); return 0; }),
    Row{ "ruv_dm_post_ask", "tdm" }
        .refuses()
        .failure(127)
        .bad("NULL first button", 0x00210000, [](Ctx &) { return R(ruv_dm_post_ask(nullptr, "No", nullptr, "Q?")); })
        .bad("NULL second button", 0x00210000, [](Ctx &) { return R(ruv_dm_post_ask("Yes", nullptr, "C", "Q?")); })
        .bad("NULL format", 0x00210000, [](Ctx &) { return R(ruv_dm_post_ask("Yes", "No", nullptr, nullptr)); })
        .valid([](Ctx &) { return R(ruv_dm_post_ask("Yes", "No", nullptr, "Go on with %d?", 3)); }),
    Row{ "ruv_dm_post_color_sel", "tdm" }
        .refuses()
        .bad("NULL colour", 0x00210000, [](Ctx &) { return R(ruv_dm_post_color_sel(nullptr, 0)); })
        .valid([](Ctx &) {
            RUV_COLOR color = 0x123456;
            return R(ruv_dm_post_color_sel(&color, 0));
        }),
    Row{ "ruv_dm_post_dir_sel", "tdm" }
        .refuses()
        .bad("NULL directory", 0x00210000, [](Ctx &) { return R(ruv_dm_post_dir_sel(nullptr, "Folder")); })
        .bad("NULL title", 0x00210000,
             [](Ctx &) {
                 // The directory is zeroed, so only the title is NULL.
                 RUV_FILE_DIR dir{};
                 return R(ruv_dm_post_dir_sel(&dir, nullptr));
             })
        .valid([](Ctx &) {
            RUV_FILE_DIR dir{};
            // The dialog starts at the temporary directory, and answering clicks OK in the "Browse
            // for Folder" dialog.
            GetTempPathA(sizeof dir.path, dir.path);
            return answering("Browse for Folder", IDOK, [&] { return R(ruv_dm_post_dir_sel(&dir, "Folder")); });
        }),
    Row{ "ruv_dm_post_error", "tdm" }
        .refuses()
        .bad("NULL format", 0x00210000, [](Ctx &) { ruv_dm_post_error(nullptr); return 0; })
        .valid([](Ctx &) { ruv_dm_post_error("Error %s", "text"); return 0; }),
    Row{ "ruv_dm_post_fatal_exit", "tdm" }
        .bad("NULL format", 0x00210000, [](Ctx &) { ruv_dm_post_fatal_exit(nullptr); return 0; })
        .no_valid("ends the process: run in a child process by the standard dialog tests"),
    Row{ "ruv_dm_post_file_open", "tdm" }
        .refuses()
        .bad("NULL specification", 0x00210000, [](Ctx &) { return R(ruv_dm_post_file_open(nullptr, "Open")); })
        .bad("NULL message", 0x00210000,
             [](Ctx &) {
                 // The file exists, so only the message is wrong.
                 RUV_FILE_SPEC spec = temp_spec(true);
                 return R(ruv_dm_post_file_open(&spec, nullptr));
             })
        .valid([](Ctx &) {
            // The open dialog starts without a name: cancelled, it answers 1.
            RUV_FILE_SPEC spec = temp_spec(true);
            return answering("Open", IDCANCEL, [&] { return R(ruv_dm_post_file_open(&spec, "Open")); });
        }),
    Row{ "ruv_dm_post_file_save", "tdm" }
        .refuses()
        .bad("NULL specification", 0x00210000, [](Ctx &) { return R(ruv_dm_post_file_save(nullptr, "Save")); })
        .bad("NULL message", 0x00210000,
             [](Ctx &) {
                 // The name does not exist, so only the message is wrong.
                 RUV_FILE_SPEC spec = temp_spec(false);
                 return R(ruv_dm_post_file_save(&spec, nullptr));
             })
        .valid([](Ctx &) {
            // This call is not wrapped in answering.
            RUV_FILE_SPEC spec = temp_spec(false);
            return R(ruv_dm_post_file_save(&spec, "Save"));
        }),
    Row{ "ruv_dm_post_message", "tdm" }
        .refuses()
        .bad("NULL format", 0x00210000, [](Ctx &) { ruv_dm_post_message(nullptr); return 0; })
        .valid([](Ctx &) { ruv_dm_post_message("Message %d", 1); return 0; }),
    Row{ "ruv_dm_post_note", "tdm" }
        .refuses()
        .bad("NULL format", 0x00210000, [](Ctx &) { ruv_dm_post_note(nullptr); return 0; })
        .valid([](Ctx &) { ruv_dm_post_note("Note %d", 1); return 0; }),
    Row{ "ruv_dm_post_string_prompt", "tdm" }
        .refuses()
        .bad("NULL message", 0x00210000,
             [](Ctx &) {
                 // Only the message is NULL here; the buffer and its size are as in the valid row.
                 char buf[16];
                 return R(ruv_dm_post_string_prompt(nullptr, buf, sizeof buf));
             })
        .bad("NULL buffer", 0x00210000, [](Ctx &) { return R(ruv_dm_post_string_prompt("Name?", nullptr, 16)); })
        .valid([](Ctx &) {
            // The buffer starts as "abc", and its full size, 16, is passed.
            char buf[16] = "abc";
            return R(ruv_dm_post_string_prompt("Name?", buf, sizeof buf));
        }),
    Row{ "ruv_dm_post_warning", "tdm" }
        .refuses()
        .bad("NULL format", 0x00210000, [](Ctx &) { ruv_dm_post_warning(nullptr); return 0; })
        .valid([](Ctx &) { ruv_dm_post_warning("Warning %d", 1); return 0; }),
    Row{ "ruv_dm_post_ctools_sel", "tdm" }
        .refuses()
        .bad("NULL tools", 0x00210000, [](Ctx &) { return R(ruv_dm_post_ctools_sel(nullptr, 0xFF)); })
        .bad("no part in the low byte", 0x0122000B,
             [](Ctx &) {
                 RUV_DRAW_CTOOLS tools{};
                 // 0x100 leaves the low byte zero, which is the case this row's label names.
                 return R(ruv_dm_post_ctools_sel(&tools, 0x100));
             })
        .no_valid("the drawing-tools dialog's windows are compiled resources of the program that shows it; the "
                  "table's program does not carry them"),
    Row{ "ruv_dm_post_font_sel", "tdm" }
        .refuses()
        .bad("NULL font", 0x01210003, [](Ctx &c) { return R(ruv_dm_post_font_sel(c.get(Obj::Doc), nullptr, nullptr, 0)); })
        .bad("a font that is none", 0x01220003,
             [](Ctx &c) { return R(ruv_dm_post_font_sel(c.get(Obj::Doc), bogus_font(), nullptr, 0)); })
        .bad("foreign window", 0x01220002, [](Ctx &c) { return R(ruv_dm_post_font_sel(c.foreign(), a_font(), nullptr, 0)); })
        .bad("a control as window", 0x01230001,
             [](Ctx &c) { return R(ruv_dm_post_font_sel(c.get(Obj::Button), a_font(), nullptr, 0)); })
        .bad("a record of no device", 0x0122000C,
             [](Ctx &c) { return R(ruv_dm_post_font_sel(c.get(Obj::Doc), a_font(), a_record_of_nothing(), 0)); })
        .valid([](Ctx &) { return R(ruv_dm_post_font_sel(NULL_WIN, a_font(), nullptr, 0)); }),
    Row{ "ruv_dm_post_page_setup", "tdm" }
        .refuses()
        .bad("NULL record", 0x00210000, [](Ctx &) { return R(ruv_dm_post_page_setup(nullptr)); })
        .valid([](Ctx &) { return R(ruv_dm_post_page_setup(a_record())); }),
};

} // namespace rows_tdm
