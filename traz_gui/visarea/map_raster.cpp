// A map layer drawn by the program itself into a raster of palette indexes
// (see map_raster.h): polygons filled row by row between their edges,
// lines of one pixel stepped along their longer axis.
#include "map_raster.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

GE_MapRaster::GE_MapRaster(int32_t width, int32_t height)
{
    drawnX0_ = drawnY0_ = INT32_MAX;
    drawnX1_ = drawnY1_ = INT32_MIN;
    if (width <= 0 || height <= 0)
        return;
    pixels_ = static_cast<uint8_t *>(std::calloc(static_cast<size_t>(width), static_cast<size_t>(height)));
    if (!pixels_)
        throw std::bad_alloc();
    width_ = width;
    height_ = height;
}

GE_MapRaster::~GE_MapRaster()
{
    std::free(pixels_);
}

void GE_MapRaster::Span(int32_t y, int32_t x0, int32_t x1, uint8_t index)
{
    x0 = std::max(x0, 0);
    x1 = std::min(x1, width_);
    if (y < 0 || y >= height_ || x0 >= x1)
        return;
    uint8_t *p = pixels_ + static_cast<size_t>(y) * width_;
    std::fill(p + x0, p + x1, index);
    drawnX0_ = std::min(drawnX0_, x0);
    drawnX1_ = std::max(drawnX1_, x1);
    drawnY0_ = std::min(drawnY0_, y);
    drawnY1_ = std::max(drawnY1_, y + 1);
}

void GE_MapRaster::FillPolygon(const int32_t *x, const int32_t *y, int count, uint8_t index)
{
    if (count < 3 || !pixels_)
        return;
    int32_t top = y[0], bottom = y[0];
    for (int k = 1; k < count; ++k) {
        top = std::min(top, y[k]);
        bottom = std::max(bottom, y[k]);
    }
    // The rows from the highest point to the lowest, which is left out.
    top = std::max(top, 0);
    bottom = std::min(bottom, height_);
    double small[32];
    std::vector<double> large;
    double *cross = small;
    if (count > 32) {
        large.resize(static_cast<size_t>(count));
        cross = large.data();
    }
    for (int32_t row = top; row < bottom; ++row) {
        int n = 0;
        for (int k = 0; k < count; ++k) {
            const int j = k + 1 == count ? 0 : k + 1;
            // An edge crosses the row when one end lies on or above it and
            // the other below it.
            if ((y[k] <= row) == (y[j] <= row))
                continue;
            const double t = (row - static_cast<double>(y[k])) / (static_cast<double>(y[j]) - y[k]);
            cross[n++] = x[k] + t * (static_cast<double>(x[j]) - x[k]);
        }
        std::sort(cross, cross + n);
        // Pixel px is inside when a <= px < b.
        for (int k = 0; k + 1 < n; k += 2) {
            const double lo = std::max(std::ceil(cross[k]), -1.0);
            const double hi = std::min(std::ceil(cross[k + 1]), static_cast<double>(width_) + 1.0);
            if (lo < hi)
                Span(row, static_cast<int32_t>(lo), static_cast<int32_t>(hi), index);
        }
    }
}

void GE_MapRaster::Line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t index)
{
    if (!pixels_)
        return;
    const int64_t dx = std::llabs(static_cast<int64_t>(x1) - x0), dy = std::llabs(static_cast<int64_t>(y1) - y0);
    const int32_t sx = x1 >= x0 ? 1 : -1, sy = y1 >= y0 ? 1 : -1;
    // A line wholly beyond one side of the raster draws nothing.
    if ((x0 < 0 && x1 < 0) || (y0 < 0 && y1 < 0) || (x0 >= width_ && x1 >= width_) ||
        (y0 >= height_ && y1 >= height_))
        return;
    auto plot = [&](int64_t px, int64_t py) {
        if (px >= 0 && py >= 0 && px < width_ && py < height_)
            Span(static_cast<int32_t>(py), static_cast<int32_t>(px), static_cast<int32_t>(px) + 1, index);
    };
    // Stepped along the longer axis, the other one following the error
    // term; every pixel but the last.
    const bool alongX = dx >= dy;
    const int64_t major = alongX ? dx : dy, minor = alongX ? dy : dx;
    const int32_t majorStep = alongX ? sx : sy, minorStep = alongX ? sy : sx;
    int64_t px = x0, py = y0;
    int64_t &along = alongX ? px : py, &across = alongX ? py : px;
    int64_t error = 2 * minor - major;
    for (int64_t k = 0; k < major; ++k) {
        plot(px, py);
        if (error > 0) {
            across += minorStep;
            error -= 2 * major;
        }
        error += 2 * minor;
        along += majorStep;
    }
}

bool GE_MapRaster::Drawn(int32_t *x0, int32_t *y0, int32_t *x1, int32_t *y1) const
{
    if (drawnX0_ >= drawnX1_ || drawnY0_ >= drawnY1_)
        return false;
    *x0 = drawnX0_;
    *y0 = drawnY0_;
    *x1 = drawnX1_;
    *y1 = drawnY1_;
    return true;
}
