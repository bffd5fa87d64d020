// Map windows: opening one under the task window with its status bar, the
// set-up of its record and menu, resize and close, the event handler and the
// menu dispatcher, the pointer's coordinate line, the zoom operations with
// the zoom box, and what every open window does when the process-wide data
// change (the window actions of the library).
#include "map_window.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "dialog_controls.h"
#include "map_window_state.h"
#include "point_objects.h"
#include "ruvv_app.h"
#include "editor_services.h"
#include "legend_window.h"
#include "map_printing.h"
#include "status_bar.h"
#include "wave_grid_drawing.h"

// The help hook forgets a window's help associations when it is destroyed.
void HelpRemoveWindow(RUV_WIN window);

namespace {

// Attribute numbers read from the toolkit with ruv_vobj_get_attr on NULL_WIN: the background
// colour that a window is cleared to on resize and on update, and the task window that new map
// windows are created under.
constexpr int32_t ATTR_BACK_COLOR = 100;
constexpr int32_t ATTR_TASK_WINDOW = 301;

using MapWindow = GE_MapWindowState;

// One print record shared by every map window. The first window's E_CREATE makes it when none
// exists, GE_PrintRecord hands it out, and it is destroyed only when the last window closes; a
// window opened after that makes a new one.
RUV_PRINT_RECORD *g_printRecord = nullptr;

// The status bar's ten parameter strings, the first one empty, gathered into kStatusParams for
// statbar_create in E_CREATE; they are writable char arrays because the array holds char pointers.
char kParamNone[] = "";
char kParamDebug[] = "DEBUG=FALSE";
char kParamDefault[] = "DEFAULT_TEXT=\"Status Bar\"";
char kParamFieldOffset[] = "FIELD_OFFSET=16";
char kParamFill[] = "FILL_COLOR=LTGRAY";
char kParamFontSize[] = "FONTSIZE=12";
char kParamLeftOffset[] = "LEFT_OFFSET=8";
char kParamPlain[] = "PLAIN=FALSE";
char kParamTaskWin[] = "TASK_WIN=FALSE";
char kParamTextColor[] = "TEXT_COLOR=BLACK";
char *kStatusParams[] = { kParamNone, kParamDebug, kParamDefault, kParamFieldOffset, kParamFill,
                          kParamFontSize, kParamLeftOffset, kParamPlain, kParamTaskWin, kParamTextColor };

// The state behind a handle, or null for one that is neither an open map window nor the window
// being printed.
MapWindow *State(RUV_WIN window) { return GE_WindowState(window); }

// Runs f on each open map window; the window actions below use it so that a data change reaches
// every window alike.
template <typename F> void EachWindow(F f) { GE_EachMapWindow(f); }

// Sets both the enabled and the checked mark of one menu item.
void Item(RUV_WIN window, int32_t tag, bool enabled, bool checked) { GE_SetMenuItem(window, tag, enabled, checked); }

// Told once no window waits for the host's box any more.
void (*g_pickEnded)(void) = nullptr;

// True while at least one open window still holds a pick status, that is, still waits for the
// host's box. Once any is true, later windows cannot change the result.
bool Picking()
{
    bool any = false;
    EachWindow([&any](RUV_WIN w) { any = any || State(w)->pickStatus != nullptr; });
    return any;
}

// The host learns that its box is no longer waited for, once: every window
// that waited for it has drawn it, given it up or closed.
void PickEnded()
{
    // Nothing is told while no host waits or some window still waits, so of all the windows that
    // give up or finish their box, only the last one's call reaches the host.
    if (!g_pickEnded || Picking())
        return;
    // The hook is cleared before it is called, so a PickEnded reached from inside ended() finds it
    // null and the host is told only once.
    void (*ended)(void) = g_pickEnded;
    g_pickEnded = nullptr;
    ended();
}

// A new window shows an attribute, and its names, only when that attribute is both available and
// loaded globally; otherwise its menu items keep the resource's marks.
void InitAttributeItems(RUV_WIN window, GE_WindowData *data, int32_t attribute)
{
    const GE_GlobalData &g = global_windata;
    if (!g.available[attribute] || !g.option_loaded[attribute])
        return;
    // shown and namesShown are both set to 1. The attribute's item is then enabled and checked,
    // except the legend's item, which is enabled but left unchecked.
    data->shown[attribute] = 1;
    data->namesShown[attribute] = 1;
    const int32_t item = GE_AttributeMenuItem(attribute), names = GE_AttributeNamesMenuItem(attribute);
    // Both lookups return -1 for an attribute without such an item (the names lookup does so for 0
    // to 3, 6 and 7), and those are skipped.
    if (item > 0)
        Item(window, item, true, attribute != GEdit_SHOW_LEGEND);
    if (names > 0)
        Item(window, names, true, true);
}

// Brings a new window's menu in line with the global state the open windows already follow:
// file-open items, object kinds, edit modes, then each attribute.
void InitMenuItems(RUV_WIN window, GE_WindowData *data)
{
    const GE_GlobalData &g = global_windata;
    if (g.suppressWarningsAvailable)
        Item(window, GEcmd_SUPPRESS_WARNINGS, true, g.suppressWarningsChecked != 0);
    ruv_menu_set_item_enabled(window, GEcmd_OPEN_LANDBOUNDARY, g.fileOpenEnabled[0] ? TRUE : FALSE);
    ruv_menu_set_item_enabled(window, GEcmd_OPEN_BATHYMETRY, g.fileOpenEnabled[1] ? TRUE : FALSE);
    // Kind k has item GEcmd_EDIT_FIRST + k - GEkind_DRY_POINT, the same mapping OnItemsEnabled
    // uses. An item is enabled when its kind is editable and checked when it is the current kind.
    for (int32_t kind = GEkind_DRY_POINT; kind <= GEkind_OPEN_BOUNDARY; ++kind)
        Item(window, GEcmd_EDIT_FIRST + kind - GEkind_DRY_POINT, g.editEnabled[kind] != 0, g.currentKind == kind);
    ruv_menu_set_item_checked(window, GEcmd_EDIT_NONE, TRUE);
    // The mode items are touched only when the edit-modes entry is enabled; mode m has item
    // GEcmd_MODE_ADD + m, checked for the current operation.
    if (g.editEnabled[GE_EDIT_MODES_ENTRY])
        for (int32_t mode = GEmode_ADD; mode <= GEmode_VIEW; ++mode)
            Item(window, GEcmd_MODE_ADD + mode, true, g.currentOperation == mode);
    // Every attribute from 0 to 14 is visited exactly once, in this order: 0, then 3, then 1 and
    // 2, then 4 to 14.
    static const int32_t kOrder[] = { 0, 3, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14 };
    for (const int32_t attribute : kOrder)
        InitAttributeItems(window, data, attribute);
    // The legend lists whatever kinds hold objects when it is drawn (the
    // heading alone when none do), so it can always be opened.
    ruv_menu_set_item_enabled(window, GEcmd_LEGEND, TRUE);
    // The view items are marked last, once data->shown has been filled in above.
    GE_CheckViewItems(window, data);
}

// ---- the zoom rectangle (exclusive-or: drawing it twice removes it)

void DrawBand(MapWindow *mw)
{
    // The band's corners as a closed five-point polyline, the fifth point repeating the first.
    // Each point lists the band's y before its x, and every value is narrowed to 16 bits.
    const RUV_POINT points[5] = {
        { static_cast<int16_t>(mw->bandY0), static_cast<int16_t>(mw->bandX0) },
        { static_cast<int16_t>(mw->bandY0), static_cast<int16_t>(mw->bandX1) },
        { static_cast<int16_t>(mw->bandY1), static_cast<int16_t>(mw->bandX1) },
        { static_cast<int16_t>(mw->bandY1), static_cast<int16_t>(mw->bandX0) },
        { static_cast<int16_t>(mw->bandY0), static_cast<int16_t>(mw->bandX0) },
    };
    // The band's pen and draw mode are set only for this polyline and put back right after, so
    // nothing drawn later inherits them.
    ruv_dwin_set_std_cpen(mw->window, 3);
    ruv_dwin_set_draw_mode(mw->window, 2);
    ruv_dwin_draw_polyline(mw->window, points, 5);
    ruv_dwin_set_std_cpen(mw->window, 1);
    ruv_dwin_set_draw_mode(mw->window, 0);
}

// Recomputes the transform from zoom and offsets, then draws the background and the object layer.
// A handle without map state is ignored.
void Redraw(RUV_WIN window)
{
    if (MapWindow *mw = State(window)) {
        GE_UpdateTransform(&mw->data);
        GE_DrawBackground(window);
        GE_DrawObjects(window, 1);
    }
}

// ---- the window actions: what each open window does on a data change

void OnGridSet()
{
    // A new grid. Each window gives up any zoom box and clears its first status field. It then
    // hides the bathymetry and shows the grid at zoom 1 with no offset, each step taken only when
    // that attribute is available.
    const GE_GlobalData &g = global_windata;
    EachWindow([&](RUV_WIN w) {
        MapWindow *mw = State(w);
        GE_GiveUpZoomBox(mw);
        SetStatusFields(w, 0, "", nullptr, nullptr);
        if (g.available[GEdit_SHOW_BATHYMETRY]) {
            mw->data.shown[GEdit_SHOW_BATHYMETRY] = 0;
            Item(w, GEcmd_SHOW_BATHYMETRY, false, false);
        }
        if (g.available[GEdit_SHOW_GRID]) {
            mw->data.shown[GEdit_SHOW_GRID] = 1;
            Item(w, GEcmd_SHOW_GRID, true, true);
            mw->data.zoom = 1.0f;
            mw->data.xOffset = mw->data.yOffset = 0.0f;
        }
        GE_UpdateTransform(&mw->data);
        GE_DrawBackground(w);
        // Clicks half-way through an edit are cancelled after the new background is drawn.
        GE_CancelClicks(w);
    });
}

void OnGridFreed()
{
    // Grid, bathymetry and land boundary are hidden in every window. Only the grid's item is
    // disabled and unchecked; the other two items keep their menu marks.
    EachWindow([&](RUV_WIN w) {
        MapWindow *mw = State(w);
        GE_GiveUpZoomBox(mw);
        // What the status told of the grid's cells and objects went with
        // them.
        SetStatusFields(w, 0, "", nullptr, nullptr);
        mw->data.shown[GEdit_SHOW_GRID] = 0;
        mw->data.shown[GEdit_SHOW_BATHYMETRY] = 0;
        mw->data.shown[GEdit_SHOW_LANDBOUNDARY] = 0;
        Item(w, GEcmd_SHOW_GRID, false, false);
        GE_UpdateTransform(&mw->data);
        GE_DrawBackground(w);
    });
}

void OnDepthSet()
{
    // New depths: every window shows them at zoom 1 with no offset, with the bathymetry item
    // enabled and checked.
    EachWindow([&](RUV_WIN w) {
        MapWindow *mw = State(w);
        mw->data.shown[GEdit_SHOW_BATHYMETRY] = 1;
        mw->data.zoom = 1.0f;
        mw->data.xOffset = mw->data.yOffset = 0.0f;
        Item(w, GEcmd_SHOW_BATHYMETRY, true, true);
        GE_UpdateTransform(&mw->data);
        GE_DrawBackground(w);
        GE_CancelClicks(w);
    });
}

void OnLandBoundarySet(int resetZoom)
{
    // A non-zero resetZoom returns each window to the whole view. With zero, each window keeps its
    // zoom and offsets while the land boundary is switched on.
    EachWindow([&](RUV_WIN w) {
        MapWindow *mw = State(w);
        mw->data.shown[GEdit_SHOW_LANDBOUNDARY] = 1;
        if (resetZoom) {
            mw->data.zoom = 1.0f;
            mw->data.xOffset = mw->data.yOffset = 0.0f;
        }
        Item(w, GEcmd_SHOW_LANDBOUNDARY, true, true);
        GE_UpdateTransform(&mw->data);
        GE_DrawBackground(w);
        GE_CancelClicks(w);
    });
}

// A new cell status: every window shows the whole grid again.
void OnEnclosureSet()
{
    EachWindow([](RUV_WIN w) {
        MapWindow *mw = State(w);
        mw->data.zoom = 1.0f;
        mw->data.xOffset = mw->data.yOffset = 0.0f;
        mw->data.shown[GEdit_SHOW_GRID] = 1;
        Item(w, GEcmd_SHOW_GRID, true, true);
        // Redraw rather than the background alone, so the object layer is drawn before the edit
        // status is shown.
        Redraw(w);
        GE_ShowEditStatus(w);
    });
}

// Objects changed: the object layer is drawn again over the background
// as it is when the window next paints, once the program has done what it
// is doing: a step that changes objects and their selection several times
// draws them once.  During a repaint, when no window may be invalidated,
// it is drawn at once.  The kinds loaded while the drawing was suspended
// are shown first.
void OnRedrawAll()
{
    GE_ShowPendingAttributes();
    const bool painting = ruvv_app_proc_update() != 0;
    EachWindow([painting](RUV_WIN w) {
        const GE_WindowData *d = GE_MapWindowData(w);
        if (painting)
            GE_DrawObjects(w, 1);
        else if (d)
            ruv_dwin_invalidate_rect(w, &d->drawing);
        GE_ShowEditStatus(w);
    });
    // The legend lists the kinds that now hold objects.
    if (!painting)
        GE_LegendFollowObjects();
}

// An enable call only offers its items: what each window shows and checks
// stays as its user left it.
void OnItemsEnabled(int32_t group, int32_t which)
{
    const GE_GlobalData &g = global_windata;
    EachWindow([&](RUV_WIN w) {
        switch (group) {
        case GE_ENABLED_FILE_OPEN:
            // which 0 stands for the land boundary; any other value stands for the bathymetry.
            ruv_menu_set_item_enabled(w, which == 0 ? GEcmd_OPEN_LANDBOUNDARY : GEcmd_OPEN_BATHYMETRY, TRUE);
            break;
        case GE_ENABLED_OBJECT_KIND:
            // which is an object kind, mapped onto its edit item as in InitMenuItems.
            ruv_menu_set_item_enabled(w, GEcmd_EDIT_FIRST + which - GEkind_DRY_POINT, TRUE);
            break;
        case GE_ENABLED_EDIT_MODES:
            // Every mode item is enabled, and only the current operation's item is checked.
            for (int32_t mode = GEmode_ADD; mode <= GEmode_VIEW; ++mode)
                Item(w, GEcmd_MODE_ADD + mode, true, mode == g.currentOperation);
            break;
        case GE_ENABLED_VIEW_ATTRIBUTE:
            // A view attribute is offered only when it is loaded. From GEdit_SHOW_OBSERVATIONS on,
            // its names item is enabled too.
            if (g.option_loaded[which]) {
                ruv_menu_set_item_enabled(w, GE_AttributeMenuItem(which), TRUE);
                if (which >= GEdit_SHOW_OBSERVATIONS)
                    ruv_menu_set_item_enabled(w, GE_AttributeNamesMenuItem(which), TRUE);
            }
            break;
        default:
            break;
        }
    });
}

void OnStatusMessage(const char *text)
{
    // A null text clears the first status field in every window.
    EachWindow([&](RUV_WIN w) { SetStatusFields(w, 0, text ? text : "", nullptr, nullptr); });
}

void OnViewReset()
{
    // Every window gives up its zoom box and clears its status, returns to zoom 1 with no offset
    // and is redrawn whole. The legend is refreshed once, after all the windows.
    EachWindow([](RUV_WIN w) {
        MapWindow *mw = State(w);
        GE_GiveUpZoomBox(mw);
        SetStatusFields(w, 0, "", nullptr, nullptr);
        mw->data.zoom = 1.0f;
        mw->data.xOffset = mw->data.yOffset = 0.0f;
        Redraw(w);
        GE_ShowEditStatus(w);
    });
    GE_RefreshLegendWindow();
}

void OnEditModeView(int32_t)
{
    // The mode passed in is not read: every window checks View and unchecks the other modes.
    EachWindow([](RUV_WIN w) {
        for (int32_t mode = GEmode_ADD; mode <= GEmode_VIEW; ++mode)
            ruv_menu_set_item_checked(w, GEcmd_MODE_ADD + mode, mode == GEmode_VIEW ? TRUE : FALSE);
    });
}

void InstallWindowActions()
{
    // One table of the actions above, in the order GE_WindowActions declares them. It is static so
    // the pointer stays valid after the call, and each GE_OpenWindow passes the same table again.
    static const GE_WindowActions actions = {
        OnGridSet, OnGridFreed, OnDepthSet, OnLandBoundarySet, OnEnclosureSet,
        OnItemsEnabled, OnRedrawAll, OnStatusMessage, OnViewReset, OnEditModeView, GE_ShowLoadedAttribute,
    };
    GE_SetWindowActions(&actions);
}

}  // namespace

// ---------------------------------------------------------------- shared with the other window modules

GE_MapWindowState *GE_WindowState(RUV_WIN window)
{
    // A handle is accepted only if it appears in the list of open windows, or if it is the window
    // being printed. A closed window, or any other handle, gets null.
    if (!window)
        return nullptr;
    const GE_GlobalData &g = global_windata;
    for (int32_t k = 0; k < g.windowCount; ++k)
        if (g.windows[k] == window)
            return static_cast<GE_MapWindowState *>(ruv_vobj_get_data(window));
    // A page being printed draws through the copy of its window's state.
    if (window == GE_CurrentPrintWindow())
        return static_cast<GE_MapWindowState *>(ruv_vobj_get_data(window));
    return nullptr;
}

RUV_PRINT_RECORD *GE_PrintRecord(void) { return g_printRecord; }

void GE_NameFontMetrics(RUV_WIN window, int32_t *ascent, int32_t *descent)
{
    MapWindow *mw = State(window);
    // While names are drawn (nameFontFixed) the font stays the same, so the toolkit is asked once
    // per draw and its answer reused; outside that, every call asks the toolkit.
    if (mw && mw->nameFontFixed && mw->nameMetricsKnown) {
        *ascent = mw->nameAscent;
        *descent = mw->nameDescent;
        return;
    }
    int32_t leading = 0;
    // The leading is read only because the call requires it, and is then dropped.
    ruv_dwin_get_font_metrics(window, &leading, ascent, descent);
    if (mw && mw->nameFontFixed) {
        mw->nameAscent = *ascent;
        mw->nameDescent = *descent;
        mw->nameMetricsKnown = true;
    }
}

void GE_SetMenuItem(RUV_WIN window, int32_t tag, bool enabled, bool checked)
{
    ruv_menu_set_item_enabled(window, tag, enabled ? TRUE : FALSE);
    ruv_menu_set_item_checked(window, tag, checked ? TRUE : FALSE);
}

void GE_EraseZoomBand(GE_MapWindowState *mw)
{
    // Drawing the band again in exclusive-or removes it, so it is drawn only while bandShown says
    // it is on screen; drawing it when absent would make it appear instead.
    if (!mw->bandShown)
        return;
    DrawBand(mw);
    mw->bandShown = false;
}

void GE_ForgetClicks(GE_WindowData *data)
{
    // All four click slots are set to -1, and the counter to zero.
    for (int k = 0; k < 4; ++k)
        data->clickX[k] = data->clickY[k] = -1;
    data->clickCounter = 0;
}

int32_t GE_AttributeMenuItem(int32_t attribute)
{
    // Attributes 4 to 14 map in order onto GEcmd_SHOW_COMP_GRID + 0 to 10, the range that
    // GE_MenuCommand's default case maps back. Any other attribute without a case returns -1.
    switch (attribute) {
    case GEdit_SHOW_LEGEND: return GEcmd_LEGEND;
    case GEdit_SHOW_GRID: return GEcmd_SHOW_GRID;
    case GEdit_SHOW_LANDBOUNDARY: return GEcmd_SHOW_LANDBOUNDARY;
    case GEdit_SHOW_BATHYMETRY: return GEcmd_SHOW_BATHYMETRY;
    default: return attribute >= 4 && attribute <= 14 ? GEcmd_SHOW_COMP_GRID + attribute - 4 : -1;
    }
}

int32_t GE_AttributeNamesMenuItem(int32_t attribute)
{
    // The names items: attributes 4 and 5 take the first two, and 8 to 14 take the next seven,
    // nine items in all. For example, attribute 10 gives GEcmd_NAMES_FIRST + 2 + 10 - 8 =
    // GEcmd_NAMES_FIRST + 4.
    if (attribute == 4 || attribute == 5)
        return GEcmd_NAMES_FIRST + attribute - 4;
    if (attribute >= 8 && attribute <= 14)
        return GEcmd_NAMES_FIRST + 2 + attribute - 8;
    return -1;
}

// ---------------------------------------------------------------- windows

GE_WindowData *GE_MapWindowData(RUV_WIN window)
{
    MapWindow *mw = State(window);
    return mw ? &mw->data : nullptr;
}

RUV_WIN GE_MapStatusBar(RUV_WIN window)
{
    MapWindow *mw = State(window);
    return mw ? mw->statusBar : NULL_WIN;
}

RUV_WIN GE_OpenWindow(void)
{
    // The window actions are installed before the window exists, so the library can reach every
    // window once it is listed. The window's state is built later, in its E_CREATE.
    InstallWindowActions();
    const RUV_WIN task = reinterpret_cast<RUV_WIN>(ruv_vobj_get_attr(NULL_WIN, ATTR_TASK_WINDOW));
    const RUV_WIN window = ruv_win_create_res(GE_MAP_WINDOW, task, nullptr, GE_WindowHandler, RUV_EVENT_MASK_ALL);
    if (!window) {
        ruv_dm_post_error("Can't open window");
        return NULL_WIN;
    }
    return window;
}

void GE_WindowCreated(RUV_WIN window)
{
    GE_GlobalData &g = global_windata;
    // A window opened starts with the sea colours; the windows already
    // open take them too, their ticks, cells and legends alike.
    if (g.bathymetryColorScheme != 0)
        GE_SetDepthColorScale(window, 0);
    // The state and a list one entry longer are both allocated before anything else changes; if
    // either fails, the window is destroyed. A successful realloc is kept even then, because the
    // old block may already be gone.
    MapWindow *mw = new (std::nothrow) MapWindow{};
    void **grown = static_cast<void **>(std::realloc(g.windows, sizeof(void *) * (g.windowCount + 1)));
    if (!mw || !grown) {
        delete mw;
        if (grown)
            g.windows = grown;
        ruv_dm_post_error("Can't open window");
        ruv_vobj_destroy(window);
        return;
    }
    g.windows = grown;
    // The handle is listed before its data is set, because GE_WindowState accepts only listed
    // handles.
    g.windows[g.windowCount++] = window;
    GE_InitWindowData(&mw->data);
    mw->window = window;
    mw->statusBar = statbar_find(window);
    // The window's data points at mw->data; GE_WindowDestroyed reads it back to delete the state.
    ruv_vobj_set_data(window, &mw->data);
    SetStatusFields(window, 0, "", "Visualization", "VA 3.00.00");
    InitMenuItems(window, &mw->data);
    // The coordinate line in a plain small font: the whole line, to the
    // cell's second index, fits the window's first width.
    if (const RUV_WIN line = ruv_win_get_ctl(window, GE_COORDINATE_LINE)) {
        if (RUV_FONT *font = ruv_font_create()) {
            ruv_font_set_family(font, "helvetica");
            ruv_font_set_size(font, 8);
            ruv_font_set_style(font, 0);
            ruv_ctl_set_font(line, font);
            ruv_font_destroy(font);
        }
    }

    // Placement on an assumed screen of 1024 x 720.
    RUV_RECT client{};
    ruv_vobj_get_client_rect(window, &client);
    const int16_t width = static_cast<int16_t>(client.right - client.left);
    RUV_RECT placed{ 40, static_cast<int16_t>(1024 - width), static_cast<int16_t>(client.bottom - client.top),
                     1014 };
    ruv_vobj_move(window, &placed);
}

void GE_WindowResized(RUV_WIN window)
{
    MapWindow *mw = State(window);
    // Ignored for a handle without state, and while the window is being printed.
    if (!mw || mw->data.printing)
        return;
    GE_WindowData &d = mw->data;
    // The band and any half-made clicks are in the old pixel coordinates, so they are dropped
    // before the area changes.
    GE_EraseZoomBand(mw);
    GE_ForgetClicks(&d);

    RUV_RECT client{};
    ruv_vobj_get_client_rect(window, &client);
    int16_t width = static_cast<int16_t>(client.right - client.left);
    int16_t height = static_cast<int16_t>(client.bottom - client.top);
    // A client under 300 pixels on either side is grown to at least 300 and the window moved to
    // (200, 200). For example, 250 wide by 400 high becomes 300 by 400. client is then taken as
    // that size rather than read again.
    if (width < 300 || height < 300) {
        width = std::max<int16_t>(width, 300);
        height = std::max<int16_t>(height, 300);
        RUV_RECT moved{ 200, 200, static_cast<int16_t>(200 + height), static_cast<int16_t>(200 + width) };
        ruv_vobj_move(window, &moved);
        client = RUV_RECT{ 0, 0, height, width };
    }
    // Without a status bar, no height is kept for it.
    int16_t barHeight = 0;
    if (mw->statusBar) {
        RUV_RECT bar{};
        ruv_vobj_get_outer_rect(mw->statusBar, &bar);
        barHeight = static_cast<int16_t>(bar.bottom - bar.top);
    }
    // The drawing area is the client less a 5-pixel margin all round and the bar's height at the
    // bottom. For example, a 600 x 500 client with a 22-pixel bar gives left 5, right 595, top 5,
    // bottom 473.
    d.drawing.left = static_cast<int16_t>(client.left + 5);
    d.drawing.right = static_cast<int16_t>(d.drawing.left + width - 10);
    d.drawing.top = static_cast<int16_t>(client.top + 5);
    d.drawing.bottom = static_cast<int16_t>(client.bottom - barHeight - 5);

    // The coordinate line is stretched over the full width; its top and bottom stay.
    if (const RUV_WIN line = ruv_win_get_ctl(window, GE_COORDINATE_LINE)) {
        RUV_RECT r{};
        ruv_vobj_get_outer_rect(line, &r);
        r.left = 0;
        r.right = width;
        ruv_vobj_move(line, &r);
    }
    ruv_dwin_clear(window, static_cast<RUV_COLOR>(ruv_vobj_get_attr(NULL_WIN, ATTR_BACK_COLOR)));
    // The old pixmap is cleared to white and destroyed. A new one is made at the drawing area's
    // size only when both sides are positive; otherwise d.pixmap stays null and GE_DrawObjects
    // skips its copy.
    if (d.pixmap) {
        ruv_dwin_clear(d.pixmap, GE_COLOR_WHITE);
        ruv_pmap_destroy(d.pixmap);
        d.pixmap = NULL_WIN;
    }
    const int32_t pw = d.drawing.right - d.drawing.left, ph = d.drawing.bottom - d.drawing.top;
    if (pw > 0 && ph > 0)
        d.pixmap = ruv_pmap_create(window, 1, pw, ph);
    // The background is drawn for the new size before the whole window is invalidated and the
    // object layer drawn over it.
    GE_DrawBackground(window);
    if (mw->statusBar)
        statbar_autosize(mw->statusBar);
    ruv_dwin_invalidate_rect(window, nullptr);
    GE_DrawObjects(window, 1);
}

void GE_WindowDestroyed(RUV_WIN window)
{
    GE_GlobalData &g = global_windata;
    int32_t at = -1;
    // A handle not in the list, such as one destroyed before, is ignored.
    for (int32_t k = 0; k < g.windowCount; ++k)
        if (g.windows[k] == window)
            at = k;
    if (at < 0)
        return;
    MapWindow *mw = static_cast<MapWindow *>(ruv_vobj_get_data(window));
    // The window is taken out of the list, keeping the others in order, before the host is told
    // that it no longer waits.
    for (int32_t k = at; k + 1 < g.windowCount; ++k)
        g.windows[k] = g.windows[k + 1];
    --g.windowCount;
    // The last window that waited for the host's box is closed.
    if (mw && mw->pickStatus)
        PickEnded();
    if (mw) {
        if (mw->data.pixmap)
            ruv_pmap_destroy(mw->data.pixmap);
        ruv_vobj_set_data(window, nullptr);
        delete mw;
    }
    // The last window to close frees the list, closes the legend and destroys the shared print
    // record.
    if (g.windowCount == 0) {
        std::free(g.windows);
        g.windows = nullptr;
        GE_CloseLegendWindow();
        if (g_printRecord) {
            ruv_print_destroy(g_printRecord);
            g_printRecord = nullptr;
        }
    }
}

void GE_CloseAllWindows(void)
{
    // Destroying the first window runs its E_DESTROY, which removes it from the list. If the count
    // does not drop, the loop stops rather than retry the same window forever.
    while (global_windata.windowCount > 0) {
        const int32_t before = global_windata.windowCount;
        ruv_vobj_destroy(static_cast<RUV_WIN>(global_windata.windows[0]));
        if (global_windata.windowCount == before)
            break;  // not destroyed: the toolkit has reported why
    }
}

void GE_FocusWindows(void)
{
    EachWindow([](RUV_WIN w) { ruv_scr_set_focus_vobj(w); });
}

void GE_EnableSuppressWarnings(void)
{
    GE_GlobalData &g = global_windata;
    g.suppressWarningsAvailable = 1;
    g.suppressWarningsChecked = 0;
    EachWindow([](RUV_WIN w) { Item(w, GEcmd_SUPPRESS_WARNINGS, true, false); });
}

void GE_DisableLegendItems(void)
{
    EachWindow([](RUV_WIN w) { ruv_menu_set_item_enabled(w, GEcmd_LEGEND, FALSE); });
}

int32_t GE_WindowHandler(RUV_WIN window, RUV_EVENT *event)
{
    // Every event is routed to the control manager first. mw, read here, is null during E_CREATE
    // until GE_WindowCreated has run, so it is read again there.
    ruvcm_route_event(window, event);
    MapWindow *mw = State(window);
    switch (event->type) {
    case E_CREATE: {
        // The status bar is created before the state, so that GE_WindowCreated's statbar_find
        // finds it.
        RUV_WIN bar = statbar_create(GE_STATUS_BAR, 8, 376, 363, 398, 10, kStatusParams, window, GE_MAP_WINDOW,
                                     131, "");
        if (bar) {
            statbar_set_default_text(bar, "\tVisualization\tQuarnex 1.0");
            statbar_set_title(bar, nullptr);
            // A plain small font, so that the longest instruction (the
            // zoom box's) reads whole at the window's first width.
            if (RUV_FONT *font = ruv_font_create()) {
                ruv_font_set_family(font, "helvetica");
                ruv_font_set_size(font, 8);
                ruv_font_set_style(font, 0);
                statbar_set_font(bar, font);
                ruv_font_destroy(font);
            }
        }
        GE_WindowCreated(window);
        if ((mw = State(window)) != nullptr) {
            // The first window creates the shared print record; later windows reuse it.
            if (!g_printRecord) {
                int32_t size = 0;
                g_printRecord = ruv_print_create(&size);
            }
            ruv_menu_set_item_enabled(window, GEcmd_PAGE_SETUP, TRUE);
            ruv_menu_set_item_enabled(window, GEcmd_PRINT, TRUE);
            // resizeLatch lets the next E_SIZE lay the window out. It is cleared after that layout
            // and set again on each update, so a run of size events between paints is laid out
            // once.
            mw->resizeLatch = 1;
        }
        break;
    }
    case E_DESTROY:
        HelpRemoveWindow(window);
        GE_WindowDestroyed(window);
        break;
    case E_FOCUS:
        if (!event->v.focus.active)
            ruv_vobj_raise(window);
        break;
    case E_SIZE:
        if (mw && mw->resizeLatch) {
            GE_WindowResized(window);
            mw->resizeLatch = 0;
        }
        break;
    case E_UPDATE:
        ruv_dwin_clear(window, static_cast<RUV_COLOR>(ruv_vobj_get_attr(NULL_WIN, ATTR_BACK_COLOR)));
        GE_RedrawObjects(window);
        if (mw)
            mw->resizeLatch = 1;
        break;
    case E_CLOSE:
        ruv_vobj_destroy(window);
        break;
    case E_MOUSE_DOWN:
    case E_MOUSE_DOUBLE:
        // A press soon after the last one, near it, comes as a double
        // click: it is a press all the same, and no click of the user's is
        // lost.
        GE_MouseDown(window, event);
        break;
    case E_MOUSE_UP:
        GE_MouseUp(window, event);
        break;
    case E_MOUSE_MOVE:
        GE_MouseMove(window, event);
        break;
    case E_COMMAND:
        GE_MenuCommand(window, event);
        break;
    default:
        break;
    }
    return 0;
}

void GE_MenuCommand(RUV_WIN window, RUV_EVENT *event)
{
    const int32_t tag = event->v.command.tag;
    switch (tag) {
    case GEcmd_OPEN_LANDBOUNDARY: GE_LoadLandBoundary(window); break;
    case GEcmd_OPEN_BATHYMETRY: GE_LoadBathymetry(window); break;
    case GEcmd_EXIT: ruv_vobj_destroy(window); break;
    // The edit items follow the object kinds in order. Items 4 to 6 all edit discharges, of kinds
    // 0, 1 and 2.
    case GEcmd_EDIT_FIRST: GE_EditDryPoints(); break;
    case GEcmd_EDIT_FIRST + 1: GE_EditThinDams(); break;
    case GEcmd_EDIT_FIRST + 2: GE_EditObservationPoints(); break;
    case GEcmd_EDIT_FIRST + 3: GE_EditDrogues(); break;
    case GEcmd_EDIT_FIRST + 4: GE_EditDischargeKind(0); break;
    case GEcmd_EDIT_FIRST + 5: GE_EditDischargeKind(1); break;
    case GEcmd_EDIT_FIRST + 6: GE_EditDischargeKind(2); break;
    case GEcmd_EDIT_FIRST + 7: GE_EditCrossSections(); break;
    case GEcmd_EDIT_FIRST + 8: GE_EditOpenBoundaries(); break;
    case GEcmd_MODE_ADD: GE_SetModeAdd(); break;
    case GEcmd_MODE_ADD + 1: GE_SetModeDelete(); break;
    case GEcmd_MODE_ADD + 2: GE_SetModeModify(); break;
    case GEcmd_MODE_ADD + 3: GE_SetModeView(); break;
    case GEcmd_ZOOM_IN: GE_ZoomIn(window); break;
    case GEcmd_ZOOM_OUT: GE_ZoomOut(window); break;
    case GEcmd_ZOOM_BOX: GE_StartZoomBox(window); break;
    case GEcmd_ZOOM_RESET: GE_ZoomReset(window); break;
    case GEcmd_SHOW_GRID: GE_ToggleAttribute(window, GEdit_SHOW_GRID, 0); break;
    case GEcmd_SHOW_LANDBOUNDARY: GE_ToggleAttribute(window, GEdit_SHOW_LANDBOUNDARY, 0); break;
    case GEcmd_SHOW_BATHYMETRY: GE_ToggleAttribute(window, GEdit_SHOW_BATHYMETRY, 0); break;
    case GEcmd_FONT_TIMES: GE_SetFontFamily(window, "times"); break;
    case GEcmd_FONT_HELVETICA: GE_SetFontFamily(window, "helvetica"); break;
    case GEcmd_FONT_COURIER: GE_SetFontFamily(window, "courier"); break;
    case GEcmd_STYLE_REGULAR: GE_SetFontStyle(window, 0); break;
    case GEcmd_STYLE_BOLD: GE_SetFontStyle(window, 1); break;
    case GEcmd_CASE_LOWER: GE_SetTextCase(window, 1); break;
    case GEcmd_CASE_NO_CHANGE: GE_SetTextCase(window, 0); break;
    case GEcmd_CASE_UPPER: GE_SetTextCase(window, 2); break;
    case GEcmd_SEA_COLORS: GE_SetDepthColorScale(window, 0); break;
    case GEcmd_RAINBOW: GE_SetDepthColorScale(window, 1); break;
    case GEcmd_APPLY_OPTIONS: GE_RedrawWindow(window); break;
    case GEcmd_SUPPRESS_WARNINGS: GE_ToggleSuppressWarnings(); break;
    case GEcmd_PAGE_SETUP: GE_PageSetup(); break;
    case GEcmd_PRINTER_SETUP:
        ruv_dm_post_note("Platform/printer specific setup could be implemented");
        GE_PrinterSetup();
        break;
    // Printing runs GE_PrintWindowJob for this window on the toolkit's print thread.
    case GEcmd_PRINT: ruv_print_start_thread(GE_PrintWindowJob, window); break;
    case GEcmd_LEGEND: GE_OpenLegendWindow(); break;
    case GEcmd_ABOUT: GE_OpenAboutWindow(); break;
    default:
        if (tag >= GEcmd_SHOW_COMP_GRID && tag <= GEcmd_SHOW_COMP_GRID + 10) {
            // Computational and bottom grids pass 0, the object kinds 1.
            const int32_t attribute = GEdit_SHOW_COMP_GRID + tag - GEcmd_SHOW_COMP_GRID;
            GE_ToggleAttribute(window, attribute, attribute <= GEdit_SHOW_BOTTOM_GRID ? 0 : 1);
        } else if (tag >= GEcmd_NAMES_FIRST && tag <= GEcmd_NAMES_FIRST + 8) {
            const int32_t k = tag - GEcmd_NAMES_FIRST;
            // Names items 0 and 1 toggle the two attributes from GEdit_SHOW_COMP_GRID, and items 2
            // to 8 those from GEdit_SHOW_OBSERVATIONS, with mode 2 for names. For example, item 4
            // toggles GEdit_SHOW_OBSERVATIONS + 2.
            GE_ToggleAttribute(window, k < 2 ? GEdit_SHOW_COMP_GRID + k : GEdit_SHOW_OBSERVATIONS + k - 2, 2);
        } else if (tag >= GEcmd_SIZE_LARGEST && tag <= GEcmd_SIZE_LARGEST + 4) {
            // Five size items, the first giving size 12 and each next one a point less: for
            // example, GEcmd_SIZE_LARGEST + 3 sets 9.
            GE_SetFontSize(window, 12 - (tag - GEcmd_SIZE_LARGEST));
        }
        break;  // Edit > None, Colors > Attributes and the rest change nothing here
    }
}

// ---------------------------------------------------------------- layers

void GE_DrawObjects(RUV_WIN window, int)
{
    // Drawing the objects may reach code that asks for them again.
    static bool drawing = false;
    MapWindow *mw = State(window);
    if (!mw || drawing)
        return;
    drawing = true;
    // objectDraws counts this window's object-layer draws, read through GE_ObjectLayerDraws.
    ++mw->objectDraws;
    GE_WindowData &d = mw->data;
    ruv_dwin_set_font_family(window, d.fontFamily);
    ruv_dwin_set_font_size(window, d.fontSize);
    ruv_dwin_set_font_style(window, static_cast<uint32_t>(d.fontStyle));
    // On screen, the background pixmap is copied over the drawing area first, covering the objects
    // and bands drawn before. Drawing is then clipped to that area until just before the frame.
    if (!d.printing && d.pixmap) {
        RUV_RECT src{ 0, 0, static_cast<int16_t>(d.drawing.bottom - d.drawing.top),
                      static_cast<int16_t>(d.drawing.right - d.drawing.left) };
        if (src.bottom > 0 && src.right > 0) {
            ruv_dwin_draw_pmap(window, d.pixmap, &d.drawing, &src);
            // The copy covers the rubber bands.
            mw->bandShown = false;
            mw->figureCount = 0;
        }
        ruv_dwin_set_clip(window, &d.drawing);
    }
    // While the kinds' objects are drawn the name font stays fixed, so GE_NameFontMetrics asks the
    // toolkit once. Metrics from an earlier draw are forgotten, since the font may have been
    // changed in between.
    mw->nameFontFixed = true;
    mw->nameMetricsKnown = false;
    GE_DrawKindObjects(window);
    mw->nameFontFixed = false;
    GE_DrawWaveGridLayer(window);
    GE_DrawAreaBox(window);
    GE_DrawSelectedObject(window);
    // Over the map and its objects, where it can be read.
    GE_DrawDepthScaleOver(window);
    // The clip is removed so that the frame is not cut to the drawing area.
    ruv_dwin_set_clip(window, nullptr);
    GE_DrawFrame(window);
    drawing = false;
    // The legend lists the kinds drawn (a repaint leaves the legend as it
    // is: no window may be invalidated meanwhile, and the request that
    // changed the objects has made the legend follow).
    if (!d.printing && !ruvv_app_proc_update())
        GE_LegendFollowObjects();
}

void GE_RedrawObjects(RUV_WIN window) { GE_DrawObjects(window, 1); }

int32_t GE_ObjectLayerDraws(RUV_WIN window)
{
    // -1 for a handle without map state.
    const MapWindow *mw = State(window);
    return mw ? mw->objectDraws : -1;
}

void GE_RedrawWindow(RUV_WIN window)
{
    // Unlike Redraw, this draws only the background and cancels pending clicks; the object layer
    // is not drawn here.
    if (MapWindow *mw = State(window)) {
        GE_UpdateTransform(&mw->data);
        GE_DrawBackground(window);
        GE_CancelClicks(window);
    }
}

// ---------------------------------------------------------------- coordinate line

void GE_FormatPointerPosition(const GE_WindowData *data, int32_t px, int32_t py, char *text, size_t size)
{
    const GE_GlobalData &g = global_windata;
    float x = 0.0f, y = 0.0f;
    // The pointer's pixel becomes a world point and, when it lies in a cell, that cell's two
    // indexes; m and n stay -1 otherwise.
    GE_DataPixelToWorld(data, px, py, &x, &y);
    int32_t m = -1, n = -1;
    const int found = GE_DataPixelToCell(data, px, py, &m, &n);
    // A coordinate system of 1 is labelled metres and any other value degrees, matching the grid
    // reader's 0 for a Spherical file and 1 otherwise.
    const char *unit = g.coordinateSystem == 1 ? "[m]" : "[dec. deg]";
    // An application type of 4 labels the indexes First and Second; any other type labels them M
    // and N.
    const char *first = g.applicationType == 4 ? "First" : "M";
    const char *second = g.applicationType == 4 ? "Second" : "N";
    // The hydrodynamic model numbers its cells the other way round.
    const int32_t a = g.applicationType == 1 ? n : m;
    const int32_t b = g.applicationType == 1 ? m : n;
    float z = 0.0f;
    // Three layouts: with the depth when the cell has one, with the cell alone, or with the
    // coordinates alone. snprintf cuts each at size bytes.
    if (found && GE_InterpolateDepth(m, n, x, y, &z))
        std::snprintf(text, size, " X:%#13.8g, Y:%#13.8g %s Z: %.2f [m]  (%s: %3d,  %s: %3d)", x, y, unit, z, first,
                      a, second, b);
    else if (found)
        std::snprintf(text, size, " X:%#13.8g, Y:%#13.8g %s  (%s: %3d, %s: %3d)", x, y, unit, first, a, second, b);
    else
        std::snprintf(text, size, "  X:%#13.8g,   Y:%#13.8g %s", x, y, unit);
}

void GE_ShowPointerPosition(RUV_WIN window, int32_t px, int32_t py)
{
    MapWindow *mw = State(window);
    // Nothing is shown while the window is being printed.
    if (!mw || mw->data.printing)
        return;
    char text[200];
    GE_FormatPointerPosition(&mw->data, px, py, text, sizeof text);
    SetControlTitle(window, GE_COORDINATE_LINE, text);
}

// ---------------------------------------------------------------- zoom

namespace {

void BeginZoomOperation(MapWindow *mw)
{
    // Every zoom step first removes both bands and any half-made clicks, so no mark in the old
    // pixel coordinates outlives the new transform.
    GE_EraseRubberBand(mw->window);
    GE_EraseZoomBand(mw);
    GE_ForgetClicks(&mw->data);
    GE_ShowEditStatus(mw->window);
}

}  // namespace

void GE_ZoomIn(RUV_WIN window)
{
    if (MapWindow *mw = State(window)) {
        BeginZoomOperation(mw);
        // The zoom doubles, from 1 to 2 to 4 and so on. The offsets stay as they are, and Redraw
        // recomputes the transform with them.
        mw->data.zoom *= 2.0f;
        Redraw(window);
    }
}

void GE_ZoomOut(RUV_WIN window)
{
    if (MapWindow *mw = State(window)) {
        BeginZoomOperation(mw);
        // The zoom halves, from 1 to 0.5 and so on, with the offsets kept.
        mw->data.zoom /= 2.0f;
        Redraw(window);
    }
}

namespace {

void EnterZoomBox(MapWindow *mw, const char *pickStatus)
{
    BeginZoomOperation(mw);
    // A non-null pickStatus marks a window as waiting for the host's box; a null one leaves it an
    // ordinary zoom box.
    mw->pickStatus = pickStatus;
    mw->data.zoomBoxMode = 1;
    GE_ShowEditStatus(mw->window);
}

}  // namespace

void GE_StartZoomBox(RUV_WIN window)
{
    // A window waiting for the host's box goes on waiting: the box drawn
    // is the host's.
    if (MapWindow *mw = State(window))
        EnterZoomBox(mw, mw->pickStatus);
}

void GE_StartPickBox(const char *status, void (*ended)(void))
{
    // Every open window enters box mode with the host's status and takes the focus. The closing
    // PickEnded calls ended at once when no window waits, as with a null status or no window open.
    g_pickEnded = ended;
    EachWindow([status](RUV_WIN w) {
        EnterZoomBox(State(w), status);
        ruv_scr_set_focus_vobj(w);
    });
    PickEnded();
}

void GE_EndPickBox(void)
{
    // Only windows still waiting give up their box; the last one to do so tells the host through
    // GE_GiveUpZoomBox.
    EachWindow([](RUV_WIN w) {
        MapWindow *mw = State(w);
        if (!mw->pickStatus)
            return;
        GE_GiveUpZoomBox(mw);
        GE_ShowEditStatus(w);
    });
}

void GE_LeaveZoomBoxes(void)
{
    EachWindow([](RUV_WIN w) {
        GE_GiveUpZoomBox(State(w));
        GE_ShowEditStatus(w);
    });
}

void GE_GiveUpZoomBox(MapWindow *mw)
{
    // Does nothing outside box mode.
    if (!mw || !mw->data.zoomBoxMode)
        return;
    // Read before pickStatus is cleared, so the host is told only after this window has stopped
    // waiting.
    const bool picking = mw->pickStatus != nullptr;
    GE_EraseZoomBand(mw);
    GE_ForgetClicks(&mw->data);
    mw->data.zoomBoxMode = 0;
    mw->pickStatus = nullptr;
    SetStatusFields(mw->window, 0, "", nullptr, nullptr);
    if (picking)
        PickEnded();
}

void GE_ZoomReset(RUV_WIN window)
{
    MapWindow *mw = State(window);
    if (!mw)
        return;
    BeginZoomOperation(mw);
    // With pickArea set, only the bands, clicks and edit status are cleared, and the view stays as
    // it is.
    if (mw->data.pickArea)
        return;
    // Otherwise the view returns to zoom 1 with no offset, the bounds are computed again, and the
    // window is redrawn.
    mw->data.zoom = 1.0f;
    mw->data.xOffset = mw->data.yOffset = 0.0f;
    GE_ComputeBounds();
    Redraw(window);
}

void GE_DrawZoomRubberBand(RUV_WIN window)
{
    if (MapWindow *mw = State(window)) {
        // Each call toggles the band on or off, and bandShown follows it.
        DrawBand(mw);
        mw->bandShown = !mw->bandShown;
    }
}

void GE_FinishZoomBox(RUV_WIN window, RUV_EVENT *)
{
    MapWindow *mw = State(window);
    if (!mw)
        return;
    GE_WindowData &d = mw->data;
    const GE_GlobalData &g = global_windata;
    if (g_pickEnded && !GE_BoxDrawn(d.clickX[0], d.clickY[0], d.clickX[1], d.clickY[1])) {
        // While the host waits for its box a click gives it none: a window
        // that waits for it waits on, another leaves its zoom-box mode.
        GE_EraseZoomBand(mw);
        GE_ForgetClicks(&d);
        if (!mw->pickStatus) {
            d.zoomBoxMode = 0;
            SetStatusFields(window, 0, "", nullptr, nullptr);
        }
        GE_ShowEditStatus(window);
        return;
    }
    // The box is drawn: what it was for is done.
    const bool picked = mw->pickStatus != nullptr;
    mw->pickStatus = nullptr;
    // The zoom-box callback sees the window's data with its two clicks. If it sets pickArea,
    // GE_ZoomReset runs while pickArea is still set, so it only clears marks and leaves the view;
    // pickArea is cleared afterwards.
    if (g.callbacks[GEkind_ZOOM_BOX]) {
        g.callbacks[GEkind_ZOOM_BOX](&d, GEkind_ZOOM_BOX, g.currentOperation, 0, nullptr, nullptr, nullptr, nullptr,
                                     0);
        if (d.pickArea) {
            GE_ZoomReset(window);
            d.pickArea = 0;
            if (picked)
                PickEnded();
            return;
        }
    }
    if (picked)
        PickEnded();
    GE_EraseZoomBand(mw);
    // When GE_ZoomToBox returns false, nothing is redrawn. Box mode, the clicks and the status are
    // cleared either way.
    if (GE_ZoomToBox(&d, d.clickX[0], d.clickY[0], d.clickX[1], d.clickY[1])) {
        GE_DrawBackground(window);
        GE_DrawObjects(window, 1);
    }
    d.zoomBoxMode = 0;
    GE_ForgetClicks(&d);
    SetStatusFields(window, 0, "", nullptr, nullptr);
}
