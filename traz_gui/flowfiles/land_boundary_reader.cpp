// Reader of land-boundary files: blocks of points in world coordinates,
// split into polylines by separator points, into caller buffers of a fixed
// capacity that report when they are too small, or read once into arrays
// that grow, with the capacity the fixed buffers would have needed.

#include "flow_files.h"

#include <algorithm>
#include <cstring>

#include "flow_record_util.h"

namespace {

bool IsSeparator(double x)
{
    return x == 999.999 || x == 999999.0;
}

// The blocks of a land-boundary file on an open, rewound unit, into store:
// store.PolylineRoom(k) and store.PointRoom(p) say whether a block may
// begin with k polylines stored and a point record may be read with p
// points stored (else the outcome is 3); store.Point(p, x, y) keeps point
// p + 1 and store.End(k, p) makes p the last point of polyline k + 1.
// The outcome (0, 3 or 4) and, at a normal end, the point count.
template <typename Store>
int32_t ReadBlocks(int unit, Store &store, int32_t *point_count)
{
    int32_t points = 0;
    int32_t polylines = 0;
    // The name record's first characters: whether it is a comment.
    char record[4];
    for (;;) {
        // Name record, after any comment records.
        int r = recio::ReadLineInto(unit, record, sizeof record, ' ');
        if (r == recio::kEndOfFile)
            break;
        if (r != recio::kOk)
            return 4;
        if (record[0] == '*')
            continue;
        if (!store.PolylineRoom(polylines))
            return 3;
        int32_t rows = 0;
        int32_t columns = 0;
        r = recio::ListRead(unit).Int(&rows).Int(&columns).result();
        if (r == recio::kEndOfFile)
            break;
        if (r != recio::kOk)
            return 4;
        bool open = false;   // every block begins a new polyline
        for (int32_t row = 0; row < rows; ++row) {
            if (!store.PointRoom(points))
                return 3;
            double px = 0.0;
            double py = 0.0;
            r = recio::ListRead(unit).Double(&px).Double(&py).result();
            if (r == recio::kEndOfFile) {
                *point_count = points;
                return 0;
            }
            if (r != recio::kOk)
                return 4;
            if (IsSeparator(px)) {
                open = false;
                continue;
            }
            if (!open) {
                ++polylines;
                open = true;
            }
            store.Point(points, px, py);
            ++points;
            store.End(polylines - 1, points);
        }
    }
    *point_count = points;
    return 0;
}

// The caller's buffers of capacity entries.
struct FixedStore {
    double *x, *y;
    int32_t *ends;
    int32_t capacity;
    bool PolylineRoom(int32_t polylines) const { return polylines < capacity; }
    bool PointRoom(int32_t points) const { return points < capacity - 1; }
    void Point(int32_t k, double px, double py)
    {
        x[k] = px;
        y[k] = py;
    }
    void End(int32_t polyline, int32_t points) { ends[polyline] = points; }
};

// Arrays that grow, and the least capacity that the fixed buffers would
// have needed so far, up to most.
struct GrowingStore {
    flowfiles::PolylineRead &out;
    int32_t most;
    bool Need(int64_t capacity)
    {
        if (capacity > most)
            return false;
        out.needed = std::max<int32_t>(out.needed, static_cast<int32_t>(capacity));
        return true;
    }
    bool PolylineRoom(int32_t polylines) { return Need(static_cast<int64_t>(polylines) + 1); }
    bool PointRoom(int32_t points) { return Need(static_cast<int64_t>(points) + 2); }
    void Point(int32_t, double px, double py)
    {
        out.x.push_back(px);
        out.y.push_back(py);
        out.ends.push_back(0);
    }
    void End(int32_t polyline, int32_t points) { out.ends[static_cast<size_t>(polyline)] = points; }
};

}  // namespace

extern "C" void CLEAR_REAL8_ARRAY(double *values, const int32_t *capacity)
{
    for (int32_t i = 0; i < *capacity; ++i)
        values[i] = 0.0;
}

extern "C" void CLEAR_INT_ARRAY(int32_t *values, const int32_t *capacity)
{
    for (int32_t i = 0; i < *capacity; ++i)
        values[i] = 0;
}

extern "C" void READ_POLYLINE_FILE(const char *name, int32_t name_len, double *x, double *y, int32_t *ends,
                                   const int32_t *capacity, int32_t *point_count, int32_t *outcome)
{
    *outcome = 0;
    flowrec::UnitGuard file;
    if (file.Open(flowrec::FieldText(name, name_len), recio::Form::kFormatted, recio::OpenStatus::kOld) !=
        recio::kOk) {
        *outcome = 1;
        return;
    }
    if (recio::Rewind(file.unit()) != recio::kOk) {
        *outcome = 4;
    } else {
        CLEAR_REAL8_ARRAY(x, capacity);
        CLEAR_REAL8_ARRAY(y, capacity);
        CLEAR_INT_ARRAY(ends, capacity);
        FixedStore store{ x, y, ends, *capacity };
        *outcome = ReadBlocks(file.unit(), store, point_count);
    }
    if (file.Close() != recio::kOk)
        *outcome = 2;
}

int32_t flowfiles::ReadPolylineFileOnce(const char *name, int32_t most, PolylineRead *out)
{
    *out = PolylineRead();
    flowrec::UnitGuard file;
    // The name as the routine takes it through its wrapper.
    const int32_t length = name ? static_cast<int32_t>(std::strlen(name)) : 0;
    if (file.Open(flowrec::FieldText(name, length), recio::Form::kFormatted, recio::OpenStatus::kOld) != recio::kOk)
        return 1;
    int32_t outcome = 4;
    if (recio::Rewind(file.unit()) == recio::kOk) {
        GrowingStore store{ *out, most };
        outcome = ReadBlocks(file.unit(), store, &out->points);
    }
    if (file.Close() != recio::kOk)
        outcome = 2;
    return outcome;
}
