// The window-free core of the table control: stores, view, slot mapping,
// layout, key walks, scroll bounds and row operations (see table_control_core.h).
#include "table_control_core.h"

#include <algorithm>
#include <cstring>

namespace table_core {

namespace {

int Clamp(int v, int lo, int hi)
{
    if (hi < lo)
        hi = lo;
    return v < lo ? lo : (v > hi ? hi : v);
}

std::vector<GE_TableCell> EmptyRow(int columns)
{
    GE_TableCell empty{};
    empty.enabled = 1;
    return std::vector<GE_TableCell>(static_cast<size_t>(columns), empty);
}

} // namespace

// Copies at most kTextMax (59) characters and always writes a terminator, so dst needs 60 bytes; a
// NULL text stores an empty string, and a 70-character text keeps only its first 59.
void CopyText(char *dst, const char *text)
{
    size_t n = text ? strnlen(text, kTextMax) : 0;
    if (n)
        memcpy(dst, text, n);
    dst[n] = '\0';
}

// ---- Layout -----------------------------------------------------------------

Layout ComputeLayout(const LayoutInput &in)
{
    // Worked example: height 200, minHeaderHeight 20, hscrollHeight 16, rowHeight 20 give
    // visibleRows (200-20-16)/20 = 8 and headerHeight max(20, 200-16-160) = 24. A rowHeight of 0
    // or less becomes 1, so the division is never by zero.
    Layout l;
    l.rowHeight = in.rowHeight > 0 ? in.rowHeight : 1;
    l.fixedColumns = in.fixedWidth > 0 ? 1 : 0;
    l.fixedWidth = l.fixedColumns ? in.fixedWidth : 0;
    l.columnWidth = in.columnWidth;

    // Rows: what fits below the minimum header; the rest goes to the header.
    l.visibleRows = std::max(1, (in.height - in.minHeaderHeight - in.hscrollHeight) / l.rowHeight);
    l.headerHeight = std::max(in.minHeaderHeight, in.height - in.hscrollHeight - l.visibleRows * l.rowHeight);

    // Columns: what fits right of the minimum row header and the fixed
    // column; the rest goes to the row headers.
    const int scrolling = in.columns - l.fixedColumns;
    // With width 400, vscrollWidth 16, minRowHeaderWidth 50, fixedWidth 60 and columnWidth 70, x
    // starts at 110 and takes columns at 180, 250 and 320; 390 > 384 stops it at 3. The row
    // headers then get max(50, 400-16-60-210) = 114.
    int count = 0;
    int x = in.minRowHeaderWidth + l.fixedWidth;
    while (count < scrolling && x + in.columnWidth <= in.width - in.vscrollWidth) {
        ++count;
        x += in.columnWidth;
    }
    // At least one scrolling column slot exists even when none fits or the table has no scrolling
    // columns.
    l.visibleScrollingColumns = std::max(1, count);
    l.visibleColumns = l.visibleScrollingColumns + l.fixedColumns;
    l.rowHeaderWidth = std::max(in.minRowHeaderWidth, in.width - in.vscrollWidth - l.fixedWidth -
                                                          l.visibleScrollingColumns * in.columnWidth);

    // The bars along the right and the bottom.  A rectangle narrower than
    // the row headers, the fixed column and one column beside the vertical
    // bar has the bar at its right edge all the same, over the part of the
    // last column that it lacks: right of that column the bar would lie
    // outside the table's window, neither seen nor usable.
    const int rh = l.rowHeight;
    l.vscroll.top = l.headerHeight;
    l.vscroll.bottom = std::max(in.height - in.hscrollHeight, l.headerHeight + rh);
    l.vscroll.left = std::max(in.width - in.vscrollWidth, l.rowHeaderWidth + l.fixedWidth);
    l.vscroll.right = l.vscroll.left + in.vscrollWidth;
    l.hscroll.top = std::max(in.height - in.hscrollHeight, l.headerHeight + rh);
    l.hscroll.bottom = l.hscroll.top + in.hscrollHeight;
    l.hscroll.left = l.rowHeaderWidth + l.fixedWidth;
    l.hscroll.right = std::max(in.width - in.vscrollWidth, l.hscroll.left);
    return l;
}

// With a fixed column, slot k = 0 is that column and scrolling slots start right of it. In the
// example above, k = 2 has left 114 + 60 + 70 = 244.
Box Layout::cell(int i, int k) const
{
    Box b;
    b.top = headerHeight + i * rowHeight;
    b.bottom = b.top + rowHeight;
    if (fixedColumns && k == 0) {
        b.left = rowHeaderWidth;
        b.right = rowHeaderWidth + fixedWidth;
    } else {
        b.left = rowHeaderWidth + fixedWidth + (k - fixedColumns) * columnWidth;
        b.right = b.left + columnWidth;
    }
    return b;
}

Box Layout::rowHeader(int i) const
{
    // Takes the row slot's top and bottom from cell(i, 0) and spans only the row-header strip.
    Box b = cell(i, 0);
    b.left = 0;
    b.right = rowHeaderWidth;
    return b;
}

Box Layout::columnHeader(int k) const
{
    // Takes column slot k's left and right from cell(0, k) and spans only the header band.
    Box b = cell(0, k);
    b.top = 0;
    b.bottom = headerHeight;
    return b;
}

// ---- Table ------------------------------------------------------------------

Table::Table(int rows, int columns, const Layout &layout)
    : rows_(std::max(0, rows)), columns_(std::max(0, columns)), visibleRows_(layout.visibleRows),
      visibleColumns_(layout.visibleColumns), visibleScrollingColumns_(layout.visibleScrollingColumns),
      fixed_(layout.fixedColumns != 0), flags_(static_cast<size_t>(columns_), 1)
{
    // Each row gets its own copy of an empty, enabled row; a negative rows or columns argument has
    // already been raised to 0.
    cells_.assign(static_cast<size_t>(rows_), EmptyRow(columns_));
    rowTitles_.assign(static_cast<size_t>(rows_), Title{});
    columnTitles_.assign(static_cast<size_t>(columns_), Title{});
}

// With 20 rows and 8 visible, the first visible row runs 0..12; with 5 rows, usedRows is 5 and the
// bound is 0.
int Table::rowBound() const
{
    return std::max(0, rows_ - usedRows());
}

int Table::columnBound() const
{
    // With 10 columns and 4 visible slots, the offset runs 0..6, so the last slot shows column 9
    // (also with a fixed column, since slot k shows column k + offset).
    return std::max(0, columns_ - std::min(columns_, visibleColumns_));
}

// The fixed column 0 is in slot column 0 whatever the offset. For example, with firstRow 3, offset
// 2, fixed, and 4 visible columns, cell (5, 4) has k = 2 and slot 2*4+2 = 10.
int Table::cellSlot(int row, int column) const
{
    if (row < firstRow_ || row >= firstRow_ + visibleRows_)
        return -1;
    int k;
    if (fixed_ && column == 0) {
        k = 0;
    } else {
        k = column - columnOffset_;
        if (k < (fixed_ ? 1 : 0) || k >= visibleColumns_)
            return -1;
    }
    return (row - firstRow_) * visibleColumns_ + k;
}

int Table::slotColumn(int k) const
{
    return fixed_ && k == 0 ? 0 : k + columnOffset_;
}

bool Table::slotCell(int slot, int *row, int *column) const
{
    // The row is firstRow + slot / visibleColumns. It is checked only against the slot count, not
    // against rows.
    if (slot < 0 || slot >= slotCount())
        return false;
    *row = firstRow_ + slot / visibleColumns_;
    *column = slotColumn(slot % visibleColumns_);
    return true;
}

int Table::keyTarget(int key) const
{
    const int slot = cellSlot(currentRow_, currentColumn_);
    const int n = usedSlots();
    switch (key) {
    case kKeyTab:
    case kKeyEnter: {
        if (columns_ <= 0 || currentRow_ < 0)
            return -1;
        // The column before the next one to visit: walk over skipped
        // columns, wrapping to the row's start; every flag 0: nothing.
        int c = currentColumn_;
        // c is the column just before the next one to visit; -1 means the next one is column 0 of
        // the same row.
        if (c >= columns_ - 1)
            c = -1;
        int steps = 0;
        // Advances over columns flagged 0. Once steps exceed the column count, every flag is 0 and
        // no target exists.
        while (columnFlag(c + 1) == 0) {
            if (++steps > columns_)
                return -1;
            ++c;
            if (c >= columns_ - 1)
                c = -1;
        }
        // Wrapping to the row's start is taken as leaving the row's last visible slot, so from + 1
        // lands on the next row's first slot. For example, with 4 columns all visible, offset 0,
        // and the current cell in row slot 1, column 3: from = 7, and with 8 used slots the result
        // wraps to 0.
        if (c == -1)
            c = columnOffset_ + visibleColumns_ - 1;
        const int from = cellSlot(currentRow_, c);
        if (from < 0)
            return -1;
        return from >= n - 1 ? 0 : from + 1;
    }
    case kKeyBacktab:
        // The slot before among those in use, over skipped columns,
        // wrapping from the first to the last.
        if (slot < 0)
            return -1;
        for (int step = 1; step <= n; ++step) {
            // Steps back through the used slots modulo n, skipping columns flagged 0. From slot 0
            // with n = 8, the first candidate is 7.
            const int before = ((slot - step) % n + n) % n;
            int row = -1, column = -1;
            if (slotCell(before, &row, &column) && columnFlag(column) != 0)
                return before;
        }
        return -1;
    case kKeyUp:
        if (slot < 0)
            return -1;
        // Up and Down keep the slot at the top or bottom edge of the used slots; they never
        // scroll.
        return slot - visibleColumns_ >= 0 ? slot - visibleColumns_ : slot;
    case kKeyDown:
        if (slot < 0)
            return -1;
        return slot + visibleColumns_ <= n - 1 ? slot + visibleColumns_ : slot;
    default:
        return -1;
    }
}

int Table::scrolled(bool vertical, int action, int position) const
{
    const int offset = vertical ? firstRow_ : columnOffset_;
    const int bound = vertical ? rowBound() : columnBound();
    int next = offset;
    switch (action) {
    case kLineUp: next = offset - 1; break;
    case kLineDown: next = offset + 1; break;
    case kPageUp: next = offset - kPage; break;
    case kPageDown: next = offset + kPage; break;
    case kThumb: next = position; break;
    // kThumbTrack and unknown actions leave the offset as it is. For example, firstRow 10 with
    // bound 12 and kPageDown gives 13, which is clamped to 12.
    default: return offset;
    }
    return Clamp(next, 0, bound);
}

bool Table::scroll(bool vertical, int action, int position)
{
    // A reference to whichever offset the bar controls, so the assignment below moves the view.
    int &offset = vertical ? firstRow_ : columnOffset_;
    const int next = scrolled(vertical, action, position);
    if (next == offset)
        return false;
    offset = next;
    return true;
}

bool Table::reveal(int row, int column)
{
    if (cellSlot(row, column) >= 0)
        return false;
    // Puts the row at the top and the column in the first scrolling slot (slot 1 with a fixed
    // column, whose column 0 leaves the offset alone). Clamping then pulls the view back: with 20
    // rows and 8 visible, row 18 ends at firstRow 12.
    const int oldFirst = firstRow_, oldOffset = columnOffset_;
    firstRow_ = row;
    if (!fixed_)
        columnOffset_ = column;
    else if (column >= 1)
        columnOffset_ = column - 1;
    clampView();
    return firstRow_ != oldFirst || columnOffset_ != oldOffset;
}

void Table::clampView()
{
    firstRow_ = Clamp(firstRow_, 0, rowBound());
    columnOffset_ = Clamp(columnOffset_, 0, columnBound());
}

int Table::columnFlag(int column) const
{
    return column >= 0 && column < columns_ ? flags_[static_cast<size_t>(column)] : 0;
}

bool Table::setColumnFlags(const int *indices, int count)
{
    if (count > columns_)
        return false;
    // A NULL indices list leaves every flag 1. Indices out of range are ignored, and duplicates
    // only set the same flag twice.
    std::fill(flags_.begin(), flags_.end(), 1);
    for (int i = 0; i < count && indices; ++i)
        if (indices[i] >= 0 && indices[i] < columns_)
            flags_[static_cast<size_t>(indices[i])] = 0;
    return true;
}

const GE_TableCell *Table::cell(int row, int column) const
{
    if (!validCell(row, column))
        return nullptr;
    return &cells_[static_cast<size_t>(row)][static_cast<size_t>(column)];
}

bool Table::setCellText(int row, int column, const char *text)
{
    if (!validCell(row, column))
        return false;
    // The cell was validated just above, so cell() returns a stored cell here.
    CopyText(const_cast<GE_TableCell *>(cell(row, column))->text, text);
    return true;
}

bool Table::setCellEnabled(int row, int column, int enabled)
{
    if (!validCell(row, column))
        return false;
    const_cast<GE_TableCell *>(cell(row, column))->enabled = enabled;
    return true;
}

bool Table::cellShownEnabled(int row, int column) const
{
    const GE_TableCell *c = cell(row, column);
    if (!c)
        return false;
    // The fixed column ignores the column flags; only the cell's own enabled value counts.
    if (fixed_ && column == 0)
        return c->enabled == 1;
    return columnFlag(column) != 0 && c->enabled == 1;
}

const char *Table::rowTitle(int row) const
{
    // Points into rowTitles_. A later row insertion or deletion may move the stored titles.
    return row >= 0 && row < rows_ ? rowTitles_[static_cast<size_t>(row)].data() : nullptr;
}

const char *Table::columnTitle(int column) const
{
    return column >= 0 && column < columns_ ? columnTitles_[static_cast<size_t>(column)].data() : nullptr;
}

bool Table::setRowTitle(int row, const char *text)
{
    if (row < 0 || row >= rows_)
        return false;
    CopyText(rowTitles_[static_cast<size_t>(row)].data(), text);
    return true;
}

bool Table::setColumnTitle(int column, const char *text)
{
    if (column < 0 || column >= columns_)
        return false;
    CopyText(columnTitles_[static_cast<size_t>(column)].data(), text);
    return true;
}

bool Table::deleteRow(int row)
{
    if (row < 0 || row >= rows_)
        return false;
    const bool last = row == rows_ - 1;
    cells_.erase(cells_.begin() + row);
    rowTitles_.erase(rowTitles_.begin() + row);
    --rows_;
    // The view follows a deleted last row up by one; then the first
    // visible row stays within 0 .. rows - used rows, and the current row
    // moves with it, so that it stays the row of the focused slot.
    const int oldFirst = firstRow_;
    // Example: 20 rows, 8 visible, firstRow 12. Deleting row 19 leaves 19 rows and firstRow 11;
    // the current row 15 becomes 14. Deleting row 5 instead lets clampView pull firstRow from 12
    // to the new bound 11, and the current row shifts with it. With no rows left, the current row
    // becomes -1.
    if (last && firstRow_ > 0)
        --firstRow_;
    clampView();
    if (currentRow_ >= 0) {
        currentRow_ += firstRow_ - oldFirst;
        currentRow_ = rows_ > 0 ? Clamp(currentRow_, 0, rows_ - 1) : -1;
    }
    return true;
}

bool Table::insertRow(int row)
{
    // row == rows appends. The view and the current cell are left as they are.
    if (row < 0 || row > rows_)
        return false;
    cells_.insert(cells_.begin() + row, EmptyRow(columns_));
    rowTitles_.insert(rowTitles_.begin() + row, Title{});
    ++rows_;
    return true;
}

bool Table::copyRow(int row, int source)
{
    if (row < 0 || row >= rows_ || source < 0 || source >= rows_)
        return false;
    insertRow(row);
    // The insertion moves a source at or below row down by one. For example, copying row 5 to row
    // 2 reads row 6; a source equal to row reads row + 1.
    const int from = source < row ? source : source + 1;
    for (int c = 0; c < columns_; ++c)
        setCellText(row, c, cell(from, c)->text);
    rowTitles_[static_cast<size_t>(row)] = rowTitles_[static_cast<size_t>(from)];
    return true;
}

} // namespace table_core
