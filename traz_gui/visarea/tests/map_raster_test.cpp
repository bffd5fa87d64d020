// The map raster: a polygon fills the pixels (x, y) whose point (x, y) the
// polygon holds by the alternate rule (a point on a left edge in, on a
// right edge out), whatever its shape and wherever it lies against the raster; a line
// steps one pixel at a time, each within half a pixel of the true line, its
// last pixel left out; the rectangle of what was drawn.  Under Wine the
// fills are also held against the system's own (a polygon filled with no
// outline into a bitmap).
#include "map_raster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace map_raster_test {
namespace {

struct Shape {
    const char *what;
    std::vector<int32_t> x, y;
};

const Shape kShapes[] = {
    { "square", { 2, 12, 12, 2 }, { 3, 3, 13, 13 } },
    { "square closed by its first point", { 2, 12, 12, 2, 2 }, { 3, 3, 13, 13, 3 } },
    { "triangle with slanted edges through pixels", { 0, 8, 4 }, { 0, 1, 15 } },
    { "thin sliver", { 1, 30, 30 }, { 5, 6, 7 } },
    { "concave arrow", { 2, 20, 10, 20, 2 }, { 2, 2, 10, 18, 18 } },
    { "bow tie (the alternate rule)", { 0, 16, 0, 16 }, { 0, 16, 16, 0 } },
    { "star crossing itself", { 10, 14, 2, 18, 6 }, { 1, 19, 7, 7, 19 } },
    { "beyond the left and top sides", { -10, 9, 9, -10 }, { -7, -7, 6, 6 } },
    { "beyond the right and bottom sides", { 12, 40, 40, 12 }, { 14, 14, 40, 40 } },
    { "wholly outside", { 40, 50, 50 }, { 1, 1, 9 } },
    { "flat", { 1, 9, 17 }, { 1, 5, 9 } },
    { "a cell of a depth band", { 5, 7, 8, 6, 5 }, { 4, 4, 6, 7, 4 } },
};

constexpr int32_t kWidth = 24, kHeight = 20;

// Whether the polygon holds the point by the alternate rule: the edges
// crossing the ray to the right of it, a point on an edge counted with the
// region to its right.
bool Holds(const Shape &p, double px, double py)
{
    bool inside = false;
    const size_t n = p.x.size();
    for (size_t k = 0, j = n - 1; k < n; j = k++) {
        const double xk = p.x[k], yk = p.y[k], xj = p.x[j], yj = p.y[j];
        if ((yk > py) == (yj > py))
            continue;
        const double at = xk + (py - yk) * (xj - xk) / (yj - yk);
        if (px < at)
            inside = !inside;
    }
    return inside;
}

TEST(MapRaster, APolygonFillsThePixelsWhosePointsItHolds)
{
    for (const Shape &p : kShapes) {
        GE_MapRaster raster(kWidth, kHeight);
        raster.FillPolygon(p.x.data(), p.y.data(), static_cast<int>(p.x.size()), 7);
        int wrong = 0;
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x) {
                const bool in = Holds(p, x, y);
                if ((raster.at(x, y) == 7) != in && ++wrong <= 3)
                    ADD_FAILURE() << p.what << ": pixel (" << x << ", " << y << ") " << (in ? "left out" : "filled");
            }
        EXPECT_EQ(wrong, 0) << p.what;
    }
}

TEST(MapRaster, ALineStepsOnePixelAtATimeAlongTheTrueLine)
{
    const int32_t ends[][4] = { { 1, 1, 15, 6 }, { 15, 6, 1, 1 }, { 3, 18, 9, 0 }, { 0, 0, 19, 19 },
                                { 4, 9, 4, 2 },  { 2, 5, 20, 5 }, { 7, 7, 7, 7 }, { -6, 3, 30, 12 } };
    for (const auto &e : ends) {
        const std::string what = "line (" + std::to_string(e[0]) + ", " + std::to_string(e[1]) + ") to (" +
                                 std::to_string(e[2]) + ", " + std::to_string(e[3]) + ")";
        GE_MapRaster raster(kWidth, kHeight);
        raster.Line(e[0], e[1], e[2], e[3], 3);
        const int32_t dx = e[2] - e[0], dy = e[3] - e[1];
        const int32_t steps = std::max(std::abs(dx), std::abs(dy));
        int drawn = 0, expected = 0;
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x) {
                if (raster.at(x, y) != 3)
                    continue;
                ++drawn;
                // Within half a pixel of the true line, across its main axis,
                // and between its first pixel and its last, which is left out.
                const bool alongX = std::abs(dx) >= std::abs(dy);
                const double t = alongX ? double(x - e[0]) / dx : double(y - e[1]) / dy;
                const double across = alongX ? e[1] + t * dy - y : e[0] + t * dx - x;
                EXPECT_LE(std::abs(across), 0.5 + 1e-9) << what << ": (" << x << ", " << y << ")";
                EXPECT_GE(t, 0.0) << what;
                EXPECT_LT(t, 1.0) << what;
            }
        // One pixel a step of a line on the raster; some of one that
        // crosses its sides.
        const bool inside = std::min(e[0], e[2]) >= 0 && std::max(e[0], e[2]) < kWidth &&
                            std::min(e[1], e[3]) >= 0 && std::max(e[1], e[3]) < kHeight;
        expected = inside ? steps : drawn;
        if (!inside) {
            EXPECT_GT(drawn, 0) << what;
        }
        EXPECT_EQ(drawn, expected) << what;
    }
}

TEST(MapRaster, TheRectangleOfWhatWasDrawn)
{
    GE_MapRaster raster(kWidth, kHeight);
    int32_t x0, y0, x1, y1;
    EXPECT_FALSE(raster.Drawn(&x0, &y0, &x1, &y1));
    const Shape &outside = kShapes[9];
    raster.FillPolygon(outside.x.data(), outside.y.data(), 3, 1);
    EXPECT_FALSE(raster.Drawn(&x0, &y0, &x1, &y1)) << "a polygon off the raster draws nothing";
    const Shape &square = kShapes[0];
    raster.FillPolygon(square.x.data(), square.y.data(), 4, 1);
    raster.Line(20, 1, 23, 1, 2);
    ASSERT_TRUE(raster.Drawn(&x0, &y0, &x1, &y1));
    EXPECT_EQ(x0, 2);
    EXPECT_EQ(y0, 1);
    EXPECT_EQ(x1, 23);
    EXPECT_EQ(y1, 13);
    GE_MapRaster none(0, 5);
    EXPECT_EQ(none.width(), 0);
    none.FillPolygon(square.x.data(), square.y.data(), 4, 1);
    none.Line(0, 0, 3, 3, 1);
    EXPECT_FALSE(none.Drawn(&x0, &y0, &x1, &y1));
}

#ifdef _WIN32
// The pixels the system fills for the polygon with no outline, in a bitmap
// of the raster's size: 1 filled, 0 not.
std::vector<uint8_t> SystemFill(const Shape &p)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = kWidth;
    info.bmiHeader.biHeight = -kHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void *bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    std::vector<uint8_t> filled(static_cast<size_t>(kWidth) * kHeight);
    if (bitmap && bits) {
        HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
        PatBlt(dc, 0, 0, kWidth, kHeight, WHITENESS);
        HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
        HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
        SetPolyFillMode(dc, ALTERNATE);
        std::vector<POINT> points;
        for (size_t k = 0; k < p.x.size(); ++k)
            points.push_back(POINT{ p.x[k], p.y[k] });
        Polygon(dc, points.data(), static_cast<int>(points.size()));
        GdiFlush();
        const uint32_t *pixels = static_cast<const uint32_t *>(bits);
        for (size_t k = 0; k < filled.size(); ++k)
            filled[k] = (pixels[k] & 0xFFFFFF) == 0 ? 1 : 0;
        SelectObject(dc, oldBrush);
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBitmap);
        DeleteObject(bitmap);
    }
    DeleteDC(dc);
    return filled;
}

TEST(MapRaster, APolygonFillsWhatTheSystemFills)
{
    for (const Shape &p : kShapes) {
        GE_MapRaster raster(kWidth, kHeight);
        raster.FillPolygon(p.x.data(), p.y.data(), static_cast<int>(p.x.size()), 1);
        const std::vector<uint8_t> system = SystemFill(p);
        int wrong = 0;
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x)
                if (raster.at(x, y) != system[static_cast<size_t>(y) * kWidth + x] && ++wrong <= 3)
                    ADD_FAILURE() << p.what << ": pixel (" << x << ", " << y << ") "
                                  << (raster.at(x, y) ? "filled" : "left out") << ", by the system not";
        EXPECT_EQ(wrong, 0) << p.what;
    }
}
#endif

}  // namespace
}  // namespace map_raster_test
