// The front layer's test fixture: started application, report recorder,
// objects on demand and the modal-window dismisser (front_fixture.h).
#include "front_fixture.h"

#include <sstream>

#include "native_controls.h"
#include "ruvv_app.h"
#include "ruvv_attr.h"
#include "ruvv_res.h"
#include "ruvv_tx.h"
#include "window_create.h"

namespace ruvf_test {

// ---- Recorder ----

Recorder::Recorder()
{
    // Registers record with this recorder as its data, so reports raised while the recorder lives
    // are appended to reports_; the destructor pops the same handler.
    ruvv_errmsg_push_handler(record, this);
}

Recorder::~Recorder()
{
    ruvv_errmsg_pop_handler(record);
}

RUV_BOOL Recorder::record(RUV_ERRMSG *m, void *data)
{
    // Copies each report's fields, turning a null code file into an empty string so the stored
    // report never holds a null pointer.
    auto *self = static_cast<Recorder *>(data);
    const char *file = ruvv_errmsg_get_code_file(m);
    self->reports_.push_back({ ruvv_errmsg_get_sev_id(m), ruvv_errmsg_get_msg_id(m), ruvv_errmsg_get_api_name(m),
                               file ? file : "", ruvv_errmsg_get_code_line(m), ruvv_errmsg_get_req_object(m) });
    return 1;
}

size_t Recorder::errors() const
{
    // Every severity other than RUV_SEV_WARNING counts, so two warnings and one report of any
    // other severity give 1.
    size_t n = 0;
    for (const Report &r : reports_)
        n += r.severity != RUV_SEV_WARNING;
    return n;
}

std::vector<std::string> Recorder::marks() const
{
    std::vector<std::string> out;
    // The loop stops at both mark_count and RUV_ERRFRM_MARKS, so a count larger than the array
    // never reads past it; a null mark becomes "(null)".
    const RUV_ERRFRM *f = frame_.get();
    for (int i = 0; i < f->mark_count && i < RUV_ERRFRM_MARKS; ++i)
        out.push_back(f->marks[i] ? f->marks[i] : "(null)");
    return out;
}

std::string describe(const std::vector<Report> &reports)
{
    std::ostringstream s;
    for (const Report &r : reports)
        s << "[sev " << r.severity << " id 0x" << std::hex << r.id << std::dec << " api '" << r.api << "' file "
          << r.file << ':' << r.line << "] ";
    return s.str();
}

// ---- Ctx ----

namespace {

int32_t accept_all(RUV_WIN, RUV_EVENT *)
{
    return 0;
}

// Reads the attribute from NULL_WIN and reinterprets the value as a window.
RUV_WIN attr_win(int32_t key)
{
    return reinterpret_cast<RUV_WIN>(ruvk_vobj_get_attr(NULL_WIN, key));
}

RUV_WIN make_window(int32_t type, RUV_WIN parent, int16_t top, int16_t left, const char *title, uint32_t flags)
{
    // The window is 200 high and 300 wide from its corner: top 40, left 40 gives 40, 40, 240, 340.
    RUV_RECT r{ top, left, static_cast<int16_t>(top + 200), static_cast<int16_t>(left + 300) };
    return ruvk_win_create(type, &r, title, 0, parent, flags, RUV_EVENT_MASK_ALL, accept_all, nullptr);
}

RUV_WIN make_control(int32_t type, RUV_WIN parent, int16_t top, const char *title, int32_t id)
{
    // Controls are 24 high and span 10 to 150, so top 70 gives 70, 10, 94, 150.
    RUV_RECT r{ top, 10, static_cast<int16_t>(top + 24), 150 };
    return ruvk_ctl_create(type, &r, title, parent, 0, nullptr, id);
}

} // namespace

RUV_WIN Ctx::get(Obj o)
{
    // A cached object is reused only while still valid; otherwise it is made again. Children call
    // get(Obj::Doc) first, so their parent exists, or is rebuilt, before them.
    auto it = made_.find(o);
    if (it != made_.end() && ruvv_vobj_is_valid(it->second))
        return it->second;
    RUV_WIN w = NULL_WIN;
    switch (o) {
    case Obj::Doc:
        w = make_window(1, attr_win(RUV_ATTR_TASK_WINDOW), 40, 40, "Doc", 0x803);
        break;
    case Obj::Plain:
        w = make_window(2, attr_win(RUV_ATTR_TASK_WINDOW), 60, 360, "Plain", 0x803);
        break;
    case Obj::Child:
        w = make_window(7, get(Obj::Doc), 100, 160, "Child", 0);
        break;
    case Obj::Button:
        w = make_control(WC_PUSH_BUTTON, get(Obj::Doc), 10, "Button", 101);
        break;
    case Obj::Edit:
        w = make_control(WC_EDIT, get(Obj::Doc), 40, "Edit", 102);
        break;
    case Obj::List:
        w = make_control(WC_LIST_BOX, get(Obj::Doc), 70, "", 103);
        break;
    case Obj::Static:
        w = make_control(WC_STATIC_TEXT, get(Obj::Doc), 130, "Static", 104);
        break;
    case Obj::HScroll:
        w = make_control(WC_HSCROLL_BAR, get(Obj::Doc), 160, "", 105);
        break;
    case Obj::TextEdit: {
        // Only the first entry is filled; the second stays zeroed.
        RUV_WIN_DEF def[2]{};
        def[0].type = 23;
        def[0].rect = RUV_RECT{ 190, 10, 250, 200 };
        def[0].u.tx.ctl_id = 106;
        w = reinterpret_cast<RUV_WIN>(ruvv_tx_create_def(def, get(Obj::Doc), nullptr));
        break;
    }
    case Obj::Task:
        // Task and Screen are read from attributes on each call and never enter made_.
        return attr_win(RUV_ATTR_TASK_WINDOW);
    case Obj::Screen:
        return attr_win(RUV_ATTR_SCREEN_WINDOW);
    }
    // Stored under its key even when creation returned NULL_WIN.
    made_[o] = w;
    return w;
}

void Ctx::make_all()
{
    // Task and Screen are left out because get does not make them.
    for (Obj o : { Obj::Doc, Obj::Plain, Obj::Child, Obj::Button, Obj::Edit, Obj::List, Obj::Static, Obj::HScroll,
                   Obj::TextEdit })
        get(o);
}

HWND Ctx::hwnd(Obj o)
{
    RUV_WIN w = get(o);
    // A null window gives nullptr instead of reading native.
    return w ? static_cast<HWND>(w->native) : nullptr;
}

std::string Ctx::title(Obj o)
{
    // Stays empty when there is no handle; longer titles are cut to 511 characters.
    char buf[512] = "";
    if (HWND h = hwnd(o))
        GetWindowTextA(h, buf, sizeof buf);
    return buf;
}

RUV_WIN Ctx::foreign()
{
    // Each call resets the same member and returns its address, so a pointer from an earlier call
    // sees the new contents.
    foreign_ = RUV_VOBJ{};
    foreign_.tag = RUV_VOBJ_TAG;
    foreign_.type = 1;
    foreign_.kind = 0x8;
    foreign_.handler = accept_all;
    foreign_.parent = attr_win(RUV_ATTR_TASK_WINDOW);
    return &foreign_;
}

RUV_WIN Ctx::destroyed()
{
    // Pending events are processed after the destroy so it completes before the freed block is
    // sought.
    RUV_WIN w = make_window(1, attr_win(RUV_ATTR_TASK_WINDOW), 80, 80, "Gone", 0x803);
    ruvk_vobj_destroy(w);
    ruvk_app_process_pending_events();
    // Blocks of a record's size until the freed one comes back (the
    // allocator hands out freed blocks first); the others go again.
    std::vector<void *> tried;
    for (int i = 0; i < 64; ++i) {
        void *p = ruvv_mem_alloc(sizeof(RUV_VOBJ));
        if (!p)
            break;
        if (p == w) {
            // The tag is written back so the block looks like a record again; held_ keeps it until
            // the destructor. After 64 misses w is returned with its memory free.
            static_cast<RUV_VOBJ *>(p)->tag = RUV_VOBJ_TAG;
            held_.push_back(p);
            break;
        }
        tried.push_back(p);
    }
    for (void *p : tried)
        ruvv_mem_free(p);
    return w;
}

std::string Ctx::snapshot()
{
    // Each entry is "<enum value>:" then "gone;" or rectangle, text, visible and enabled digits
    // side by side, child count, menu flag and disabled bit, so two snapshots can be compared.
    std::ostringstream s;
    for (auto &m : made_) {
        s << static_cast<int>(m.first) << ':';
        if (!ruvv_vobj_is_valid(m.second)) {
            s << "gone;";
            continue;
        }
        HWND h = static_cast<HWND>(m.second->native);
        RECT r{};
        GetWindowRect(h, &r);
        char text[256] = "";
        GetWindowTextA(h, text, sizeof text);
        int children = 0;
        for (HWND c = GetWindow(h, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
            ++children;
        s << r.left << ',' << r.top << ',' << r.right << ',' << r.bottom << ',' << text << ','
          << IsWindowVisible(h) << IsWindowEnabled(h) << ',' << children << ',' << (GetMenu(h) != nullptr)
          << ',' << static_cast<bool>(GetWindowLongPtrA(h, GWL_STYLE) & WS_DISABLED) << ';';
    }
    return s.str();
}

Ctx::~Ctx()
{
    // Controls go with their window; windows last made first.
    for (auto it = made_.rbegin(); it != made_.rend(); ++it)
        if (ruvv_vobj_is_valid(it->second) && it->second->type < WC_PUSH_BUTTON)
            ruvk_vobj_destroy(it->second);
    // Events are processed before held_ is freed, so the destroys finish while the held blocks are
    // still taken.
    ruvk_app_process_pending_events();
    for (void *p : held_)
        ruvv_mem_free(p);
}

// ---- the application ----

void in_app(std::function<void()> body, RUV_EVENT_HANDLER task_handler)
{
    kt::Session session;
    // ASSERT_TRUE returns from in_app on failure, so the body never runs without a session.
    ASSERT_TRUE(session.ok());
    et::run(std::move(body), task_handler);
}

// ---- Dismisser ----

Dismisser::Dismisser() : thread_(GetCurrentThreadId()), worker_([this] { watch(); }) {}

Dismisser::~Dismisser()
{
    // The worker sees the cleared flag within one 20 ms pause, then join waits for it.
    running_ = false;
    worker_.join();
}

void Dismisser::watch()
{
    while (running_) {
        // Polls the creating thread's windows; a dialog class "#32770" or a name containing
        // "wialog" counts as modal.
        EnumThreadWindows(
            thread_,
            [](HWND h, LPARAM lp) -> BOOL {
                char cls[64] = "";
                GetClassNameA(h, cls, sizeof cls);
                bool modal = std::strcmp(cls, "#32770") == 0 || std::strstr(cls, "wialog") != nullptr;
                if (modal && IsWindowVisible(h) && !GetPropA(h, "ruvf_answered")) {
                    // The property marks the box as answered, so a box still visible on the next
                    // poll is not answered twice.
                    SetPropA(h, "ruvf_answered", reinterpret_cast<HANDLE>(1));
                    // Counted before the answer goes: the box's thread may
                    // end its wait and read the count before this thread
                    // runs again.
                    ++*reinterpret_cast<std::atomic<int> *>(lp);
                    // Messages are posted, not sent, so the worker never waits on the box's
                    // thread.
                    if (GetDlgItem(h, IDOK))
                        PostMessageA(h, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                                     reinterpret_cast<LPARAM>(GetDlgItem(h, IDOK)));
                    else
                        PostMessageA(h, WM_CLOSE, 0, 0);
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&answered_));
        Sleep(20);
    }
}

} // namespace ruvf_test
