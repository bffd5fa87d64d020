// A map layer drawn by the program itself into a raster of palette indexes
// at a device's own resolution: the filled polygons and one-pixel lines
// that the system would draw, pixel for pixel as it draws them, so that a
// page of a printer takes the bathymetry and the grid of any number of
// cells as one picture of its own pixels (what a page holds is bounded by
// its pixels, not by the cells).
#ifndef TRAZ_VISAREA_MAP_RASTER_H
#define TRAZ_VISAREA_MAP_RASTER_H

#include <cstddef>
#include <cstdint>

class GE_MapRaster {
public:
    // A raster of width x height pixels, every one the background (index
    // 0); an empty one for a side below 1.  Its memory is taken as the
    // system's zeroed pages, each touched only when drawn on (a page of a
    // printer is large).  std::bad_alloc without memory.
    GE_MapRaster(int32_t width, int32_t height);
    ~GE_MapRaster();
    GE_MapRaster(const GE_MapRaster &) = delete;
    GE_MapRaster &operator=(const GE_MapRaster &) = delete;

    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    // Row y, width() indexes.
    const uint8_t *row(int32_t y) const { return pixels_ + static_cast<size_t>(y) * width_; }
    uint8_t at(int32_t x, int32_t y) const { return row(y)[x]; }

    // The polygon of integer points (closed by its last point or not) filled
    // with index as the system fills it without an outline, by the
    // alternate rule: the pixels (x, y) whose point (x, y) lies inside, one
    // on a left or top edge inside, on a right or bottom edge outside.
    void FillPolygon(const int32_t *x, const int32_t *y, int count, uint8_t index);
    // A line of one pixel from (x0, y0) to (x1, y1), its last pixel left
    // out, as the system draws a line of the thinnest pen.
    void Line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t index);

    // The smallest rectangle holding every pixel drawn so far (x0, y0
    // inclusive, x1, y1 exclusive); false when none was.
    bool Drawn(int32_t *x0, int32_t *y0, int32_t *x1, int32_t *y1) const;

private:
    void Span(int32_t y, int32_t x0, int32_t x1, uint8_t index);  // [x0, x1) of row y

    int32_t width_ = 0, height_ = 0;
    uint8_t *pixels_ = nullptr;
    int32_t drawnX0_, drawnY0_, drawnX1_, drawnY1_;
};

#endif
