// The transform of a map window's record: world and pixel centres, the
// conversions between pixels, world coordinates and grid cells through it,
// and zooming onto a box.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "visarea.h"
#include "visarea_internal.h"

void GE_InitWindowData(GE_WindowData *data)
{
    // Offsets, fitScale and drawing start at zero, so the transform is usable only once a drawing
    // area and fit scale are set.
    std::memset(data, 0, sizeof *data);
    data->zoom = 1.0f;
    for (int k = 0; k < 4; ++k)
        data->clickX[k] = data->clickY[k] = -1;
    std::strcpy(data->fontFamily, "helvetica");
    data->fontSize = 10;
    data->fontStyle = 1;
    data->pixmap = NULL_WIN;
}

// Must run after any change to zoom, fitScale, offsets, the drawing area or the world bounds,
// since the conversions read only the stored centres and scales. With x bounds 0..100 and xOffset
// 5 the world centre x is 55; with drawing left 0 and right 801 the pixel centre x is 400 by
// integer division.
void GE_UpdateTransform(GE_WindowData *data)
{
    const GE_GlobalData &g = global_windata;
    if (g.xmax >= g.xmin) {
        data->worldCentreX = (g.xmax - g.xmin) / 2 + g.xmin + data->xOffset;
        data->worldCentreY = (g.ymax - g.ymin) / 2 + g.ymin + data->yOffset;
    } else {
        data->worldCentreX = data->xOffset;
        data->worldCentreY = data->yOffset;
    }
    const RUV_RECT &r = data->drawing;
    data->pixelCentreX = r.left + (r.right - r.left) / 2;
    data->pixelCentreY = r.top + (r.bottom - r.top) / 2;
    data->verticalScale = data->zoom * data->fitScale;
}

float GE_WindowScaleX(const GE_WindowData *data)
{
    // The horizontal scale comes from the vertical one, the coordinate system and the world
    // centre's y.
    return GE_ScaleX(global_windata.coordinateSystem, data->verticalScale, data->worldCentreY);
}

void GE_DataPixelToWorld(const GE_WindowData *data, int32_t px, int32_t py, float *x, float *y)
{
    GE_PixelToWorld(data->pixelCentreX, data->pixelCentreY, data->worldCentreX, data->worldCentreY, px, py,
                    GE_WindowScaleX(data), data->verticalScale, x, y);
}

void GE_DataWorldToPixel(const GE_WindowData *data, float x, float y, int16_t *px, int16_t *py)
{
    GE_WorldToPixel(data->pixelCentreX, data->pixelCentreY, data->worldCentreX, data->worldCentreY, x, y,
                    GE_WindowScaleX(data), data->verticalScale, px, py);
}

int GE_DataPixelToCell(const GE_WindowData *data, int32_t px, int32_t py, int32_t *m, int32_t *n)
{
    *m = *n = -1;
    const GE_GridState &grid = global_windata.grid;
    if (!global_windata.option_loaded[GEdit_SHOW_GRID])
        return 0;
    float x = 0.0f, y = 0.0f;
    GE_DataPixelToWorld(data, px, py, &x, &y);
    return GE_FindCell(nullptr, 0, 0, grid.mmax - 1, grid.nmax - 1, 1, x, y, m, n);
}

int GE_BoxDrawn(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    // A drag counts as a box only when a side exceeds 10 pixels.
    return std::abs(x1 - x0) > 10 || std::abs(y1 - y0) > 10 ? 1 : 0;
}

int GE_ZoomToBox(GE_WindowData *data, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    const RUV_RECT &r = data->drawing;
    // Only the end corner is clamped to the drawing area.
    x1 = std::min<int32_t>(std::max<int32_t>(x1, r.left), r.right);
    y1 = std::min<int32_t>(std::max<int32_t>(y1, r.top), r.bottom);
    if (!GE_BoxDrawn(x0, y0, x1, y1))
        return 0;
    const int32_t width = std::abs(x1 - x0), height = std::abs(y1 - y0);
    const float scale = data->zoom * data->fitScale;
    // A zero or negative scale would divide by zero below, so the window is left unchanged and 0
    // returned.
    if (scale <= 0.0f)
        return 0;
    const int32_t centreX = static_cast<int32_t>((x0 + x1) / 2.0);
    const int32_t centreY = static_cast<int32_t>((y0 + y1) / 2.0);
    // In spherical coordinates a pixel along x spans more degrees.
    const float xScale = GE_ScaleX(global_windata.coordinateSystem, scale, data->worldCentreY);
    // The pixel distance from the window centre to the box centre, over pixels per world unit,
    // pans the view onto the box; y has the opposite sign because pixel rows run against world y.
    data->xOffset += (centreX - data->pixelCentreX) / (xScale > 0.0f ? xScale : scale);
    data->yOffset -= (centreY - data->pixelCentreY) / scale;
    // The zoom follows the sides that have a size.
    const float byHeight = height > 0 ? static_cast<float>(r.bottom - r.top) / height : 0.0f;
    const float byWidth = width > 0 ? static_cast<float>(r.right - r.left) / width : 0.0f;
    // With an 800x600 drawing and a 200x100 box, byWidth is 4 and byHeight 6, so the factor is 4
    // and the whole box fits; a box 50 wide and 0 high gives byHeight 0 and the factor is byWidth,
    // 16.
    float factor = byHeight > 0.0f && byWidth > 0.0f ? std::min(byHeight, byWidth) : std::max(byHeight, byWidth);
    data->zoom *= factor;
    GE_UpdateTransform(data);
    return 1;
}
