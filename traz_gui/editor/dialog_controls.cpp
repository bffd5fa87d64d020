// Dialog-control helpers: controls addressed as (window, control id) over
// the toolkit's public functions, missing values, range checks, formatted
// message boxes, file selection and the three-field status text.
#include "dialog_controls.h"

#include <windows.h>

#include <cassert>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "field_check_boxes.h"
#include "field_checks.h"
#include "file_numbers.h"
#include "file_selection.h"
#include "ruvv_attr.h"
#include "ruvv_color.h"
#include "ruvv_res.h"
#include "status_bar.h"
#include "utilities.h"

namespace {

// Event mask installed on a window while its events are frozen.
constexpr uint32_t UPDATE_EVENTS_ONLY = 16;
// Capacity of the static title and list-item buffers, which hold TITLE_MAX chars plus a
// terminator.
constexpr size_t TITLE_MAX = 100;

// The lookup result goes straight to the toolkit call in most helpers, even when no control has
// that id.
RUV_WIN Ctl(RUV_WIN window, int32_t id) { return ruv_win_get_ctl(window, id); }

const char *SkipBlanks(const char *s)
{
    // The cast to unsigned char keeps isspace defined for chars with the high bit set.
    while (*s && std::isspace(static_cast<unsigned char>(*s)))
        ++s;
    return s;
}

// Zero-terminated id lists of the variadic helpers.
std::vector<int32_t> IdList(va_list args, size_t limit)
{
    std::vector<int32_t> ids;
    // Reading stops at the first 0 argument. It also stops once limit + 1 ids are held, so a size
    // above limit tells the caller the list overran.
    for (int32_t id = va_arg(args, int32_t); id != 0; id = va_arg(args, int32_t)) {
        ids.push_back(id);
        if (ids.size() > limit)
            break;
    }
    return ids;
}

// The box of a failed check with the pointer held in the window.
void TrappedError(RUV_WIN window, const std::string &message)
{
    // The pointer is trapped in the window before the box and released after it, so it stays held
    // for as long as the box is shown.
    ruv_win_trap_pointer(window);
    ruv_dm_post_error("%s", message.c_str());
    ruv_win_release_pointer();
}

// The declaration carries the printf-like attribute, so format arguments are checked against the
// format.
std::string Printf(const char *format, ...) TRAZ_PRINTF_LIKE(1, 2);
std::string Printf(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    // The result is cut at MESSAGE_TEXT_MAX characters.
    std::string s = FormatMessageText(format, args);
    va_end(args);
    return s;
}

// The control's trimmed title; false when it is empty or only blanks.
bool TrimmedTitle(RUV_WIN window, int32_t id, std::string *out)
{
    *out = TrimBlanks(GetWholeControlText(window, id).c_str());
    return !out->empty();
}

// Saved event state of the one frozen window; g_frozen is a single global, so a second freeze
// before a thaw overwrites the first window's state.
struct FrozenWindow {
    RUV_WIN window = NULL_WIN;
    uint32_t mask = 0;
    RUV_EVENT_HANDLER handler = nullptr;
};
FrozenWindow g_frozen;

// Directory stored by SaveCurrentDir and set again by RestoreCurrentDir.
RUV_FILE_DIR g_savedDir;

}  // namespace

// ---- values in controls ----

const char *GetControlTitle(RUV_WIN window, int32_t id)
{
    // One static buffer serves every call, so the returned text stays valid only until the next
    // call. Longer titles are cut at TITLE_MAX characters.
    static char title[TITLE_MAX + 1];
    std::memset(title, 0, sizeof title);
    ruv_vobj_get_title(Ctl(window, id), title, sizeof title);
    return title;
}

std::string GetControlText(RUV_WIN window, int32_t id, size_t size)
{
    // A size of 0 becomes 1, so the buffer always holds a terminator. A missing control yields "".
    std::vector<char> text(size > 0 ? size : 1, '\0');
    if (const RUV_WIN control = Ctl(window, id))
        ruv_vobj_get_title(control, text.data(), static_cast<int32_t>(text.size()));
    // The string is built up to the first NUL, not to the buffer's end.
    return text.data();
}

// A fill: the control shows a text of the program's, so nothing in it is
// the user's edit any more.
void SetControlTitle(RUV_WIN window, int32_t id, const char *text)
{
    ruv_vobj_set_title(Ctl(window, id), text);
    ClearEditedMark(window, id);
}

// Unlike SetControlTitle, this leaves the edit mark as it is.
void ReplaceTypedText(RUV_WIN window, int32_t id, const char *text) { ruv_vobj_set_title(Ctl(window, id), text); }

std::string GetWholeTitle(RUV_WIN control)
{
    // A buffer that doubles until the text leaves room in it.
    std::vector<char> text(128, '\0');
    for (;;) {
        text[0] = '\0';
        ruv_vobj_get_title(control, text.data(), static_cast<int32_t>(text.size()));
        const size_t length = strnlen(text.data(), text.size());
        // length + 1 < size means the text ended before the last byte, so it was not cut. For
        // example, a 200-char title fills 127 of 128 bytes, so the buffer grows to 256, where 201
        // < 256 ends the loop. At 2^26 bytes it stops growing.
        if (length + 1 < text.size() || text.size() >= (size_t(1) << 26))
            return std::string(text.data(), length);
        text.assign(text.size() * 2, '\0');
    }
}

std::string GetWholeControlText(RUV_WIN window, int32_t id)
{
    const RUV_WIN control = Ctl(window, id);
    return control ? GetWholeTitle(control) : std::string();
}

double GetControlDouble(RUV_WIN window, int32_t id)
{
    const char *text = SkipBlanks(GetControlTitle(window, id));
    // An empty or blank field reads as MISSING_REAL. Non-blank text that sscanf cannot parse
    // leaves value at 0.0.
    if (!*text)
        return MISSING_REAL;
    double value = 0.0;
    std::sscanf(text, "%lf", &value);
    return value;
}

double GetControlReal(RUV_WIN window, int32_t id) { return GetControlDouble(window, id); }

void SetControlDouble(RUV_WIN window, int32_t id, double value)
{
    // Any value within 1e-6 of MISSING_REAL shows as an empty field, which GetControlDouble reads
    // back as MISSING_REAL.
    SetControlTitle(window, id, std::fabs(value - MISSING_REAL) < 1e-6 ? "" : FormatExponential(value));
}

void SetControlFloat(RUV_WIN window, int32_t id, float value)
{
    SetControlTitle(window, id, FloatFieldText(value).c_str());
}

int GetControlInt(RUV_WIN window, int32_t id)
{
    const char *text = SkipBlanks(GetControlTitle(window, id));
    // A blank field is MISSING_INT. sscanf reads a leading number, so "12abc" gives 12 and "abc"
    // gives 0.
    if (!*text)
        return MISSING_INT;
    int value = 0;
    std::sscanf(text, "%d", &value);
    return value;
}

void SetControlInt(RUV_WIN window, int32_t id, int value)
{
    // 16 bytes hold any 32-bit int with its sign. MISSING_INT leaves the field empty.
    char text[16] = "";
    if (value != MISSING_INT)
        std::snprintf(text, sizeof text, "%d", value);
    SetControlTitle(window, id, text);
}

void SetFileNameControl(RUV_WIN window, int32_t id, const char *text)
{
    // A null or empty name shows the fixed text instead.
    SetControlTitle(window, id, (text && text[0]) ? text : "Filename unknown");
}

void SetDocTitle(RUV_WIN window, const char *text) { ruv_win_set_doc_title(window, text); }

// ---- list controls ----

void SuspendListControl(RUV_WIN window, int32_t id) { ruv_list_suspend(Ctl(window, id)); }
void ResumeListControl(RUV_WIN window, int32_t id) { ruv_list_resume(Ctl(window, id)); }

int32_t CountList(RUV_WIN window, int32_t id)
{
    const int32_t count = ruv_list_count_all(Ctl(window, id));
    // A negative count posts a fatal message, and the negative count is still returned if control
    // comes back.
    if (count < 0)
        PostFatalF("Fatal Error in CountList");
    return count;
}

int32_t GetListSelIndex(RUV_WIN window, int32_t id)
{
    const int32_t index = ruv_list_get_sel_index(Ctl(window, id));
    // Any negative result from the toolkit becomes -1.
    return index < 0 ? -1 : index;
}

int32_t CountListSelected(RUV_WIN window, int32_t id)
{
    const int32_t count = ruv_list_count_sel(Ctl(window, id));
    // Any negative result from the toolkit becomes 0.
    return count < 0 ? 0 : count;
}

const char *GetListItem(RUV_WIN window, int32_t id, int32_t index)
{
    static char item[TITLE_MAX + 1];
    // The static buffer is shared by every call; a failed read leaves it empty.
    if (!ruv_list_get_elt(Ctl(window, id), index, item, sizeof item))
        item[0] = '\0';
    return item;
}

std::vector<std::string> GetListItems(RUV_WIN window, int32_t id)
{
    std::vector<std::string> rows;
    SLIST *all = ruv_list_get_all(Ctl(window, id));
    // A null list gives an empty vector, and a null row is stored as "".
    for (SLIST_ELT *e = all ? ruv_slist_get_first(all) : nullptr; e; e = ruv_slist_get_next(all, e)) {
        const char *row = ruv_slist_get(all, e, nullptr);
        rows.push_back(row ? row : "");
    }
    if (all)
        ruv_slist_destroy(all);
    return rows;
}

void AddListItem(RUV_WIN window, int32_t id, int32_t index, const char *text)
{
    ruv_list_add(Ctl(window, id), index, text);
}

void RemoveListItem(RUV_WIN window, int32_t id, int32_t index) { ruv_list_rem(Ctl(window, id), index); }

int16_t IsListItemSelected(RUV_WIN window, int32_t id, int32_t index)
{
    return ruv_list_is_sel(Ctl(window, id), index) ? 1 : 0;
}

void SetListItemSelected(RUV_WIN window, int32_t id, int32_t index, int16_t flag)
{
    ruv_list_set_sel(Ctl(window, id), index, flag);
}

// The rows go, and with them a choice the user made among them.
void ClearList(RUV_WIN window, int32_t id)
{
    ruv_list_clear(Ctl(window, id));
    ClearEditedMark(window, id);
}

void AddHistoryItem(RUV_WIN window, int32_t id, const char *text)
{
    // Index -1 is passed as the position. With more than four rows the whole list is emptied;
    // otherwise the last row is selected. For example, the fifth add gives a count of 5, which
    // clears the list.
    AddListItem(window, id, -1, text);
    const int32_t count = CountList(window, id);
    if (count > 4)
        ClearList(window, id);
    else if (count > 0)
        SetListItemSelected(window, id, count - 1, 1);
}

// ---- check boxes and radio buttons ----

int16_t IsControlChecked(RUV_WIN window, int32_t id) { return ruv_ctl_is_checked(Ctl(window, id)) ? 1 : 0; }

void SetControlChecked(RUV_WIN window, int32_t id, int16_t flag)
{
    // The assert runs only in debug builds; in release any nonzero flag checks the box.
    assert((flag == TRUE) || (flag == FALSE));
    ruv_ctl_set_checked(Ctl(window, id), flag ? TRUE : FALSE);
}

void FillCheckBox(RUV_WIN window, int32_t id, int16_t flag)
{
    SetControlChecked(window, id, flag);
    ClearEditedMark(window, id);
}

void CheckRadioGroup(RUV_WIN window, int32_t idToCheck, const int32_t *ids, int count)
{
    // The button array holds ten handles, so a larger group is reported on stdout and nothing
    // changes.
    if (count > 10) {
        std::printf("Too many radiobuttons in a group ( >10 ) !\n");
        return;
    }
    RUV_WIN buttons[10];
    for (int i = 0; i < count; ++i) {
        buttons[i] = Ctl(window, ids[i]);
        ClearEditedMark(window, ids[i]);
    }
    ruv_ctl_check_radio_button(Ctl(window, idToCheck), buttons, count);
}

void CheckRadioInRange(RUV_WIN window, int32_t id, int32_t first, int32_t last)
{
    std::vector<RUV_WIN> buttons;
    // first to last is inclusive; when first > last no buttons are collected and no call is made.
    for (int32_t i = first; i <= last; ++i)
        buttons.push_back(Ctl(window, i));
    const RUV_WIN button = Ctl(window, id);
    if (button && !buttons.empty())
        ruv_ctl_check_radio_button(button, buttons.data(), static_cast<int32_t>(buttons.size()));
}

void FillRadioInRange(RUV_WIN window, int32_t id, int32_t first, int32_t last)
{
    CheckRadioInRange(window, id, first, last);
    for (int32_t i = first; i <= last; ++i)
        ClearEditedMark(window, i);
}

void CheckRadioButtonOf(RUV_WIN window, int n, ...)
{
    va_list args;
    va_start(args, n);
    const std::vector<int32_t> ids = IdList(args, 100);
    va_end(args);
    assert(ids.size() <= 100);
    assert(n >= 1 && n <= static_cast<int>(ids.size()));
    // The asserts hold only in debug builds. This check also stops release builds when the id list
    // overran 100 or n is out of range.
    if (ids.size() > 100 || n < 1 || n > static_cast<int>(ids.size()))
        return;
    std::vector<RUV_WIN> buttons;
    for (int32_t id : ids)
        buttons.push_back(Ctl(window, id));
    // n is 1-based: with n = 2, the second id's button is checked among all of them.
    ruv_ctl_check_radio_button(buttons[n - 1], buttons.data(), static_cast<int32_t>(buttons.size()));
}

int GetCheckedRadioButton(RUV_WIN window, ...)
{
    va_list args;
    va_start(args, window);
    const std::vector<int32_t> ids = IdList(args, 100);
    va_end(args);
    // When several buttons are checked the last one wins. With none checked, 0 is returned in
    // release builds.
    int choice = -1;
    for (size_t i = 0; i < ids.size(); ++i)
        if (ruv_ctl_is_checked(Ctl(window, ids[i])))
            choice = static_cast<int>(i);
    assert(choice > -1);
    return choice + 1;
}

// ---- visibility, enabling, focus and colours ----

void SetWindowVisible(RUV_WIN window, int flag) { ruv_vobj_set_visible(window, flag ? TRUE : FALSE); }

void SetControlVisible(RUV_WIN window, int32_t id, int16_t flag)
{
    ruv_vobj_set_visible(Ctl(window, id), flag ? TRUE : FALSE);
}

void SetControlEnabled(RUV_WIN window, int32_t id, int16_t flag)
{
    ruv_vobj_set_enabled(Ctl(window, id), flag ? TRUE : FALSE);
}

void SetControlsVisible(RUV_WIN window, int16_t flag, ...)
{
    va_list args;
    va_start(args, flag);
    // At most 1001 ids are taken before reading stops.
    const std::vector<int32_t> ids = IdList(args, 1000);
    va_end(args);
    for (int32_t id : ids)
        SetControlVisible(window, id, flag);
}

void SetControlsEnabled(RUV_WIN window, int16_t flag, ...)
{
    va_list args;
    va_start(args, flag);
    const std::vector<int32_t> ids = IdList(args, 1000);
    va_end(args);
    for (int32_t id : ids)
        SetControlEnabled(window, id, flag);
}

void SetControlFocus(RUV_WIN window, int32_t id) { ruv_scr_set_focus_vobj(Ctl(window, id)); }

void SetControlFocusSelected(RUV_WIN window, int32_t id)
{
    const RUV_WIN field = Ctl(window, id);
    if (field == NULL_WIN)
        return;
    // The text is read through a 256-byte buffer, so the selection covers at most 255 characters.
    char text[256] = "";
    ruv_vobj_get_title(field, text, sizeof text);
    ruv_ctl_set_text_sel(field, 0, static_cast<int32_t>(std::strlen(text)));
}

namespace {

// Object types that SelectTextOf treats as text fields.
constexpr int32_t kTextFieldTypes[] = {17, 21};

// A control the user can reach: shown, with every window above it, and
// enabled.  A hidden or disabled control accepts no focus.
bool AcceptsFocus(RUV_WIN ctl)
{
    // A null control, or one with no native window, cannot take focus.
    const HWND native = ctl ? reinterpret_cast<HWND>(ruv_vobj_get_attr(ctl, RUV_ATTR_NATIVE_WINDOW)) : nullptr;
    return native && IsWindowVisible(native) && IsWindowEnabled(native);
}

// A text field that the focus reaches by a key has its whole text
// selected: what is typed next replaces it.
void SelectTextOf(RUV_WIN ctl)
{
    const int32_t type = ruv_vobj_get_type(ctl);
    for (const int32_t text : kTextFieldTypes)
        if (type == text)
            ruv_ctl_set_text_sel(ctl, 0, 0x7FFFFFFF);
}

// Moves the focus from the focused one of ids to the next (step 1) or the
// previous (step -1) that accepts it, wrapping round; from none of them to
// the first (or the last) that accepts it.
void FocusAlong(RUV_WIN window, const int32_t *ids, int count, int step)
{
    if (!ids || count <= 0)
        return;
    const RUV_WIN focus = ruv_scr_get_focus_vobj();
    int current = -1;
    // If the focus matches more than one id, the last match is taken as current.
    for (int i = 0; i < count; ++i)
        if (focus != NULL_WIN && Ctl(window, ids[i]) == focus)
            current = i;
    if (current < 0)
        current = step > 0 ? count - 1 : 0;
    for (int k = 1; k <= count; ++k) {
        // The double modulo keeps the index non-negative. For example, count 4, current 0, step
        // -1, k 1 gives (-1 % 4 + 4) % 4 = 3. k reaches count, so the current control is tried
        // last.
        const RUV_WIN ctl = Ctl(window, ids[((current + step * k) % count + count) % count]);
        if (!AcceptsFocus(ctl))
            continue;
        // Errors raised while the focus is set go through NonFatalErrorFilter, and the filter is
        // popped right after.
        ruv_errmsg_push_handler(NonFatalErrorFilter, nullptr);
        ruv_scr_set_focus_vobj(ctl);
        ruv_errmsg_pop_handler(NonFatalErrorFilter);
        // The focus is read back because setting it can fail; on failure the next candidate is
        // tried.
        if (ruv_scr_get_focus_vobj() == ctl) {
            SelectTextOf(ctl);
            return;
        }
    }
}

}  // namespace

void FocusNextControl(RUV_WIN window, const int32_t *ids, int count) { FocusAlong(window, ids, count, 1); }

void FocusPreviousControl(RUV_WIN window, const int32_t *ids, int count) { FocusAlong(window, ids, count, -1); }

bool IsDeleteKeyInList(RUV_WIN window, const RUV_EVENT *event, int32_t list)
{
    // True only for a Delete character event with virtual_key set, while the list control exists
    // and holds the focus.
    return event && event->type == E_CHAR && event->v.chr.key == K_DELETE && event->v.chr.virtual_key &&
           Ctl(window, list) != NULL_WIN && ruv_scr_get_focus_vobj() == Ctl(window, list);
}

void SelectAllText(RUV_WIN window, int32_t id) { ruv_ctl_set_text_sel(Ctl(window, id), 0, 0x7FFFFFFF); }

// Any flags value other than 1 gives 1.
int16_t TestControlFlags(RUV_WIN window, int32_t id) { return ruv_vobj_get_flags(Ctl(window, id)) != 1 ? 1 : 0; }

void SetForeColor(RUV_WIN window, RUV_COLOR color) { ruv_dwin_set_fore_color(window, color); }

void SetPenColor(RUV_WIN window, RUV_COLOR color)
{
    RUV_DRAW_CTOOLS tools{};
    // If the tools cannot be read nothing changes; otherwise only the pen colour is replaced.
    if (!ruv_dwin_get_draw_ctools(window, &tools))
        return;
    tools.pen.color = color;
    ruv_dwin_set_draw_ctools(window, &tools);
}

void ClearWindow(RUV_WIN window) { ruv_dwin_clear(window, GLUE_BLACK); }

void InvalidateWindow(RUV_WIN window) { ruv_dwin_invalidate_rect(window, nullptr); }

void SetControlForeColor(RUV_WIN window, RUV_COLOR color, int32_t id)
{
    const RUV_WIN ctl = Ctl(window, id);
    // Colour -1 resets the control's colours with a null list and 1. This is the same value
    // GetControlForeColor returns when no colour is set.
    if (color == static_cast<RUV_COLOR>(-1)) {
        ruv_ctl_set_colors(ctl, nullptr, 1);
        return;
    }
    // Component 4 gets the colour, and the list is ended by an entry of type 0.
    const RUV_COLOR_COMPONENT list[2] = { { 4, color }, { 0, 0 } };
    ruv_ctl_set_colors(ctl, list, 0);
}

RUV_COLOR GetControlForeColor(RUV_WIN window, int32_t id)
{
    RUV_COLOR_COMPONENT *list = ruv_ctl_get_colors(Ctl(window, id));
    if (!list)
        return static_cast<RUV_COLOR>(-1);
    // Only the first entry is read; a list that starts with type 0 gives -1. The list is freed
    // either way.
    const RUV_COLOR color = list[0].type != 0 ? list[0].color : static_cast<RUV_COLOR>(-1);
    ruv_mem_free(list);
    return color;
}

void HighlightControlRed(RUV_WIN window, int16_t flag, int32_t id)
{
    SetControlForeColor(window, flag ? GLUE_RED : static_cast<RUV_COLOR>(-1), id);
}

void DrawTextHelvetica(RUV_WIN window, int h, int v, const char *text)
{
    RUV_FONT *font = ruv_font_create();
    // The font is destroyed once it has been set. If creation fails, the text is drawn with the
    // window's current font.
    if (font) {
        ruv_font_set_family(font, "helvetica");
        ruv_font_set_style(font, 3);
        ruv_font_set_size(font, 20);
        ruv_dwin_set_font(window, font);
        ruv_font_destroy(font);
    }
    ruv_dwin_draw_text(window, h, v, text, -1);
}

// ---- messages ----

std::string FormatMessageText(const char *format, va_list args)
{
    char text[MESSAGE_TEXT_MAX + 1];
    // A null format prints nothing; longer output is cut at MESSAGE_TEXT_MAX characters.
    std::vsnprintf(text, sizeof text, format ? format : "", args);
    return text;
}

// Expands inside a variadic function whose last named parameter is format. The text is passed as a
// "%s" argument, so a % inside the message is not read as a format.
#define TRAZ_POST_FORMATTED(post)                                                                                    \
    va_list args;                                                                                                    \
    va_start(args, format);                                                                                          \
    const std::string text = FormatMessageText(format, args);                                                       \
    va_end(args);                                                                                                    \
    post("%s", text.c_str())

void PostNoteF(const char *format, ...) { TRAZ_POST_FORMATTED(ruv_dm_post_note); }
void PostErrorF(const char *format, ...) { TRAZ_POST_FORMATTED(ruv_dm_post_error); }
void PostWarningF(const char *format, ...) { TRAZ_POST_FORMATTED(ruv_dm_post_warning); }
void PostFatalF(const char *format, ...) { TRAZ_POST_FORMATTED(ruv_dm_post_fatal_exit); }

#undef TRAZ_POST_FORMATTED

// ---- windows ----

RUV_WIN CreateChildPaneEx(RUV_WIN parent, int32_t resourceId, RUV_EVENT_HANDLER handler, int a, int b, int c, int d,
                          void *appData)
{
    // No definition for the resource gives NULL_WIN; otherwise the definition is freed after
    // creation.
    RUV_WIN_DEF *def = ruv_res_get_win_def(resourceId);
    if (!def)
        return NULL_WIN;
    // Each coordinate is halved by integer division and narrowed to int16_t; for example, a = 101
    // gives 50.
    ruv_rect_set(&def->rect, static_cast<int16_t>(a / 2), static_cast<int16_t>(b / 2), static_cast<int16_t>(c / 2),
                 static_cast<int16_t>(d / 2));
    def->type = 7;
    def->u.win.flags = 16;
    // The mask has every bit set.
    const RUV_WIN pane = ruv_win_create_def(def, parent, appData, handler, 0xFFFFFFFFu);
    ruv_res_free_win_def(def);
    return pane;
}

RUV_WIN CreateChildPane(RUV_WIN parent, int32_t resourceId, RUV_EVENT_HANDLER handler, int a, int b, int c, int d)
{
    return CreateChildPaneEx(parent, resourceId, handler, a, b, c, d, nullptr);
}

// ---- event control ----

void ProcessPendingEvents(void) { ruv_app_process_pending_events(); }

int32_t IgnoreEventsHandler(RUV_WIN, RUV_EVENT *) { return 0; }

// Saves the window's mask and handler, installs the ignoring pair, then processes pending events
// so queued ones meet IgnoreEventsHandler. A second freeze before a thaw loses the first window's
// saved state.
void FreezeWindowEvents(RUV_WIN window)
{
    g_frozen.window = window;
    g_frozen.mask = ruv_win_get_event_mask(window);
    g_frozen.handler = ruv_win_get_handler(window);
    ruv_win_set_event_mask(window, UPDATE_EVENTS_ONLY);
    ruv_win_set_handler(window, IgnoreEventsHandler);
    ProcessPendingEvents();
}

void ThawWindowEvents(void)
{
    // Events queued while frozen are processed before the handler is restored, so they are still
    // ignored. With nothing frozen, only this processing happens.
    ProcessPendingEvents();
    if (g_frozen.window == NULL_WIN)
        return;
    ruv_win_set_handler(g_frozen.window, g_frozen.handler);
    ruv_win_set_event_mask(g_frozen.window, g_frozen.mask);
    // Clearing the saved state makes a repeated thaw do nothing more than process events.
    g_frozen = FrozenWindow{};
}

RUV_BOOL NonFatalErrorFilter(RUV_ERRMSG *message, void *)
{
    // Gives TRUE for every message whose severity is not fatal.
    return ruv_errmsg_get_sev_id(message) != RUV_SEV_FATAL ? TRUE : FALSE;
}

// ---- string lists ----

SLIST *CreateStringList(void)
{
    SLIST *list = ruv_slist_create();
    // A failed create posts a fatal message; null is returned if control comes back.
    if (!list)
        PostFatalF("Out of Memory in CreateStringList");
    return list;
}

void DestroyStringList(SLIST *list) { ruv_slist_destroy(list); }

void AddSortedStringListItem(SLIST *list, const char *text, int16_t unique, int16_t caseSensitive)
{
    if (!ruv_slist_add_sorted(list, text, 0, unique, caseSensitive))
        PostFatalF("Out of Memory in AddSortedStringListItem");
}

int32_t CountStringList(SLIST *list) { return ruv_slist_count(list); }

const char *GetStringListItem(SLIST *list, int32_t index) { return ruv_slist_get_elt(list, index, nullptr); }

// ---- files and directories ----

int16_t PathToFileSpec(const char *path, RUV_FILE_SPEC *spec)
{
    // spec is written only on success; a failed parse or conversion leaves it unchanged.
    if (!path || !spec)
        return 0;
    char volume[RUV_FILE_DIR_SIZE], directory[RUV_FILE_DIR_SIZE], name[RUV_FILE_DIR_SIZE],
        extension[RUV_FILE_DIR_SIZE], version[RUV_FILE_DIR_SIZE];
    // The current directory is saved here and restored before returning, around the conversions.
    ruv_fsys_save_dir();
    int16_t ok = 0;
    RUV_FILE_SPEC result;
    std::memset(&result, 0, sizeof result);
    if (ruv_fsys_parse_pathname(path, volume, directory, name, extension, version)) {
        // With a directory part, volume and directory are converted together; without one, the
        // current directory is used.
        if (directory[0]) {
            const std::string dirText = std::string(volume) + directory;
            ok = ruv_fsys_convert_str_to_dir(dirText.c_str(), &result.dir) ? 1 : 0;
        } else {
            ok = ruv_fsys_get_dir(&result.dir) ? 1 : 0;
        }
        if (ok) {
            std::string leaf = name;
            // For example, name "data" and extension "txt" give "data.txt"; an empty extension
            // adds no dot.
            if (extension[0])
                leaf += std::string(".") + extension;
            // The name is cut to fit spec's name buffer.
            std::snprintf(result.name, sizeof result.name, "%s", leaf.c_str());
            *spec = result;
        }
    }
    ruv_fsys_restore_dir();
    return ok;
}

const char *SelectInputFile(const char *fileType)
{
    // A static buffer, shared by every call; it is emptied at the start of each call.
    static char chosen[sizeof(RUV_FILE_SPEC::name)];
    chosen[0] = '\0';
    RUV_FILE_SPEC spec;
    std::memset(&spec, 0, sizeof spec);
    ruv_fsys_get_default_dir(&spec.dir);
    std::snprintf(spec.type, sizeof spec.type, "%s", fileType ? fileType : "");
    ruv_scr_set_busy_cursor();
    const int32_t result = PostFileDialog(&spec, "Select an input file", 1);
    // Result 0 posts a note, and 1 returns the empty name. Any other result makes the chosen
    // directory current and copies the name.
    if (result == 0) {
        PostNoteF("Error opening file !");
        return chosen;
    }
    if (result == 1)
        return chosen;
    ruv_fsys_set_dir(&spec.dir);
    std::snprintf(chosen, sizeof chosen, "%s", spec.name);
    return chosen;
}

int16_t ChosenFilePath(const RUV_FILE_SPEC *spec, char **path)
{
    // Static, so *path stays valid after the return but is overwritten by the next call.
    static char full[RUV_FILE_DIR_SIZE];
    char directory[258];
    if (!spec || !ruv_fsys_convert_dir_to_str(&spec->dir, directory, sizeof directory)) {
        PostErrorF("Cannot convert directoryname!");
        return 0;
    }
    if (!ruv_fsys_build_pathname(full, "", directory, spec->name, "", "")) {
        PostErrorF("Cannot build pathname for %s", spec->name);
        return 0;
    }
    if (path)
        *path = full;
    return 1;
}

int16_t SelectFileName(const char *prompt, const char *defaultName, int16_t saveFlag, char **path)
{
    RUV_FILE_SPEC spec;
    std::memset(&spec, 0, sizeof spec);
    ruv_fsys_get_dir(&spec.dir);
    std::snprintf(spec.name, sizeof spec.name, "%s", defaultName ? defaultName : "");
    // A nonzero saveFlag passes mode 0 to the dialog; zero passes 1.
    const int32_t result = PostFileDialog(&spec, prompt, saveFlag ? 0 : 1);
    if (result == 0) {
        PostErrorF("Cannot get filename!");
        return 0;
    }
    // Only result 2 counts as a choice; other nonzero results return 0 with no message.
    if (result != 2)
        return 0;
    // A directory or path that cannot be formed is reported and ends the
    // selection, never the program.
    return ChosenFilePath(&spec, path);
}

void SaveCurrentDir(void) { ruv_fsys_get_dir(&g_savedDir); }

void RestoreCurrentDir(void) { ruv_fsys_set_dir(&g_savedDir); }

void SetProgramDirectory(int argc, char **argv)
{
    if (argc < 1 || !argv || !argv[0])
        return;
    char *back = std::strrchr(argv[0], '\\');
    char *slash = std::strrchr(argv[0], '/');
    char *cut = back > slash ? back : slash;
    if (cut)
        *cut = '\0';
}

// ---- status text ----

const char *SetStatusFields(RUV_WIN window, int32_t, const char *field1, const char *field2, const char *field3)
{
    char current[STATUS_TEXT_MAX + 1] = "";
    // The old text is split at tabs. Without any tab all three old fields are empty, and without a
    // second tab old2 and old3 stay empty.
    statbar_get_title(window, current, sizeof current);
    const std::string old = current;
    std::string old1, old2, old3;
    const size_t tab1 = old.find('\t');
    if (tab1 != std::string::npos) {
        old1 = old.substr(0, tab1);
        const size_t tab2 = old.find('\t', tab1 + 1);
        if (tab2 != std::string::npos) {
            old2 = old.substr(tab1 + 1, tab2 - tab1 - 1);
            old3 = old.substr(tab2 + 1);
        }
    }
    // A null field keeps the old one. For example, old "a\tb\tc" with only field2 "x" gives
    // "a\tx\tc".
    std::string text = std::string(field1 ? field1 : old1) + "\t" + (field2 ? field2 : old2) + "\t" +
                       (field3 ? field3 : old3);
    // The joined text is cut to STATUS_TEXT_MAX, which can drop the end of the third field.
    if (text.size() > STATUS_TEXT_MAX)
        text.resize(STATUS_TEXT_MAX);
    return statbar_set_title(window, text.c_str());
}

// ---- range checks ----

// One number of the input file (ScanFileInt, ScanFileReal) and nothing
// after it, not even a blank.
int16_t IsIntegerText(const char *text)
{
    // Null or empty text counts as valid.
    if (!text || !*text)
        return 1;
    int32_t value = 0;
    size_t used = 0;
    // The scan must consume the whole text, so "12 " with a trailing blank fails.
    return ScanFileInt(text, &value, &used) && text[used] == '\0' ? 1 : 0;
}

int16_t IsDoubleText(const char *text)
{
    if (!text || !*text)
        return 1;
    double value = 0;
    size_t used = 0;
    return ScanFileReal(text, &value, &used) && text[used] == '\0' ? 1 : 0;
}

int16_t IsFloatText(const char *text) { return IsDoubleText(text); }

namespace {

// The message of a value outside its range, "" when it is inside; cmp(a, b)
// is < 0, 0 or > 0.  fmt prints one bound.
template <typename T, typename Cmp>
std::string RangeMessage(T value, T low, T high, bool noUpper, bool noLower, int mode, const char *fmt, Cmp cmp)
{
    // Both bounds are formatted even when one goes unused.
    const std::string lo = Printf(fmt, low), hi = Printf(fmt, high);
    // Mode 0 keeps inclusive bounds, and any other mode exclusive ones. noUpper checks only low;
    // otherwise noLower checks only high. For example, mode 1 with low 0 and value 0 gives "should
    // be > 0".
    if (mode == 0) {
        if (noUpper)
            return cmp(value, low) < 0 ? "Warning: value should be >= " + lo + "!" : "";
        if (noLower)
            return cmp(value, high) > 0 ? "Warning: value should be <= " + hi + "!" : "";
        return (cmp(value, low) < 0 || cmp(value, high) > 0)
                   ? "Warning: value outside domain range [" + lo + " - " + hi + "]!"
                   : "";
    }
    if (noUpper)
        return cmp(value, low) <= 0 ? "Warning: value should be > " + lo + "!" : "";
    if (noLower)
        return cmp(value, high) >= 0 ? "Warning: value should be < " + hi + "!" : "";
    return (cmp(value, low) <= 0 || cmp(value, high) >= 0)
               ? "Warning: value outside domain range (" + lo + " - " + hi + ")!"
               : "";
}

int CompareInts(int a, int b) { return a < b ? -1 : (a > b ? 1 : 0); }
// Values within 1e-8 compare equal.
int CompareDoubles(double a, double b) { return CompareDoublesTol(a, b, 1e-8); }
int CompareFloats(float a, float b) { return CompareFloatsTol(a, b, 1e-8f); }

// A failed check of the integer and double forms: the box, unless the
// field is already marked red, and the focus back on the field.
void ReportFieldError(RUV_WIN window, int32_t id, const std::string &message)
{
    // A field already red gets no box and keeps its focus state.
    if (GetControlForeColor(window, id) == GLUE_RED)
        return;
    TrappedError(window, message);
    SetControlFocus(window, id);
}

}  // namespace

namespace {

// A field's text as a number of the input file (false when it is none).
bool ReadIntValue(const std::string &text, int *value)
{
    int32_t v = 0;
    if (!ReadFileInt(text, &v))
        return false;
    *value = v;
    return true;
}

bool ReadFloatValue(const std::string &text, float *value) { return ReadFileReal(text, value); }

bool ReadDoubleValue(const std::string &text, double *value) { return ReadFileDouble(text, value); }

// How a typed field's text is read and its failures named.
template <typename T>
struct FieldKind {
    // Fields: empty and invalid are the messages for an empty and an unreadable field; read parses
    // the text; print formats a bound; compare gives < 0, 0 or > 0.
    const char *empty;
    const char *invalid;
    bool (*read)(const std::string &, T *);
    const char *print;  // conversion of a bound in the messages
    int (*compare)(T, T);
};

const FieldKind<int> INTEGER_FIELD{ "Empty value !", "Invalid Integer !", ReadIntValue, "%d", CompareInts };
const FieldKind<double> DOUBLE_FIELD{ "Empty value!", "Invalid Floating Point number!", ReadDoubleValue, "%.6g",
                                      CompareDoubles };
const FieldKind<float> FLOAT_FIELD{ "Empty value!", "Invalid Floating Point number!", ReadFloatValue, "%.6g",
                                    CompareFloats };

// The message of the field's value against the range, "" when it is valid.
template <typename T>
std::string FieldMessage(RUV_WIN window, int32_t id, T low, T high, bool noUpper, bool noLower, int mode,
                         const FieldKind<T> &kind)
{
    std::string text;
    // Failures are tried in order: empty first, then unreadable, then out of range.
    if (!TrimmedTitle(window, id, &text))
        return kind.empty;
    T value{};
    if (!kind.read(text, &value))
        return kind.invalid;
    return RangeMessage(value, low, high, noUpper, noLower, mode, kind.print, kind.compare);
}

// The integer and double forms: only update events reach the window while
// the check runs; a failure is reported unless the field is already red.
template <typename T>
int16_t CheckReportedField(RUV_WIN window, int32_t id, T low, T high, bool noUpper, bool noLower, int mode,
                           const FieldKind<T> &kind)
{
    assert(mode == 0 || mode == 1);
    // A mode other than 0 or 1 returns 0, meaning valid, in release builds.
    if (mode != 0 && mode != 1)
        return 0;
    EventsFrozen guard(window);
    const std::string message = FieldMessage(window, id, low, high, noUpper, noLower, mode, kind);
    // 0 means the value is valid; 1 means the failure was handled by ReportFieldError.
    if (message.empty())
        return 0;
    ReportFieldError(window, id, message);
    return 1;
}

}  // namespace

int16_t CheckIntegerField(RUV_WIN window, int32_t id, int low, int high, int mode)
{
    // INT_NO_UPPER as high and INT_NO_LOWER as low each drop that bound.
    return CheckReportedField(window, id, low, high, high == INT_NO_UPPER, low == INT_NO_LOWER, mode, INTEGER_FIELD);
}

int16_t CheckDoubleField(RUV_WIN window, int32_t id, double low, double high, int mode)
{
    // Any high at or above REAL_NO_BOUND, or low at or below its negative, drops that bound.
    return CheckReportedField(window, id, low, high, high >= REAL_NO_BOUND, low <= -REAL_NO_BOUND, mode,
                              DOUBLE_FIELD);
}

int16_t CheckFloatField(RUV_WIN window, int32_t id, float low, float high, int mode)
{
    const float bound = static_cast<float>(REAL_NO_BOUND);
    // Any nonzero mode becomes 1. There is no freeze, trap, red check or focus move here: only an
    // error box.
    const std::string message =
        FieldMessage(window, id, low, high, high >= bound, low <= -bound, mode == 0 ? 0 : 1, FLOAT_FIELD);
    if (message.empty())
        return 0;
    ruv_dm_post_error("%s", message.c_str());
    return 1;
}

int16_t CheckFloatRange(RUV_WIN window, int32_t id, float low, float high)
{
    EventsFrozen guard(window);
    std::string text, message;
    if (!TrimmedTitle(window, id, &text)) {
        message = "Empty value !";
    } else if (float value = 0; !ReadFloatValue(text, &value)) {
        message = "Invalid Floating Point number !";
    } else {
        // The bounds are inclusive and compared without tolerance; the message prints them with
        // %.2g.
        if (value < low || value > high)
            message = Printf("ERROR : value not between %.2g and %.2g !!", static_cast<double>(low),
                             static_cast<double>(high));
    }
    if (message.empty())
        return 0;
    TrappedError(window, message);
    return 1;
}

namespace {

// 1 when the field is empty, malformed or outside [low, high].
template <typename T>
int16_t TestField(RUV_WIN window, int32_t id, T low, T high, const FieldKind<T> &kind)
{
    std::string text;
    T value{};
    // Returns 1 without any message for an empty or unreadable field.
    if (!TrimmedTitle(window, id, &text) || !kind.read(text, &value))
        return 1;
    // Inclusive bounds compared directly, with no tolerance.
    return (value < low || value > high) ? 1 : 0;
}

}  // namespace

int16_t TestIntegerField(RUV_WIN window, int32_t id, int low, int high)
{
    return TestField(window, id, low, high, INTEGER_FIELD);
}

int16_t TestFloatField(RUV_WIN window, int32_t id, float low, float high)
{
    return TestField(window, id, low, high, FLOAT_FIELD);
}

int16_t TestFloatRange(RUV_WIN window, int32_t id, float low, float high)
{
    // Same result as TestFloatField for every input.
    return TestFloatField(window, id, low, high);
}
