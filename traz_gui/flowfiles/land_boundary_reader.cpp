// Reader of land-boundary files: blocks of points in world coordinates,
// split into polylines by separator points, into caller buffers of a fixed
// capacity that report when they are too small, or read once into arrays
// that grow, with the capacity the fixed buffers would have needed.

#include "flow_files.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>
#include <utility>

#include "flow_record_util.h"

namespace {

bool IsSeparator(double x)
{
    return x == 999.999 || x == 999999.0;
}

// A number of the plainest form, [-]digits[.digits][(e|E|d|D)[+|-]digits]
// (or with its digits after the point alone), from at; the place after it,
// or nullptr when the text is not of that form.  Such a number the
// list-directed read takes as strtod does, and from_chars gives the same
// value (both round correctly).
const char *PlainNumber(const char *at, const char *end, double *value)
{
    char text[64];
    size_t n = 0;
    const char *p = at;
    auto put = [&](char c) {
        if (n + 1 >= sizeof text)
            return false;
        text[n++] = c;
        return true;
    };
    auto digits = [&] {
        size_t count = 0;
        while (p < end && *p >= '0' && *p <= '9' && put(*p++))
            ++count;
        return count;
    };
    if (p < end && *p == '-' && !put(*p++))
        return nullptr;
    size_t mantissa = digits();
    if (p < end && *p == '.') {
        if (!put(*p++))
            return nullptr;
        mantissa += digits();
    }
    if (mantissa == 0)
        return nullptr;
    if (p < end && (*p == 'e' || *p == 'E' || *p == 'd' || *p == 'D')) {
        ++p;
        if (!put('e'))
            return nullptr;
        if (p < end && (*p == '+' || *p == '-') && !put(*p++))
            return nullptr;
        if (digits() == 0)
            return nullptr;
    }
    const std::from_chars_result r = std::from_chars(text, text + n, *value);
    return r.ec == std::errc() && r.ptr == text + n ? p : nullptr;
}

// The x and y of a point record of the plainest kind: two plain numbers,
// led and parted by blanks (one comma among them allowed), each ended by a
// blank, a comma or the end of the line; what follows them is not read,
// as the list-directed read leaves it.  False for any other record, which
// the list-directed read takes: x and y are then as they were (a null value
// leaves its variable alone).
bool PlainPoint(const std::string &line, double *x, double *y)
{
    double px = 0.0, py = 0.0;
    const char *p = line.data(), *end = p + line.size();
    auto blanks = [&] {
        while (p < end && (*p == ' ' || *p == '\t' || *p == '\r'))
            ++p;
    };
    auto ended = [&] { return p == end || *p == ' ' || *p == '\t' || *p == '\r' || *p == ','; };
    blanks();
    if (!(p = PlainNumber(p, end, &px)) || !ended())
        return false;
    blanks();
    if (p < end && *p == ',') {
        ++p;
        blanks();
    }
    if (!(p = PlainNumber(p, end, &py)) || !ended())
        return false;
    *x = px;
    *y = py;
    return true;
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
    std::string line;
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
            // The record read here; a plain one taken at once, any other
            // by the list-directed read from it on.
            r = recio::ReadLine(unit, &line);
            if (r == recio::kOk && !PlainPoint(line, &px, &py))
                r = recio::ListRead(unit, std::move(line)).Double(&px).Double(&py).result();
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
        // Room for a point in each 32 bytes of the file, as a guess.
        const int64_t bytes = recio::FileSize(flowrec::FieldText(name, length));
        const size_t guess = static_cast<size_t>(std::min<int64_t>(std::max<int64_t>(bytes / 32, 0), most));
        out->x.reserve(guess);
        out->y.reserve(guess);
        out->ends.reserve(guess);
        GrowingStore store{ *out, most };
        outcome = ReadBlocks(file.unit(), store, &out->points);
    }
    if (file.Close() != recio::kOk)
        outcome = 2;
    return outcome;
}
