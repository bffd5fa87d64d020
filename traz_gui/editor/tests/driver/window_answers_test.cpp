// The drivers' walk over the windows a user sees: the same windows, in the
// same order, as every descendant filtered by IsWindowVisible, with what a
// hidden window holds left out whatever its own style says.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <vector>

#include "window_answers.h"

namespace {

HWND Make(HWND parent, bool visible)
{
    const DWORD style = (parent ? WS_CHILD : WS_OVERLAPPEDWINDOW) | (visible ? WS_VISIBLE : 0);
    return CreateWindowExA(0, "Static", "", style, 0, 0, 50, 50, parent, nullptr, GetModuleHandleA(nullptr),
                           nullptr);
}

std::vector<HWND> VisibleOf(const std::vector<HWND> &all)
{
    std::vector<HWND> shown;
    std::copy_if(all.begin(), all.end(), std::back_inserter(shown), [](HWND h) { return IsWindowVisible(h) != 0; });
    return shown;
}

TEST(ShownDescendants, AreTheVisibleDescendantsInTheirOrder)
{
    const HWND top = Make(nullptr, true);
    ASSERT_NE(top, nullptr);
    // a: shown, holding a shown and a hidden child; b: hidden, holding a
    // child whose own style says shown; c: shown, after them.
    const HWND a = Make(top, true), a1 = Make(a, true), a2 = Make(a, false);
    const HWND a2child = Make(a2, true);
    const HWND b = Make(top, false), b1 = Make(b, true);
    const HWND c = Make(top, true);
    const std::vector<HWND> shown = window_answers::ShownDescendants(top);
    EXPECT_EQ(shown, VisibleOf(window_answers::Descendants(top)));
    for (HWND hidden : {a2, a2child, b, b1})
        EXPECT_EQ(std::count(shown.begin(), shown.end(), hidden), 0);
    EXPECT_EQ(shown.size(), 3u);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), a1), 1);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), c), 1);

    // Below a hidden window nothing shows, and a hidden top shows nothing.
    EXPECT_TRUE(window_answers::ShownDescendants(b).empty());
    ShowWindow(top, SW_HIDE);
    EXPECT_TRUE(window_answers::ShownDescendants(top).empty());
    DestroyWindow(top);
}

}  // namespace
