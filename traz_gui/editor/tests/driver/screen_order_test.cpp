// The screen's order that the driver holds Tab orders to: layouts of the
// editor's kinds (a column of fields, a list with its buttons beside
// fields, a grid of fields, a row of radio buttons over labelled fields),
// each with Tab cycles that follow the screen and cycles that go against it.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "screen_order.h"

namespace {

using screen_order::Place;

using Layout = std::map<std::string, Place>;

Place At(long left, long top, long width, long height)
{
    Place p;
    p.left = left;
    p.top = top;
    p.right = left + width;
    p.bottom = top + height;
    return p;
}

std::vector<Place> Pick(const Layout &layout, const std::vector<std::string> &names)
{
    std::vector<Place> places;
    for (const std::string &n : names) {
        Place p = layout.at(n);
        p.name = n;
        places.push_back(p);
    }
    return places;
}

struct Case {
    const char *what;
    std::vector<std::string> cycle;
    std::vector<std::string> others;  // labels
    bool follows;
};

void Check(const Layout &layout, const std::vector<Case> &cases)
{
    for (const Case &c : cases) {
        const std::string breaches = screen_order::Breaches(Pick(layout, c.cycle), Pick(layout, c.others));
        EXPECT_EQ(breaches.empty(), c.follows) << c.what << ": " << breaches;
    }
}

// Fields under one another, a button under them at the left.
TEST(ScreenOrder, AColumnOfFieldsTopToBottom)
{
    const Layout layout = {{"roughness", At(160, 5, 70, 12)}, {"a", At(160, 20, 70, 12)},
                           {"b", At(160, 35, 70, 12)},         {"drag", At(160, 50, 70, 12)},
                           {"table", At(5, 92, 290, 90)},      {"button", At(5, 186, 90, 14)}};
    Check(layout, {
        {"top to bottom", {"roughness", "a", "b", "drag", "button"}, {"table"}, true},
        {"begun anywhere in the cycle", {"b", "drag", "button", "roughness", "a"}, {"table"}, true},
        {"the top field after the two under it", {"a", "b", "roughness", "drag", "button"}, {"table"}, false},
        {"the button before the fields over the table", {"roughness", "button", "a", "b", "drag"}, {"table"}, false},
        {"one control", {"a"}, {}, true},
    });
}

// A list with New and Delete under it, fields beside it to its right, a
// button under the fields.
TEST(ScreenOrder, AListBesideFields)
{
    const Layout layout = {{"list", At(10, 18, 110, 100)},   {"new", At(10, 122, 52, 14)},
                           {"delete", At(68, 122, 52, 14)},  {"nameLabel", At(130, 20, 65, 10)},
                           {"name", At(200, 18, 90, 12)},    {"x", At(200, 34, 90, 12)},
                           {"layers", At(200, 94, 90, 36)},  {"share", At(200, 134, 50, 12)},
                           {"tables", At(200, 186, 90, 14)}};
    Check(layout, {
        {"the list's column first", {"list", "new", "delete", "name", "x", "layers", "share", "tables"}, {"nameLabel"}, true},
        {"row by row", {"list", "name", "x", "new", "delete", "layers", "share", "tables"}, {"nameLabel"}, true},
        {"a field right of New before it", {"list", "name", "x", "layers", "new", "delete", "share", "tables"},
         {"nameLabel"}, false},
        {"the button under the fields before them", {"list", "new", "delete", "tables", "name", "x", "layers", "share"},
         {"nameLabel"}, false},
        {"Delete before New", {"list", "delete", "new", "name", "x", "layers", "share", "tables"}, {}, false},
        {"a field before the list beside it", {"name", "list", "new", "delete", "x", "layers", "share", "tables"},
         {"nameLabel"}, false},
    });
}

// Two columns of labelled fields, a row of two under them and a check box.
TEST(ScreenOrder, AGridOfFieldsByRowsOrByColumns)
{
    const Layout layout = {{"xStartLabel", At(5, 18, 45, 10)},  {"xStart", At(55, 16, 80, 12)},
                           {"yStartLabel", At(145, 18, 45, 10)}, {"yStart", At(195, 16, 80, 12)},
                           {"xEndLabel", At(5, 34, 45, 10)},    {"xEnd", At(55, 32, 80, 12)},
                           {"yEndLabel", At(145, 34, 45, 10)},   {"yEnd", At(195, 32, 80, 12)},
                           {"cellsX", At(55, 52, 80, 12)},       {"cellsY", At(195, 52, 80, 12)},
                           {"pick", At(5, 72, 150, 12)}};
    const std::vector<std::string> labels = {"xStartLabel", "yStartLabel", "xEndLabel", "yEndLabel"};
    Check(layout, {
        {"by rows", {"xStart", "yStart", "xEnd", "yEnd", "cellsX", "cellsY", "pick"}, labels, true},
        {"by columns", {"xStart", "xEnd", "yStart", "yEnd", "cellsX", "cellsY", "pick"}, labels, true},
        {"right before left in a row", {"xStart", "xEnd", "yEnd", "yStart", "cellsX", "cellsY", "pick"}, labels, false},
        {"by columns, each to its end", {"xStart", "xEnd", "cellsX", "yStart", "yEnd", "cellsY", "pick"}, labels, true},
        {"the check box before the row over it", {"xStart", "yStart", "xEnd", "yEnd", "pick", "cellsX", "cellsY"}, labels,
         false},
    });
}

// Two radio buttons in a row over labelled fields that reach under the
// second one only through their labels.
TEST(ScreenOrder, ARowOverLabelledFields)
{
    const Layout layout = {{"on", At(5, 5, 130, 12)},          {"off", At(140, 5, 60, 12)},
                           {"chezyLabel", At(5, 26, 190, 10)}, {"chezy", At(200, 24, 70, 12)},
                           {"shearLabel", At(5, 42, 190, 10)}, {"shear", At(200, 40, 70, 12)}};
    const std::vector<std::string> labels = {"chezyLabel", "shearLabel"};
    Check(layout, {
        {"the row, then the fields", {"on", "off", "chezy", "shear"}, labels, true},
        {"right before left in the row", {"off", "on", "chezy", "shear"}, labels, false},
        {"the row's end after the fields under it", {"on", "chezy", "shear", "off"}, labels, false},
    });
}

TEST(ScreenOrder, NamesEachBreach)
{
    const Layout layout = {{"top", At(0, 0, 10, 10)}, {"middle", At(0, 20, 10, 10)}, {"bottom", At(0, 40, 10, 10)}};
    EXPECT_EQ(screen_order::Breaches(Pick(layout, {"top", "bottom", "middle"})),
              "bottom before middle, which comes first on the screen\n");
}

}  // namespace
