// Creation of the toolkit's native windows: record initialisation and
// release, native styles from the creation flags, class kind and border,
// the outer rectangle of a client rectangle, creation by class kind,
// creation completion, the modal loop, the screen and task objects, and the
// lookup of a native window's record.

#include <cstring>
#include <string>
#include <vector>

#include "draw_state.h"
#include "event_translate.h"
#include "kernel_app.h"
#include "menus.h"
#include "ruvk.h"
#include "ruvv_app.h"
#include "ruvv_attr.h"
#include "ruvv_cxo.h"
#include "ruvv_errmsg.h"
#include "ruvv_event.h"
#include "ruvv_font.h"
#include "ruvv_list.h"
#include "ruvv_mem.h"
#include "ruvv_palet.h"
#include "startup.h"
#include "window_create.h"
#include "native_controls.h"
#include "window_procs.h"
#include "window_services.h"

namespace {

// Builds the native windows behind the toolkit's window records and registers those records. The
// public creators (ruvk_win_create, ruvk_win_create_def and ruvk_app_create_screen_and_task) all
// go through general_create, which allocates and initialises a record. It then hands the record to
// create_by_kind, which composes a native style in three stages (flags, class kind, border),
// places the window with place and ruvk_rect_client_to_outer, and makes it through create_native
// so an optional hook can rewrite the arguments. Menus are attached next.
// ruvk_win_complete_creation comes last: it sets the created flag, pumps pending toolkit messages
// and, for a modal window, runs ruvk_win_process_modal, which frees the record when its loop ends.
// State is shared through attributes read from NULL_WIN (task window, hook, document icon) and
// through the record registry.
constexpr RUV_ERRMSG_ID ERR_MDI_TYPE = 0x3486DB;
constexpr RUV_ERRMSG_ID ERR_NOT_NATIVE = 0x3486DD;
constexpr RUV_ERRMSG_ID ERR_FOCUS_SET = 0x3486E1;
constexpr RUV_ERRMSG_ID ERR_FOCUS_GET = 0x3486E2;
constexpr RUV_ERRMSG_ID ERR_COMPLETE = 0x3486E3;
constexpr RUV_ERRMSG_ID ERR_NO_RESOURCE = 0x1530003;

// Global attribute keys, always read from NULL_WIN; each document creation consumes ATTR_DOC_ICON
// by resetting it to 0.
constexpr int32_t ATTR_DOC_ICON = 10005;
constexpr int32_t ATTR_FIRST_DOC_FILLS = 10007;
constexpr int32_t ATTR_TASK_APP_DATA = 10009;
constexpr int32_t ATTR_TASK_MASK = 10010;
constexpr int32_t ATTR_TASK_RECT = 10011;
constexpr int32_t ATTR_DETDOC_POPUP = 10018;
constexpr int32_t ATTR_DETDOC_PARENT = 10043;
// Icon used whenever the ATTR_DOC_ICON attribute reads 0.
constexpr int32_t DEFAULT_ICON = 9012;
// A child whose parent has this type is created as a page child instead of a plain child.
constexpr int32_t NOTEBOOK_TYPE = 25;

// {toolkit bit, native style bits, clear}
struct StyleRule {
    // One table entry: when value & bit is nonzero, style gains the bits, or loses them when clear
    // is set. Entries run in table order, so a later entry wins where two touch the same bits.
    uint32_t bit;
    DWORD style;
    bool clear;
};

// Several flag bits may map to several native bits each. With the MDI base 0x56CF0000, flag 0x10
// clears 0x10000000 and gives 0x46CF0000. With the base 0x06000000, which lacks those bits, it
// changes nothing.
const StyleRule FLAG_RULES[] = {
    { 0x1, 0x00050000, false },  { 0x2, 0x00080000, false },   { 0x4, 0x00100000, false },
    { 0x8, 0x00200000, false },  { 0x10, 0x10000000, true },   { 0x20, 0x08000000, false },
    { 0x80, 0x000A0000, false }, { 0x100, 0x20000000, false }, { 0x1000, 0x01000000, false },
};

// Order matters here. A kind with bit 0x80000000 first gains 0x00C00000 and then loses 0x00300000.
// A kind with bits 0x1 and 0x4 first loses 0x00F00000 and then regains 0x00C00000, because the 0x4
// entry comes later. The { 0x1, 0, false } entry changes nothing.
const StyleRule KIND_RULES[] = {
    { 0x40000000, 0x40C00000, false }, { 0x8, 0x40C00000, false },        { 0x10, 0x40000000, false },
    { 0x2, 0x00C00000, false },        { 0x80000000, 0x00C00000, false }, { 0x80000000, 0x00300000, true },
    { 0x1, 0x00F00000, true },         { 0x1, 0, false },                 { 0x4, 0x00C00000, false },
    { 0x10000000, 0x40000000, false }, { 0x1000, 0x80C80000, false },
};

// Border kinds are values, not bits.
const StyleRule BORDER_RULES[] = {
    { 8, 0x00F70000, true }, { 4, 0x00F70000, true }, { 4, 0x00400000, false },
    { 2, 0x21CF0000, true }, { 2, 0x00800000, false },
};

// Returns style after every rule whose bit is present in value has been applied in order; a value
// of 0 returns style unchanged.
template <size_t N>
DWORD apply_bits(DWORD style, uint32_t value, const StyleRule (&rules)[N])
{
    for (const StyleRule &r : rules)
        if (value & r.bit)
            style = r.clear ? (style & ~r.style) : (style | r.style);
    return style;
}

// The null test comes first, so the registry check never sees a null record.
bool valid(RUV_WIN w)
{
    return w && ruvv_vobj_is_valid(w);
}

RUV_WIN task_window()
{
    // Yields NULL_WIN both before a task window is registered and after it stops being valid.
    RUV_WIN t = reinterpret_cast<RUV_WIN>(ruvk_vobj_get_attr(NULL_WIN, RUV_ATTR_TASK_WINDOW));
    return valid(t) ? t : NULL_WIN;
}

HWND native_of(RUV_WIN w)
{
    // Also yields null for a valid record with no native window of its own.
    return valid(w) ? static_cast<HWND>(w->native) : nullptr;
}

// Native window of a parent: the task window's for a window-less type-1
// window and for the window-less MDI frame object.
HWND parent_native(RUV_WIN parent)
{
    if (!valid(parent))
        return nullptr;
    // Any other parent without a native window yields null, so the new window is created with no
    // native parent.
    if (!parent->native && (parent->type == RUVK_W_DOC || parent->kind == RUVK_KIND_MDIFRAME_OBJ))
        return native_of(task_window());
    return static_cast<HWND>(parent->native);
}

// The creation hook (attribute 10019) may change every argument.
typedef void (*CreateHook)(DWORD *ex_style, LPCSTR *cls, LPCSTR *title, DWORD *style, int *x, int *y, int *w, int *h,
                           HWND *parent, HMENU *menu, HINSTANCE *instance, LPVOID *param);

// The hook receives pointers to every argument and may rewrite any of them before CreateWindowExA
// sees them. The ruv::ErrFrame lives only for the duration of the hook call.
HWND create_native(DWORD ex_style, LPCSTR cls, LPCSTR title, DWORD style, int x, int y, int w, int h, HWND parent,
                   HMENU menu, HINSTANCE instance, LPVOID param)
{
    if (auto hook = reinterpret_cast<CreateHook>(ruvk_vobj_get_attr(NULL_WIN, RUV_ATTR_CREATE_HOOK))) {
        ruv::ErrFrame frame;
        hook(&ex_style, &cls, &title, &style, &x, &y, &w, &h, &parent, &menu, &instance, &param);
    }
    return CreateWindowExA(ex_style, cls, title, style, x, y, w, h, parent, menu, instance, param);
}

// A field left at CW_USEDEFAULT lets the system choose that position or size.
struct Placement {
    int x, y, w, h;
};

// Client rectangle of the task window (the screen's size without one).
RUV_RECT task_client_rect()
{
    RUV_RECT r{ 0, 0, 0, 0 };
    RECT c;
    HWND task = native_of(task_window());
    // Only bottom and right are filled; left and top stay 0, since a client rectangle starts at
    // the origin. Values are truncated to int16_t.
    if (task && GetClientRect(task, &c)) {
        r.bottom = static_cast<int16_t>(c.bottom);
        r.right = static_cast<int16_t>(c.right);
    } else {
        r.bottom = static_cast<int16_t>(GetSystemMetrics(SM_CYSCREEN));
        r.right = static_cast<int16_t>(GetSystemMetrics(SM_CXSCREEN));
    }
    return r;
}

// Computes the outer position and size from a client rectangle. Example: a PLAIN window with left
// 20, top 10, right 220, bottom 110 and 1-pixel borders becomes left 19, top 9, right 221, bottom
// 111, giving x 19, y 9, w 202, h 102.
Placement place(RUV_VOBJ *rec, const RUV_RECT *given, DWORD style, uint32_t flags, bool menu)
{
    RUV_APP_RECORD *app = ruvk_app_record();
    RUV_RECT rect;
    bool have = given != nullptr;
    if (have)
        rect = *given;
    // Only the first document fills the task's client area, and only while the
    // ATTR_FIRST_DOC_FILLS attribute is set. Clearing first_document stops later documents from
    // doing so.
    if (rec->kind == RUVK_KIND_DOC && app && app->first_document &&
        static_cast<int16_t>(ruvk_vobj_get_attr(NULL_WIN, ATTR_FIRST_DOC_FILLS))) {
        rect = task_client_rect();
        have = true;
        app->first_document = 0;
    }
    Placement p{ CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT };
    if (!have) {
        // Without a given rectangle, framelike kinds take full system defaults and every other
        // kind fills the task's client area.
        if (rec->kind & RUVK_KINDS_FRAMELIKE)
            return p;
        rect = task_client_rect();
    }
    bool default_pos = rect.left == RUVK_DEFAULT_COORD;
    bool default_size = rect.right == RUVK_DEFAULT_COORD;
    if (default_pos && default_size)
        return p;
    // With a default position, the rectangle is moved to the origin so that only its size feeds
    // the conversion. x and y stay CW_USEDEFAULT.
    if (default_pos) {
        rect.top = 0;
        rect.left = 0;
    }
    // With a default size, bottom and right become 100 only to convert the position; w and h stay
    // CW_USEDEFAULT, so only x and y are used.
    if (default_size) {
        rect.bottom = 100;
        rect.right = 100;
    }
    ruvk_rect_client_to_outer(&rect, rec->type, style, flags, menu);
    if (!default_pos) {
        p.x = rect.left;
        p.y = rect.top;
    }
    if (!default_size) {
        p.w = rect.right - rect.left;
        p.h = rect.bottom - rect.top;
    }
    return p;
}

// The system menu of a modal window keeps Move and Close only.
void trim_system_menu(HWND hwnd)
{
    HMENU sys = GetSystemMenu(hwnd, FALSE);
    if (!sys)
        return;
    // Walks from the last item down, so deleting by position never shifts an item that has not yet
    // been visited. Separators and submenus have ids other than SC_MOVE and SC_CLOSE, so they are
    // deleted too.
    for (int i = GetMenuItemCount(sys) - 1; i >= 0; --i) {
        UINT id = GetMenuItemID(sys, i);
        if (id != SC_MOVE && id != SC_CLOSE)
            DeleteMenu(sys, static_cast<UINT>(i), MF_BYPOSITION);
    }
}

void after_frame_creation(HWND hwnd, uint32_t flags)
{
    // An iconizable frame without RUVK_CF_CLOSE keeps its Close item, but greyed.
    if ((flags & RUVK_CF_ICONIZABLE) && !(flags & RUVK_CF_CLOSE))
        EnableMenuItem(GetSystemMenu(hwnd, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    if (flags & RUVK_CF_VSCROLL)
        SetScrollPos(hwnd, SB_VERT, 0, TRUE);
    if (flags & RUVK_CF_HSCROLL)
        SetScrollPos(hwnd, SB_HORZ, 0, TRUE);
}

// The owner of a modal window: the active toolkit window's top level, else
// the dialog owner of attribute 10042, else the task window.
HWND modal_owner()
{
    // The active window counts only when ruvwi_hwnd_to_window maps it to a live toolkit record; a
    // foreign active window is skipped.
    HWND active = GetActiveWindow();
    if (active && ruvwi_hwnd_to_window(active))
        return active;
    if (HWND owner = reinterpret_cast<HWND>(ruvk_vobj_get_attr(NULL_WIN, RUV_ATTR_DIALOG_OWNER)))
        return owner;
    return native_of(task_window());
}

// Any type other than PLAIN and NOBORDER gives 0, which matches no border rule and leaves the
// style unchanged.
int32_t border_of_type(int32_t type)
{
    if (type == RUVK_W_PLAIN)
        return 2;
    if (type == RUVK_W_NOBORDER)
        return 8;
    return 0;
}

// Creates the native window of the record by its class kind; FALSE when it
// cannot be made.
bool create_by_kind(RUV_VOBJ *rec, const RUV_RECT *rect, const char *title, int32_t menu_id, uint32_t flags,
                    int32_t border, bool bar)
{
    RUV_APP_RECORD *app = ruvk_app_record();
    if (!app)
        return false;
    uint32_t kind = rec->kind;
    RUV_WIN parent = rec->parent;
    // Filled by ruvk_class_register with the registered class name; the kinds that fail
    // registration return before using it.
    char cls[96];
    // Only controls with mnemonics convert their titles; a window's title
    // (a document's path, say) is its text as given, whatever its length.
    std::string given = title ? title : "";
    if (ruvk_type_has_mnemonics(rec->type)) {
        // The buffer holds twice the title's length plus a terminator, and the converted text
        // replaces given.
        std::vector<char> native(given.size() * 2 + 1);
        given = ruvk_title_to_native(given.c_str(), native.data(), native.size());
    }
    const char *native_title = given.c_str();
    HWND hwnd = nullptr;

    switch (kind) {
    case RUVK_KIND_TASK:
    case RUVK_KIND_DRAWTASK:
    case RUVK_KIND_MDITASK:
    case RUVK_KIND_DOC:
    case RUVK_KIND_DETDOC: {
        // The flags stage runs first on the base, then the kind stage, then the border stage; each
        // stage can undo bits an earlier one set.
        DWORD style = ruvk_style_from_border(ruvk_style_from_kind(ruvk_style_from_flags(0x06000000, flags), kind), border);
        rec->top = rec;
        // Task frames and drawing tasks lose RUVK_KF_NAVIGATION, which ruvk_vobj_record_init had
        // cleared to 0 in any case.
        if (kind & RUVK_KINDS_TASK_FRAME || kind == RUVK_KIND_DRAWTASK)
            rec->kernel_flags &= ~RUVK_KF_NAVIGATION;
        int32_t icon = static_cast<int32_t>(ruvk_vobj_get_attr(NULL_WIN, ATTR_DOC_ICON));
        if (icon == 0)
            icon = DEFAULT_ICON;
        // The icon is consumed here, so the next document falls back to DEFAULT_ICON unless the
        // attribute is set again.
        ruvv_attr_set_internal(NULL_WIN, ATTR_DOC_ICON, 0);
        if (!ruvk_class_register(kind, icon, cls, sizeof cls))
            return false;
        HWND native_parent = parent_native(parent);
        // A detached document takes its native parent from ATTR_DETDOC_PARENT. When
        // ATTR_DETDOC_POPUP is set and the task window has a kind bit of 0x3 and a native window,
        // that window is used instead, and the style loses WS_MINIMIZEBOX and gains WS_POPUP.
        if (kind == RUVK_KIND_DETDOC) {
            native_parent = reinterpret_cast<HWND>(ruvk_vobj_get_attr(NULL_WIN, ATTR_DETDOC_PARENT));
            RUV_WIN task = task_window();
            if (static_cast<int16_t>(ruvk_vobj_get_attr(NULL_WIN, ATTR_DETDOC_POPUP)) && task &&
                (task->kind & 0x3) && task->native) {
                native_parent = static_cast<HWND>(task->native);
                style = (style & ~static_cast<DWORD>(WS_MINIMIZEBOX)) | WS_POPUP;
            }
        }
        Placement p = place(rec, rect, style, flags, bar);
        hwnd = create_native(0, cls, native_title, style, p.x, p.y, p.w, p.h, native_parent, nullptr, app->instance,
                             rec);
        if (!hwnd)
            return false;
        after_frame_creation(hwnd, flags);
        break;
    }
    case RUVK_KIND_CHILD:
    case RUVK_KIND_MDIFRMCHILD:
    case RUVK_KIND_PAGE_CHILD: {
        DWORD style = ruvk_style_from_border(ruvk_style_from_kind(ruvk_style_from_flags(0x06000000, flags), kind), border);
        // A child shares its parent's top level, or has none when the parent is not valid.
        rec->top = valid(parent) ? parent->top : nullptr;
        // Page children register and use the plain child class.
        if (!ruvk_class_register(kind == RUVK_KIND_PAGE_CHILD ? RUVK_KIND_CHILD : kind, 0, cls, sizeof cls))
            return false;
        Placement p = place(rec, rect, style, flags, false);
        hwnd = create_native(0, cls, "", style, p.x, p.y, p.w, p.h, parent_native(parent),
                             reinterpret_cast<HMENU>(static_cast<intptr_t>(menu_id)), app->instance, rec);
        if (!hwnd)
            return false;
        after_frame_creation(hwnd, flags);
        break;
    }
    case RUVK_KIND_WIALOG: {
        // A modal window skips the border stage and is owned by modal_owner(), not by its parent.
        DWORD style = ruvk_style_from_kind(ruvk_style_from_flags(0x06000000, flags), kind);
        rec->top = rec;
        if (!ruvk_class_register(kind, 0, cls, sizeof cls))
            return false;
        Placement p = place(rec, rect, style, flags, false);
        hwnd = create_native(WS_EX_DLGMODALFRAME, cls, native_title, style, p.x, p.y, p.w, p.h, modal_owner(),
                             nullptr, app->instance, rec);
        if (!hwnd)
            return false;
        trim_system_menu(hwnd);
        break;
    }
    case RUVK_KIND_MDIDOC: {
        // MDI documents need the client window of the MDI task; without one, creation fails before
        // any class is registered.
        if (!app->mdi_client)
            return false;
        DWORD style = ruvk_style_from_border(ruvk_style_from_kind(ruvk_style_from_flags(0x56CF0000, flags), kind), border);
        rec->top = rec;
        int32_t icon = static_cast<int32_t>(ruvk_vobj_get_attr(NULL_WIN, ATTR_DOC_ICON));
        if (icon == 0)
            icon = DEFAULT_ICON;
        ruvv_attr_set_internal(NULL_WIN, ATTR_DOC_ICON, 0);
        if (!ruvk_class_register(kind, icon, cls, sizeof cls))
            return false;
        BOOL active_max = FALSE;
        // WM_MDIGETACTIVE writes into active_max whether the active MDI child is maximised.
        SendMessageA(app->mdi_client, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&active_max));
        bool visible = (style & WS_VISIBLE) != 0;
        bool show_max_later = false;
        // A visible document made while the active one is maximised is maximised too. A hidden
        // document that asks to be maximised is created normal and maximised after creation.
        if (active_max && visible)
            style |= WS_MAXIMIZE;
        if ((style & WS_MAXIMIZE) && !visible) {
            style &= ~static_cast<DWORD>(WS_MAXIMIZE);
            show_max_later = true;
        }
        Placement p = place(rec, rect, style, flags, false);
        MDICREATESTRUCTA mc{};
        mc.szClass = cls;
        mc.szTitle = native_title;
        mc.hOwner = app->instance;
        mc.x = p.x;
        mc.y = p.y;
        mc.cx = p.w;
        mc.cy = p.h;
        mc.style = style;
        mc.lParam = reinterpret_cast<LPARAM>(rec);
        // WM_MDICREATE returns the new child's handle, or null on failure.
        hwnd = reinterpret_cast<HWND>(SendMessageA(app->mdi_client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mc)));
        if (!hwnd)
            return false;
        if (show_max_later)
            ShowWindow(hwnd, SW_SHOWMAXIMIZED);
        break;
    }
    default:
        // No native window: the record is the window.
        rec->top = (kind & RUVK_KINDS_OWN_TOP) || !valid(parent) ? rec : parent->top;
        return true;
    }
    // Reached only by the native branches, each of which has already checked that hwnd is
    // non-null.
    ruvk_win_link_native(hwnd, rec);
    return true;
}

// The general creation (without menu definition, control font and
// colours); NULL on failure, the record freed.
RUV_WIN general_create(int32_t type, const RUV_RECT *rect, const char *title, int32_t menu_id, RUV_WIN parent,
                       uint32_t flags, uint32_t event_mask, RUV_EVENT_HANDLER handler, void *app_data, int32_t border,
                       bool with_menu = false)
{
    // MDI task parents reject PLAIN, DBL and NOBORDER windows with a fatal error before any
    // allocation.
    if (valid(parent) && parent->kind == RUVK_KIND_MDITASK &&
        (type == RUVK_W_PLAIN || type == RUVK_W_DBL || type == RUVK_W_NOBORDER)) {
        RUV_ERR(parent, RUV_SEV_FATAL, ERR_MDI_TYPE);
        return NULL_WIN;
    }
    uint32_t kind = ruvk_class_kind_for(type, parent);
    if (kind == RUVK_KIND_CHILD && valid(parent) && parent->type == NOTEBOOK_TYPE)
        kind = RUVK_KIND_PAGE_CHILD;
    // The check follows the notebook substitution, so a kind of 0 from ruvk_class_kind_for still
    // ends creation.
    if (kind == 0)
        return NULL_WIN;
    // Only a frame that shows a bar of its own makes room for it; a
    // document's bar goes on the task window.
    const bool own_bar = with_menu && (kind == RUVK_KIND_TASK || kind == RUVK_KIND_DRAWTASK ||
                                       kind == RUVK_KIND_DETDOC || kind == RUVK_KIND_MDITASK);
    // RUVK_CF_NO_MENU_BAR in flags then reaches both the style stages and rec->create_flags.
    if ((kind & RUVK_KINDS_FRAMELIKE) && !own_bar)
        flags |= RUVK_CF_NO_MENU_BAR;
    auto *rec = static_cast<RUV_VOBJ *>(ruvv_mem_zalloc(sizeof(RUV_VOBJ)));
    if (!rec)
        return NULL_WIN;
    // ruvk_vobj_record_release checks each owned member before freeing it, so it copes with a
    // record that was only partly initialised.
    if (!ruvk_vobj_record_init(rec, type, kind, parent)) {
        ruvk_vobj_record_release(rec);
        ruvv_mem_free(rec);
        return NULL_WIN;
    }
    rec->handler = handler;
    rec->event_mask = event_mask;
    rec->app_data = app_data;
    rec->create_flags = flags;
    // The created flag stays clear until ruvk_win_complete_creation.
    rec->kernel_flags &= ~RUVK_KF_CREATED;

    if (!create_by_kind(rec, rect, title, menu_id, flags, border, own_bar)) {
        // A native window that failed after its first message has had its
        // destroy message: the record went with it.
        if (!ruvv_vobj_is_valid(rec))
            return NULL_WIN;
        ruvk_draw_state_destroy(rec);
        ruvk_vobj_record_release(rec);
        ruvv_mem_free(rec);
        return NULL_WIN;
    }
    // A non-native kind reports a fatal error, yet its record is still returned to the caller.
    if (!(rec->kind & RUVK_KINDS_NATIVE)) {
        RUV_ERR(rec, RUV_SEV_FATAL, ERR_NOT_NATIVE);
        return rec;
    }
    HWND hwnd = static_cast<HWND>(rec->native);
    // Example: with no maximise or iconize flag and a window already zoomed by MDI, SW_SHOW keeps
    // it maximised.
    if (hwnd && !(flags & RUVK_CF_INVISIBLE))
        // A document made maximised under a maximised one stays so: a
        // normal show would restore every document of the client.
        ShowWindow(hwnd, (flags & RUVK_CF_MAXIMIZED) ? SW_SHOWMAXIMIZED
                         : (flags & RUVK_CF_ICONIZED) ? SW_SHOWMINIMIZED
                         : IsZoomed(hwnd)             ? SW_SHOW
                                                      : SW_SHOWNORMAL);
    if (hwnd && !(flags & RUVK_CF_DISABLED)) {
        // Child windows get the focus and are raised even while hidden. Plain children and MDI
        // frame children are raised without taking the focus.
        if (IsWindowVisible(hwnd) || (GetWindowLongPtrA(hwnd, GWL_STYLE) & WS_CHILD)) {
            if (rec->kind != RUVK_KIND_CHILD && rec->kind != RUVK_KIND_MDIFRMCHILD)
                SetFocus(hwnd);
            BringWindowToTop(hwnd);
        } else {
            // A top-level window made hidden takes neither the activation
            // nor the keys: the window the user works in keeps them until
            // the hidden one is shown and given the focus.
            SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
    }
    // Task frames skip the control font and keep the minus_one value that ruvk_vobj_record_init
    // set.
    if (!(rec->kind & RUVK_KINDS_TASK_FRAME)) {
        ruvk_win_apply_ctl_font(rec);
        rec->minus_one = -1;
    }
    return rec;
}

// A window that may carry a menu bar gets its menu record and its bar.
void attach_menu(RUV_WIN win, int32_t menu_id, const RUV_MENU_ITEM *tree)
{
    // Returns without attaching when the kind has no RUVK_KINDS_MENU_BAR bit or when neither an id
    // nor a tree is given. ruvk_menu_after_creation runs only when attaching succeeds.
    if (!(win->kind & RUVK_KINDS_MENU_BAR) || (!menu_id && !tree))
        return;
    if (ruvk_menu_attach(win, menu_id, tree))
        ruvk_menu_after_creation(win);
}

} // namespace

extern "C" {

// Exported so that other files create their native windows through the same creation hook.
HWND ruvk_win_create_native(DWORD ex_style, LPCSTR cls, LPCSTR title, DWORD style, int x, int y, int w, int h,
                             HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
    return create_native(ex_style, cls, title, style, x, y, w, h, parent, menu, instance, param);
}

// Stage one: creation flags mapped through FLAG_RULES.
DWORD ruvk_style_from_flags(DWORD style, uint32_t flags)
{
    return apply_bits(style, flags, FLAG_RULES);
}

// Stage two: class kind bits mapped through KIND_RULES.
DWORD ruvk_style_from_kind(DWORD style, uint32_t kind)
{
    return apply_bits(style, kind, KIND_RULES);
}

DWORD ruvk_style_from_border(DWORD style, int32_t border)
{
    // Matched by equality, not by bits. Example: border 4 clears 0x00F70000 and then sets
    // 0x00400000, while border 6 matches no entry.
    for (const StyleRule &r : BORDER_RULES)
        if (static_cast<uint32_t>(border) == r.bit)
            style = r.clear ? (style & ~r.style) : (style | r.style);
    return style;
}

// Grows a client rectangle outward by the current system metrics, in place. Without the win9x or
// nt4 platform flags, B, F and C add one border's width. Scroll bars extend right and bottom, and
// a menu bar raises the top. Types other than DOC, PLAIN, DBL and MODAL get only those
// adjustments. Results are truncated to int16_t.
void ruvk_rect_client_to_outer(RUV_RECT *rect, int32_t type, DWORD style, uint32_t flags, RUV_BOOL menu)
{
    if (!rect)
        return;
    const bool new_look = ruvk_platform.win9x || ruvk_platform.nt4;
    const int cx_border = GetSystemMetrics(SM_CXBORDER);
    const int cy_border = GetSystemMetrics(SM_CYBORDER);
    const int cx_dlg = GetSystemMetrics(SM_CXDLGFRAME);
    const int cy_dlg = GetSystemMetrics(SM_CYDLGFRAME);
    const int B = new_look ? 0 : cx_border;
    const int F = new_look ? cx_dlg : cx_dlg + cx_border;
    const int C = new_look ? 0 : cy_border;
    int top = rect->top, left = rect->left, bottom = rect->bottom, right = rect->right;
    if ((style & WS_VSCROLL) || (flags & RUVK_CF_VSCROLL))
        right += GetSystemMetrics(SM_CXVSCROLL) - B;
    if ((style & WS_HSCROLL) || (flags & RUVK_CF_HSCROLL))
        bottom += GetSystemMetrics(SM_CYHSCROLL) - B;
    if (menu)
        top -= GetSystemMetrics(SM_CYMENU) + cy_border;
    switch (type) {
    case RUVK_W_DOC: {
        top -= GetSystemMetrics(SM_CYCAPTION) - C;
        int dx, dy;
        // A thick frame uses the sizing-frame metrics. Otherwise the new look uses the dialog
        // frame and the old look a single border.
        if (style & WS_THICKFRAME) {
            dx = GetSystemMetrics(SM_CXFRAME);
            dy = GetSystemMetrics(SM_CYFRAME);
        } else if (new_look) {
            dx = cx_dlg;
            dy = cy_dlg;
        } else {
            dx = cx_border;
            dy = cy_border;
        }
        top -= dy;
        bottom += dy;
        left -= dx;
        right += dx;
        break;
    }
    case RUVK_W_PLAIN:
        top -= cy_border;
        bottom += cy_border;
        left -= cx_border;
        right += cx_border;
        break;
    case RUVK_W_DBL:
        top -= cy_dlg + cy_border;
        bottom += cy_dlg + cy_border;
        left -= cx_dlg + cx_border;
        right += cx_dlg + cx_border;
        break;
    case RUVK_W_MODAL: {
        // A modal window's top loses the caption and frame height, its bottom gains only the
        // frame, and its sides gain side.
        top -= GetSystemMetrics(SM_CYCAPTION) + F - C;
        bottom += F;
        int side = new_look ? cy_dlg : cx_border + cy_dlg;
        left -= side;
        right += side;
        break;
    }
    default:
        break;
    }
    rect->top = static_cast<int16_t>(top);
    rect->left = static_cast<int16_t>(left);
    rect->bottom = static_cast<int16_t>(bottom);
    rect->right = static_cast<int16_t>(right);
}

// Returns 0 when the registry refuses the record or no draw state can be made. The caller must
// then release and free the record itself.
RUV_BOOL ruvk_vobj_record_init(RUV_VOBJ *rec, int32_t type, uint32_t kind, RUV_WIN parent)
{
    if (!rec)
        return 0;
    rec->tag = RUV_VOBJ_TAG;
    rec->type = type;
    rec->kind = kind;
    rec->kernel_flags = 0;
    rec->parent = parent;
    rec->minus_one = -1;
    if (!ruvv_registry_add(rec))
        return 0;
    return ruvk_draw_state_create(rec) != nullptr;
}

// Removes the record from the registry and frees the members it owns. It then zeroes the whole
// record, so its tag no longer matches RUV_VOBJ_TAG. The memory itself stays for the caller to
// free.
void ruvk_vobj_record_release(RUV_VOBJ *rec)
{
    if (!rec)
        return;
    ruvv_registry_remove(rec);
    if (rec->ctl_font)
        ruvv_font_destroy(rec->ctl_font);
    if (rec->strings)
        ruvv_slist_destroy(static_cast<SLIST *>(rec->strings));
    if (rec->ctl_colors.items)
        ruvv_mem_free(rec->ctl_colors.items);
    if (rec->cxo_chain)
        ruvv_cxo_destroy_chain(&rec->cxo_chain);
    ruvk_ctl_state_free(rec);
    std::memset(rec, 0, sizeof *rec);
}

// Asks for room for a bar of its own when menu_id is nonzero. Completion may enter the modal loop,
// so for a modal window this call returns only after that loop ends.
RUV_WIN ruvk_win_create(int32_t type, const RUV_RECT *rect, const char *title, int32_t menu_id, RUV_WIN parent,
                        uint32_t flags, uint32_t event_mask, RUV_EVENT_HANDLER handler, void *app_data)
{
    RUV_WIN win = general_create(type, rect, title, menu_id, parent, flags, event_mask, handler, app_data,
                                 border_of_type(type), menu_id != 0);
    if (win) {
        attach_menu(win, menu_id, nullptr);
        ruvk_win_complete_creation(win);
    }
    return win;
}

RUV_WIN ruvk_win_create_def(const RUV_WIN_DEF *def, RUV_WIN parent, uint32_t event_mask,
                            RUV_EVENT_HANDLER handler, void *app_data)
{
    // The definition's rectangle is copied and converted to pixels from def->unit, leaving def
    // unchanged.
    if (!def)
        return NULL_WIN;
    RUV_RECT rect = def->rect;
    ruvk_rect_to_pixels(&rect, def->unit);
    RUV_WIN win = general_create(def->type, &rect, def->title, static_cast<int32_t>(def->u.win.menu_id), parent,
                                 static_cast<uint32_t>(def->u.win.flags), event_mask, handler, app_data,
                                 border_of_type(def->type), def->u.win.menu_id != 0 || def->u.win.menu != nullptr);
    if (!win)
        return NULL_WIN;
    // Task frames take neither a control font nor control colours. The font is copied only when it
    // is valid and a new font can be made.
    if (!(win->kind & RUVK_KINDS_TASK_FRAME)) {
        if (ruvv_font_is_valid(def->u.win.font) && (win->ctl_font = ruvv_font_create()) != nullptr) {
            ruvv_font_copy(win->ctl_font, def->u.win.font, -1);
            ruvk_win_apply_ctl_font(win);
        }
        if (def->colors)
            ruvk_win_set_ctl_colors(win, def->colors, -1);
    }
    attach_menu(win, static_cast<int32_t>(def->u.win.menu_id), def->u.win.menu);
    // Controls are created after the menu; if any control fails, the whole window is destroyed.
    if (!ruvk_ctl_create_all(def, win, app_data)) {
        // The window goes without its handler hearing of it.
        win->event_mask = 0;
        ruvk_vobj_destroy(win);
        return NULL_WIN;
    }
    ruvk_win_complete_creation(win);
    return win;
}

// Does nothing for a record that is not valid, so it is safe to call on the result of a failed
// creation.
void ruvk_win_complete_creation(RUV_WIN win)
{
    if (!valid(win))
        return;
    win->kernel_flags |= RUVK_KF_CREATED;
    if (HWND hwnd = static_cast<HWND>(win->native))
        ruvk_app_pump_range(RUVK_MSG_FIRST, RUVK_MSG_LAST, hwnd);
    // Validity is checked again because the pumped messages may have destroyed the window.
    // RUVK_CF_NO_MODAL keeps a MODAL type from entering the loop.
    if (valid(win) && win->type == RUVK_W_MODAL && !(win->create_flags & RUVK_CF_NO_MODAL)) {
        if (HWND hwnd = static_cast<HWND>(win->native))
            BringWindowToTop(hwnd);
        ruvk_win_process_modal(win);
    }
}

// Disables the other windows, pumps messages until RUVK_KF_MODAL is cleared or a quit arrives, and
// frees the record in every case.
void ruvk_win_process_modal(RUV_WIN win)
{
    RUV_APP_RECORD *app = ruvk_app_record();
    if (!valid(win) || !app)
        return;
    // Disable the other enabled, visible top-level windows.
    int count = 0;
    RUV_REGISTRY_ITER it;
    ruvv_registry_iter_init(&it);
    // The first pass only counts registry entries. The zeroed array has one spare slot, so the
    // list of disabled windows always ends with a null.
    while (ruvv_registry_iter_next(&it, nullptr, 0))
        ++count;
    auto *disabled = static_cast<RUV_WIN *>(ruvv_mem_zalloc(sizeof(RUV_WIN) * (count + 1)));
    int n = 0;
    ruvv_registry_iter_init(&it);
    while (RUV_WIN w = ruvv_registry_iter_next(&it, nullptr, 0)) {
        // Skips the modal window itself, kinds with none of the bits 0x1047, the MDI frame object
        // and windows that are not their own top level. If the allocation failed, nothing is
        // disabled but the loop still runs.
        if (!disabled || w == win || !(w->kind & 0x1047u) || w->kind == RUVK_KIND_MDIFRAME_OBJ || w->top != w)
            continue;
        HWND h = static_cast<HWND>(w->native);
        if (h && IsWindowEnabled(h) && IsWindowVisible(h)) {
            EnableWindow(h, FALSE);
            disabled[n++] = w;
        }
    }
    win->modal_disabled = disabled;
    win->kernel_flags |= RUVK_KF_MODAL;
    win->modal_state = 1;   // the loop frees the record

    bool quit = false;
    const int32_t outer = ruvwi_waiting_loop_begin();
    for (;;) {
        // A return of 0 from the pump marks a quit.
        if (ruvwi_pump_messages(app, 0, 0, nullptr) == 0) {
            quit = true;
            break;
        }
        if (!(win->kernel_flags & RUVK_KF_MODAL))
            break;
        HWND parent = parent_native(win->parent);
        // The parent is told each time the loop goes idle, as the system does for its own dialogs.
        if (parent)
            SendMessageA(parent, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(win->native));
        WaitMessage();
    }
    ruvwi_waiting_loop_end(outer);
    if (quit) {
        // The quit belongs to the outer loop; a window still open goes
        // first, then its record.
        if (win->tag == RUV_VOBJ_TAG && valid(win))
            ruvk_vobj_destroy_ex(win, 0);
        // Posting the quit again lets the enclosing message loop see it.
        PostQuitMessage(0);
    }
    // A tag that is still set means the record was never released.
    if (win->tag == RUV_VOBJ_TAG) {
        // Destroyed without its native window: release what is left.
        ruvk_draw_state_destroy(win);
        ruvk_vobj_record_release(win);
    }
    ruvv_mem_free(win);
}

// Maps a native window to its record through GWLP_USERDATA. Foreign windows, stale pointers and
// records whose tag has been cleared all give NULL_WIN.
RUV_WIN ruvwi_hwnd_to_window(HWND hwnd)
{
    if (!hwnd || !IsWindow(hwnd))
        return NULL_WIN;
    auto *rec = reinterpret_cast<RUV_WIN>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (!rec || !ruvv_vobj_is_valid(rec) || rec->tag != RUV_VOBJ_TAG)
        return NULL_WIN;
    return rec;
}

RUV_BOOL ruvk_win_is_created(RUV_WIN win)
{
    if (!valid(win) || !(win->kind & RUVK_KINDS_NATIVE)) {
        RUV_ERR(win, RUV_SEV_FATAL, ERR_COMPLETE);
        return 0;
    }
    // Returns 1 only after ruvk_win_complete_creation, since general_create clears the flag.
    return (win->kernel_flags & RUVK_KF_CREATED) ? 1 : 0;
}

RUV_WIN ruvk_win_get_focus_memory(RUV_WIN win)
{
    if (!valid(win) || !(win->kind & RUVK_KINDS_NATIVE)) {
        RUV_ERR(win, RUV_SEV_FATAL, ERR_FOCUS_GET);
        return NULL_WIN;
    }
    // Returns whatever ruvk_win_set_focus_memory last stored.
    return win->last_focus;
}

void ruvk_win_set_focus_memory(RUV_WIN win, RUV_WIN ctl)
{
    if (!valid(win) || !(win->kind & RUVK_KINDS_NATIVE)) {
        RUV_ERR(win, RUV_SEV_FATAL, ERR_FOCUS_SET);
        return;
    }
    // Stores the control as given, with no check of its own.
    win->last_focus = ctl;
}

RUV_BOOL ruvk_app_create_screen_and_task(RUV_EVENT_HANDLER handler, const struct RUV_APP_CONFIG *config)
{
    // The screen record is always made first, so the task window can name it as its parent.
    auto *screen = static_cast<RUV_VOBJ *>(ruvv_mem_zalloc(sizeof(RUV_VOBJ)));
    if (!screen)
        return 0;
    if (!ruvk_vobj_record_init(screen, RUVK_W_SCREEN, RUVK_KIND_SCREEN, NULL_WIN)) {
        ruvk_draw_state_destroy(screen);
        ruvk_vobj_record_release(screen);
        ruvv_mem_free(screen);
        return 0;
    }
    // The screen is its own top level and nobody's child: searches up the
    // parents end there.
    screen->top = screen;
    ruvv_attr_set_internal(NULL_WIN, RUV_ATTR_SCREEN_WINDOW, reinterpret_cast<intptr_t>(screen));
    ruvv_palet_map_win(ruvv_palet_default(), screen);

    // When the NO_TASK_WINDOW attribute is set, the task record is built by hand with no draw
    // state and no native window. It is registered and published, then receives E_CREATE, and
    // E_SIZE with the screen's size only if it is still valid afterwards.
    if (static_cast<int16_t>(ruvk_vobj_get_attr(NULL_WIN, RUV_ATTR_NO_TASK_WINDOW))) {
        auto *task = static_cast<RUV_VOBJ *>(ruvv_mem_zalloc(sizeof(RUV_VOBJ)));
        if (!task)
            return 0;
        task->tag = RUV_VOBJ_TAG;
        task->type = RUVK_W_TASK;
        task->kind = RUVK_KIND_NOWIN_TASK;
        task->handler = handler;
        task->event_mask = RUV_EVENT_MASK_ALL;
        task->parent = screen;
        task->top = task;
        task->minus_one = -1;
        ruvv_registry_add(task);
        ruvv_attr_set_internal(NULL_WIN, RUV_ATTR_TASK_WINDOW, reinterpret_cast<intptr_t>(task));
        RUV_EVENT ev;
        std::memset(&ev, 0, sizeof ev);
        ev.type = E_CREATE;
        ruvk_win_dispatch_event(task, &ev);
        if (valid(task)) {
            std::memset(&ev, 0, sizeof ev);
            ev.type = E_SIZE;
            ev.v.size.height = static_cast<int16_t>(ruvk_vobj_get_attr(NULL_WIN, RUV_ATTR_SCREEN_HEIGHT));
            ev.v.size.width = static_cast<int16_t>(ruvk_vobj_get_attr(NULL_WIN, RUV_ATTR_SCREEN_WIDTH));
            ruvk_win_dispatch_event(task, &ev);
        }
        return 1;
    }

    const RUV_APP_CONFIG *cfg = reinterpret_cast<const RUV_APP_CONFIG *>(config);
    // A mask attribute of 0 means all events.
    uint32_t mask = static_cast<uint32_t>(ruvk_vobj_get_attr(NULL_WIN, ATTR_TASK_MASK));
    RUV_WIN task = general_create(RUVK_W_TASK, reinterpret_cast<const RUV_RECT *>(ruvk_vobj_get_attr(NULL_WIN, ATTR_TASK_RECT)),
                                  cfg ? cfg->task_title : "", cfg ? cfg->menu_bar_id : 0, screen,
                                  static_cast<uint32_t>(ruvk_vobj_get_attr(NULL_WIN, RUV_ATTR_TASK_STYLE)),
                                  mask ? mask : RUV_EVENT_MASK_ALL, handler,
                                  reinterpret_cast<void *>(ruvk_vobj_get_attr(NULL_WIN, ATTR_TASK_APP_DATA)), 0,
                                  cfg && cfg->menu_bar_id != 0);
    // The screen record stays registered when the task window cannot be made.
    if (!task) {
        RUV_ERR(nullptr, RUV_SEV_FATAL, ERR_NO_RESOURCE);
        return 0;
    }
    // Published before the menu is attached and creation is completed, so code run by those steps
    // finds the task window through the attribute.
    ruvv_attr_set_internal(NULL_WIN, RUV_ATTR_TASK_WINDOW, reinterpret_cast<intptr_t>(task));
    attach_menu(task, cfg ? cfg->menu_bar_id : 0, nullptr);
    ruvk_win_complete_creation(task);
    return 1;
}

} // extern "C"
