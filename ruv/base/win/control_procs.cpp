/* How native controls behave as toolkit objects: the subclass procedures
   that replace each control's window procedure (focus memory, keys that
   belong to the parent window, the click-focus rule, painting with the
   parent's brush, drop-down edit parts, icons that ignore the mouse, own
   button click tracking, and the release of the record with the native
   window), the colours of controls resolved from their own, their
   window's and the application's lists, the colour answer of a toolkit
   window to its child's WM_CTLCOLOR* message, and the painter of coloured
   list and combo rows. */
#include "html_view.h"
#include "native_controls.h"

#include <cstring>
#include <string>
#include <vector>

#include "event_translate.h"
#include "ruvk.h"
#include "ruvv_app.h"
#include "ruvv_attr.h"
#include "ruvv_ctl_text.h"
#include "ruvv_font.h"
#include "ruvv_mem.h"
#include "draw_state.h"
#include "font_native.h"
#include "timers.h"
#include "window_create.h"
#include "window_services.h"

namespace {

enum ProcKind : int16_t {
    PROC_GENERIC = 0,
    PROC_PAINT_FILL,
    PROC_COMBO,
    PROC_ICON,
    PROC_TAB,
    PROC_BUTTON,
    PROC_COMBO_EDIT,
};

// A record counts only when it is non-null and carries RUV_VOBJ_TAG; a record that destroyed has
// zeroed, or a GWLP_USERDATA of 0, fails this test.
bool valid(RUV_WIN w)
{
    return w && w->tag == RUV_VOBJ_TAG;
}

// Reads the record pointer kept in GWLP_USERDATA and returns NULL_WIN when it is unset or fails
// the tag test, so control_proc then falls back to DefWindowProcA.
RUV_WIN record_of(HWND hwnd)
{
    auto *rec = reinterpret_cast<RUV_WIN>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    return valid(rec) ? rec : NULL_WIN;
}

RUVK_CTL_STATE *state_of(RUV_WIN w)
{
    return valid(w) ? static_cast<RUVK_CTL_STATE *>(w->ctl_state) : nullptr;
}

// RUV_COLOR keeps red in bits 16–23, green in 8–15 and blue in 0–7, so 0x00FF8000 becomes
// PALETTERGB(255, 128, 0), a palette-relative colour.
COLORREF native_color(RUV_COLOR c)
{
    return PALETTERGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
}

bool is_button_kind(int32_t t)
{
    return t == WC_PUSH_BUTTON || t == WC_RADIO_BUTTON || t == WC_CHECK_BOX;
}

// The window a control's keys and characters go to.
HWND key_target(RUV_WIN ctl, int16_t kind)
{
    // A drop-down's edit part sends its keys on behalf of its combo, which is kept in secondary,
    // or its parent when no combo is linked; the keys go to that owner's parent window, and
    // nullptr makes callers leave the key with the control.
    RUV_WIN owner = ctl;
    if (kind == PROC_COMBO_EDIT) {
        RUVK_CTL_STATE *st = state_of(ctl);
        owner = st && valid(st->secondary) ? st->secondary : ctl->parent;
    }
    return valid(owner) && valid(owner->parent) ? ruvk_vobj_hwnd(owner->parent) : nullptr;
}

// Decides which WM_KEYDOWN keys the window gets instead of the control; control_proc passes the
// combo rather than its edit part, so the type tests below see the combo's type.
bool parent_gets_key(RUV_WIN ctl, WPARAM vk)
{
    if (vk == VK_CANCEL)
        return true;
    // F1–F24 go to the window, except F8, whose rule follows.
    if (vk >= VK_F1 && vk <= VK_F24 && vk != VK_F8)
        return true;
    // F8 goes to the window except Shift+F8 without Ctrl in a list box created with
    // RUV_CF_EXTENDED, which the list keeps.
    if (vk == VK_F8) {
        bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
        bool extended_list = ctl->type == WC_LIST_BOX && (ctl->create_flags & RUV_CF_EXTENDED);
        return !(extended_list && shift && !ctrl);
    }
    // Arrow keys on push, radio and check buttons go to the window.
    if (is_button_kind(ctl->type) && (vk == VK_LEFT || vk == VK_RIGHT || vk == VK_UP || vk == VK_DOWN))
        return true;
    // A table's cell leaves the row keys to the table, which moves between
    // its rows with them; any other field keeps them.
    if (ctl->type == WC_EDIT && (ctl->create_flags & RUV_CF_ROW_KEYS) &&
        (vk == VK_UP || vk == VK_DOWN || vk == VK_PRIOR || vk == VK_NEXT))
        return true;
    // A list box has no use for Delete: the window deletes the selected
    // entry with it.
    if (ctl->type == WC_LIST_BOX && vk == VK_DELETE)
        return true;
    // Every other key stays with the control and reaches its native procedure.
    return false;
}

// Focus moving between a control and a window that is neither its parent
// nor a toolkit control of the same parent: the parent hears of it first.
bool from_outside(RUV_WIN ctl, HWND other)
{
    // A null other window, focus coming from or going to no window, counts as outside.
    if (!other)
        return true;
    HWND parent = valid(ctl->parent) ? ruvk_vobj_hwnd(ctl->parent) : nullptr;
    if (other == parent)
        return false;
    // A native window with no record of its own is looked up through its native parent, so a
    // combo's edit part is judged as the combo.
    RUV_WIN o = ruvwi_hwnd_to_window(other);
    if (!o) {
        // The edit part of a drop-down stands for its combo.
        HWND up = GetParent(other);
        o = up ? ruvwi_hwnd_to_window(up) : NULL_WIN;
    }
    // Outside unless the other window is a control or subcontrol record with the same parent; e.g.
    // Tab between two fields of one window sends the parent nothing.
    return !(o && (o->kind & (RUVK_KIND_CONTROL | RUVK_KIND_SUBCTL)) && o->parent == ctl->parent);
}

// Fills the pending update region with the brush the parent answers to WM_CTLCOLORBTN, or the
// application's back brush when it answers none; it runs before the native procedure paints, while
// the update region is still pending, and GetUpdateRgn with FALSE leaves that region in place for
// the native paint.
void fill_with_parent_brush(HWND hwnd)
{
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    if (!rgn)
        return;
    if (GetUpdateRgn(hwnd, rgn, FALSE) != NULLREGION) {
        HDC dc = GetDC(hwnd);
        HBRUSH brush = reinterpret_cast<HBRUSH>(
            SendMessageA(GetParent(hwnd), WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd)));
        if (!brush) {
            RUV_APP_RECORD *app = ruvk_app_record();
            brush = app ? app->back_brush : nullptr;
        }
        if (brush)
            FillRgn(dc, rgn, brush);
        ReleaseDC(hwnd, dc);
    }
    DeleteObject(rgn);
}

// Chains to the procedure replaced in ruvk_ctl_subclass; -1 is returned when none was recorded.
LRESULT call_prev(RUVK_CTL_STATE *st, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (!st || !st->prev_proc)
        return -1;
    return CallWindowProcA(st->prev_proc, hwnd, msg, wp, lp);
}

// The native window is going: the record goes with it.
LRESULT destroyed(RUV_WIN ctl, RUVK_CTL_STATE *st, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, int16_t kind)
{
    // The previous procedure is read first because the state that holds it is freed below, before
    // the message is forwarded.
    WNDPROC prev = st ? st->prev_proc : nullptr;
    ruvk_timer_kill_window(hwnd);
    RUV_APP_RECORD *app = ruvk_app_record();
    if (app && app->open_drop_list == hwnd)
        app->open_drop_list = nullptr;
    // With the user data cleared, record_of finds nothing for any message that still reaches this
    // window, and control_proc falls back to DefWindowProcA.
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
    // An edit part unlinks its combo's pointer back to it, and its record is zeroed before it is
    // freed, so a stale pointer to it no longer passes valid().
    if (kind == PROC_COMBO_EDIT) {
        if (RUVK_CTL_STATE *cst = st && valid(st->secondary) ? state_of(st->secondary) : nullptr)
            cst->secondary = NULL_WIN;
        ruvk_ctl_state_free(ctl);
        std::memset(ctl, 0, sizeof *ctl);
        ruvv_mem_free(ctl);
    } else {
        // A full control drops every reference to itself: the top window's last focus, the focus
        // memory, its partner's secondary link, its drawing state and its record.
        if (valid(ctl->top) && ctl->top->last_focus == ctl)
            ctl->top->last_focus = NULL_WIN;
        ruvk_focus_forget(ctl);
        if (st && valid(st->secondary)) {
            if (RUVK_CTL_STATE *sst = state_of(st->secondary))
                sst->secondary = NULL_WIN;
        }
        ruvk_draw_state_destroy(ctl);
        ruvk_vobj_record_release(ctl);
        ruvv_mem_free(ctl);
    }
    // WM_NCDESTROY still reaches the native procedure, or DefWindowProcA when there is none.
    return prev ? CallWindowProcA(prev, hwnd, msg, wp, lp) : DefWindowProcA(hwnd, msg, wp, lp);
}

// Own click tracking of buttons under windows outside the MDI client.
bool track_button(RUV_WIN ctl, RUVK_CTL_STATE *st, HWND hwnd, UINT msg, LPARAM lp)
{
    // Coordinates are read as signed 16-bit values, so while the mouse is captured a point left of
    // or above the button is negative and falls outside client.
    POINT p = {static_cast<int16_t>(LOWORD(lp)), static_cast<int16_t>(HIWORD(lp))};
    RECT client;
    GetClientRect(hwnd, &client);
    switch (msg) {
    // A press captures the mouse and shows the button pushed; returning true keeps the message
    // from the native procedure.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        SetCapture(hwnd);
        st->tracking = 1;
        st->pressed = 1;
        SendMessageA(hwnd, BM_SETSTATE, TRUE, 0);
        return true;
    // While tracking, the button looks pushed only while the pointer is inside, and BM_SETSTATE is
    // sent only when that changes.
    case WM_MOUSEMOVE:
        if (st->tracking) {
            int16_t inside = PtInRect(&client, p) ? 1 : 0;
            if (inside != st->pressed) {
                st->pressed = inside;
                SendMessageA(hwnd, BM_SETSTATE, inside, 0);
            }
            return true;
        }
        return false;
    // The release ends tracking and sends BN_CLICKED to the parent, with the control's ID, only
    // when the pointer is released inside the button; moves and releases without tracking go on to
    // the native procedure.
    case WM_LBUTTONUP:
        if (st->tracking) {
            st->tracking = 0;
            st->pressed = 0;
            SendMessageA(hwnd, BM_SETSTATE, FALSE, 0);
            ReleaseCapture();
            if (PtInRect(&client, p))
                SendMessageA(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), BN_CLICKED),
                             reinterpret_cast<LPARAM>(hwnd));
            return true;
        }
        return false;
    default:
        return false;
    }
    (void)ctl;
}

// Order per message: record check, the hook, destroy and focus handling, icon and button rules,
// key, command, click, paint and colour handling, and finally the replaced procedure.
LRESULT CALLBACK control_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    RUV_WIN ctl = record_of(hwnd);
    RUVK_CTL_STATE *st = state_of(ctl);
    if (!ctl || !st)
        return DefWindowProcA(hwnd, msg, wp, lp);
    LRESULT result = 0;
    // When the hook returns false, the result it wrote is the answer, and the control sees nothing
    // more of the message.
    if (!ruvwi_wndproc_hook(hwnd, msg, wp, lp, &result))
        return result;
    const int16_t kind = st->proc_kind;

    switch (msg) {
    // The browser view is torn down on WM_DESTROY, and the message still reaches the native
    // procedure.
    case WM_DESTROY:
        // An HTML view's browser goes while its windows are still there.
        ruvk_html_destroy_view(ctl);
        break;
    case WM_NCDESTROY:
        // WM_NCDESTROY is the last message, and it frees the record, so nothing after this may use
        // ctl or st.
        return destroyed(ctl, st, hwnd, msg, wp, lp, kind);
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        HWND other = reinterpret_cast<HWND>(wp);
        // An edit part reports focus changes for its combo: a WM_SETFOCUS coming from the combo's
        // own window is a move inside the combo and is skipped, and the combo, not the edit, is
        // remembered.
        if (kind == PROC_COMBO_EDIT) {
            RUV_WIN combo = st->secondary;
            if (valid(combo) && combo->native && (msg == WM_KILLFOCUS || other != combo->native)) {
                if (from_outside(combo, other) && valid(combo->parent))
                    SendMessageA(ruvk_vobj_hwnd(combo->parent), msg, wp, 0);
                if (msg == WM_SETFOCUS)
                    ruvk_focus_remember(combo);
            }
            break;
        }
        // The parent hears of the change first, with wp naming the other window, and only when
        // focus crosses from outside the parent's controls.
        if (from_outside(ctl, other) && valid(ctl->parent))
            if (HWND ph = ruvk_vobj_hwnd(ctl->parent))
                SendMessageA(ph, msg, wp, 0);
        if (msg == WM_SETFOCUS)
            ruvk_focus_remember(ctl);
        break;
    }
    default:
        break;
    }

    // Icons swallow every mouse message and answer hit tests with HTCLIENT.
    if (kind == PROC_ICON) {
        if (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST)
            return 0;
        if (msg == WM_NCHITTEST)
            return HTCLIENT;
    }
    if (kind == PROC_BUTTON && track_button(ctl, st, hwnd, msg, lp))
        return 0;
    // Losing the mouse mode ends tracking and releases capture; the native procedure still sees
    // the message.
    if (kind == PROC_BUTTON && msg == WM_CANCELMODE) {
        if (st->tracking) {
            st->tracking = 0;
            SendMessageA(hwnd, BM_SETSTATE, FALSE, 0);
            ReleaseCapture();
        }
        return call_prev(st, hwnd, msg, wp, lp);
    }

    switch (msg) {
    case WM_KEYDOWN:
        // Icons forward no keys, and a key goes on only when key_target finds a window; otherwise
        // the control keeps it.
        if (kind != PROC_ICON && parent_gets_key(kind == PROC_COMBO_EDIT && valid(st->secondary) ? st->secondary : ctl, wp)) {
            if (HWND target = key_target(ctl, kind)) {
                SendMessageA(target, WM_KEYDOWN, wp, lp);
                return 0;
            }
        }
        break;
    case WM_CHAR:
        // Tab, Enter and Escape (27) characters go to the window rather than the control.
        if (kind != PROC_ICON && (wp == '\t' || wp == '\r' || wp == 27)) {
            if (HWND target = key_target(ctl, kind)) {
                SendMessageA(target, WM_CHAR, wp, lp);
                return 0;
            }
        }
        break;
    case WM_SYSCOMMAND:
        // The low four bits of a system command's wParam are masked off before comparing; every
        // command except the scroll-bar ones goes to the owner's parent, and its answer is
        // returned without the native procedure.
        if ((wp & 0xFFF0) != SC_VSCROLL && (wp & 0xFFF0) != SC_HSCROLL) {
            RUV_WIN owner = kind == PROC_COMBO_EDIT && valid(st->secondary) ? st->secondary : ctl;
            if (valid(owner->parent))
                if (HWND ph = ruvk_vobj_hwnd(owner->parent))
                    return SendMessageA(ph, WM_SYSCOMMAND, wp, lp);
        }
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        // Before the native click on a scroll bar, edit field or notebook,
        // ruvk_focus_before_control_click runs, then the control handles the click.
        if (kind == PROC_GENERIC || kind == PROC_TAB) {
            int32_t t = ctl->type;
            if (t == WC_HSCROLL_BAR || t == WC_VSCROLL_BAR || t == WC_EDIT || t == WC_NOTEBOOK)
                ruvk_focus_before_control_click(ctl);
        }
        break;
    case WM_PAINT:
        if (kind == PROC_PAINT_FILL || kind == PROC_BUTTON)
            fill_with_parent_brush(hwnd);
        break;
    // Owner-drawn rows of a drop-down are painted by ruvk_ctl_draw_item; TRUE tells the list the
    // row is drawn.
    case WM_DRAWITEM:
        if (kind == PROC_COMBO && ruvk_ctl_draw_item(reinterpret_cast<const DRAWITEMSTRUCT *>(lp)))
            return TRUE;
        break;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        // A combo with its own colours sets them on the DC for its list and edit parts, falling
        // back to the application's colours, then the system colours, and answers with the brush
        // chosen for the combo as for an edit field.
        if (kind == PROC_COMBO && (st->has_text || st->has_back || st->has_brush)) {
            HDC dc = reinterpret_cast<HDC>(wp);
            RUV_APP_RECORD *app = ruvk_app_record();
            SetTextColor(dc, st->has_text ? st->text : app ? app->text_color : GetSysColor(COLOR_WINDOWTEXT));
            SetBkColor(dc, st->has_back ? st->back : app ? app->back_color : GetSysColor(COLOR_WINDOW));
            return ruvk_ctl_color_answer(GetParent(hwnd), WM_CTLCOLOREDIT, dc, hwnd, 1);
        }
        break;
    default:
        break;
    }
    return call_prev(st, hwnd, msg, wp, lp);
}

// One solid brush for the controls' own brush colours.
HBRUSH own_brush(COLORREF color)
{
    // One cached brush serves every control; asking for a different colour deletes the brush
    // handed out before, so a returned brush is valid only until the next call with another
    // colour.
    static HBRUSH brush = nullptr;
    static COLORREF made = 0;
    if (!brush || made != color) {
        if (brush)
            DeleteObject(brush);
        brush = CreateSolidBrush(color);
        made = color;
    }
    return brush;
}

// Made once from COLOR_WINDOW at the first call and kept for the process.
HBRUSH window_color_brush()
{
    static HBRUSH brush = nullptr;
    if (!brush)
        brush = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
    return brush;
}

// The first component of type in a type-0 terminated list.
const RUV_COLOR_COMPONENT *find_component(const RUV_COLOR_COMPONENT *list, uint32_t type, int32_t max)
{
    if (!list)
        return nullptr;
    for (int32_t i = 0; list[i].type && (max < 0 || i < max); ++i)
        if (static_cast<uint32_t>(list[i].type) == type)
            return &list[i];
    return nullptr;
}

} // namespace

extern "C" {

// Chooses the control's procedure kind and installs control_proc; proc_kind is stored before the
// procedure is swapped, so the first message control_proc receives already finds it.
void ruvk_ctl_subclass(RUV_WIN ctl, HWND hwnd)
{
    RUVK_CTL_STATE *st = ruvk_ctl_state(ctl);
    if (!st || !hwnd)
        return;
    RUV_APP_RECORD *app = ruvk_app_record();
    const bool ctl3d = app && app->ctl3d;
    const int32_t t = ctl->type;
    int16_t kind = PROC_GENERIC;
    if (ctl->kind & RUVK_KIND_SUBCTL) {
        kind = PROC_COMBO_EDIT;
    } else {
        // The parent counts as outside when its kind has either bit of 0x30000000; buttons under
        // such a parent get their own click tracking.
        const bool outside = valid(ctl->parent) && (ctl->parent->kind & 0x30000000u);
        // Other radio and check buttons are filled with the parent's brush when ctl3d is on; push
        // buttons stay generic.
        if (is_button_kind(t))
            kind = outside ? PROC_BUTTON : ((t != WC_PUSH_BUTTON && ctl3d) ? PROC_PAINT_FILL : PROC_GENERIC);
        else if (t == WC_DROP_LIST || t == WC_DROP_DOWN)
            kind = PROC_COMBO;
        else if (t == WC_GROUP_BOX)
            kind = PROC_PAINT_FILL;
        else if (t == WC_ICON)
            kind = PROC_ICON;
        else if (t == WC_NOTEBOOK)
            kind = PROC_TAB;
    }
    st->proc_kind = kind;
    // SetWindowLongPtrA returns the replaced procedure, which call_prev and destroyed chain to.
    st->prev_proc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(control_proc)));
}

// Text, background and brush each map, by control type, to a colour component; for each role the
// control type has and the mask asks for, the control's own list is searched, then its parent's
// and then the application's, and the flag records whether a colour was found.
void ruvk_ctl_resolve_colors(RUV_WIN ctl, uint32_t components)
{
    RUVK_CTL_STATE *st = state_of(ctl);
    if (!st)
        return;
    uint32_t comp[3];
    ruvk_ctl_components(ctl->type, &comp[0], &comp[1], &comp[2]);
    COLORREF *out[3] = {&st->text, &st->back, &st->brush};
    int16_t *flag[3] = {&st->has_text, &st->has_back, &st->has_brush};
    const RUV_COLOR_COMPONENT *parent_list =
        valid(ctl->parent) ? static_cast<const RUV_COLOR_COMPONENT *>(ctl->parent->ctl_colors.items) : nullptr;
    int32_t parent_count = valid(ctl->parent) ? ctl->parent->ctl_colors.count : 0;
    auto *app_list = reinterpret_cast<const RUV_COLOR_COMPONENT *>(ruvk_vobj_get_attr(NULL_WIN, RUV_ATTR_CTL_COLORS));
    bool touched = false;
    for (int i = 0; i < 3; ++i) {
        // A component of 0 means the control type has no such role.
        if (!comp[i] || !(comp[i] & components))
            continue;
        touched = true;
        const RUV_COLOR_COMPONENT *hit = find_component(st->colors.items, comp[i], st->colors.count);
        if (!hit)
            hit = find_component(parent_list, comp[i], parent_count);
        if (!hit)
            hit = find_component(app_list, comp[i], -1);
        if (hit) {
            *out[i] = native_color(hit->color);
            *flag[i] = 1;
        } else {
            *flag[i] = 0;
        }
    }
    // A repaint is requested only if some role was looked up and the native window exists.
    if (touched && ctl->native)
        InvalidateRect(static_cast<HWND>(ctl->native), nullptr, TRUE);
}

// kind comes from ruvk_ctl_handle_color_msg (1 edit, 2 list box, 4 dialog); dialogs get 0, and a
// control without its own colours gets the ctl3d answer or the default one.
LRESULT ruvk_ctl_color_answer(HWND parent, UINT msg, HDC dc, HWND child, int32_t kind)
{
    RUV_APP_RECORD *app = ruvk_app_record();
    RUV_WIN ctl = ruvwi_hwnd_to_window(child);
    RUVK_CTL_STATE *st = ctl && (ctl->kind & RUVK_KIND_CONTROL) ? state_of(ctl) : nullptr;
    using ColorFn = HBRUSH(WINAPI *)(UINT, WPARAM, LPARAM);
    ColorFn ctl3d = app && app->ctl3d && app->ctl3d_color ? reinterpret_cast<ColorFn>(reinterpret_cast<void *>(app->ctl3d_color)) : nullptr;
    if (kind == 4)
        return 0;
    if (!st || !(st->has_text || st->has_back || st->has_brush)) {
        if (ctl3d)
            return reinterpret_cast<LRESULT>(ctl3d(msg, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(child)));
        return DefWindowProcA(parent, msg, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(child));
    }
    // With its own colours, the ctl3d hook is still called first, and its brush is kept as a
    // fallback; own colours are set after it so they win.
    HBRUSH lib_brush = ctl3d ? ctl3d(msg, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(child)) : nullptr;
    const bool edit_or_list = kind == 1 || kind == 2;
    if (st->has_text)
        SetTextColor(dc, st->text);
    else if (!ctl3d && app)
        SetTextColor(dc, app->text_color);
    // Background without its own colour: on Win9x edits and lists use the system window colour,
    // other controls the application's back colour, or COLOR_BTNFACE without an application
    // record.
    if (st->has_back)
        SetBkColor(dc, st->back);
    else if (!ctl3d)
        SetBkColor(dc, ruvk_platform.win9x && edit_or_list ? GetSysColor(COLOR_WINDOW)
                                                            : app ? app->back_color : GetSysColor(COLOR_BTNFACE));
    // Brush order: own colour, ctl3d's brush, the Win9x window-colour brush for edits and lists,
    // then the application's back brush; null if none applies.
    HBRUSH brush = nullptr;
    if (st->has_brush)
        brush = own_brush(st->brush);
    else if (lib_brush)
        brush = lib_brush;
    else if (ruvk_platform.win9x && edit_or_list)
        brush = window_color_brush();
    else if (app)
        brush = app->back_brush;
    return reinterpret_cast<LRESULT>(brush);
}

// Returns 0 for any other message so the caller handles it; result may be null.
RUV_BOOL ruvk_ctl_handle_color_msg(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, LRESULT *result)
{
    int32_t kind;
    switch (msg) {
    case WM_CTLCOLORMSGBOX: kind = 0; break;
    case WM_CTLCOLOREDIT: kind = 1; break;
    case WM_CTLCOLORLISTBOX: kind = 2; break;
    case WM_CTLCOLORBTN: kind = 3; break;
    case WM_CTLCOLORDLG: kind = 4; break;
    case WM_CTLCOLORSCROLLBAR: kind = 5; break;
    case WM_CTLCOLORSTATIC: kind = 6; break;
    default: return 0;
    }
    LRESULT r = ruvk_ctl_color_answer(hwnd, msg, reinterpret_cast<HDC>(wp), reinterpret_cast<HWND>(lp), kind);
    if (result)
        *result = r;
    return 1;
}

RUV_BOOL ruvk_ctl_draw_item(const DRAWITEMSTRUCT *item)
{
    if (!item || (item->CtlType != ODT_LISTBOX && item->CtlType != ODT_COMBOBOX))
        return 0;
    HDC dc = item->hDC;
    RECT rc = item->rcItem;
    // A focus-only action redraws just the focus rectangle; DrawFocusRect inverts, so it removes a
    // rectangle drawn before.
    if (item->itemAction == ODA_FOCUS) {
        DrawFocusRect(dc, &rc);
        return 1;
    }
    // itemID of -1 means an empty list or combo: only the focus rectangle is drawn.
    if (static_cast<int>(item->itemID) < 0) {
        if (item->itemState & ODS_FOCUS)
            DrawFocusRect(dc, &rc);
        return 1;
    }
    const bool combo = item->CtlType == ODT_COMBOBOX;
    HWND hwnd = item->hwndItem;
    LRESULT len = SendMessageA(hwnd, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, item->itemID, 0);
    // A negative length (the list's error value) leaves the row undrawn and returns 0.
    if (len < 0)
        return 0;
    std::vector<char> row(static_cast<size_t>(len) + 1, '\0');
    SendMessageA(hwnd, combo ? CB_GETLBTEXT : LB_GETTEXT, item->itemID, reinterpret_cast<LPARAM>(row.data()));
    row.back() = '\0';
    RUV_ROW_COLORS rcol;
    // The row text is split by ruvv_row_colors_parse into optional back, text and selection
    // colours and the visible part; a missing colour falls back to the DC's colours, which the
    // colour answer has set.
    ruvv_row_colors_parse(row.data(), &rcol);
    COLORREF back = rcol.has_back ? native_color(rcol.back) : GetBkColor(dc);
    COLORREF text = rcol.has_text ? native_color(rcol.text) : GetTextColor(dc);
    COLORREF select = rcol.has_select ? native_color(rcol.select) : GetSysColor(COLOR_HIGHLIGHT);
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    COLORREF fill = back, ink = text;
    // A selected row is filled with the selection colour and written in its back colour; in a
    // combo this happens only for a selection action, so a full redraw of a selected combo row
    // draws it plain.
    if (selected && (item->itemAction == ODA_SELECT || !combo)) {
        fill = select;
        ink = back;
    }
    // The native title may take up to twice the visible length plus the terminator; e.g. 5 visible
    // characters give 11 bytes.
    std::string shown(std::strlen(rcol.visible) * 2 + 1, '\0');
    ruvk_title_to_native(rcol.visible, &shown[0], shown.size());
    HBRUSH brush = CreateSolidBrush(fill);
    FillRect(dc, &rc, brush);
    DeleteObject(brush);
    COLORREF old_text = SetTextColor(dc, ink);
    // Text is drawn transparently over the filled row, and the DC's mode and colour are put back
    // because the DC belongs to the control.
    int old_mode = SetBkMode(dc, TRANSPARENT);
    DrawTextA(dc, shown.c_str(), -1, &rc, DT_SINGLELINE | DT_EXPANDTABS | DT_VCENTER);
    SetBkMode(dc, old_mode);
    SetTextColor(dc, old_text);
    if (item->itemState & ODS_FOCUS)
        DrawFocusRect(dc, &rc);
    return 1;
}

// Font order: the control's own font, then for a non-control its ctl_font (mapped on first use); a
// control asks its parent recursively, and the application-wide control font is used last.
HFONT ruvk_ctl_inherited_font(RUV_WIN obj)
{
    if (!valid(obj))
        return nullptr;
    if (RUVK_CTL_STATE *st = state_of(obj))
        if (st->hfont)
            return st->hfont;
    if (!(obj->kind & RUVK_KIND_CONTROL) && ruvv_font_is_valid(obj->ctl_font)) {
        if (!obj->ctl_font->mapped)
            ruvv_font_map(obj->ctl_font, obj);
        if (HFONT f = ruvk_font_get_hfont(obj->draw_state, obj->ctl_font))
            return f;
    }
    if ((obj->kind & RUVK_KIND_CONTROL) && valid(obj->parent))
        return ruvk_ctl_inherited_font(obj->parent);
    auto *def = reinterpret_cast<RUV_FONT *>(ruvk_vobj_get_attr(NULL_WIN, RUV_ATTR_CTL_FONT));
    if (ruvv_font_is_valid(def)) {
        if (!def->mapped)
            ruvv_font_map(def, obj);
        return ruvk_font_get_hfont(obj->draw_state, def);
    }
    return nullptr;
}

} // extern "C"
