// Tree views on real windows: a new tree with nothing to show (no pixmap,
// no bars), rows drawn and read back as pixels, clicks and double clicks
// by real mouse input, keys by real keyboard input, the scroll bars and
// their scrolling, the type-27 notifications to the parent, and nodes
// removed or destroyed under a tree that never come back as rows.
#include <string>
#include <vector>

#include "control_window_test_support.h"
#include "draw_state.h"
#include "native_controls.h"
#include "ruvv_app.h"
#include "ruvv_image.h"
#include "ruvv_treeview.h"
#include "window_services.h"

// The file's own names: the area's test files compile together.
namespace tree_view_test {

namespace {

// Row height in pixels, passed as the last argument of ruvv_treeview_create; every row-to-pixel
// step below uses it, so row r covers y = r*20 to r*20+19.
constexpr int16_t kLine = 20;
// Control id given at creation; the click test expects it back in each notification's id field.
constexpr int32_t kId = 4711;
constexpr COLORREF kWhite = RGB(255, 255, 255);
// The colour the tests count in a row's band to tell a selected row; a row with none of it is
// taken as unselected.
constexpr COLORREF kSelection = RGB(0, 0, 0x80);

// Reads one client pixel, calling ruvk_draw_release_cached first and taking a fresh device context
// that is released before returning, the same sequence count_in_row uses.
COLORREF pixel(HWND hwnd, int x, int y)
{
    ruvk_draw_release_cached();
    HDC dc = GetDC(hwnd);
    COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(hwnd, dc);
    return c;
}

// Pixels of a row's band (left part, away from the frame) that are c, or
// (other) that are not c.
int count_in_row(HWND hwnd, int row, COLORREF c, bool other = false)
{
    ruvk_draw_release_cached();
    HDC dc = GetDC(hwnd);
    int n = 0;
    // The band skips the row's first and last pixel line: for row 1, y runs 21..38 and x 2..149,
    // 18 * 148 = 2664 pixels. Comparing the match with other lets one loop count either matches or
    // mismatches.
    for (int y = row * kLine + 1; y < (row + 1) * kLine - 1; ++y)
        for (int x = 2; x < 150; ++x)
            n += (GetPixel(dc, x, y) == c) != other;
    ReleaseDC(hwnd, dc);
    return n;
}

// A row counts as drawn when any pixel of its band is not white; the background of an empty tree
// gives zero.
bool row_drawn(HWND hwnd, int row)
{
    return count_in_row(hwnd, row, kWhite, true) > 0;
}

// One tree-view notification seen by the parent, copied out of the recorded control event.
struct Note {
    RUV_TREE_NODE *node;
    int16_t flags;
    int32_t id;
    RUV_WIN ctl;
};

// Keeps, in recorded order, only events that reached parent as E_CONTROL from a tree-view control;
// events for other windows or control types are skipped.
std::vector<Note> notes(RUV_WIN parent)
{
    std::vector<Note> out;
    for (const et::Seen &s : et::seen())
        if (s.win == parent && s.ev.type == E_CONTROL && s.ev.v.control.type == RUV_CTL_TREE_VIEW)
            out.push_back({s.ev.v.control.data.tree.node, s.ev.v.control.data.tree.flags, s.ev.v.control.id,
                           s.ev.v.control.ctl});
    return out;
}

// Moves the real cursor onto the client point, then sends a press and release pair through one
// SendInput call per pass.
void click_at(HWND hwnd, int x, int y, bool twice = false)
{
    POINT p = {x, y};
    ClientToScreen(hwnd, &p);
    SetCursorPos(p.x, p.y);
    et::pump(30);
    // Two passes make the double click the branch test relies on: its first press comes back as a
    // click, the second as a double.
    for (int i = 0; i < (twice ? 2 : 1); ++i) {
        INPUT in[2] = {};
        in[0].type = in[1].type = INPUT_MOUSE;
        in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
        SendInput(2, in, sizeof(INPUT));
        et::pump(30);
    }
    et::pump(100);
}

// A click on a row; the notifications it brought.
std::vector<Note> click_row(RUV_WIN parent, RUV_WIN tree, int row, bool twice = false)
{
    std::vector<Note> got;
    // The record is cleared inside, so only this click's notifications are collected. x 40 lies
    // inside the counted band; row 2 is hit at y = 2*20 + 10 = 50, the middle of the row.
    et::undisturbed([&] {
        et::seen().clear();
        click_at(kt::hwnd_of(tree), 40, row * kLine + kLine / 2, twice);
        got = notes(parent);
    });
    return got;
}

// A key pressed on the focused tree; the notifications it brought.
std::vector<Note> press(RUV_WIN parent, RUV_WIN tree, int vk)
{
    std::vector<Note> got;
    // Only the up and down arrows are sent as extended keys; VK_RETURN is sent without the flag.
    const bool extended = vk == VK_UP || vk == VK_DOWN;
    et::undisturbed([&] {
        // Focus is set before the record is cleared, so events caused by focusing are not counted
        // as the key's.
        SetFocus(kt::hwnd_of(tree));
        et::pump(30);
        et::seen().clear();
        et::keys({vk, -vk}, extended);
        et::pump(150);
        got = notes(parent);
    });
    return got;
}

// Gathers every native descendant of the tree whose class is ScrollBar; the vector travels through
// the LPARAM and TRUE keeps the enumeration going.
std::vector<HWND> bars_of(RUV_WIN tree)
{
    std::vector<HWND> bars;
    EnumChildWindows(
        kt::hwnd_of(tree),
        [](HWND h, LPARAM lp) {
            if (kt::class_of(h) == "ScrollBar")
                reinterpret_cast<std::vector<HWND> *>(lp)->push_back(h);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&bars));
    return bars;
}

// Picks the bar by its SBS_VERT style bit; hbar_of takes the first bar without it. Both return
// nullptr when no such bar exists.
HWND vbar_of(RUV_WIN tree)
{
    for (HWND h : bars_of(tree))
        if (GetWindowLongPtrA(h, GWL_STYLE) & SBS_VERT)
            return h;
    return nullptr;
}

HWND hbar_of(RUV_WIN tree)
{
    for (HWND h : bars_of(tree))
        if (!(GetWindowLongPtrA(h, GWL_STYLE) & SBS_VERT))
            return h;
    return nullptr;
}

// The toolkit object kept in the bar's GWLP_USERDATA, which the ruvk_sbar getters take.
RUV_WIN bar_object(HWND h)
{
    return reinterpret_cast<RUV_WIN>(GetWindowLongPtrA(h, GWLP_USERDATA));
}

// Walks the registry with the parent filter set to tree and counts objects whose type field equals
// 8; the tests read this count as the tree's pixmaps.
int pixmaps_under(RUV_WIN tree)
{
    RUV_REGISTRY_ITER it;
    ruvv_registry_iter_init(&it);
    int n = 0;
    while (RUV_WIN o = ruvv_registry_iter_next(&it, ruvv_registry_filter_parent, reinterpret_cast<intptr_t>(tree)))
        n += o->type == 8;
    return n;
}

RUV_WIN make_tree(RUV_WIN parent, uint32_t attrs = RUV_TREE_SINGLE_SEL, int16_t height = 200)
{
    // Top and left are 10; the third field is 10 + height, so the default 200 gives {10, 10, 210,
    // 210}.
    RUV_RECT r = {10, 10, static_cast<int16_t>(10 + height), 210};
    return ruvv_treeview_create(parent, &r, "Tree", 7, nullptr, kId, nullptr, nullptr, nullptr, attrs, kLine);
}

RUV_TREE_NODE *add(RUV_TREE_NODE *parent, const char *text, int32_t type = RUV_TREE_LEAF)
{
    // Children show as rows in the order they are added. A failed add is only an EXPECT, so the
    // node is returned either way.
    RUV_TREE_NODE *n = ruvv_treeview_create_node(type, nullptr, nullptr, nullptr, text, 0, nullptr);
    EXPECT_TRUE(ruvv_treeview_add_child_node(parent, n));
    return n;
}

class TreeView : public testing::Test {
protected:
    void run(std::function<void(RUV_WIN)> body)
    {
        // Each body gets the parent window w; et::record is passed here and notes reads et::seen
        // for what reached w.
        cw::run_in_window("Trees", RUV_RECT{40, 40, 340, 400}, et::record, body);
    }
};

TEST_F(TreeView, ANewTreeShowsNothingWithoutAPixmapOrBars)
{
    run([](RUV_WIN w) {
        RUV_WIN tree = make_tree(w);
        ASSERT_NE(tree, nullptr);
        et::pump(100);
        RUV_TREE_NODE *root = ruvv_treeview_get_root_node(tree);
        ASSERT_NE(root, nullptr);
        char text[32];
        EXPECT_STREQ(ruvv_treeview_get_node_string(root, text, sizeof text), "Root Node");
        EXPECT_EQ(ruvv_treeview_get_node_type(root), RUV_TREE_BRANCH);
        EXPECT_EQ(pixmaps_under(tree), 0);
        // A new tree already owns both native scroll bars, hidden until something does not fit.
        ASSERT_EQ(bars_of(tree).size(), 2u);
        for (HWND b : bars_of(tree))
            EXPECT_FALSE(IsWindowVisible(b));
        // The root node is never a row: row 0 stays white until its first child appears there.
        EXPECT_FALSE(row_drawn(kt::hwnd_of(tree), 0));
        // Redrawing and updating an empty tree stays as it is.
        ruvv_treeview_update(tree);
        InvalidateRect(kt::hwnd_of(tree), nullptr, TRUE);
        et::pump(100);
        EXPECT_EQ(pixmaps_under(tree), 0);
        EXPECT_TRUE(ruvv_vobj_is_valid(tree));
        // Its rows come with its first node, its pixmap with them.
        add(root, "Alpha");
        ruvv_treeview_update(tree);
        EXPECT_EQ(pixmaps_under(tree), 1);
        EXPECT_TRUE(row_drawn(kt::hwnd_of(tree), 0));
        // (100, 150) lies in row 7, far below the single row, and stays background.
        EXPECT_EQ(pixel(kt::hwnd_of(tree), 100, 150), kWhite);
    });
}

TEST_F(TreeView, ClicksSelectRowsAndTellTheParent)
{
    run([](RUV_WIN w) {
        RUV_WIN tree = make_tree(w);
        RUV_TREE_NODE *root = ruvv_treeview_get_root_node(tree);
        RUV_TREE_NODE *a = add(root, "Alpha"), *b = add(root, "Beta"), *c = add(root, "Gamma");
        ruvv_treeview_update(tree);
        HWND h = kt::hwnd_of(tree);
        for (int row = 0; row < 3; ++row)
            EXPECT_TRUE(row_drawn(h, row)) << row;
        // Three children fill rows 0 to 2 only, so row 3 (y 61..78) is blank.
        EXPECT_FALSE(row_drawn(h, 3));
        EXPECT_EQ(count_in_row(h, 1, kSelection), 0);

        std::vector<Note> got = click_row(w, tree, 1);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].node, b);
        EXPECT_EQ(got[0].flags, RUV_TREE_CLICK);
        EXPECT_EQ(got[0].id, kId);
        EXPECT_EQ(got[0].ctl, tree);
        EXPECT_TRUE(ruvv_treeview_node_selected(b));
        EXPECT_GT(count_in_row(h, 1, kSelection), 0);
        EXPECT_EQ(count_in_row(h, 0, kSelection), 0);

        // Below the last row: no node, no notification, the selection stays.
        EXPECT_TRUE(click_row(w, tree, 6).empty());
        EXPECT_TRUE(ruvv_treeview_node_selected(b));

        // Single selection moves; without selection a click selects nothing
        // but is still told.
        click_row(w, tree, 2);
        EXPECT_TRUE(ruvv_treeview_node_selected(c));
        EXPECT_FALSE(ruvv_treeview_node_selected(b));
        ruvv_treeview_set_attributes(tree, RUV_TREE_NO_SEL);
        got = click_row(w, tree, 0);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].node, a);
        EXPECT_FALSE(ruvv_treeview_node_selected(a) || ruvv_treeview_node_selected(b) ||
                     ruvv_treeview_node_selected(c));
        // Gamma, selected before the switch, no longer draws the selection colour in row 2.
        EXPECT_EQ(count_in_row(h, 2, kSelection), 0);

        // Multiple selection adds with shift held.
        ruvv_treeview_set_attributes(tree, RUV_TREE_MULTI_SEL);
        // Alpha is selected in code first; the shift-click on row 2 then adds Gamma without
        // dropping Alpha.
        ruvv_treeview_select_node(tree, a, TRUE);
        et::undisturbed([&] {
            et::keys({VK_SHIFT});
            click_at(h, 40, 2 * kLine + kLine / 2);
            et::keys({-VK_SHIFT});
            et::pump(30);
        });
        EXPECT_TRUE(ruvv_treeview_node_selected(a));
        EXPECT_TRUE(ruvv_treeview_node_selected(c));
        EXPECT_FALSE(ruvv_treeview_node_selected(b));
        // A plain click afterwards leaves only Beta: Alpha and Gamma are dropped.
        click_row(w, tree, 1);
        EXPECT_FALSE(ruvv_treeview_node_selected(a) || ruvv_treeview_node_selected(c));
    });
}

TEST_F(TreeView, DoubleClicksToggleBranchesUnlessTheirCallbackSaysNo)
{
    // Static so the capture-less callback lambda, which converts to a plain function pointer, can
    // reach them.
    static int asked = 0;
    static RUV_BOOL answer = 1;
    run([](RUV_WIN w) {
        RUV_WIN tree = make_tree(w, RUV_TREE_SINGLE_SEL | RUV_TREE_LINES);
        RUV_TREE_NODE *root = ruvv_treeview_get_root_node(tree);
        RUV_TREE_NODE *folder = add(root, "Folder", RUV_TREE_BRANCH);
        add(folder, "One");
        RUV_TREE_NODE *two = add(folder, "Two", RUV_TREE_BRANCH);
        add(two, "Deep");
        // Two is expanded while Folder is still collapsed, so Deep becomes row 3 as soon as Folder
        // opens.
        ruvv_treeview_expand_node(two, FALSE);
        add(root, "After");
        ruvv_treeview_set_node_callback(folder, [](RUV_WIN, RUV_TREE_NODE *) {
            ++asked;
            return answer;
        });
        ruvv_treeview_update(tree);
        HWND h = kt::hwnd_of(tree);
        // Folder starts collapsed: the rows are Folder and After, and row 2 is empty.
        EXPECT_TRUE(row_drawn(h, 1));   // "After"
        EXPECT_FALSE(row_drawn(h, 2));

        std::vector<Note> got = click_row(w, tree, 0, true);
        ASSERT_EQ(got.size(), 2u);
        // One double click yields two notifications: the first press as a click carrying the old
        // collapsed state, then the double with the new state.
        EXPECT_EQ(got.front().flags, RUV_TREE_CLICK | RUV_TREE_COLLAPSED);   // the first press
        EXPECT_EQ(got.back().node, folder);
        EXPECT_EQ(got.back().flags, RUV_TREE_DOUBLE | RUV_TREE_EXPANDED);
        EXPECT_TRUE(folder->expanded);
        // Two counts, One and Two; Deep belongs to Two and is not counted for Folder.
        EXPECT_EQ(ruvv_treeview_get_node_num_vis_children(folder), 2);
        for (int row = 0; row < 5; ++row)   // Folder, One, Two, Deep, After
            EXPECT_TRUE(row_drawn(h, row)) << row;
        // The callback is asked once per double click on Folder.
        EXPECT_EQ(asked, 1);

        // With the callback answering 0, no notification carries RUV_TREE_DOUBLE and Folder stays
        // open.
        answer = 0;
        got = click_row(w, tree, 0, true);
        for (const Note &n : got)
            EXPECT_EQ(n.flags & RUV_TREE_DOUBLE, 0);
        EXPECT_TRUE(folder->expanded);

        answer = 1;
        got = click_row(w, tree, 0, true);
        ASSERT_FALSE(got.empty());
        EXPECT_EQ(got.back().flags, RUV_TREE_DOUBLE | RUV_TREE_COLLAPSED);
        // After Folder closes, the rows are back to Folder and After, while Two keeps its own
        // expanded flag.
        EXPECT_TRUE(two->expanded);   // its own flag kept while hidden
        EXPECT_TRUE(row_drawn(h, 1));
        EXPECT_FALSE(row_drawn(h, 2));
    });
}

TEST_F(TreeView, KeysMoveTheSelectionWithinTheRows)
{
    run([](RUV_WIN w) {
        RUV_WIN tree = make_tree(w);
        RUV_TREE_NODE *root = ruvv_treeview_get_root_node(tree);
        RUV_TREE_NODE *a = add(root, "Alpha"), *b = add(root, "Beta");
        RUV_TREE_NODE *c = add(root, "Gamma", RUV_TREE_BRANCH);
        RUV_TREE_NODE *d = add(c, "Delta");
        ruvv_treeview_update(tree);

        // Nothing selected: the arrows select nothing.
        EXPECT_TRUE(press(w, tree, VK_DOWN).empty());
        EXPECT_TRUE(press(w, tree, VK_UP).empty());
        for (RUV_TREE_NODE *n : {a, b, c})
            EXPECT_FALSE(ruvv_treeview_node_selected(n));

        // One key per step: the node and flags expected in the single notification, or none, and
        // the node selected afterwards.
        struct Step {
            int vk;
            RUV_TREE_NODE *told;    // nullptr: no notification
            int16_t flags;
            RUV_TREE_NODE *selected;
        };
        ruvv_treeview_select_node(tree, a, TRUE);
        // Rows are Alpha, Beta, Gamma; Delta is hidden under collapsed Gamma, so down at Gamma
        // notifies nothing until Return expands it, then down reaches Delta and up returns to
        // Gamma, now told as expanded.
        const Step steps[] = {
            {VK_UP, nullptr, 0, a},   // at the top
            {VK_DOWN, b, 0, b},
            {VK_DOWN, c, RUV_TREE_COLLAPSED, c},
            {VK_DOWN, nullptr, 0, c}, // at the bottom
            {VK_RETURN, c, RUV_TREE_EXPANDED, c},
            {VK_DOWN, d, 0, d},
            {VK_UP, c, RUV_TREE_EXPANDED, c},
        };
        for (const Step &s : steps) {
            std::vector<Note> got = press(w, tree, s.vk);
            if (s.told) {
                ASSERT_EQ(got.size(), 1u) << s.vk;
                EXPECT_EQ(got[0].node, s.told);
                EXPECT_EQ(got[0].flags, s.flags);
            } else {
                EXPECT_TRUE(got.empty()) << s.vk;
            }
            EXPECT_TRUE(ruvv_treeview_node_selected(s.selected));
        }
        // Gamma, the last selection, is drawn selected in row 2.
        EXPECT_GT(count_in_row(kt::hwnd_of(tree), 2, kSelection), 0);

        // Keys need single selection.
        ruvv_treeview_set_attributes(tree, RUV_TREE_MULTI_SEL);
        // Under multiple selection the down arrow notifies nothing.
        EXPECT_TRUE(press(w, tree, VK_DOWN).empty());
    });
}

TEST_F(TreeView, ScrollBarsShowWhatDoesNotFitAndScrollIt)
{
    run([](RUV_WIN w) {
        RUV_WIN tree = make_tree(w);
        RUV_TREE_NODE *root = ruvv_treeview_get_root_node(tree);
        std::vector<RUV_TREE_NODE *> rows;
        // While suspended, thirty rows are added and one selected without any drawing, so no
        // pixmap exists yet.
        ruvv_treeview_suspend(tree);
        for (int i = 0; i < 30; ++i)
            rows.push_back(add(root, ("Row " + std::to_string(i)).c_str()));
        ruvv_treeview_select_node(tree, rows[1], TRUE);   // suspended: no drawing
        EXPECT_EQ(pixmaps_under(tree), 0);
        // On resume the vertical bar shows: 30 rows of 20 give 600 pixels against a 200-pixel
        // tree.
        ruvv_treeview_resume(tree);
        HWND h = kt::hwnd_of(tree), vb = vbar_of(tree), hb = hbar_of(tree);
        ASSERT_TRUE(vb && hb);
        EXPECT_TRUE(IsWindowVisible(vb));
        EXPECT_FALSE(IsWindowVisible(hb));
        RUV_WIN vbar = bar_object(vb);
        int32_t lo = -1, hi = -1;
        ruvk_sbar_get_range(vbar, 0, &lo, &hi);
        EXPECT_EQ(lo, 0);
        // The range is in pixels, 0 to 30 * 20 = 600, not in rows.
        EXPECT_EQ(hi, 30 * kLine);
        EXPECT_EQ(ruvk_sbar_get_pos(vbar, 0), 0);
        EXPECT_GT(count_in_row(h, 1, kSelection), 0);

        // A line down moves by one row: the selected row is now the first.
        SendMessageA(h, WM_VSCROLL, SB_LINEDOWN, reinterpret_cast<LPARAM>(vb));
        et::pump(50);
        EXPECT_EQ(ruvk_sbar_get_pos(vbar, 0), kLine);
        EXPECT_GT(count_in_row(h, 0, kSelection), 0);
        EXPECT_EQ(count_in_row(h, 1, kSelection), 0);
        // Pages end at the range less the page.
        for (int i = 0; i < 10; ++i)
            SendMessageA(h, WM_VSCROLL, SB_PAGEDOWN, reinterpret_cast<LPARAM>(vb));
        et::pump(50);
        const int32_t page = ruvk_sbar_get_proportion(vbar, 0);
        EXPECT_GT(page, 0);
        EXPECT_EQ(ruvk_sbar_get_pos(vbar, 0), 30 * kLine - page);
        SendMessageA(h, WM_VSCROLL, SB_TOP, reinterpret_cast<LPARAM>(vb));
        et::pump(50);
        EXPECT_EQ(ruvk_sbar_get_pos(vbar, 0), 0);

        // The selection moved below the view by keys scrolls it in.
        const int visible = page / kLine;
        ruvv_treeview_select_node(tree, rows[visible - 1], TRUE);
        std::vector<Note> got = press(w, tree, VK_DOWN);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].node, rows[visible]);
        EXPECT_EQ(ruvk_sbar_get_pos(vbar, 0), kLine);

        // A text wider than the view brings the other bar.
        ruvv_treeview_set_node_string(rows[0], std::string(80, 'W').c_str());
        ruvv_treeview_update(tree);
        EXPECT_TRUE(IsWindowVisible(hb));
        RUV_WIN hbar = bar_object(hb);
        SendMessageA(h, WM_HSCROLL, SB_LINEDOWN, reinterpret_cast<LPARAM>(hb));
        et::pump(50);
        EXPECT_EQ(ruvk_sbar_get_pos(hbar, 0), 1);

        // With every row gone, both bars go.
        for (RUV_TREE_NODE *n : rows)
            ruvv_treeview_destroy_node(n);
        ruvv_treeview_update(tree);
        EXPECT_FALSE(IsWindowVisible(vb));
        EXPECT_FALSE(IsWindowVisible(hb));
        EXPECT_EQ(pixmaps_under(tree), 0);
    });
}

TEST_F(TreeView, RemovedAndDestroyedNodesAreNeverRowsAgain)
{
    kt::MemCount::install(true);   // freed nodes are filled: a read of one shows
    run([](RUV_WIN w) {
        RUV_WIN tree = make_tree(w);
        RUV_TREE_NODE *root = ruvv_treeview_get_root_node(tree);
        RUV_TREE_NODE *a = add(root, "Alpha"), *b = add(root, "Beta", RUV_TREE_BRANCH);
        add(b, "Under Beta");
        // Beta is expanded, so before the destroy rows 2 and 3 are Under Beta and Gamma.
        ruvv_treeview_expand_node(b, FALSE);
        RUV_TREE_NODE *c = add(root, "Gamma");
        ruvv_treeview_update(tree);
        click_row(w, tree, 0);
        ASSERT_TRUE(ruvv_treeview_node_selected(a));

        // Beta and its child go without a redraw: the next row is Gamma.
        ruvv_treeview_destroy_node(b);
        std::vector<Note> got = press(w, tree, VK_DOWN);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].node, c);
        // Rows 2 and 3 are gone even where the old picture still shows them.
        EXPECT_TRUE(click_row(w, tree, 2).empty());
        EXPECT_TRUE(click_row(w, tree, 3).empty());

        // Gamma is taken out (not freed): its row is gone, it is no longer
        // the tree's.
        ruvv_treeview_remove_child_node(c);
        EXPECT_TRUE(click_row(w, tree, 1).empty());
        EXPECT_EQ(ruvv_treeview_get_node_num_children(root), 1);
        EXPECT_EQ(press(w, tree, VK_DOWN).size(), 0u);
        ruvv_treeview_destroy_node(c);

        // The tree's own root stays with its tree.
        ruvv_treeview_destroy_node(root);
        EXPECT_EQ(ruvv_treeview_get_root_node(tree), root);
        got = click_row(w, tree, 0);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].node, a);
    });
}

TEST_F(TreeView, ATreeGivesBackAllItsMemoryWithItsWindow)
{
    kt::MemCount::install(false);
    run([](RUV_WIN w) {
        RUV_IMAGE *img = ruvv_image_create(RUV_IMAGE_DIRECT, 8, 8);
        // A first tree warms up whatever the kernel keeps for the process.
        ruvk_vobj_destroy(make_tree(w));
        et::pump(50);
        const long before = kt::MemCount::outstanding();
        RUV_RECT r = {10, 10, 110, 110};
        // One image serves all three image slots of the tree and of each branch; it is destroyed
        // only after the tree.
        RUV_WIN tree = ruvv_treeview_create(w, &r, "Tree", 0, nullptr, 1, img, img, img,
                                            RUV_TREE_SINGLE_SEL | RUV_TREE_LINES, 0);
        ASSERT_NE(tree, nullptr);
        RUV_TREE_NODE *root = ruvv_treeview_get_root_node(tree);
        for (int i = 0; i < 12; ++i) {
            // Twelve expanded branches with one leaf each give 24 rows, too many for the 100-pixel
            // tree.
            RUV_TREE_NODE *b = ruvv_treeview_create_node(RUV_TREE_BRANCH, img, img, img, "Branch", i, nullptr);
            ruvv_treeview_add_child_node(root, b);
            ruvv_treeview_add_child_node(b, ruvv_treeview_create_node(RUV_TREE_LEAF, img, nullptr, nullptr, "Leaf", 0,
                                                                      nullptr));
            ruvv_treeview_expand_node(b, FALSE);
        }
        ruvv_treeview_update(tree);
        EXPECT_EQ(pixmaps_under(tree), 1);
        EXPECT_GT(kt::MemCount::outstanding(), before);
        ruvk_vobj_destroy(tree);
        et::pump(50);
        // Destroying the tree brings the count back to the baseline: its nodes and pixmap go with
        // it.
        EXPECT_EQ(kt::MemCount::outstanding(), before);
        ruvv_image_destroy(img);
    });
}

TEST_F(TreeView, ResizingBringsAndTakesTheBars)
{
    run([](RUV_WIN w) {
        RUV_WIN tree = make_tree(w);
        RUV_TREE_NODE *root = ruvv_treeview_get_root_node(tree);
        for (const char *t : {"One", "Two", "Three", "Four", "Five"})
            add(root, t);
        ruvv_treeview_update(tree);
        // Five rows take 100 pixels and fit the 200-pixel tree, so the bar stays hidden.
        HWND vb = vbar_of(tree);
        EXPECT_FALSE(IsWindowVisible(vb));

        // At height 60 the 100 pixels no longer fit: the bar shows along the client's right edge
        // from its top, with range 5 * 20 = 100.
        RUV_RECT small = {10, 10, 70, 210};
        ruvk_vobj_move(tree, &small);
        et::pump(100);
        EXPECT_TRUE(IsWindowVisible(vb));
        RECT client, bar;
        GetClientRect(kt::hwnd_of(tree), &client);
        GetWindowRect(vb, &bar);
        MapWindowPoints(nullptr, kt::hwnd_of(tree), reinterpret_cast<POINT *>(&bar), 2);
        EXPECT_EQ(bar.right, client.right);
        EXPECT_EQ(bar.top, 0);
        int32_t lo = -1, hi = -1;
        ruvk_sbar_get_range(bar_object(vb), 0, &lo, &hi);
        EXPECT_EQ(hi, 5 * kLine);

        // Back at height 200 the bar hides again and all five rows, row 4 included, are drawn.
        RUV_RECT big = {10, 10, 210, 210};
        ruvk_vobj_move(tree, &big);
        et::pump(100);
        EXPECT_FALSE(IsWindowVisible(vb));
        EXPECT_TRUE(row_drawn(kt::hwnd_of(tree), 4));
    });
}

} // namespace

} // namespace tree_view_test
